/*
 * Loads sprite tables and opens the page images they refer to. load() goes through the resource
 * system, whose loader hands the file's text to parse(); that tries the strict one-pass reader
 * first and falls back to a general JSON document, which can say what is wrong. Both routes send
 * their sprites through the same checks before they enter the map. Images are separate from the
 * table: texture() opens a page on request and remembers the attempt, so a missing image is looked
 * for and reported once.
 */
#include "engine/ui/UIAtlas.h"

#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"
#include "engine/ui/UIAtlasReader.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace engine {

std::shared_ptr<UIAtlas> UIAtlas::load(const std::string& name) {
    Resources& res = Resources::current();
    // Registered before the load below, which needs it to turn a ".json" file into an atlas. An
    // empty pointer tells the resource system that the file could not be read.
    res.registerLoader<UIAtlas>({".json"}, [](const std::filesystem::path& file, const std::string& n) {
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            Log::error("UI atlas '" + n + "': cannot open " + file.string());
            return std::shared_ptr<UIAtlas>();
        }
        std::ostringstream ss;
        ss << in.rdbuf();
        return parse(n, ss.str(), file.string());
    });
    // Checked ahead of loading so that the message can name the path where the table was expected.
    if (!res.resolve(name, {".json"})) {
        Log::error("UI atlas '" + name + "': no sprite table " + (res.root() / (name + ".json")).string());
        return nullptr;
    }
    auto atlas = res.load<UIAtlas>(name);
    // Where frames are drawn, the first page (the first screens' sprites) is opened now,
    // beside the scene's loading, rather than on the first frame that draws a sprite.
    if (atlas && RenderSystem::drawing()) atlas->texture(0);
    return atlas;
}

// Returns null when the table as a whole is unusable: not an object, no valid size, or a bad page
// count. A faulty sprite costs only that sprite, and a table without a "sprites" object gives an
// atlas with none.
std::shared_ptr<UIAtlas> UIAtlas::parse(const std::string& name, const std::string& text,
                                        const std::string& source) {
    auto atlas = std::make_shared<UIAtlas>();
    atlas->name_ = name;
    auto bad = [&](const std::string& spriteName, const std::string& why) {
        Log::error("UI atlas '" + name + "': sprite '" + spriteName + "' in " + source + " " + why +
                   "; skipped");
    };
    // A sprite read whole: kept when it lies inside the image and its borders fit.
    auto keep = [&](UISpriteData d) {
        // Relies on pages_ having been resized already, since pageCount() is its size; both routes
        // below do that before keeping a sprite.
        if (d.page < 0 || d.page >= atlas->pageCount()) {
            bad(d.name, "lies on page " + std::to_string(d.page) + " of an atlas of " +
                            std::to_string(atlas->pageCount()) +
                            (atlas->pageCount() == 1 ? " page" : " pages"));
            return;
        }
        // Touching the far edge is allowed: in an image 128 wide, x 100 with width 28 ends at 128
        // and is kept, while width 29 is skipped.
        if (d.x < 0 || d.y < 0 || d.width <= 0 || d.height <= 0 || d.x + d.width > atlas->width_ ||
            d.y + d.height > atlas->height_) {
            bad(d.name, "lies outside the " + std::to_string(atlas->width_) + "x" +
                            std::to_string(atlas->height_) + " image");
            return;
        }
        // Negative borders count as none. This must come before the sum below, where a negative
        // side would hide an oversized opposite one.
        d.borderLeft = std::max(0, d.borderLeft);
        d.borderBottom = std::max(0, d.borderBottom);
        d.borderRight = std::max(0, d.borderRight);
        d.borderTop = std::max(0, d.borderTop);
        // Borders may meet exactly: 10 and 10 on a sprite 20 wide leave no middle but still pass.
        if (d.borderLeft + d.borderRight > d.width || d.borderBottom + d.borderTop > d.height) {
            bad(d.name, "has borders wider than the sprite");
            return;
        }
        // The name is copied out first because the sprite that holds it is moved from in the same
        // call.
        std::string key = d.name;
        atlas->sprites_.emplace(std::move(key), std::move(d));
    };

    // The table as the build writes it, in one pass; anything else through the JSON reader.
    {
        std::vector<UISpriteData> sprites;
        int pages = 1;
        // A failed read may already have written the width, the height and some sprites. The
        // sprites are dropped with this block, and the size is set again from the JSON below.
        if (UIAtlasReader::read(text, atlas->width_, atlas->height_, pages, sprites)) {
            atlas->pages_.resize(static_cast<std::size_t>(pages));
            for (UISpriteData& d : sprites)
                keep(std::move(d));
            return atlas;
        }
    }

    std::string error;
    nlohmann::json j = JsonText::parse(text, error);
    if (j.is_discarded() || !j.is_object()) {
        Log::error("UI atlas '" + name + "': " + source + " is not a JSON object" +
                   (error.empty() ? std::string() : " (" + error + ")"));
        return nullptr;
    }
    if (!j.contains("width") || !j["width"].is_number_integer() || !j.contains("height") ||
        !j["height"].is_number_integer() || j["width"].get<int>() <= 0 || j["height"].get<int>() <= 0) {
        Log::error("UI atlas '" + name + "': " + source + " needs positive integer \"width\" and \"height\"");
        return nullptr;
    }
    atlas->width_ = j["width"].get<int>();
    atlas->height_ = j["height"].get<int>();
    int pages = 1;
    if (j.contains("pages")) {
        // Compared as a 64-bit number, so a count too large for an int is refused rather than
        // narrowed into the valid range.
        if (!j["pages"].is_number_integer() || j["pages"].get<long long>() <= 0 ||
            j["pages"].get<long long>() > UIAtlasReader::kMaxPages) {
            Log::error("UI atlas '" + name + "': " + source +
                       " has a \"pages\" that is not a whole number from 1 to " +
                       std::to_string(UIAtlasReader::kMaxPages));
            return nullptr;
        }
        pages = j["pages"].get<int>();
    }
    // Creates empty page slots only; no image is opened while parsing.
    atlas->pages_.resize(static_cast<std::size_t>(pages));
    if (!j.contains("sprites") || !j["sprites"].is_object()) {
        Log::error("UI atlas '" + name + "': " + source + " has no \"sprites\" object");
        return atlas;
    }
    for (auto& [spriteName, s] : j["sprites"].items()) {
        if (!s.is_object()) {
            bad(spriteName, "is not an object");
            continue;
        }
        UISpriteData d;
        d.name = spriteName;
        bool ok = true;
        // Fractions are accepted here and cut towards zero, so 3.7 becomes 3. A missing or
        // non-numeric value only clears ok, so one message covers all four keys.
        auto readInt = [&](const char* key, int& out) {
            if (!s.contains(key) || !s[key].is_number()) {
                ok = false;
                return;
            }
            out = static_cast<int>(s[key].get<double>());
        };
        readInt("x", d.x);
        readInt("y", d.y);
        readInt("w", d.width);
        readInt("h", d.height);
        if (!ok) {
            bad(spriteName, "needs numbers \"x\", \"y\", \"w\", \"h\"");
            continue;
        }
        // An optional key may be absent, but one of the wrong type drops the whole sprite instead
        // of falling back to a default.
        if (s.contains("border")) {
            const auto& b = s["border"];
            if (!b.is_array() || b.size() != 4 || !b[0].is_number() || !b[1].is_number() ||
                !b[2].is_number() || !b[3].is_number()) {
                bad(spriteName, "has a \"border\" that is not [left, bottom, right, top]");
                continue;
            }
            d.borderLeft = b[0].get<int>();
            d.borderBottom = b[1].get<int>();
            d.borderRight = b[2].get<int>();
            d.borderTop = b[3].get<int>();
        }
        if (s.contains("white")) {
            if (!s["white"].is_boolean()) {
                bad(spriteName, "has a \"white\" that is not true or false");
                continue;
            }
            d.white = s["white"].get<bool>();
        }
        if (s.contains("page")) {
            if (!s["page"].is_number_integer()) {
                bad(spriteName, "has a \"page\" that is not a whole number");
                continue;
            }
            d.page = s["page"].get<int>();
        }
        keep(std::move(d));
    }
    return atlas;
}

