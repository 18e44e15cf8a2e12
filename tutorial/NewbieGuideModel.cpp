/*
 * Each setter stores the score before raising its event, so a listener that reads the model back
 * sees the new value.
 */
#include "tutorial/NewbieGuideModel.h"

#include "framework/MVCName.h"

void NewbieGuideModel::InitiateName() {
    _name = MVCName::NewbieGuide;
}

void NewbieGuideModel::PlayerScore(int value) {
    playerScore = value;
    playerGetScore.Invoke(value);
}

void NewbieGuideModel::EnemyScore(int value) {
    enemyScore = value;
    enemyGetScore.Invoke(value);
}
