/*
 * Turns a text with one step per line into a list of steps, then plays them back as key and
 * pointer events over the frames. Load reads a file and hands its text to Parse, and the resulting
 * steps go to the constructor. From then on inputPhase drives the playback: it calls Run on the
 * step at next_, moving on when Run returns true and leaving the rest for a later call when it
 * returns false. Between calls, a step's progress lives in phase_, startedAt_, at_ and moved_, so
 * one step is in progress at a time.
 */
#include "app/InputScript.h"

#include "app/ScreenTap.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"

#include <charconv>
#include <fstream>
#include <sstream>

namespace {
constexpr double kDefaultSceneTimeout = 10.0;
constexpr double kDefaultDragSeconds = 0.2;
// The phase of a tap still looking for its object.
constexpr int kWaitingForObject = 3;

// The whole text must be a number: "2.5" passes, while "2.5s" and an empty text do not. After a
// failure value may still have been overwritten, so use it only when this returns true.
bool Number(const std::string& text, double& value) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end;
}

std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

// A carriage return is cut at the end only, which is where a line from a CRLF file keeps one. Text
// made of blanks alone gives an empty string.
std::string Trim(const std::string& text) {
    const auto a = text.find_first_not_of(" \t");
    const auto b = text.find_last_not_of(" \t\r");
    return a == std::string::npos ? std::string() : text.substr(a, b - a + 1);
}

// The text after the first word, trimmed (paths may hold spaces, as "UI Root").
std::string Rest(const std::string& line, const std::string& first) {
    // The first match is the verb itself, since nothing but blanks can stand before the first
    // word.
    return Trim(line.substr(line.find(first) + first.size()));
}

// A name may hold a control character, written as in the scene files: "\u0001".
std::string Unescape(const std::string& path) {
    std::string out;
    for (std::size_t i = 0; i < path.size(); ++i) {
        unsigned code = 0;
        if (path.compare(i, 2, "\\u") == 0 && i + 6 <= path.size()) {
            const char* first = path.data() + i + 2;
            auto [ptr, ec] = std::from_chars(first, first + 4, code, 16);
            if (ec == std::errc() && ptr == first + 4) {
                // UTF-8, as the names are stored.
                if (code < 0x80) {
                    out += static_cast<char>(code);
                } else if (code < 0x800) {
                    out += static_cast<char>(0xC0 | (code >> 6));
                    out += static_cast<char>(0x80 | (code & 0x3F));
                } else {
                    out += static_cast<char>(0xE0 | (code >> 12));
                    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
                    out += static_cast<char>(0x80 | (code & 0x3F));
                }
                // Together with the loop's own ++i this skips the six characters of the escape.
                i += 5;
                continue;
            }
        }
        out += path[i];
    }
    return out;
}

std::string Seconds(double seconds) {
    std::ostringstream out;
    out << seconds << " s";
    return out.str();
}

double Now() {
    return engine::Time::unscaledTime();
}
} // namespace

// Stops at the first bad line and names it in error; blank lines and # lines count towards that
// number. Steps are appended, so after a failure the list still holds those read before the bad
// line.
bool InputScript::Parse(const std::string& text, std::vector<Step>& steps, std::string& error) {
    std::istringstream in(text);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        const auto words = Words(line);
        if (words.empty() || words[0][0] == '#') continue;
        auto bad = [&](const std::string& why) {
            error = "line " + std::to_string(number) + ": " + why;
            return false;
        };
        Step step{};
        step.line = number;
        const std::string& verb = words[0];
        if (verb == "tap") {
            step.kind = Step::Kind::Tap;
            // PATH [TIMEOUT]: a last word that is a number is the time to wait for the object.
            double timeout = 0.0;
            std::string path = Rest(line, verb);
            // With just two words the second is the path, even if it is a number. "tap UI Root
            // 2.5" waits up to 2.5 s for "UI Root", and a path whose last word is a number needs a
            // timeout after it: "tap Slot 3 0" looks for "Slot 3".
            if (words.size() > 2 && Number(words.back(), timeout)) {
                if (timeout < 0.0) return bad("tap: a negative timeout");
                step.seconds = timeout;
                path = Trim(path.substr(0, path.rfind(words.back())));
            }
            step.path = Unescape(path);
            if (step.path.empty()) return bad("tap needs the path of an object");
        } else if (verb == "key") {
            step.kind = Step::Kind::Key;
            if (words.size() < 2 || words.size() > 3)
                return bad("key needs a key name and at most a duration");
            step.key = engine::keyFromName(words[1]);
            if (step.key == engine::Key::Unknown) return bad("unknown key '" + words[1] + "'");
            if (words.size() == 3 && (!Number(words[2], step.seconds) || step.seconds < 0.0))
                return bad("key: '" + words[2] + "' is not a number of seconds");
        } else if (verb == "drag") {
            step.kind = Step::Kind::Drag;
            // PATH DX DY [SECONDS]: the numbers are read from the end.
            std::vector<double> numbers;
            std::size_t end = words.size();
            double v = 0.0;
            // Stops at three numbers and never takes the verb. "drag Slot 3 40 -10 0.5" reads 0.5,
            // -10 and 40, leaving "Slot 3" as the path; a path ending in a number therefore needs
            // the seconds written out.
            while (end > 1 && numbers.size() < 3 && Number(words[end - 1], v)) {
                numbers.insert(numbers.begin(), v);
                --end;
            }
            if (numbers.size() < 2 || end < 2) return bad("drag needs PATH DX DY [SECONDS]");
            step.delta = glm::vec2(static_cast<float>(numbers[0]), static_cast<float>(numbers[1]));
            step.seconds = numbers.size() == 3 ? numbers[2] : kDefaultDragSeconds;
            if (step.seconds < 0.0) return bad("drag: a negative duration");
            for (std::size_t i = 1; i < end; ++i)
                step.path += (i > 1 ? " " : "") + words[i];
            step.path = Unescape(step.path);
        } else if (verb == "wait") {
            step.kind = Step::Kind::Wait;
            if (words.size() != 2 || !Number(words[1], step.seconds) || step.seconds < 0.0)
                return bad("wait needs a number of seconds");
        } else if (verb == "scene") {
            step.kind = Step::Kind::Scene;
            if (words.size() < 2 || words.size() > 3)
                return bad("scene needs a scene name and at most a timeout");
            step.path = words[1];
            step.seconds = kDefaultSceneTimeout;
            if (words.size() == 3 && (!Number(words[2], step.seconds) || step.seconds < 0.0))
                return bad("scene: '" + words[2] + "' is not a number of seconds");
        } else {
            return bad("unknown step '" + verb + "' (tap, key, drag, wait, scene)");
        }
        steps.push_back(step);
    }
    return true;
}

