#pragma once

#include "engine/core/FrameSystem.h"
#include "engine/input/Key.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
}

// Keyboard (and gamepad, which the window maps to keys) shortcuts for the on-screen
// controls: a key press presses the control as a tap would, its release releases it, so
// keys, taps and the gamepad take one path through the UI.
//   A or Left: step back    D or Right: step forward    J: attack    K: skill    L: block
// The back key (Escape) is read by the back-key listener itself.
class ControlShortcuts : public engine::FrameSystem {
public:
    ControlShortcuts();
    void inputPhase() override;

private:
    struct Binding {
        std::vector<engine::Key> keys;
        std::vector<std::string> paths; // the first active one is pressed
        std::string pressedPath;        // what this binding holds down, if anything
        int held = 0;
    };
    static engine::GameObject* findControl(const Binding& binding);
    std::vector<Binding> bindings_;
};
