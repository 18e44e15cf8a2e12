#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class TweenPosition;
}

// The ads-free badge: its two parts slide in again each time it is shown.
class ADFree : public engine::Component {
public:
    void awake() override;
    void onEnable() override;

    engine::Ref<engine::TweenPosition> tween_1;
    engine::Ref<engine::TweenPosition> tween_2;
};