bool InputScript::Load(const std::string& file, std::vector<Step>& steps, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = "cannot read the input script " + file;
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    if (!Parse(text.str(), steps, error)) {
        error = file + " " + error;
        return false;
    }
    return true;
}

InputScript::InputScript(std::vector<Step> steps) : steps_(std::move(steps)) {}

// next_ stays on the failing step, whose line is the one reported.
void InputScript::Fail(const std::string& why) {
    failed_ = true;
    if (onFailure) onFailure(steps_[next_].line, why);
}

void InputScript::inputPhase() {
    // Steps that take no time run back to back in one frame.
    while (!finished() && Run(steps_[next_])) {
        ++next_;
        // Phase 0 tells Run that the next step is new and must take its own start time.
        phase_ = 0;
    }
}

bool InputScript::Run(const Step& step) {
    engine::Input& input = engine::Input::current();
    // The start time is taken again as long as phase_ is 0, so a step that measures time must
    // leave phase 0 on its first call.
    if (phase_ == 0) startedAt_ = Now();
    switch (step.kind) {
    case Step::Kind::Wait:
        phase_ = 1;
        // The small allowance absorbs rounding: 10.1 - 10.0 comes out just under 0.1 and must
        // still end a wait of 0.1 s.
        return Now() - startedAt_ + 1e-9 >= step.seconds;
    case Step::Kind::Scene:
        // Done one frame after the scene is seen active, once its objects have started.
        if (phase_ == 2) return true;
        phase_ = 1;
        if (engine::Engine::instance().world().activeSceneName() == step.path) {
            phase_ = 2;
            return false;
        }
        if (Now() - startedAt_ > step.seconds) Fail("the scene " + step.path + " did not become active");
        return false;
    case Step::Kind::Key:
        // The press and the release go out in separate calls, even for a duration of zero.
        if (phase_ == 0) {
            input.pushKey(step.key, true);
            phase_ = 1;
            return false;
        }
        if (Now() - startedAt_ + 1e-9 < step.seconds) return false;
        input.pushKey(step.key, false);
        return true;
    case Step::Kind::Tap:
    case Step::Kind::Drag: {
        // Phase 0 is a new step, 3 still looks for the object, 1 has the button down and 2 has
        // released it. While looking, startedAt_ is kept, so the timeout counts from the first
        // try.
        if (phase_ == 0 || phase_ == kWaitingForObject) {
            engine::GameObject* object = ScreenTap::FindBySuffix(step.path);
            std::string why;
            if (!object) why = "no active object's path ends with '" + step.path + "'";
            if (object && !ScreenTap::Locate(*object, at_, why)) object = nullptr;
            if (!object) {
                // A tap with a timeout tries again each frame until the object can be tapped
                // (a drag's seconds are its movement's).
                const double timeout = step.kind == Step::Kind::Tap ? step.seconds : 0.0;
                // With a timeout of 0, as for a drag, this is false at once and the first miss
                // fails the step.
                if (Now() - startedAt_ < timeout) {
                    phase_ = kWaitingForObject;
                    return false;
                }
                Fail(timeout > 0.0 ? why + " (waited " + Seconds(timeout) + ")" : why);
                return false;
            }
            startedAt_ = Now(); // a drag's movement starts with its press
            moved_ = glm::vec2(0.f);
            input.pushPointerMove(at_);
            input.pushPointerButton(0, true, at_);
            phase_ = 1;
            return false;
        }
        if (step.kind == Step::Kind::Drag) {
            // A duration of zero jumps to the full distance and avoids dividing by zero. For a
            // delta of (40, -10) over 0.2 s, after 0.05 s t is 0.25 and the pointer is at at_ +
            // (10, -2.5).
            const double t = step.seconds <= 0.0 ? 1.0 : std::min(1.0, (Now() - startedAt_) / step.seconds);
            const glm::vec2 target = step.delta * static_cast<float>(t);
            if (target != moved_) {
                moved_ = target;
                input.pushPointerMove(at_ + moved_);
            }
            if (t < 1.0) return false;
        }
        if (phase_ == 1) {
            // The call that makes the last move also releases, at the point the drag reached. For
            // a tap moved_ is still zero, so the release falls where the press was.
            input.pushPointerButton(0, false, at_ + moved_);
            phase_ = 2;
            return false;
        }
        return true; // the release has been seen
    }
    }
    return true;
}
