/*
 * Turns a sprite recipe into atlas images and the JSON that tells where every sprite lies. write
 * drives it: makeSprites renders the images, a trial packing of them all finds the smallest single
 * atlas, and, if the recipe has "pages", pageGroups shares the sprites out and each group is
 * packed again on pages of its own. Sprites are referred to by their index in the image list
 * throughout, so that list must keep its order from rendering to output. Aliases have no image;
 * they enter the JSON as copies of their sprite's rectangle. Problems found in the recipe are
 * thrown as AssetError, and those found here come before the first file is written.
 */
#include "AtlasBuilder.h"

#include "AssetError.h"
#include "ParallelFor.h"
#include "RecipeFile.h"
#include "ShelfPacker.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

namespace {

bool opaqueWhite(const Canvas& canvas) {
    const std::vector<std::uint8_t> bytes = canvas.toRGBA8();
    // all_of is true for an empty range, so an image without pixels has to be ruled out first.
    return !bytes.empty() && std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b == 255; });
}

} // namespace

// The factory is held by reference and must outlive the builder; the recipe is owned.
AtlasBuilder::AtlasBuilder(const SpriteFactory& factory, nlohmann::json recipe, std::string recipePath)
    : factory_(factory), recipe_(std::move(recipe)), path_(std::move(recipePath)) {}

std::vector<SpriteImage> AtlasBuilder::makeSprites() const {
    const auto& entries = RecipeFile::require(recipe_, "sprites", path_);
    if (!entries.is_array()) throw AssetError(path_ + ": \"sprites\" must be an array");
    // Every entry has a slot of its own, so the parallel calls need no lock and the sprites come
    // out in recipe order whichever call ends first. An alias leaves its slot empty.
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
    // Checked over the images rather than the entries, since one entry can yield several sprites.
    // Later steps look sprites up by name and rely on this.
    std::set<std::string> seen;
    for (const auto& img : images) {
        if (!seen.insert(img.name).second)
            throw AssetError(path_ + ": sprite \"" + img.name + "\" is defined twice");
    }
    return images;
}

std::vector<std::vector<std::size_t>> AtlasBuilder::pageGroups(const std::vector<SpriteImage>& images,
                                                               const std::string& resourcesDir) const {
    std::map<std::string, std::size_t> index;
    for (std::size_t i = 0; i < images.size(); ++i)
        index[images[i].name] = i;
    // An alias stands for the sprite it names.
    if (const auto entries = recipe_.find("sprites"); entries != recipe_.end() && entries->is_array()) {
        for (const auto& e : *entries) {
            if (!e.is_object() || e.value("kind", "") != "alias") continue;
            const auto of = index.find(e.value("of", ""));
            // emplace leaves an existing name alone, so an alias can't displace a sprite here. An
            // alias with an unknown target is passed over; write reports it.
            if (of != index.end() && e.contains("name") && e["name"].is_string())
                index.emplace(e["name"].get<std::string>(), of->second);
        }
    }
    std::vector<std::vector<std::size_t>> groups;
    std::vector<bool> placed(images.size(), false);
    // The first group to claim a sprite keeps it. Unknown names are ignored without error, because
    // a layout holds many strings that are not sprites.
    auto claim = [&](std::vector<std::size_t>& group, const std::string& name) {
        const auto it = index.find(name);
        if (it == index.end() || placed[it->second]) return;
        placed[it->second] = true;
        group.push_back(it->second);
    };
    const auto pages = recipe_.find("pages");
    if (pages != recipe_.end()) {
        const std::string where = path_ + " \"pages\"";
        const auto& list = RecipeFile::require(*pages, "groups", where);
        if (!list.is_array()) throw AssetError(where + ": \"groups\" must be an array");
        for (std::size_t g = 0; g < list.size(); ++g) {
            const std::string at = where + " group " + std::to_string(g + 1);
            std::vector<std::size_t> group;
            // Sprites the code names first, then every string of the layouts that names one.
            for (const auto& name : list[g].value("sprites", nlohmann::json::array())) {
                if (!name.is_string()) throw AssetError(at + ": \"sprites\" must hold names");
                // Unlike a layout string, a name listed here must exist. One that an earlier group
                // took is no error; claim just skips it.
                if (index.count(name.get<std::string>()) == 0)
                    throw AssetError(at + ": unknown sprite \"" + name.get<std::string>() + "\"");
                claim(group, name.get<std::string>());
            }
            for (const auto& file : list[g].value("layouts", nlohmann::json::array())) {
                if (!file.is_string()) throw AssetError(at + ": \"layouts\" must hold file names");
                const nlohmann::json layout = RecipeFile::read(resourcesDir + "/" + file.get<std::string>());
                // Walks the values of the layout depth first without recursion; object keys are
                // not looked at. For ["a", ["b", "c"], "d"] the claims come in the order a, b, c,
                // d. The stack points into layout, which stays unchanged meanwhile.
                std::vector<const nlohmann::json*> stack{&layout};
                while (!stack.empty()) {
                    const nlohmann::json* v = stack.back();
                    stack.pop_back();
                    if (v->is_string()) {
                        claim(group, v->get<std::string>());
                    } else if (v->is_structured()) {
                        // In reverse, so that the layout's own order comes off the stack.
                        std::vector<const nlohmann::json*> children;
                        for (const auto& child : *v)
                            children.push_back(&child);
                        stack.insert(stack.end(), children.rbegin(), children.rend());
                    }
                }
            }
            groups.push_back(std::move(group));
        }
    }
    // This last group is added even when it is empty, and holds every sprite if the recipe has no
    // "pages".
    std::vector<std::size_t> rest;
    for (std::size_t i = 0; i < images.size(); ++i)
        if (!placed[i]) rest.push_back(i);
    groups.push_back(std::move(rest));
    return groups;
}

