#pragma once

#include "engine/core/Object.h"
#include "framework/BasePool.h"
#include "minigames/BubbleController.h"

#include <array>
#include <memory>

namespace engine {
class Texture;
class Transform;
} // namespace engine

class HitBubblePlayerController;
class HitBubblesManager;

// The bubble game's pool ("Bubble", template "Bubble"). New bubbles are placed under the
// bubble parent with their back-references; a bubble handed out again gets one of the three
// bubble textures "qiqiu1" to "qiqiu3" at random.
class BubbleObjectPool : public BasePool<BubbleController>,
                         public std::enable_shared_from_this<BubbleObjectPool> {
public:
    BubbleObjectPool(engine::Transform* bubbleParent, HitBubblePlayerController* playerController,
                     HitBubblesManager* manager);

    // Retires every bubble in flight: marked touched and stopped, each leaves 0.1 s later.
    void ClearAllOfBubbles();

    engine::Transform* bubbleParent = nullptr;
    engine::Ref<HitBubblePlayerController> playerController;
    engine::Ref<HitBubblesManager> manager;

protected:
    void InitiatePoolName() override;
    void InitiatePoolTemplate() override;
    void InitiatePoolObject(BubbleController* target) override;
    void ResetPoolObjectState(BubbleController* target) override;

private:
    std::array<std::shared_ptr<engine::Texture>, 3> textures_;
};
