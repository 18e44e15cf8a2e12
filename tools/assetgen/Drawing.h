#pragma once

#include "Canvas.h"
#include "Palette.h"
#include "Shape.h"

#include <nlohmann/json.hpp>
#include <string>

class ShapeRasterizer;

// Turns the shape lists of a recipe into pixels. Coordinates are in design
// units; a Transform maps them to the canvas (uniform scale plus offset).
//
// Shape forms: {"circle":[cx,cy,r]}, {"ellipse":[cx,cy,rx,ry]},
// {"rect":[x,y,w,h],"radius":r}, {"poly":[x,y,...]}, {"line":[x,y,...],"width":w},
// {"arc":[cx,cy,r],"from":deg,"to":deg,"width":w}, {"star":[cx,cy,r],"points":n,"inner":k},
// {"regular":[cx,cy,r],"sides":n}, {"text":"..","at":[x,y],"size":s},
// {"use":"defName","at":[x,y],"center":[x,y],"rotate":deg,"scale":k,"vars":{..}}.
// Common keys: "fill" (colour, {"top","bottom"}, {"left","right"}, {"inner","outer"} or "none"),
// "stroke", "strokeWidth", "shadow":[dx,dy,blur,colour], "opacity", "rotate":deg, "pivot":[x,y],
// "outline"/"outlineWidth" for text.
class Drawing {
public:
    // A similarity transform: X = a*x - b*y + offsetX, Y = b*x + a*y + offsetY.
    struct Transform {
        float scale = 1.0f;   // length of (a, b)
        float degrees = 0.0f; // rotation, clockwise on screen (y points down)
        float offsetX = 0.0f;
        float offsetY = 0.0f;

        Vec2 apply(Vec2 p) const;
        // This transform after translating by `at`, rotating by `deg` and scaling by `k` (in design units).
        Transform then(Vec2 at, float deg, float k) const;
    };

    Drawing(const Palette& palette, const nlohmann::json& defs, const ShapeRasterizer& rasterizer)
        : palette_(palette), defs_(defs), rasterizer_(rasterizer) {}

    // Draws `shapes` (an array) onto the canvas. `where` names the recipe entry for errors.
    void render(Canvas& canvas, const nlohmann::json& shapes, const Transform& transform,
                const Palette::Vars& vars, const std::string& where, int depth = 0) const;

    // Transform that fits a design box of dw x dh, centred, into a canvas of w x h.
    static Transform fit(float dw, float dh, int w, int h);

    Paint parsePaint(const nlohmann::json& value, const Palette::Vars& vars, const std::string& where) const;

private:
    Shape parseShape(const nlohmann::json& j, const Transform& t, const Palette::Vars& vars,
                     const std::string& where) const;

    const Palette& palette_;
    const nlohmann::json& defs_;
    const ShapeRasterizer& rasterizer_;
};
