/*
 * Lets keys and gamepad buttons work the on-screen controls by pressing and releasing the UI
 * objects themselves. Each binding ties a few keys to one control, which is looked up by path when
 * it is needed, so scene changes leave no stale pointers. A key claim registered with the UI's
 * navigator keeps menu focus away from these keys while their control can be reached.
 */
#include "app/ControlShortcuts.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/UISystem.h"

#include <algorithm>

namespace {
// The fight's control panel first, then the mini-games' controls.
std::vector<std::string> control(const std::string& name) {
    return {"UI Root/Player_Control_Panel/" + name, "GameUI/" + name, "UI Root/GameUI/" + name};
}
} // namespace

ControlShortcuts::ControlShortcuts() {
    using engine::Key;
    bindings_ = {
        {{Key::A, Key::Left}, control("Back_Button"), {}, 0},
        {{Key::D, Key::Right}, control("Foward_Button"), {}, 0},
        {{Key::J, Key::PadA}, control("Attack_Button"), {}, 0},
        {{Key::K, Key::PadX}, control("Skill_Button"), {}, 0},
        {{Key::L, Key::PadB}, control("Block_Button"), {}, 0},
    };
    ui_ = engine::UISystem::current();
    // The callback captures this, so the claim must be withdrawn before the object goes; the
    // destructor does that.
    if (ui_) claimId_ = ui_->navigator().addKeyClaim([this](engine::Key k) { return claims(k); });
}

ControlShortcuts::~ControlShortcuts() {
    // The UI system may be gone first, so its pointer is tested with isLive before use.
    if (ui_ && engine::UISystem::isLive(ui_)) ui_->navigator().removeKeyClaim(claimId_);
}

bool ControlShortcuts::claims(engine::Key key) const {
    if (!ui_ || !engine::UISystem::isLive(ui_)) return false;
    for (const Binding& b : bindings_) {
        if (std::find(b.keys.begin(), b.keys.end(), key) == b.keys.end()) continue;
        if (engine::GameObject* g = findControl(b); g && engine::UINavigator::reachable(*ui_, *g))
            return true;
    }
    return false;
}

engine::GameObject* ControlShortcuts::findControl(const Binding& binding) {
    engine::World* world = engine::World::current();
    if (!world) return nullptr;
    for (const auto& path : binding.paths)
        if (engine::GameObject* g = world->find(path)) return g;
    return nullptr;
}

void ControlShortcuts::inputPhase() {
    engine::UISystem* ui = engine::UISystem::current();
    if (!ui) return;
    const engine::Input& input = engine::Input::current();
    for (Binding& b : bindings_) {
        for (engine::Key k : b.keys) {
            // held counts the keys that are down for one control. With A and then Left pressed it
            // goes 1, 2 and only the first presses; letting go of one leaves 1, and the release is
            // sent when it reaches 0.
            if (input.getKeyDown(k) && b.held++ == 0) {
                if (engine::GameObject* g = findControl(b)) {
                    // Remembered only when the UI accepted the press, so a refused press sends no
                    // release.
                    if (ui->pressObject(*g)) b.pressedPath = g->name();
                }
            }
            if (input.getKeyUp(k) && b.held > 0 && --b.held == 0 && !b.pressedPath.empty()) {
                if (engine::GameObject* g = findControl(b)) ui->releaseObject(*g);
                b.pressedPath.clear();
            }
        }
    }
}
