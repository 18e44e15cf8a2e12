#pragma once

#include "engine/ui/UISpriteData.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Texture;

// A sprite atlas: its sprite table ("<name>.json": {"width": W, "height": H, "pages": N,
// "sprites": {"name": {"x", "y", "w", "h", "border": [l, b, r, t], "page": n, "white": true
// for a sprite that is opaque white to its edges}}}) and one image of W x H per page
// ("<name>.png" or ".rgba" for the first, "<name>_<n>" for page n; one page when "pages" is
// not given). A page's image is opened the first time a sprite on it is drawn, so the GPU
// holds only the pages of what has been shown. Shared asset, loaded once per name through
// the resources.
class UIAtlas {
public:
    static constexpr const char* kDefaultName = "UI/Atlas";

    // The atlas of that resource name; nullptr (after a logged message) when its table
    // is missing or unreadable.
    static std::shared_ptr<UIAtlas> load(const std::string& name);
    // Reads a sprite table. Malformed entries are logged with the source and skipped.
    static std::shared_ptr<UIAtlas> parse(const std::string& name, const std::string& json,
                                          const std::string& source);

    const std::string& name() const { return name_; }
    // The size of every page.
    int width() const { return width_; }
    int height() const { return height_; }
    int pageCount() const { return static_cast<int>(pages_.size()); }
    const UISpriteData* sprite(const std::string& spriteName) const;
    bool hasSprite(const std::string& spriteName) const { return sprite(spriteName) != nullptr; }
    std::vector<std::string> spriteNames() const;
    std::size_t spriteCount() const { return sprites_.size(); }

    // A page's image, opened at first use (drawing only); nullptr, with a message naming the
    // file the first time, when it is missing or unreadable, or for no such page.
    std::shared_ptr<Texture> texture(int page = 0);
    // The resource name of a page's image.
    std::string pageName(int page) const;
    // Whether a page's image has been asked for.
    bool pageOpened(int page) const;

private:
    std::string name_;
    int width_ = 0;
    int height_ = 0;
    std::map<std::string, UISpriteData> sprites_;
    struct Page {
        std::shared_ptr<Texture> texture;
        bool tried = false;
    };
    std::vector<Page> pages_;
};

} // namespace engine
