#pragma once

#include "engine/core/Component.h"
#include "fencing/BaseState.h"

#include <memory>
#include <string>

// The eleven speed curves of the fencer states, each read from its scene data field
// (the curve's JSON form). The game's one curve set is the component on the template
// "AnimationCurve".
class AnimationCurvesManager : public engine::Component {
public:
    static constexpr const char* kTemplateName = "AnimationCurve";

    SpeedCurve MoveSmall;
    SpeedCurve MoveBig;
    SpeedCurve AttackSmall;
    SpeedCurve AttackBig;
    SpeedCurve BeAttacked;
    SpeedCurve Retreat;
    SpeedCurve Block_Reactive;
    SpeedCurve AttackTwice;
    SpeedCurve BrokenAttack;
    SpeedCurve AttackTwiceSlow;
    SpeedCurve Evade_Reactive;

    void declareFields(engine::SceneFields& f) override;
    void configure(const engine::SceneData& data) override;

    // The curve set of the "AnimationCurve" template, read once per loaded template.
    // Empty (after logging what is missing) when the template or its component is absent.
    static std::shared_ptr<const AnimationCurvesManager> Load();
    // The curve field names, in the order above.
    static const char* const kCurveNames[11];

    SpeedCurve* CurveByName(const std::string& name);
};
