/*
 * Gives the state names as text; SkillState_1 takes its stateName from here and its clip from
 * AnimationName.
 */
#pragma once

// Names under which the fencer states are registered.
struct FSM_Name {
    static constexpr const char* Idle = "Idle";
    // States name the direction of a step, while the clips are "MoveSmall" and "MoveBig", so a
    // state name cannot always stand in for a clip name.
    static constexpr const char* MoveForward = "MoveForward";
    static constexpr const char* MoveBack = "MoveBack";
    static constexpr const char* AttackSmall = "AttackSmall";
    static constexpr const char* AttackBig = "AttackBig";
    static constexpr const char* BeAttacked = "BeAttacked";
    static constexpr const char* Block = "Block";
    static constexpr const char* Retreat = "Retreat";
    static constexpr const char* Block_Reactive = "Block_Reactive";
    static constexpr const char* AttackTwice = "AttackTwice";
    static constexpr const char* BrokenAttack = "BrokenAttack";
    static constexpr const char* AttackTwiceSlow = "AttackTwice_Slow";
    static constexpr const char* Evade_Reactive = "Evade_Reactive";
    static constexpr const char* LightAttack = "LightAttack";
};
