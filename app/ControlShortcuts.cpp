#include "app/ControlShortcuts.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/UISystem.h"

namespace {
// The fight's control panel first, then the mini-games' controls.
std::vector<std::string> control(const std::string& name) {
    return {"UI Root/Player_Control_Panel/" + name, "GameUI/" + name, "UI Root/GameUI/" + name};
}
// The block key also serves the reaction game's defence control.
std::vector<std::string> withDefence(std::vector<std::string> paths) {
    paths.push_back("UI Root/GameUI/Defence_Button");
    return paths;
}
} // namespace

ControlShortcuts::ControlShortcuts() {
    using engine::Key;
    bindings_ = {
        {{Key::A, Key::Left}, control("Back_Button"), {}, 0},
        {{Key::D, Key::Right}, control("Foward_Button"), {}, 0},
        {{Key::J}, control("Attack_Button"), {}, 0},
        {{Key::K}, control("Skill_Button"), {}, 0},
        {{Key::L}, withDefence(control("Block_Button")), {}, 0},
    };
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
            if (input.getKeyDown(k) && b.held++ == 0) {
                if (engine::GameObject* g = findControl(b)) {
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
