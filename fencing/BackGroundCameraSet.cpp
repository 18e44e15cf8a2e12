/*
 * Resolves the named objects once at awake, then adjusts them by the ratio of the screen's aspect
 * to the design aspect. Names that are not found are logged and left out.
 */
#include "fencing/BackGroundCameraSet.h"

#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

float BackGroundCameraSet::ScaleChangeCalculate() const {
    return (static_cast<float>(engine::Screen::width()) / static_cast<float>(engine::Screen::height())) /
           1.6666666f;
}

void BackGroundCameraSet::declareFields(engine::SceneFields& f) {
    f.add("willStrech", willStrech, false);
    f.add("targetParents", targetNames_);
}

void BackGroundCameraSet::awake() {
    for (const std::string& name : targetNames_) {
        engine::GameObject* obj = engine::World::current() ? engine::World::current()->find(name) : nullptr;
        if (!obj) {
            engine::Log::warning("BackGroundCameraSet: no object '" + name + "' to fit");
            continue;
        }
        targetParents.push_back(&obj->transform());
    }
    const float s = ScaleChangeCalculate();
    if (s == 1.f) return;
    for (engine::Transform* t : targetParents) {
        // At 1920x1080 the ratio is about 1.067, and objects grow only if willStrech is set. At
        // 1024x768 it is 0.8: width shrinks and a local x of 5 becomes 4, so spacing narrows with
        // the objects.
        if (s > 1.f) {
            if (willStrech) t->setLocalScale(glm::vec3(s, s, 0.f));
        } else {
            t->setLocalScale(glm::vec3(s, 1.f, 0.f));
            const glm::vec3 p = t->localPosition();
            t->setLocalPosition(glm::vec3(p.x * s, p.y, 0.f));
        }
    }
}
