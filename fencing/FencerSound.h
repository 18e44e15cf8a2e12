#pragma once

#include <string>

// What the fencers and their blades need of the sound player: named effects (at once or
// after a delay) and the dedicated step and attack sources.
class FencerSound {
public:
    virtual ~FencerSound() = default;
    virtual void PlaySoundEffect(const std::string& clipName) = 0;
    virtual void PlaySoundEffect(const std::string& clipName, float delayTime) = 0;
    virtual void PlayerAttack() = 0;
    virtual void EnemyAttack() = 0;
    virtual void PlayerMove(bool isBig) = 0;
    virtual void EnemyMove(bool isBig) = 0;
};
