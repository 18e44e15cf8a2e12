/*
 * Gives the clip names as text, so that states such as SkillState_1 pass a constant instead of a
 * literal. A misspelt constant fails to compile, while a misspelt literal would not.
 */
#pragma once

// Names of the fencer animation clips. The end-of-bout clips are "Win" and "Lose".
struct AnimationName {
    // The identifier ends in "Idel" but the text in "Idle"; only the text serves as the name at
    // run time.
    static constexpr const char* StartToIdel = "StartToIdle";
    static constexpr const char* Idle = "Idle";
    static constexpr const char* MoveSmall = "MoveSmall";
    static constexpr const char* MoveBig = "MoveBig";
    static constexpr const char* Block = "Block";
    static constexpr const char* AttackSmall = "AttackSmall";
    static constexpr const char* AttackBig = "AttackBig";
    static constexpr const char* BeAttacked = "BeAttacked";
    static constexpr const char* Retreat = "Retreat";
    static constexpr const char* Block_Block = "Block_Block";
    static constexpr const char* Block_Reactive = "Block_Reactive";
    static constexpr const char* AttackTwice = "AttackTwice";
    static constexpr const char* BrokenAttack = "BrokenAttack";
    // The text has an underscore that the identifier lacks.
    static constexpr const char* AttackTwiceSlow = "AttackTwice_Slow";
    static constexpr const char* Evade_Reactive = "Evade_Reactive";
    static constexpr const char* LightAttack = "LightAttack";
};
