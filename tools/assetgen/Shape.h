#pragma once

#include "Color.h"

#include <string>
#include <vector>

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;
};

// How a shape's inside is coloured: flat, a linear gradient (vertical or
// horizontal, across the shape's bounds) or a radial one from its centre.
struct Paint {
    enum class Kind { Flat, Vertical, Horizontal, Radial };
    Kind kind = Kind::Flat;
    Color from;
    Color to;
};

// One vector primitive of a recipe drawing, already in pixel coordinates.
struct Shape {
    enum class Kind { Circle, Ellipse, Rect, Polygon, Line, Arc, Text };
    Kind kind = Kind::Rect;

    Vec2 center;                                  // circle, ellipse, arc, text
    float radius = 0.0f;                          // circle, arc; corner radius of rect
    float rx = 0.0f, ry = 0.0f;                   // ellipse
    float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f; // rect
    std::vector<Vec2> points;                     // polygon, line
    float lineWidth = 0.0f;                       // line, arc
    float fromDeg = 0.0f, toDeg = 360.0f;         // arc, clockwise from 3 o'clock (y down)

    bool hasFill = true;
    Paint fill;
    bool hasStroke = false;
    Color stroke;
    float strokeWidth = 0.0f;

    bool hasShadow = false;
    Vec2 shadowOffset;
    float shadowBlur = 0.0f;
    Color shadow;

    float opacity = 1.0f;

    // text
    std::string text;
    float textSize = 0.0f;
    bool hasOutline = false;
    Color outline;
    float outlineWidth = 0.0f;
};
