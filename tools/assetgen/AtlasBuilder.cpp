#include "AtlasBuilder.h"

#include "AssetError.h"
#include "ParallelFor.h"
#include "RecipeFile.h"
#include "ShelfPacker.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <set>

namespace {

bool opaqueWhite(const Canvas& canvas) {
    const std::vector<std::uint8_t> bytes = canvas.toRGBA8();
    return !bytes.empty() && std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b == 255; });
}

} // namespace

AtlasBuilder::AtlasBuilder(const SpriteFactory& factory, nlohmann::json recipe, std::string recipePath)
    : factory_(factory), recipe_(std::move(recipe)), path_(std::move(recipePath)) {}

std::vector<SpriteImage> AtlasBuilder::makeSprites() const {
    const auto& entries = RecipeFile::require(recipe_, "sprites", path_);
    if (!entries.is_array()) throw AssetError(path_ + ": \"sprites\" must be an array");
    std::vector<std::vector<SpriteImage>> perEntry(entries.size());
    parallelFor(entries.size(), [&](std::size_t i) {
        const auto& e = entries[i];
        if (e.is_object() && e.value("kind", "") == "alias") return;
        factory_.make(e, path_, perEntry[i]);
    });
    std::vector<SpriteImage> images;
    for (auto& list : perEntry) {
        for (auto& img : list)
            images.push_back(std::move(img));
    }
    std::set<std::string> seen;
    for (const auto& img : images) {
        if (!seen.insert(img.name).second)
            throw AssetError(path_ + ": sprite \"" + img.name + "\" is defined twice");
    }
    return images;
}

AtlasBuilder::Result AtlasBuilder::write(const std::string& uiDir) const {
    const std::vector<SpriteImage> images = makeSprites();
    const int maxSize = recipe_.value("maxSize", 4096);
    const int padding = recipe_.value("padding", 2);

    std::vector<ShelfPacker::Item> items;
    std::vector<ShelfPacker::Item> packed;
    for (const auto& img : images)
        items.push_back({img.canvas.width(), img.canvas.height(), 0, 0});
    // Try every power-of-two width and keep the smallest power-of-two area.
    int width = 0;
    int height = 0;
    for (int w = 256; w <= maxSize; w *= 2) {
        std::vector<ShelfPacker::Item> trial = items;
        const int used = ShelfPacker::pack(trial, w, maxSize, std::max(padding, 2));
        if (used < 0) continue;
        int h = 64;
        while (h < used)
            h *= 2;
        const long long area = static_cast<long long>(w) * h;
        if (width == 0 || area < static_cast<long long>(width) * height ||
            (area == static_cast<long long>(width) * height && std::max(w, h) < std::max(width, height))) {
            width = w;
            height = h;
            packed = trial;
        }
    }
    if (width == 0) {
        throw AssetError(path_ + ": the sprites do not fit in a " + std::to_string(maxSize) + "x" +
                         std::to_string(maxSize) + " atlas");
    }
    items = packed;

    Canvas atlas(width, height);
    nlohmann::json sprites = nlohmann::json::object();
    std::map<std::string, nlohmann::json> byName;
    for (std::size_t i = 0; i < images.size(); ++i) {
        const SpriteImage& img = images[i];
        const ShelfPacker::Item& it = items[i];
        atlas.copy(img.canvas, it.x, it.y);
        // Repeat the outermost pixels into the padding so that filtering at
        // the sprite's edge never picks up a neighbour.
        const int w = img.canvas.width();
        const int h = img.canvas.height();
        for (int x = -1; x <= w; ++x) {
            const int sx = std::clamp(x, 0, w - 1);
            atlas.set(it.x + x, it.y - 1, img.canvas.at(sx, 0));
            atlas.set(it.x + x, it.y + h, img.canvas.at(sx, h - 1));
        }
        for (int y = 0; y < h; ++y) {
            atlas.set(it.x - 1, it.y + y, img.canvas.at(0, y));
            atlas.set(it.x + w, it.y + y, img.canvas.at(w - 1, y));
        }
        nlohmann::json rect = {{"x", it.x}, {"y", it.y}, {"w", w}, {"h", h}, {"border", img.border}};
        // A sprite that is opaque white to its edges (and so, with the repeated edge, to the
        // texels around it) is drawn by the game as its colour alone, without reading the image.
        if (opaqueWhite(img.canvas)) rect["white"] = true;
        sprites[img.name] = rect;
        byName[img.name] = rect;
    }
    for (const auto& e : recipe_["sprites"]) {
        if (!e.is_object() || e.value("kind", "") != "alias") continue;
        const std::string name = RecipeFile::require(e, "name", path_ + " alias").get<std::string>();
        const std::string of =
            RecipeFile::require(e, "of", path_ + " alias \"" + name + "\"").get<std::string>();
        if (byName.count(name) != 0)
            throw AssetError(path_ + ": alias \"" + name + "\" hides a sprite of that name");
        const auto it = byName.find(of);
        if (it == byName.end())
            throw AssetError(path_ + ": alias \"" + name + "\" refers to unknown sprite \"" + of + "\"");
        sprites[name] = it->second;
    }

    atlas.savePng(uiDir + "/Atlas.png");
    atlas.saveRaw(uiDir + "/Atlas.rgba", true);
    const nlohmann::json doc = {{"width", width}, {"height", height}, {"sprites", sprites}};
    std::ofstream out(uiDir + "/Atlas.json");
    out << doc.dump(1) << "\n";
    if (!out) throw AssetError("cannot write \"" + uiDir + "/Atlas.json\"");
    return Result{width, height, sprites.size()};
}
