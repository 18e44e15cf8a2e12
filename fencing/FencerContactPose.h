#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "fencing/ContactPoseSolver.h"

class FencerController;

// On the arena ("FencerContactPose", no fields): each frame, after animation, keeps what is
// drawn of the two fencers apart where they meet (ContactPoseSolver). Scoring never sees it,
// and a run that draws nothing (headless) skips it.
class FencerContactPose : public engine::Component {
public:
    void lateUpdate() override;
    void onDisable() override;

private:
    struct Side {
        engine::Ref<engine::GameObject> root;
        ContactPoseSolver::Rig rig;
    };
    static void track(Side& side, FencerController* fencer);
    Side player_, enemy_;
};
