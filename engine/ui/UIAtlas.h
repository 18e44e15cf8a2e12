#pragma once

#include "engine/ui/UISpriteData.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Texture;

// A sprite atlas: one image ("<name>.png") and its sprite table ("<name>.json":
// {"width": W, "height": H, "sprites": {"name": {"x", "y", "w", "h", "border": [l, b, r, t],
// "white": true for a sprite that is opaque white to its edges}}}).
// Shared asset, loaded once per name through the resources.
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
    int width() const { return width_; }
    int height() const { return height_; }
    const UISpriteData* sprite(const std::string& spriteName) const;
    bool hasSprite(const std::string& spriteName) const { return sprite(spriteName) != nullptr; }
    std::vector<std::string> spriteNames() const;
    std::size_t spriteCount() const { return sprites_.size(); }

    // The atlas image, read at first use (drawing only).
    std::shared_ptr<Texture> texture();

private:
    std::string name_;
    int width_ = 0;
    int height_ = 0;
    std::map<std::string, UISpriteData> sprites_;
    std::shared_ptr<Texture> texture_;
    bool textureTried_ = false;
};

} // namespace engine
