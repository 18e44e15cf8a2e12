#pragma once

#include "engine/core/Component.h"

// Narrows the news panel's clip region on screens narrower than 5:3, so that the news
// line stays inside the map's top bar. On the news panel, next to its UIPanel.
class NewsAdapter : public engine::Component {
public:
    static constexpr float kDesignAspect = 1.6666666f;

    void awake() override;
    // The clip width for a screen of this size and a panel designed this wide.
    static float AdaptedWidth(float designWidth, int screenWidth, int screenHeight);
};
