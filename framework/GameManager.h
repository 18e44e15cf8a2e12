#pragma once

#include "framework/MonoSingleton.h"

#include "engine/core/Object.h"

#include <functional>

namespace engine {
class GameObject;
}

// Lives for the whole run. On its first frame it runs the first-run initialisation of the
// stored state (the first use of the data tables) and works out the worn suit's speeds.
// The fight scene stores its camera here for the fight's parts to find.
class GameManager : public MonoSingleton<GameManager> {
public:
    void awake() override;
    void start() override;
    void onApplicationPause(bool paused) override;
    void onApplicationQuit() override;

    // Writes the key-value store to disk.
    void SaveData();

    engine::Ref<engine::GameObject> myCamera;

    // Called once, right after the first-run initialisation (the program applies its
    // command-line store values here, before any later scene).
    static inline std::function<void()> E_FirstRunInitiated;
};
