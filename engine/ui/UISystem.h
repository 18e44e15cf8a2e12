#pragma once

#include "engine/core/FrameSystem.h"
#include "engine/core/Object.h"
#include "engine/ui/UINavigator.h"
#include "engine/ui/UIRenderer.h"

#include <glm/glm.hpp>

#include <map>
#include <memory>
#include <vector>

namespace engine {

class GameObject;
class RenderSystem;
class UIBoxCollider;
class UIScrollView;

// Turns this frame's pointer and touch events into interface events, in the input phase:
// a press goes to the top-most collider under the pointer (highest panel depth, then
// widget depth, then the later object in the hierarchy), the release to the object that
// was pressed, and a click follows when the release is over that same object (unless the
// press became a scroll-view drag). Moving a pressed pointer past a few pixels drags.
// Keyboard and gamepad controls press and release objects through pressObject and
// releaseObject, which send the same events. Also draws the interface through the
// render system's UI hook when there is a window.
class UISystem : public FrameSystem {
public:
    // Screen pixels a pressed pointer must move before it drags.
    static constexpr float kDragThreshold = 8.f;

    // Joins the running Engine's frame (if one exists) and becomes the current UI system.
    UISystem();
    ~UISystem() override;
    UISystem(const UISystem&) = delete;
    UISystem& operator=(const UISystem&) = delete;

    static UISystem* current();
    // Whether this system still exists (for those that keep a pointer to it).
    static bool isLive(const UISystem* system);

    void inputPhase() override;
    void sceneLoaded(const std::string& name) override;

    // The top-most collider under the pointer (mouse, or the last touch), or nullptr.
    GameObject* hoveredObject() const { return hovered_.get(); }
    // The object a pointer is holding down (mouse button 0 is pointer 0; touches 100 + id).
    GameObject* pressedObject(int pointerId = 0) const;

    // The top-most object whose collider is under a screen point, or nullptr.
    GameObject* raycast(glm::vec2 screenPixel) const;
    // Every collider under the point, top-most first.
    std::vector<UIBoxCollider*> collidersAt(glm::vec2 screenPixel) const;

    // Presses an object as a pointer would (false when it is inactive, its collider is
    // disabled, or it is already held this way).
    bool pressObject(GameObject& object);
    // Releases an object held by pressObject: press(false), then click (false when it
    // was not held).
    bool releaseObject(GameObject& object);
    bool isHeldByKey(const GameObject& object) const;

    // Event delivery to the object's receivers (listeners, toggles), in component order.
    static void sendPress(GameObject& object, bool pressed);
    static void sendClick(GameObject& object);
    static void sendDrag(GameObject& object, glm::vec2 delta);
    static void sendHover(GameObject& object, bool over);

    UIRenderer& renderer() { return renderer_; }
    // Keyboard and gamepad focus of the buttons on screen, run after the pointer events.
    UINavigator& navigator() { return navigator_; }
    // Installs the renderer on the current render system's UI hook (done at construction
    // when a render system exists).
    void connectRenderSystem();

private:
    struct PointerState {
        Ref<GameObject> pressed;
        Ref<UIScrollView> scrollView;
        glm::vec2 start{0.f};
        glm::vec2 last{0.f};
        bool dragging = false;
    };
    void pointerPress(int id, glm::vec2 pos, GameObject* hit);
    void pointerMove(int id, glm::vec2 pos);
    void pointerRelease(int id, GameObject* hit);
    void setHovered(GameObject* object, bool notify);

    std::map<int, PointerState> pointers_;
    std::vector<Ref<GameObject>> keyHeld_;
    Ref<GameObject> hovered_;
    glm::vec2 lastPointer_{0.f};
    bool pointerSeen_ = false;
    bool lastPointerIsMouse_ = true;
    UIRenderer renderer_;
    UINavigator navigator_;
    const RenderSystem* connectedTo_ = nullptr;
    bool registered_ = false;
};

} // namespace engine
