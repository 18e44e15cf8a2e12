#pragma once

#include "engine/core/Component.h"

#include <string>

namespace engine {
class GameObject;
}
class Judgment;
class MyTimer;

// Tells the player when a bout has gone to sudden death: the clock has run out on a tied
// score and the bout goes on, so the next touch wins. Lives on the fight camera beside the
// referee and the bout clock; the banner is an interface object of the fight scene, shown
// (with its tweens played from the start) while that holds and hidden otherwise.
class SuddenDeathBanner : public engine::Component {
public:
    void declareFields(engine::SceneFields& f) override;
    void start() override;
    void update() override;

    // Whether the bout on this camera stands at sudden death now.
    bool IsSuddenDeath() const;
    engine::GameObject* Banner() const { return banner_.get(); }

private:
    void Show(bool show);

    std::string uiRootPath_;
    std::string bannerPath_;
    engine::Ref<engine::GameObject> banner_;
    Judgment* judgment_ = nullptr;
    MyTimer* timer_ = nullptr;
    bool shown_ = false;
};
