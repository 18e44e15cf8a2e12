#pragma once

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/UIComponents.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISystem.h"
#include "tests/harness/TempFolder.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

// A headless engine on a small resources tree holding the atlas fixture
// ("UI/Atlas": a 64x32 white image with the sprites below; "UI/Other": 16x16, red
// above blue, one sprite "dot"), a UI system, and a "UI Root"
// object. Frames are stepped by hand; pointer positions are screen pixels.
class UITestWorld {
public:
    static constexpr float kFrame = 1.f / 60.f;

    UITestWorld(int screenWidth = 1280, int screenHeight = 720, bool headless = true);
    ~UITestWorld();

    static std::string atlasJson();
    // A PNG of the given size (stored, uncompressed deflate): the top half one colour, the
    // bottom half another (0xRRGGBB).
    static std::string twoTonePng(int width, int height, unsigned top, unsigned bottom);

    engine::Engine& engine() { return *engine_; }
    engine::World& world() { return engine_->world(); }
    engine::UISystem& ui() { return *ui_; }
    engine::GameObject& root() { return *root_; }
    const TempFolder& folder() const { return folder_; }

    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            engine_->runFrame(kFrame);
    }
    // A new object under parent (or the UI root) at a local position in virtual pixels.
    engine::GameObject& object(const std::string& name, glm::vec2 position = glm::vec2(0.f),
                               engine::GameObject* parent = nullptr);
    // Builds objects from their file form (scene/template format) under the UI root.
    engine::GameObject* build(const nlohmann::json& node);

    void press(glm::vec2 p) { engine_->input().pushPointerButton(0, true, p); }
    void release(glm::vec2 p) { engine_->input().pushPointerButton(0, false, p); }
    void move(glm::vec2 p) { engine_->input().pushPointerMove(p); }
    // Screen pixel of a virtual point of the root.
    glm::vec2 screen(glm::vec2 virtualPoint) const {
        return root_->getComponent<engine::UIRoot>()->virtualToScreen(virtualPoint);
    }

    std::vector<std::string> errors;

private:
    TempFolder folder_{"fencing-ui"};
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<engine::UISystem> ui_;
    engine::GameObject* root_ = nullptr;
    int logId_ = 0;
};
