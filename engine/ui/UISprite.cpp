/*
 * Looks up a named sprite in a named atlas, loading the atlas on first use and remembering the
 * outcome. atlas() feeds spriteData(), which in turn gives makePixelPerfect() its size. Changing
 * the atlas name drops what was remembered, while changing the sprite name only affects the next
 * lookup.
 */
#include "engine/ui/UISprite.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/UIAtlas.h"
#include "engine/ui/UISpace.h"

#include <algorithm>

namespace engine {

void UISprite::declareFields(SceneFields& f) {
    UIWidget::declareFields(f);
    f.add("atlas", atlasName_, std::string(UIAtlas::kDefaultName));
    f.add("sprite", spriteName_, std::string());
    // The entry's own "type" names the component, so the drawing type is "spriteType".
    f.add("spriteType", type_, Type::Simple,
          {{"simple", Type::Simple}, {"sliced", Type::Sliced}, {"filled", Type::Filled}});
    f.add("fillAmount", fillAmount_, 1.f);
    f.add("fillDirection", fillDirection_, FillDirection::Horizontal,
          {{"horizontal", FillDirection::Horizontal},
           {"vertical", FillDirection::Vertical},
           {"radial360", FillDirection::Radial360}});
    f.add("invert", invert_, false);
}

void UISprite::configure(const SceneData& data) {
    UIWidget::configure(data);
    // The field comes from the scene unclamped, so it goes through the setter to land in 0 to 1.
    setFillAmount(fillAmount_);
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
        // Set before loading so that a failed load is not tried again on every lookup, only after
        // the atlas name changes.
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
    // Only the last missing name is kept: repeated lookups of one name log once, but going from
    // one missing name to another and back logs again.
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
