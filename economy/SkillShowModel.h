#pragma once

#include "fencing/FSMController.h"
#include "framework/Void_NoneHandler.h"

#include "engine/core/Routine.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <string>

namespace engine {
class Animation;
class GameObject;
class Transform;
} // namespace engine

class EquipControllUI;

// The stand-alone fencer of the skill demonstration: shown in the viewed suit, it plays
// the three states of a skill set one after the other against a demonstration opponent,
// lighting the control each one belongs to, then hides.
// Scene data: "weaponParent" (below the model), "equipControllUI" (scene path of the
// panel), "opponent" (scene path of the opponent's model), "scenery" (scene path of
// what is shown under the pair only during a demonstration, such as a piste).
class SkillShowModel : public FSMController {
public:
    void declareFields(engine::SceneFields& f) override;
    void awake() override;
    void onEnable() override;
    void start() override;
    void fixedUpdate() override;
    void update() override;

    void ModelShow(int suitID);
    void ModelDisShow();
    using FSMController::ChangeState;
    void ChangeState(const std::string& stateName1, const std::string& stateName2,
                     const std::string& stateName3);
    // Enters a state by name ("Block_Reactive" always with its riposte).
    void PlayState(const std::string& name);
    bool IsShowing() const { return showRoutine_ != 0; }

    Void_NoneHandler E_SkillShowDone;
    engine::Transform* weaponParent = nullptr;
    bool isIdleState = true;
    glm::vec3 orignPos{0.f};
    EquipControllUI* equipControllUI = nullptr;
    engine::GameObject* opponent = nullptr;
    engine::GameObject* scenery = nullptr;

private:
    engine::Routine ShowRoutine(std::string s1, std::string s2, std::string s3);
    void OpponentAnswer(const std::string& state);
    engine::Animation* OpponentAnimation() const;
    void ResetPositions();
    std::string weaponParentPath_, equipControllUIPath_, opponentPath_, sceneryPath_;
    glm::vec3 opponentPos_{0.f};
    std::uint64_t showRoutine_ = 0;
    // Hidden outside a routine: at the end of the first frame (the scene finds the model
    // while it is active) and after a demonstration.
    bool hidePending_ = true;
};
