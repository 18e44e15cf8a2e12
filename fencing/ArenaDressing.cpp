/*
 * Hangs the current city's banner on the listed objects once, at start; a later change of
 * GameData::CurCityID is not picked up. The texture is loaded before any object is touched, so
 * when it is missing every banner keeps its material. A path without a renderer is logged and
 * skipped, and the rest are still dressed.
 */
#include "fencing/ArenaDressing.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Resources.h"
#include "framework/CityName.h"
#include "framework/GameData.h"

#include <memory>

void ArenaDressing::declareFields(engine::SceneFields& f) {
    f.add("banners", bannerPaths);
    f.add("bannerPrefix", bannerPrefix, "Texture/CityBanner_");
}

std::string ArenaDressing::BannerTextureName(int cityId) const {
    std::string_view city = CityNameText(cityId);
    if (city.empty()) city = CityNameText(CityName::America);
    return bannerPrefix + std::string(city);
}

void ArenaDressing::start() {
    const std::string name = BannerTextureName(GameData::CurCityID);
    auto texture = engine::Resources::current().load<engine::Texture>(name);
    if (!texture) {
        engine::Log::warning("ArenaDressing: no banner texture '" + name + "'");
        return;
    }
    for (const std::string& path : bannerPaths) {
        engine::Transform* t = transform().find(path);
        auto* renderer = t ? t->gameObject().getComponent<engine::Renderer>() : nullptr;
        if (!renderer) {
            engine::Log::warning("ArenaDressing: no banner renderer at '" + path + "'");
            continue;
        }
        // The copy gives this renderer its own material, so setting the texture does not alter
        // other users of the original; the texture itself is shared by the banners.
        auto material = std::make_shared<engine::Material>(*renderer->materialFor(0));
        material->setMainTexture(texture);
        renderer->setMaterial(std::move(material));
    }
}
