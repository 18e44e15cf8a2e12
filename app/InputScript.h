#pragma once

#include "engine/core/FrameSystem.h"
#include "engine/input/Key.h"

#include <functional>
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace engine {
class GameObject;
}

// Drives the game from a file, one step a line, through the same input path as a real
// mouse or keyboard:
//   tap PATH [TIMEOUT]         press and release at the centre of the object whose path
//                              ends with PATH; a hidden, covered or missing object fails at
//                              once, or, with a TIMEOUT in seconds, is looked for again each
//                              frame until it can be tapped (a panel still on its way)
//   key NAME [SECONDS]         hold a key (one frame by default)
//   drag PATH DX DY [SECONDS]  press on the object, move by DX, DY pixels, release
//   wait SECONDS               let game time pass
//   scene NAME [TIMEOUT]       wait until that scene is active (10 s by default)
//   # ...                      a comment; blank lines are skipped
// In a path, \uXXXX stands for that character (a name with a control character in it).
class InputScript : public engine::FrameSystem {
public:
    struct Step {
        enum class Kind { Tap, Key, Drag, Wait, Scene } kind;
        int line = 0;
        std::string path; // tap, drag; the scene's name
        engine::Key key = engine::Key::Unknown;
        glm::vec2 delta{0.f}; // drag
        double seconds = 0.0; // key, drag, wait; the tap and scene timeouts
    };

    // Reads a script; false with "line N: why" in error when the file cannot be read or a
    // line is malformed.
    static bool Parse(const std::string& text, std::vector<Step>& steps, std::string& error);
    static bool Load(const std::string& file, std::vector<Step>& steps, std::string& error);

    // Called once when a step cannot be done: its line and why.
    std::function<void(int line, const std::string& why)> onFailure;

    explicit InputScript(std::vector<Step> steps);
    void inputPhase() override;
    bool finished() const { return next_ >= steps_.size() || failed_; }
    bool failed() const { return failed_; }

private:
    void Fail(const std::string& why);
    bool Run(const Step& step); // true when the step is done

    std::vector<Step> steps_;
    std::size_t next_ = 0;
    bool failed_ = false;
    // Progress of the current step.
    int phase_ = 0;
    double startedAt_ = 0.0;
    glm::vec2 at_{0.f};
    glm::vec2 moved_{0.f};
};
