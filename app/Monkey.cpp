/*
 * Plays the game with random input until a wall-clock limit passes or a check fails. Each frame,
 * endOfFrame turns a quit request into a load of the first scene, checks the game's state, then
 * lets act start or end one input. One input is held at a time; its kind, key and position stay in
 * the held fields from press to release. Presses and releases go into a short log, which violation
 * prints with the seed. The choices come from one generator, so adding or reordering a draw
 * changes what a given seed plays.
 */
#include "app/Monkey.h"

#include "data/PlayerPrefsManager.h"
#include "framework/SceneName.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/Key.h"
#include "engine/ui/UIBoxCollider.h"
#include "engine/ui/UISpace.h"

#include <array>
#include <cstdio>
#include <iostream>
#include <sstream>

namespace {
// check counts both from 1, so 9 cities of 6 levels make 54 pairs read on each pass.
constexpr int kCities = 9;
constexpr int kLevels = 6;

// The keys a player uses, and the keys the window makes of gamepad buttons (d-pad, A, X,
// B, Start and Back).
constexpr std::array kKeys = {
    engine::Key::A,   engine::Key::D,      engine::Key::Left,   engine::Key::Right,
    engine::Key::Up,  engine::Key::Down,   engine::Key::J,      engine::Key::K,
    engine::Key::L,   engine::Key::Escape, engine::Key::Return, engine::Key::Space,
    engine::Key::Tab, engine::Key::W,      engine::Key::S,      engine::Key::Backspace};
// The names serve only the log: act pushes the key beside the name, as it does for a keyboard key.
// The release is logged by keyName, so a press logged as gamepad X ends as the release of Key::K.
constexpr std::array kPadButtons = {std::pair{"d-pad left", engine::Key::Left},
                                    std::pair{"d-pad right", engine::Key::Right},
                                    std::pair{"d-pad up", engine::Key::Up},
                                    std::pair{"d-pad down", engine::Key::Down},
                                    std::pair{"A", engine::Key::J},
                                    std::pair{"X", engine::Key::K},
                                    std::pair{"B", engine::Key::L},
                                    std::pair{"Start", engine::Key::Escape}};

// heldKind_ keeps these as an int; None is its starting value and its value again after each
// release.
enum Held { None = 0, Mouse, Touch, KeyHeld };

std::string point(float x, float y) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "(%.0f, %.0f)", static_cast<double>(x), static_cast<double>(y));
    return buf;
}
} // namespace

// The time limit runs from construction, not from the first frame. XOR with a constant is one to
// one, so different seeds still start the generator differently.
Monkey::Monkey(engine::Engine& engine, std::uint32_t seed, double wallSeconds)
    : engine_(engine), seed_(seed), wallSeconds_(wallSeconds), started_(std::chrono::steady_clock::now()),
      rng_(seed ^ 0x6d6f6e6bu) {}

// A new scene gets the full time to show a control, whatever the last one used up. A held input is
// left alone, so its release still comes after the change.
void Monkey::sceneLoaded(const std::string& name) {
    scenes_.insert(name);
    inScene_ = 0.0;
    withoutControl_ = 0.0;
}

// Presses, releases and restarts each count as one input, so a single click takes two of the
// remembered entries.
void Monkey::remember(const std::string& input) {
    ++inputs_;
    recent_.push_back("frame " + std::to_string(engine::Time::frameCount()) + " [" +
                      engine_.scenes().activeSceneName() + "] " + input);
    if (recent_.size() > kRememberedInputs) recent_.pop_front();
}

int Monkey::liveControls() const {
    int live = 0;
    for (engine::UIBoxCollider* c : engine_.world().findObjectsOfType<engine::UIBoxCollider>())
        if (c->isActiveAndEnabled()) ++live;
    return live;
}

// Sets finished_ along with violated_, which is how endOfFrame knows to stop before act queues
// another input.
void Monkey::violation(const std::string& what) {
    violated_ = true;
    finished_ = true;
    std::ostringstream out;
    out << "monkey: broken at frame " << engine::Time::frameCount() << " in scene '"
        << engine_.scenes().activeSceneName() << "': " << what << "\n"
        << "monkey: seed " << seed_ << " (run again with --seed " << seed_ << ")\n"
        << "monkey: the last " << recent_.size() << " inputs:\n";
    for (const auto& line : recent_)
        out << "  " << line << "\n";
    std::cerr << out.str() << std::flush;
}

