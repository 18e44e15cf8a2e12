#pragma once

#include "framework/MVC_View.h"

#include <array>
#include <cstdint>

namespace engine {
class GameObject;
class Transform;
class UILabel;
class UISprite;
} // namespace engine

// The reaction game's view, registered as "Reaction": misses left, score, the sliding icon
// and the Miss, Good and Critical markers (one at a time, each shown for missRemainingTime).
class ReactionView : public MVC_View {
public:
    enum Marker { Miss = 0, Good = 1, Critical = 2 };
    // IconSet indices.
    enum Icon { AttackIcon = 0, DefenceIcon = 1, AttackBroken = 2, DefenceBroken = 3 };
    static const char* IconSpriteName(int index);

    engine::UILabel* faultTimesLabel = nullptr;
    engine::GameObject* missObj = nullptr;
    engine::GameObject* goodObj = nullptr;
    engine::GameObject* CriticalObj = nullptr;
    engine::UILabel* scoreLabel = nullptr;
    engine::UISprite* Icon_Sprite = nullptr;
    float missRemainingTime = 0.5f;

    void InitiateName() override;
    // Finds the parts under root's "GameUI".
    void InitiateData(engine::Transform* root);
    void SetFaultTimes(int n);
    void UpdateScore(int n);
    // The miss marker and the number.
    void UpdateFaultTimes(int n);
    void IconShowControll(bool show);
    void IconSet(int index);
    void ShowMarker(Marker marker);
    bool MarkerShown(Marker marker) const;

private:
    engine::Routine MarkerRoutine(Marker marker);
    engine::GameObject* MarkerObject(Marker marker) const;
    std::array<std::uint64_t, 3> routines_{};
};
