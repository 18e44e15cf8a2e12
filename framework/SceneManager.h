#pragma once

#include "framework/Singleton.h"

#include <string>

// Every scene change after start-up: through the loading scene, which saves and cleans up
// before the target loads. The daily counters reset when the local day has turned.
class SceneManager : public Singleton<SceneManager> {
public:
    void LoadScene(const std::string& name);
    void GoToLoadingScene();

    std::string targetName;

private:
    friend class Singleton<SceneManager>;
    SceneManager() = default;
};
