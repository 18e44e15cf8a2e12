#pragma once

#include "engine/core/Component.h"
#include "engine/ui/UIEventReceiver.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

class UIWidget;

// A check box or radio button. A click flips it; toggles sharing a non-zero group are
// exclusive: switching one on switches the others off, and clicking the one that is on
// leaves it on. An optional child widget ("activeSprite", a path below the toggle) is
// shown while the toggle is on.
class UIToggle : public Component, public UIEventReceiver {
public:
    using ChangeHandler = std::function<void(bool value)>;

    ~UIToggle() override;
    void declareFields(SceneFields& f) override;
    void awake() override;
    void start() override;
    void onDestroy() override;

    bool value() const { return value_; }
    // Sets the value; the others of the group switch off. onChange runs for every toggle
    // whose value changed when notify is set.
    void setValue(bool value, bool notify = true);
    int group() const { return group_; }
    void setGroup(int group) { group_ = group; }
    bool startsActive() const { return startsActive_; }
    // Before the toggle's first frame: the value it starts with (no onChange).
    void setStartsActive(bool active);

    std::vector<ChangeHandler> onChange;

    void onUIClick(GameObject& object) override;

    // The toggle of a group that is on, or nullptr.
    static UIToggle* activeOfGroup(int group);

private:
    void apply(bool value, bool notify);
    void showState();

    int group_ = 0;
    bool startsActive_ = false;
    bool value_ = false;
    bool started_ = false;
    std::string activeSpritePath_;
    UIWidget* activeSprite_ = nullptr;
};

} // namespace engine