// Returns at the first broken rule, so a run prints one report at most.
void Monkey::check() {
    if (PlayerPrefsManager::Gold() < 0)
        return violation("Gold is negative (" + std::to_string(PlayerPrefsManager::Gold()) + ")");
    if (PlayerPrefsManager::Diamond() < 0)
        return violation("Diamond is negative (" + std::to_string(PlayerPrefsManager::Diamond()) + ")");
    for (int city = 1; city <= kCities; ++city) {
        for (int level = 1; level <= kLevels; ++level) {
            const int stars = PlayerPrefsManager::GetLevelStarCountState(city, level);
            if (stars < 0 || stars > 3)
                return violation("city " + std::to_string(city) + " level " + std::to_string(level) +
                                 " has " + std::to_string(stars) + " stars");
            const int state = PlayerPrefsManager::GetAllLevelState(city, level);
            if (state < 0 || state > 2)
                return violation("city " + std::to_string(city) + " level " + std::to_string(level) +
                                 " is in level state " + std::to_string(state));
        }
    }
    // The stretch is measured in frame time, not by the wall clock: at 0.5 s a frame, 120 frames
    // in a row without a control reach the limit.
    const double dt = engine::Time::unscaledDeltaTime();
    inScene_ += dt;
    // One live control or a pending scene switch sets the count back to zero, so only an unbroken
    // stretch adds up and a slow switch is not taken for a stuck scene.
    if (liveControls() > 0 || engine_.scenes().switchPending())
        withoutControl_ = 0.0;
    else
        withoutControl_ += dt;
    if (withoutControl_ >= kStuckSeconds)
        return violation("no control has responded for " + std::to_string(static_cast<int>(withoutControl_)) +
                         " s");
}

// Picks one live control, each equally likely, and aims the held position at its collider's
// centre. On false the held position is unchanged and act draws a random point instead; a control
// that fails its hit test is not replaced by a second pick.
bool Monkey::tapSomeControl() {
    std::vector<engine::UIBoxCollider*> live;
    for (engine::UIBoxCollider* c : engine_.world().findObjectsOfType<engine::UIBoxCollider>())
        if (c->isActiveAndEnabled()) live.push_back(c);
    if (live.empty()) return false;
    engine::UIBoxCollider* c = live[std::uniform_int_distribution<std::size_t>(0, live.size() - 1)(rng_)];
    const glm::vec4 local(c->center(), 0.f, 1.f);
    // With w = 1 the matrix applies its translation as well. The result is in virtual units, so a
    // second step turns it into the pixels that hitTest takes.
    const glm::vec4 v = engine::UISpace::toVirtual(c->transform()) * local;
    const glm::vec2 screen = engine::UISpace::virtualToScreen(c->transform(), glm::vec2(v));
    if (!c->hitTest(screen)) return false; // off screen or clipped: not reachable by a tap
    heldX_ = screen.x;
    heldY_ = screen.y;
    return true;
}

