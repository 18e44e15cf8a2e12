#pragma once

#include "engine/ui/UIWidget.h"

#include <memory>
#include <string>

namespace engine {

class UIAtlas;
struct UISpriteData;

// A widget showing one sprite of an atlas, chosen by name: stretched ("simple"),
// nine-sliced with its borders kept ("sliced"), or cut by a fill amount ("filled",
// horizontally, vertically or radially around the centre).
class UISprite : public UIWidget {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillDirection { Horizontal, Vertical, Radial360 };

    void declareFields(SceneFields& f) override;
    void configure(const SceneData& data) override;
    void awake() override;

    const std::string& atlasName() const { return atlasName_; }
    void setAtlasName(const std::string& name);
    // The atlas (loaded at first use); nullptr when it cannot be read.
    std::shared_ptr<UIAtlas> atlas() const;

    const std::string& spriteName() const { return spriteName_; }
    void setSpriteName(const std::string& name);
    // The sprite's entry in the atlas; nullptr (logged once per name) when it has none.
    const UISpriteData* spriteData() const;

    // Sizes the widget to the sprite's pixel size.
    void makePixelPerfect();

    Type type() const { return type_; }
    void setType(Type t) { type_ = t; }
    float fillAmount() const { return fillAmount_; }
    void setFillAmount(float amount);
    FillDirection fillDirection() const { return fillDirection_; }
    void setFillDirection(FillDirection d) { fillDirection_ = d; }
    // Fill from the other end (right to left, top to bottom, counter-clockwise).
    bool invert() const { return invert_; }
    void setInvert(bool invert) { invert_ = invert; }

private:
    std::string atlasName_ = "UI/Atlas";
    std::string spriteName_;
    Type type_ = Type::Simple;
    float fillAmount_ = 1.f;
    FillDirection fillDirection_ = FillDirection::Horizontal;
    bool invert_ = false;
    mutable std::shared_ptr<UIAtlas> atlas_;
    mutable bool atlasTried_ = false;
    mutable std::string missingReported_;
};

} // namespace engine