AtlasBuilder::Result AtlasBuilder::write(const std::string& uiDir) const {
    const std::vector<SpriteImage> images = makeSprites();
    const int maxSize = recipe_.value("maxSize", 4096);
    // At least 2, since both of two neighbours repeat their edge one pixel outwards; with a gap of
    // 1 they would overwrite each other's border.
    const int padding = std::max(recipe_.value("padding", 2), 2);

    std::vector<ShelfPacker::Item> items;
    for (const auto& img : images)
        items.push_back({img.canvas.width(), img.canvas.height()});
    // The whole atlas as one image: try every power-of-two width and keep the smallest
    // power-of-two area.
    int width = 0;
    int height = 0;
    std::vector<ShelfPacker::Item> whole;
    for (int w = 256; w <= maxSize; w *= 2) {
        // Packing writes positions into the items, so each width starts from a fresh copy and the
        // best one is kept in whole.
        std::vector<ShelfPacker::Item> trial = items;
        const int used = ShelfPacker::pack(trial, w, maxSize, padding);
        if (used < 0) continue;
        // Rounds the used height up to a power of two: 300 rows go through 64, 128 and 256 to 512.
        int h = 64;
        while (h < used)
            h *= 2;
        const long long area = static_cast<long long>(w) * h;
        // On equal area the shorter long side wins, so 512x512 is preferred to 256x1024.
        if (width == 0 || area < static_cast<long long>(width) * height ||
            (area == static_cast<long long>(width) * height && std::max(w, h) < std::max(width, height))) {
            width = w;
            height = h;
            whole = trial;
        }
    }
    // This applies to a paged atlas too, because the pages take their alignment from positions in
    // the whole one.
    if (width == 0) {
        throw AssetError(path_ + ": the sprites do not fit in a " + std::to_string(maxSize) + "x" +
                         std::to_string(maxSize) + " atlas");
    }
    int pageCount = 1;
    if (const auto pages = recipe_.find("pages"); pages == recipe_.end()) {
        items = whole;
    } else {
        // Pages of one size, each group of sprites on pages of its own, in the recipe's order.
        // A sprite keeps its place in the whole atlas to a multiple of "align" pixels, so the
        // mipmap levels down to that size sample it as they would the whole atlas.
        const std::string where = path_ + " \"pages\"";
        const auto& size = RecipeFile::require(*pages, "size", where);
        if (!size.is_array() || size.size() != 2 || !size[0].is_number_integer() ||
            !size[1].is_number_integer() || size[0].get<int>() <= 0 || size[1].get<int>() <= 0 ||
            size[0].get<int>() > maxSize || size[1].get<int>() > maxSize)
            throw AssetError(where + ": \"size\" must be [width, height], each 1 to " +
                             std::to_string(maxSize));
        const int align = pages->value("align", 1);
        // A power of two shares no bit with the number below it: 8 & 7 is 0, but 12 & 11 is 8.
        if (align < 1 || (align & (align - 1)) != 0 || align > 256)
            throw AssetError(where + ": \"align\" must be a power of two up to 256");
        width = size[0].get<int>();
        height = size[1].get<int>();
        if (width % align != 0 || height % align != 0)
            throw AssetError(where + ": \"size\" must be a multiple of \"align\"");
        // Two levels above the recipe: "assets/UI/atlas.json" gives "assets", and the layout names
        // are resolved from there.
        const std::string resourcesDir = std::filesystem::path(path_).parent_path().parent_path().string();
        // Counts the pages handed out so far. It goes into each packing and grows by the pages
        // used, so page numbers run on across the groups.
        pageCount = 0;
        for (const std::vector<std::size_t>& group : pageGroups(images, resourcesDir)) {
            std::vector<ShelfPacker::Item> trial;
            for (std::size_t i : group)
                trial.push_back({items[i].w, items[i].h, 0, 0, 0, whole[i].x % align, whole[i].y % align});
            const int used = ShelfPacker::packPages(trial, width, height, padding, pageCount, align);
            if (used < 0)
                throw AssetError(path_ + ": a sprite does not fit on a " + std::to_string(width) + "x" +
                                 std::to_string(height) + " page");
            // trial follows the order of the group, so entry k goes back to the image that
            // group[k] names.
            for (std::size_t k = 0; k < group.size(); ++k)
                items[group[k]] = trial[k];
            pageCount += used;
        }
        // With no sprites at all there is still one blank page to write.
        pageCount = std::max(pageCount, 1);
    }

    std::vector<Canvas> pageImages;
    for (int p = 0; p < pageCount; ++p)
        pageImages.emplace_back(width, height);
    nlohmann::json sprites = nlohmann::json::object();
    std::map<std::string, nlohmann::json> byName;
    for (std::size_t i = 0; i < images.size(); ++i) {
        const SpriteImage& img = images[i];
        const ShelfPacker::Item& it = items[i];
        Canvas& atlas = pageImages[static_cast<std::size_t>(it.page)];
        atlas.copy(img.canvas, it.x, it.y);
        // Repeat the outermost pixels into the padding so that filtering at
        // the sprite's edge never picks up a neighbour.
        const int w = img.canvas.width();
        const int h = img.canvas.height();
        // Runs one pixel past both ends so that the corners are filled too; the loop over y then
        // needs only the sides. For a width of 3, x goes from -1 to 3 and reads columns 0, 0, 1,
        // 2, 2.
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
        // Left out for a single page, as is the "pages" count in the document below.
        if (pageCount > 1) rect["page"] = it.page;
        // A sprite that is opaque white to its edges (and so, with the repeated edge, to the
        // texels around it) is drawn by the game as its colour alone, without reading the image.
        if (opaqueWhite(img.canvas)) rect["white"] = true;
        sprites[img.name] = rect;
        // Holds real sprites only, so an alias can't name another alias and can't take a sprite's
        // name.
        byName[img.name] = rect;
    }
    // The key is known to exist here, because makeSprites has already required it.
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

    for (int p = 0; p < pageCount; ++p) {
        const std::string file = uiDir + "/" + pageFileName(p);
        pageImages[static_cast<std::size_t>(p)].savePng(file + ".png");
        pageImages[static_cast<std::size_t>(p)].saveRaw(file + ".rgba", true);
    }
    // Pages an earlier build wrote beyond the last one are not the game's any more.
    for (int p = pageCount;; ++p) {
        std::error_code ec;
        const bool png = std::filesystem::remove(uiDir + "/" + pageFileName(p) + ".png", ec);
        const bool raw = std::filesystem::remove(uiDir + "/" + pageFileName(p) + ".rgba", ec);
        if (!png && !raw) break;
    }
    nlohmann::json doc = {{"width", width}, {"height", height}};
    if (pageCount > 1) doc["pages"] = pageCount;
    doc["sprites"] = sprites;
    std::ofstream out(uiDir + "/Atlas.json");
    out << doc.dump(1) << "\n";
    // A failed open also leaves the stream in a failed state, so this one test covers opening and
    // writing.
    if (!out) throw AssetError("cannot write \"" + uiDir + "/Atlas.json\"");
    // The sprite count includes the aliases.
    return Result{width, height, pageCount, sprites.size()};
}

std::string AtlasBuilder::pageFileName(int page) {
    return page == 0 ? "Atlas" : "Atlas_" + std::to_string(page);
}
