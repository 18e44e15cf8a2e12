#include "engine/ui/UISprite.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/UIAtlas.h"
#include "engine/ui/UISpace.h"

#include <algorithm>

namespace engine {

void UISprite::configure(const SceneData& data) {
    UIWidget::configure(data);
    atlasName_ = data.getString("atlas", UIAtlas::kDefaultName);
    spriteName_ = data.getString("sprite", "");
    // The component entry's own "type" is the component name ("UISprite"), so layouts
    // give the drawing type as "spriteType"; a "type" of simple/sliced/filled also works.
    std::string type = data.getString("spriteType", "");
    if (type.empty()) {
        std::string t = data.getString("type", "simple");
        type = (t == "sliced" || t == "filled") ? t : "simple";
    }
    if (type == "simple")
        type_ = Type::Simple;
    else if (type == "sliced")
        type_ = Type::Sliced;
    else if (type == "filled")
        type_ = Type::Filled;
    else
        Log::error("UISprite '" + spriteName_ + "': unknown \"spriteType\" '" + type +
                   "' (simple, sliced or filled)");
    setFillAmount(data.getFloat("fillAmount", 1.f));
    std::string dir = data.getString("fillDirection", "horizontal");
    if (dir == "horizontal")
        fillDirection_ = FillDirection::Horizontal;
    else if (dir == "vertical")
        fillDirection_ = FillDirection::Vertical;
    else if (dir == "radial360")
        fillDirection_ = FillDirection::Radial360;
    else
        Log::error("UISprite '" + spriteName_ + "': unknown \"fillDirection\" '" + dir +
                   "' (horizontal, vertical or radial360)");
    invert_ = data.getBool("invert", false);
}

void UISprite::awake() {
    // A sprite whose layout gives no size shows at the sprite's own size.
    if (!sizeGiven() && !spriteName_.empty()) makePixelPerfect();
}

void UISprite::setAtlasName(const std::string& name) {
    if (name == atlasName_) return;
    atlasName_ = name;
    atlas_.reset();
    atlasTried_ = false;
    missingReported_.clear();
}

std::shared_ptr<UIAtlas> UISprite::atlas() const {
    if (!atlas_ && !atlasTried_) {
        atlasTried_ = true;
        atlas_ = UIAtlas::load(atlasName_);
    }
    return atlas_;
}

void UISprite::setSpriteName(const std::string& name) {
    spriteName_ = name;
}

const UISpriteData* UISprite::spriteData() const {
    if (spriteName_.empty()) return nullptr;
    auto a = atlas();
    if (!a) return nullptr;
    const UISpriteData* d = a->sprite(spriteName_);
    if (!d && missingReported_ != spriteName_) {
        missingReported_ = spriteName_;
        std::string where = UISpace::pathOf(gameObject());
        Log::error("UI atlas '" + atlasName_ + "' has no sprite '" + spriteName_ + "' (used by '" + where +
                   "')");
    }
    return d;
}

void UISprite::makePixelPerfect() {
    if (const UISpriteData* d = spriteData())
        setDimensions(static_cast<float>(d->width), static_cast<float>(d->height));
}

void UISprite::setFillAmount(float amount) {
    fillAmount_ = std::clamp(amount, 0.f, 1.f);
}

} // namespace engine
