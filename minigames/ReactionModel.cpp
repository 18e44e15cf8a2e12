/*
 * Gives the model the registry name it shares with its view.
 */
#include "minigames/ReactionModel.h"

#include "framework/MVCName.h"

void ReactionModel::InitiateName() {
    _name = MVCName::Reaction;
}
