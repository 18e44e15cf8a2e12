#pragma once

#include "engine/core/Component.h"

// A button that starts a bout: the mode, city and level given in its scene data
// (default: a three-touch bout of city 1, level 1), through the loading scene. The button's
// background and its child "Sprite" caption show their pressed looks while held.
class PlayBoutButton : public engine::Component {
public:
    void declareFields(engine::SceneFields& f) override;
    void configure(const engine::SceneData& data) override;
    void start() override;

    // What a click does.
    void Play();

private:
    std::string mode_ = "Regular";
    int city_ = 1;
    int level_ = 1;
};
