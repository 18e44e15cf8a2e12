#pragma once

#include "engine/core/Component.h"
#include "engine/ui/UIEventReceiver.h"

#include <functional>
#include <vector>

namespace engine {

// Lists of handlers for the interface events of one object. Handlers run in the order
// they were added; a handler may change the lists (the change applies from the next event).
class UIEventListener : public Component, public UIEventReceiver {
public:
    using PressHandler = std::function<void(GameObject&, bool pressed)>;
    using ClickHandler = std::function<void(GameObject&)>;
    using DragHandler = std::function<void(GameObject&, glm::vec2 delta)>;
    using HoverHandler = std::function<void(GameObject&, bool over)>;

    // The object's listener, added when it has none.
    static UIEventListener& get(GameObject& object);

    std::vector<PressHandler> onPress;
    std::vector<ClickHandler> onClick;
    // Delta in screen pixels.
    std::vector<DragHandler> onDrag;
    std::vector<HoverHandler> onHover;

    void onUIPress(GameObject& object, bool pressed) override;
    void onUIClick(GameObject& object) override;
    void onUIDrag(GameObject& object, glm::vec2 delta) override;
    void onUIHover(GameObject& object, bool over) override;
};

} // namespace engine
