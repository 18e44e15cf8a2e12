/*
 * Scrolls a texture by moving its material's offset a little each frame, at a speed that does not
 * depend on the frame rate.
 */
#include "tutorial/NewbieGuideUIAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

#include <cmath>

void NewbieGuideUIAnimation::awake() {
    if (auto* renderer = getComponent<engine::MeshRenderer>()) curMat = renderer->material();
    if (!curMat)
        engine::Log::warning("NewbieGuideUIAnimation on '" + gameObject().name() +
                             "': no mesh renderer with a material to scroll");
}

void NewbieGuideUIAnimation::update() {
    // Without a material awake has already warned, so each frame does nothing.
    if (!curMat) return;
    glm::vec2 offset = curMat->mainTextureOffset();
    // With offset 0.1 and a frame of 0.4 s this gives -0.1; floor is -1, so the stored offset
    // becomes 0.9.
    offset.y -= kScrollSpeed * engine::Time::deltaTime();
    // The texture repeats: keep the offset small so that it never loses precision.
    offset.y -= std::floor(offset.y);
    curMat->setMainTextureOffset(offset);
}
