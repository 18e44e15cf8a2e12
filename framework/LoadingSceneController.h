#pragma once

#include "engine/core/AsyncOperation.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <memory>

namespace engine {
class UISprite;
}

// The short scene between two others: discards pushed back handlers, saves the store,
// releases the previous scene's assets, pools and sounds, then loads the target while a
// ring turns.
class LoadingSceneController : public engine::Component {
public:
    void start() override;
    void update() override;

    std::shared_ptr<engine::AsyncOperation> async;
    engine::Ref<engine::UISprite> circleSprite;
    float curTime = 0.f;
    float targetTime = 0.3f;

private:
    engine::Routine LoadTarget();
};
