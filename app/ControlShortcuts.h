#pragma once

#include "engine/core/FrameSystem.h"
#include "engine/input/Key.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
class UISystem;
} // namespace engine

// Keyboard (and gamepad, which the window maps to keys) shortcuts for the on-screen
// controls: a key press presses the control as a tap would, its release releases it, so
// keys, taps and the gamepad take one path through the UI.
//   A or Left: step back    D or Right: step forward    J: attack    K: skill    L: block
// The back key (Escape) is read by the back-key listener itself. The gamepad's A, X and B
// press attack, skill and block while those controls are on screen.
class ControlShortcuts : public engine::FrameSystem {
public:
    ControlShortcuts();
    ~ControlShortcuts() override;
    ControlShortcuts(const ControlShortcuts&) = delete;
    ControlShortcuts& operator=(const ControlShortcuts&) = delete;
    void inputPhase() override;

    // Whether a key belongs to a control that is on screen and reachable now (the menu
    // focus then leaves that key alone).
    bool claims(engine::Key key) const;

private:
    struct Binding {
        std::vector<engine::Key> keys;
        std::vector<std::string> paths; // the first active one is pressed
        std::string pressedPath;        // what this binding holds down, if anything
        int held = 0;
    };
    static engine::GameObject* findControl(const Binding& binding);
    std::vector<Binding> bindings_;
    engine::UISystem* ui_ = nullptr;
    int claimId_ = 0;
};
