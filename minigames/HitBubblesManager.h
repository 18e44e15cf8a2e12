#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <glm/glm.hpp>

#include <array>
#include <memory>
#include <string>

namespace engine {
class ParticleSystem;
class Transform;
} // namespace engine

class BubbleObjectPool;
class CameraController;
class HitBubblePlayerController;
class HitBubblesUIController;

// Runs the bubble game ("HitBubblesGame"): the countdown, the fencer and the camera, a
// bubble from one of the three tubes every GenerateDeltaTime seconds, the score (criticals
// count 3), the three misses allowed and the ending, which pays multipleValue gold per
// point whatever the score.
// Scene data: "bubbleParent" (object the bubbles are placed under, "BubbleParent"),
// "others" (object holding "PlayerBornPoint" and "Tube_1" to "Tube_3", "Others"),
// "popEffect" (path of the particle effect played where a bubble bursts; optional).
class HitBubblesManager : public engine::Component {
public:
    static constexpr int kWinScore = 100;
    static constexpr int kFaultTimes = 3;

    bool isGameStart = false;
    bool isGameFinish = false;
    int score = 0;
    float criticalProbality = 0.2f;
    bool isWin = false;
    glm::vec3 playerBornPoint{0.f};
    engine::Ref<HitBubblePlayerController> playerController;
    engine::Ref<CameraController> cameraController;
    engine::Transform* bubbleParent = nullptr;
    engine::Transform* others = nullptr;
    std::shared_ptr<BubbleObjectPool> bubblePool;
    float GenerateDeltaTime = 1.f;
    float curTime = 0.f;
    int multipleValue = 0;
    std::array<glm::vec3, 3> bornPosition{};

    void declareFields(engine::SceneFields& f) override;
    void start() override;
    void update() override;

    void InitiateData();
    void InitiateGame();
    void GeneratePlayerAndSetCamera();
    void SetBubblePool();
    void SetCSVData();
    void GameStartMethod();

    void GetScore();
    // The burst where a struck bubble was.
    void PlayPopEffect(const glm::vec3& position);
    int FaultTimes() const { return faultTimes_; }
    // A non-zero value is stored and shown; 0 ends the game (the display stays as it was).
    void FaultTimes(int value);
    // Ends the game, whatever the reason.
    void GameWin();
    // The early-finish request (a tap on the gold display).
    void FinishEarlier();

    HitBubblesUIController* UIController() const { return UIController_.get(); }
    // Seconds of play so far (scaled time from the countdown's end to the finish).
    float PlaySeconds() const { return playSeconds_; }
    // The gold the game paid (or will pay): multipleValue x score.
    int Gold() const { return multipleValue * score; }

private:
    engine::Routine InitiateGameStartIndex();
    engine::Routine WaitForEndAnimation();
    engine::Ref<HitBubblesUIController> UIController_;
    std::string bubbleParentName_;
    std::string othersName_;
    std::string popEffectName_;
    engine::Ref<engine::ParticleSystem> popEffect_;
    int faultTimes_ = kFaultTimes;
    float playSeconds_ = 0.f;
    bool ended_ = false;
};
