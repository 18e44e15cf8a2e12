#include "fencing/FencerContactPose.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "fencing/FencerController.h"

void FencerContactPose::track(Side& side, FencerController* fencer) {
    engine::GameObject* root = fencer ? &fencer->gameObject() : nullptr;
    if (side.root.get() != root) {
        side.rig = ContactPoseSolver::Rig{};
        side.root.reset(root);
        if (root) side.rig.bind(*root);
    }
    if (!root) return;
    side.rig.parrying = fencer->curEnumState == CharactorState::Block;
    // Every skin of the fencer, the weapons not shown included (a costume change shows one).
    for (engine::SkinnedMeshRenderer* skin : root->getComponentsInChildren<engine::SkinnedMeshRenderer>(true))
        if (skin->poseOffsets != side.rig.offsets) skin->poseOffsets = side.rig.offsets;
}

void FencerContactPose::lateUpdate() {
    // The pose only changes what is drawn: with nothing drawn there is nothing to keep apart.
    if (!engine::RenderSystem::drawing()) return;
    FencerController* player = nullptr;
    FencerController* enemy = nullptr;
    if (engine::World* w = engine::World::current())
        for (FencerController* f : w->findObjectsOfType<FencerController>()) {
            if (f->IsPlayerSide() && !player) player = f;
            if (!f->IsPlayerSide() && !enemy) enemy = f;
        }
    track(player_, player);
    track(enemy_, enemy);
    ContactPoseSolver::solve(player_.rig, enemy_.rig);
}

void FencerContactPose::onDisable() {
    player_.rig.offsets->clear();
    enemy_.rig.offsets->clear();
}
