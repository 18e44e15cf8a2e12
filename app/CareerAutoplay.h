#pragma once

#include "engine/core/FrameSystem.h"

namespace engine {
class GameObject;
}

#include <glm/glm.hpp>
#include <string>

// The career played by itself (--autoplay without a script): it taps through the menus as
// a player would (Play on the main menu, the rating panel's close button, the chests that
// can be opened and their reward pop-up, the forced first upgrade through the equipment
// scene, the next open level and its start button, the championship's bracket, round
// panel and revive offer, the result screen's way back) while the bout's own bot fences.
// Reaching only the championship, it plays one championship's rounds and stays in its scene.
class CareerAutoplay : public engine::FrameSystem {
public:
    enum class Reach { Career, Championship };
    explicit CareerAutoplay(Reach reach = Reach::Career) : reach_(reach) {}

    // Seconds between two taps, and after a scene starts, so that screens settle.
    static constexpr double kPause = 0.5;

    void inputPhase() override;
    void sceneLoaded(const std::string& name) override;

    // The level of the shown city the career plays next: the highest open level without
    // stars, else the open level with the fewest stars; 0 when none can be started.
    static int NextLevel(int city);

private:
    // The path to tap next in the active scene, or empty.
    std::string Choose() const;
    // Between a championship's rounds: the bracket, the Next button, the revive offer
    // (taken when the diamonds pay for it, else declined); empty when none is up.
    static std::string ChooseInChampionship();
    // In the equipment scene: the control the upgrade guide points at, else the way back.
    engine::GameObject* ChooseInEquipment() const;
    void Tap(const std::string& path);
    void Tap(engine::GameObject& object);

    Reach reach_;
    double readyAt_ = 0.0;
    int phase_ = 0; // 0 idle, 1 pressed, 2 released
    glm::vec2 at_{0.f};
};
