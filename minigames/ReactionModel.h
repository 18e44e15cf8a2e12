#pragma once

#include "framework/MVC_Model.h"

// The reaction game's model, registered as "Reaction". The game keeps its state in
// ReactionGameController; the model only completes the screen's triple.
class ReactionModel : public MVC_Model {
public:
    void InitiateName() override;
};