// Works as a state machine on two counters. releaseIn_ above 0 means an input is held, 0 means let
// it go now, and -1 means nothing is held; wait_ then counts idle frames before the next press. A
// hold of 3 drawn in frame 10 counts down in frames 11 to 13 and is released in frame 14.
void Monkey::act() {
    engine::Input& input = engine_.input();
    if (releaseIn_ > 0) {
        --releaseIn_;
        return;
    }
    if (releaseIn_ == 0) {
        // Uses the position or key stored at the press, even if the control has moved or the scene
        // has changed, so the release matches its own press.
        switch (heldKind_) {
        case Mouse:
            input.pushPointerButton(0, false, {heldX_, heldY_});
            remember("release mouse at " + point(heldX_, heldY_));
            break;
        case Touch:
            input.pushTouch(0, engine::TouchPhase::Ended, {heldX_, heldY_});
            remember("lift finger at " + point(heldX_, heldY_));
            break;
        case KeyHeld:
            input.pushKey(static_cast<engine::Key>(heldKey_), false);
            remember("release key " + std::string(engine::keyName(static_cast<engine::Key>(heldKey_))));
            break;
        default:
            break;
        }
        heldKind_ = None;
        releaseIn_ = -1;
        wait_ = std::uniform_int_distribution<int>(0, 12)(rng_);
        return;
    }
    if (wait_ > 0) {
        --wait_;
        return;
    }
    const int w = engine::Screen::width();
    const int h = engine::Screen::height();
    std::uniform_int_distribution<int> hold(1, 20);
    // Of 100 values, 45 aim at a control, 15 at any point, 25 press a key and 15 a gamepad button.
    // For pointers the same number also picks the device by parity: 44 is a touch on a control, 45
    // a mouse click anywhere.
    const int choice = std::uniform_int_distribution<int>(0, 99)(rng_);
    if (choice < 45) {
        // A control on screen, by mouse or by touch.
        if (!tapSomeControl()) {
            // The distribution includes both ends, so w - 1 and h - 1 keep the point inside the
            // window.
            heldX_ = static_cast<float>(std::uniform_int_distribution<int>(0, w - 1)(rng_));
            heldY_ = static_cast<float>(std::uniform_int_distribution<int>(0, h - 1)(rng_));
        }
        heldKind_ = (choice % 2) ? Mouse : Touch;
    } else if (choice < 60) {
        // Anywhere on the screen.
        heldX_ = static_cast<float>(std::uniform_int_distribution<int>(0, w - 1)(rng_));
        heldY_ = static_cast<float>(std::uniform_int_distribution<int>(0, h - 1)(rng_));
        heldKind_ = (choice % 2) ? Mouse : Touch;
    } else if (choice < 85) {
        heldKey_ =
            static_cast<int>(kKeys[std::uniform_int_distribution<std::size_t>(0, kKeys.size() - 1)(rng_)]);
        heldKind_ = KeyHeld;
        input.pushKey(static_cast<engine::Key>(heldKey_), true);
        remember("press key " + std::string(engine::keyName(static_cast<engine::Key>(heldKey_))));
    } else {
        const auto& [name, key] =
            kPadButtons[std::uniform_int_distribution<std::size_t>(0, kPadButtons.size() - 1)(rng_)];
        heldKey_ = static_cast<int>(key);
        heldKind_ = KeyHeld;
        input.pushKey(key, true);
        remember(std::string("press gamepad ") + name);
    }
    // The pointer branches above only choose a place; the press is sent here. The move goes first
    // so that the pointer is already there when the button goes down.
    if (heldKind_ == Mouse) {
        input.pushPointerMove({heldX_, heldY_});
        input.pushPointerButton(0, true, {heldX_, heldY_});
        remember("click mouse at " + point(heldX_, heldY_));
    } else if (heldKind_ == Touch) {
        input.pushTouch(0, engine::TouchPhase::Began, {heldX_, heldY_});
        remember("touch at " + point(heldX_, heldY_));
    }
    releaseIn_ = hold(rng_);
}

void Monkey::endOfFrame() {
    if (finished_) return;
    if (engine_.quitRequested()) {
        // The quit button was found: play on from the start, as a player reopening the game.
        engine_.cancelQuit();
        ++restarts_;
        remember("the game asked to quit; starting again from " + std::string(SceneName::InitiateScene));
        engine_.scenes().loadScene(SceneName::InitiateScene);
    }
    // Comes before the time limit, so a rule broken in the last frame still ends the run as a
    // violation.
    check();
    if (finished_) return;
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
    if (elapsed >= wallSeconds_) {
        finished_ = true;
        return;
    }
    act();
}

std::string Monkey::summary() const {
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
    std::ostringstream out;
    out << "monkey: " << static_cast<long long>(elapsed) << " s, " << engine::Time::frameCount()
        << " frames, " << inputs_ << " inputs, " << restarts_ << " restarts, seed " << seed_ << ", "
        << scenes_.size() << " scenes reached:";
    // scenes_ is a set, so a scene visited twice is counted and listed once.
    for (const auto& s : scenes_)
        out << " " << s;
    out << (violated_ ? "; an invariant was broken" : "; every check held");
    return out.str();
}
