/*
 * Holds what is particular to bubbles in the pool: which template they come from, how a new one is
 * wired up and how its look is drawn. The references set in InitiatePoolObject are what later let
 * a bubble recognise a lunge, report points and misses to the manager and return itself here.
 */
#include "minigames/BubbleObjectPool.h"

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "framework/PoolName.h"
#include "framework/ResourcesManager.h"
#include "minigames/HitBubblePlayerController.h"
#include "minigames/HitBubblesManager.h"

#include <string>

BubbleObjectPool::BubbleObjectPool(engine::Transform* parent, HitBubblePlayerController* player,
                                   HitBubblesManager* owner)
    : bubbleParent(parent), playerController(player), manager(owner) {
    // The three looks are loaded once, so that reusing a bubble loads nothing.
    for (int i = 0; i < 3; ++i)
        textures_[static_cast<std::size_t>(i)] =
            ResourcesManager::LoadTexture("qiqiu" + std::to_string(i + 1));
}

void BubbleObjectPool::InitiatePoolName() {
    poolName = PoolName::Bubble;
}

void BubbleObjectPool::InitiatePoolTemplate() {
    poolTemplate = ResourcesManager::LoadTemplate("Bubble");
    if (!poolTemplate) engine::Log::error("BubbleObjectPool: template 'Bubble' cannot be loaded");
}

// The bubble stays inactive until BubbleShow has placed it. Its link to the pool is weak, so
// bubbles do not keep the pool alive; weak_from_this is empty unless a shared_ptr owns the pool,
// so this must not run from the constructor.
void BubbleObjectPool::InitiatePoolObject(BubbleController* target) {
    engine::GameObject& object = target->gameObject();
    object.setActive(false);
    if (engine::Transform* parent = bubbleParent) object.transform().setParent(parent, true);
    object.transform().setEulerAngles(glm::vec3(270.f, 90.f, 0.f));
    target->pool = weak_from_this();
    target->playerConroller = playerController;
    target->manager = manager;
    // The direction is computed once per bubble, so a later change to 'Angel' has no effect until
    // SetDirection is called again.
    target->SetDirection();
}

void BubbleObjectPool::ResetPoolObjectState(BubbleController* target) {
    // Draws 1 to 3, matching the texture names: 3 takes index 2, "qiqiu3". If that texture failed
    // to load, the bubble keeps its present look.
    const int n = engine::Random::range(1, 4);
    const auto& texture = textures_[static_cast<std::size_t>(n - 1)];
    if (!texture) return;
    if (auto* renderer = target->gameObject().getComponentInChildren<engine::Renderer>(true))
        if (const auto& material = renderer->material()) material->setMainTexture(texture);
}

// Dropping a bubble only marks it and starts its countdown, so usedList does not change during the
// loop. Passing false charges no miss, which matters because this runs while the game is ending.
void BubbleObjectPool::ClearAllOfBubbles() {
    for (const auto& ref : usedList) {
        BubbleController* bubble = ref.get();
        if (!bubble || bubble->hasTouchSomething) continue;
        bubble->DropToSometing(false);
    }
}
