#pragma once

#include "Canvas.h"
#include "Shape.h"

class TextRenderer;

// Draws vector shapes with analytic anti-aliasing: every primitive is a signed
// distance function, so edges, outlines and soft shadows come out smooth at
// any size.
class ShapeRasterizer {
public:
    explicit ShapeRasterizer(const TextRenderer* text) : text_(text) {}

    void draw(Canvas& canvas, const Shape& shape) const;

    // Signed distance (pixels, negative inside) from p to the shape's outline.
    static float distance(const Shape& shape, Vec2 p);

private:
    void drawText(Canvas& canvas, const Shape& shape) const;

    const TextRenderer* text_;
};
