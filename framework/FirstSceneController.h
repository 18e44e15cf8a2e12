#pragma once

#include "engine/core/AsyncOperation.h"
#include "engine/core/Component.h"

#include <memory>
#include <string>

// The first scene: waits for the native loading screen and loads the main menu in the
// background.
class FirstSceneController : public engine::Component {
public:
    void update() override;

    std::shared_ptr<engine::AsyncOperation> async;
    bool isGetReady = false;

    // The scene start-up leads to (the main menu unless the program was asked for another).
    static inline std::string firstTarget;

private:
    engine::Routine LoadMenu();
};
