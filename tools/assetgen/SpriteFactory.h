#pragma once

#include "Drawing.h"
#include "ShapeRasterizer.h"
#include "SpriteImage.h"
#include "Style.h"

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

class TextRenderer;

// Makes images from recipe entries. Kinds:
//  "solid"   a flat colour ("color", "size")
//  "button"  a member of the button family ("scheme", "shape": rounded|pill|circle, "size";
//            names "normal", optional "pressed" and "disabled")
//  "caption" text in the caption family ("text", "size"; names "normal", optional "pressed")
//  "drawing" shapes in a design box ("shapes" or "use", "design", "vars", "variants")
//  "each"    repeats "sprite" for every entry of "values", replacing "{key}" in its strings
// "alias" entries are resolved by the caller.
class SpriteFactory {
public:
    SpriteFactory(const Style& style, const nlohmann::json& defs, const TextRenderer& text);

    // Appends the images of one entry; `where` names the recipe for errors.
    void make(const nlohmann::json& entry, const std::string& where, std::vector<SpriteImage>& out) const;

    const Drawing& drawing() const { return drawing_; }

private:
    void makeButton(const nlohmann::json& e, const std::string& where, std::vector<SpriteImage>& out) const;
    void makeCaption(const nlohmann::json& e, const std::string& where, std::vector<SpriteImage>& out) const;
    void makeDrawing(const nlohmann::json& e, const std::string& where, std::vector<SpriteImage>& out) const;
    Canvas buttonCanvas(const nlohmann::json& scheme, const std::string& shape, int w, int h, bool pressed,
                        const std::string& where) const;

    const Style& style_;
    const TextRenderer& text_;
    ShapeRasterizer rasterizer_;
    Drawing drawing_;
};