// The pointer leads into the atlas's own map, so it is valid only while the atlas lives. Null
// means there is no such sprite.
const UISpriteData* UIAtlas::sprite(const std::string& spriteName) const {
    auto it = sprites_.find(spriteName);
    return it == sprites_.end() ? nullptr : &it->second;
}

// The names come out in the map's sorted order, not in the order of the table.
std::vector<std::string> UIAtlas::spriteNames() const {
    std::vector<std::string> out;
    out.reserve(sprites_.size());
    for (auto& [n, s] : sprites_)
        out.push_back(n);
    return out;
}

// For an atlas named "UI/Atlas", page 0 is "UI/Atlas" and page 2 is "UI/Atlas_2".
std::string UIAtlas::pageName(int page) const {
    return page == 0 ? name_ : name_ + "_" + std::to_string(page);
}

bool UIAtlas::pageOpened(int page) const {
    // Stays true after a failed attempt too: it tells that the image was asked for, not that it is
    // there.
    return page >= 0 && page < pageCount() && pages_[static_cast<std::size_t>(page)].tried;
}

std::shared_ptr<Texture> UIAtlas::texture(int page) {
    if (page < 0 || page >= pageCount()) return nullptr;
    Page& p = pages_[static_cast<std::size_t>(page)];
    if (p.texture || p.tried) return p.texture;
    // Set before anything can fail, so later calls return the empty pointer at once instead of
    // searching and logging on each draw.
    p.tried = true;
    const std::string file = pageName(page);
    Resources& res = Resources::current();
    // The build ships each image raw as well (".rgba", nothing to decode); a PNG does too.
    if (!res.resolve(file, {".rgba", ".png"})) {
        Log::error("UI atlas '" + name_ + "': no image for page " + std::to_string(page) + ", " +
                   (res.root() / (file + ".png")).string());
        return nullptr;
    }
    // The texture loaders have to be known to the resources before the load on the next line.
    registerRenderLoaders(res);
    p.texture = res.load<Texture>(file);
    // A size that differs from the table is only warned about; the texture is still used.
    if (p.texture && (p.texture->width() != width_ || p.texture->height() != height_))
        Log::warning("UI atlas '" + name_ + "': the image " + file + " is " +
                     std::to_string(p.texture->width()) + "x" + std::to_string(p.texture->height()) +
                     " but the sprite table says " + std::to_string(width_) + "x" + std::to_string(height_));
    return p.texture;
}

} // namespace engine
