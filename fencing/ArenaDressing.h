#pragma once

#include "engine/core/Component.h"

#include <string>
#include <vector>

// Dresses the arena for the city of the bout ("ArenaDressing"): the objects named in
// "banners" (paths below this object) show the city's banner, the texture "bannerPrefix"
// followed by the city's name (the first city's when the city is unknown).
class ArenaDressing : public engine::Component {
public:
    std::vector<std::string> bannerPaths;
    std::string bannerPrefix = "Texture/CityBanner_";

    void declareFields(engine::SceneFields& f) override;
    void start() override;

    // The banner texture's name for a city id (1..9; others give the first city's).
    std::string BannerTextureName(int cityId) const;
};
