/*
 * Ties the names used in scene and template files to the C++ component types, through the engine's
 * shared registry. It must run before a file that uses these names is loaded.
 */
#include "fencing/FencingComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "fencing/AnimationCurvesManager.h"
#include "fencing/ArenaDressing.h"
#include "fencing/AutoplayBot.h"
#include "fencing/BackGroundCameraSet.h"
#include "fencing/BoneAttachments.h"
#include "fencing/CameraController.h"
#include "fencing/ClothManager.h"
#include "fencing/CrowdMotion.h"
#include "fencing/DuelSceneController.h"
#include "fencing/EnemyController.h"
#include "fencing/FencerContactPose.h"
#include "fencing/FinishCamera.h"
#include "fencing/PlayerController.h"
#include "fencing/ScoreDetector.h"

void registerFencingComponents() {
    // Taken by reference so the entries land in the shared instance, not in a copy. Each string is
    // part of the file format: changing one breaks the scenes and templates that use it, even if
    // the class keeps its name.
    auto& r = engine::ComponentRegistry::instance();
    r.add<AnimationCurvesManager>("AnimationCurvesManager");
    r.add<PlayerController>("PlayerController");
    r.add<EnemyController>("EnemyController");
    r.add<ScoreDetector>("ScoreDetector");
    r.add<CameraController>("CameraController");
    r.add<BackGroundCameraSet>("BackGroundCameraSet");
    r.add<ClothManager>("ClothManager");
    r.add<BoneAttachments>("BoneAttachments");
    r.add<DuelSceneController>("DuelSceneController");
    r.add<AutoplayBot>("AutoplayBot");
    r.add<FencerContactPose>("FencerContactPose");
    r.add<CrowdMotion>("CrowdMotion");
    r.add<ArenaDressing>("ArenaDressing");
    r.add<FinishCamera>("FinishCamera");
}
