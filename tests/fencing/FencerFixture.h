/*
 * Builds the two-fencer setup that the controller and footwork tests share. Skill names go into
 * the prefs first, then both fencers get their components and states within one world batch, and
 * last they are linked to each other. The player stands at x = 0 and the opponent at x = 2;
 * derived fixtures must run this setup before touching either.
 */
#pragma once

#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "fencing/AnimationCurvesManager.h"
#include "fencing/EnemyController.h"
#include "fencing/ExtentionMethod.h"
#include "fencing/FencerScoreModel.h"
#include "fencing/PlayerController.h"
#include "tests/fencing/FakeAnimator.h"

#include <gtest/gtest.h>

// Two fencers in a bare world, their states driven by fake animation players; every
// curve reads 1 so a moving state moves by speed x step length.
class FencerFixture : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : AnimationCurvesManager::kCurveNames)
            *curves.CurveByName(name) = [](float) { return 1.f; };
        prefs.setString("Skill_1_Name", "AttackSmall");
        prefs.setString("Skill_2_Name", "AttackBig");
        prefs.setString("Skill_3_Name", "Block");
        world.beginBatch();
        playerObj = world.createObject("Player");
        playerObj->setTag("Player");
        player = playerObj->addComponent<PlayerController>();
        player->useTutorialFlags = false;
        ExtentionMethod::RegisterAllOfState(*player, true, playerAnim, &curves, nullptr);
        enemyObj = world.createObject("Enemy");
        enemyObj->transform().setPosition(glm::vec3(2.f, 0.f, 0.f));
        enemy = enemyObj->addComponent<EnemyController>();
        enemy->useTutorialFlags = false;
        ExtentionMethod::RegisterAllOfState(*enemy, false, enemyAnim, &curves, nullptr);
        world.endBatch();
        // The links wait until both controllers exist, since each refers to the other.
        player->enemyController.reset(enemy);
        enemy->playerController.reset(player);
        enemy->playerTransform = &playerObj->transform();
    }

    // Runs the idle state long enough to be left.
    void SettleIdle(FencerController& f) {
        // Six steps of 0.02 s make 0.12 s, just past the tenth of a second before which idle is
        // not free.
        for (int i = 0; i < 6; ++i)
            f.StateExcute();
    }

    // Members are destroyed in reverse order, so the world and its fencers go before the curves
    // and animators their states were given.
    engine::Prefs prefs;
    AnimationCurvesManager curves;
    FakeAnimator playerAnim;
    FakeAnimator enemyAnim;
    engine::World world;
    engine::GameObject* playerObj = nullptr;
    engine::GameObject* enemyObj = nullptr;
    PlayerController* player = nullptr;
    EnemyController* enemy = nullptr;
};
