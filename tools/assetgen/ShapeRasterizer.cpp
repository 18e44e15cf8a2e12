/*
 * Draws one shape at a time by measuring, for each pixel near it, the signed distance to its
 * outline and turning that into coverage. geometryBounds limits the pixels visited and also sets
 * the extent of gradients; distance supplies the geometry for shadow, fill and stroke alike,
 * blended in that order. Text takes another path: drawText has the text renderer produce a small
 * canvas and composites it, so it needs a renderer, while other shapes do not.
 */
#include "ShapeRasterizer.h"

#include "AssetError.h"
#include "TextRenderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
float length(Vec2 v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}
float dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}
Vec2 sub(Vec2 a, Vec2 b) {
    return Vec2{a.x - b.x, a.y - b.y};
}

// Projects p onto the segment and clamps to its ends. From (0,0) to (10,0), the point (13,4) gives
// t = 1.3, clamped to 1, and a distance of 5. A zero-length segment counts as the point a.
float segmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 pa = sub(p, a);
    const Vec2 ba = sub(b, a);
    const float len2 = dot(ba, ba);
    const float t = len2 > 0.0f ? std::clamp(dot(pa, ba) / len2, 0.0f, 1.0f) : 0.0f;
    return length(Vec2{pa.x - ba.x * t, pa.y - ba.y * t});
}

// Keeps the smallest squared distance to an edge and takes one root at the end. The sign flips at
// each edge crossed by a horizontal ray from p, so an odd number of crossings means inside,
// whichever way the points wind. Fewer than three points count as infinitely far, so nothing is
// drawn.
float polygonDistance(const std::vector<Vec2>& v, Vec2 p) {
    if (v.size() < 3) return 1e9f;
    float d = dot(sub(p, v[0]), sub(p, v[0]));
    float s = 1.0f;
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        const Vec2 e = sub(v[j], v[i]);
        const Vec2 w = sub(p, v[i]);
        // The lower limit on the divisor avoids 0/0 when two neighbouring points coincide.
        const float t = std::clamp(dot(w, e) / std::max(dot(e, e), 1e-12f), 0.0f, 1.0f);
        const Vec2 b{w.x - e.x * t, w.y - e.y * t};
        d = std::min(d, dot(b, b));
        // One end is tested with >= and the other with <, so a vertex exactly level with p is not
        // counted twice by the two edges that share it.
        const bool c1 = p.y >= v[i].y;
        const bool c2 = p.y < v[j].y;
        const bool c3 = e.x * w.y > e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

struct Bounds {
    float x0, y0, x1, y1;
};

// The box leaves out stroke and shadow, for which draw adds its own margin; including them here
// would stretch the gradients. An arc gets the box of its full circle, whatever its sweep.
Bounds geometryBounds(const Shape& s) {
    switch (s.kind) {
    case Shape::Kind::Circle:
    case Shape::Kind::Arc: {
        const float r = s.radius + s.lineWidth;
        return {s.center.x - r, s.center.y - r, s.center.x + r, s.center.y + r};
    }
    case Shape::Kind::Ellipse:
        return {s.center.x - s.rx, s.center.y - s.ry, s.center.x + s.rx, s.center.y + s.ry};
    case Shape::Kind::Rect:
        return {s.x, s.y, s.x + s.w, s.y + s.h};
    case Shape::Kind::Polygon:
    case Shape::Kind::Line: {
        // Starts inside out so that the first point sets all four sides. With no points it stays
        // inverted and the pixel loops in draw do not run.
        Bounds b{1e9f, 1e9f, -1e9f, -1e9f};
        for (const Vec2& p : s.points) {
            b.x0 = std::min(b.x0, p.x);
            b.y0 = std::min(b.y0, p.y);
            b.x1 = std::max(b.x1, p.x);
            b.y1 = std::max(b.y1, p.y);
        }
        const float pad = s.kind == Shape::Kind::Line ? s.lineWidth * 0.5f : 0.0f;
        return {b.x0 - pad, b.y0 - pad, b.x1 + pad, b.y1 + pad};
    }
    case Shape::Kind::Text:
        break;
    }
    return {0, 0, 0, 0};
}

Color paintAt(const Paint& paint, const Bounds& b, Vec2 p, Vec2 center) {
    switch (paint.kind) {
    case Paint::Kind::Flat:
        return paint.from;
    case Paint::Kind::Vertical: {
        const float t = b.y1 > b.y0 ? std::clamp((p.y - b.y0) / (b.y1 - b.y0), 0.0f, 1.0f) : 0.0f;
        return Color::mix(paint.from, paint.to, t);
    }
    case Paint::Kind::Horizontal: {
        const float t = b.x1 > b.x0 ? std::clamp((p.x - b.x0) / (b.x1 - b.x0), 0.0f, 1.0f) : 0.0f;
        return Color::mix(paint.from, paint.to, t);
    }
    case Paint::Kind::Radial: {
        // The gradient ends at half the longer side: for a 100 x 40 box that is 50 pixels, and
        // corners farther out are clamped to the end colour.
        const float r = std::max(std::max(b.x1 - b.x0, b.y1 - b.y0) * 0.5f, 1e-3f);
        const float t = std::clamp(length(sub(p, center)) / r, 0.0f, 1.0f);
        return Color::mix(paint.from, paint.to, t);
    }
    }
    return paint.from;
}
} // namespace

float ShapeRasterizer::distance(const Shape& s, Vec2 p) {
    switch (s.kind) {
    case Shape::Kind::Circle:
        return length(sub(p, s.center)) - s.radius;
    case Shape::Kind::Ellipse: {
        const Vec2 q{(p.x - s.center.x), (p.y - s.center.y)};
        const float rx = std::max(s.rx, 1e-3f);
        const float ry = std::max(s.ry, 1e-3f);
        // An approximation that is exactly zero on the outline, where k0 is 1; dividing by k1
        // scales it to pixels. With rx 20 and ry 10, a point 22 right of the centre has k0 = 1.1
        // and k1 = 0.055, giving 2.
        const float k0 = length(Vec2{q.x / rx, q.y / ry});
        const float k1 = length(Vec2{q.x / (rx * rx), q.y / (ry * ry)});
        // At the centre k1 is zero, so the distance to the nearest outline point is returned
        // directly.
        if (k1 < 1e-6f) return -std::min(rx, ry);
        return k0 * (k0 - 1.0f) / k1;
    }
    case Shape::Kind::Rect: {
        const float hw = s.w * 0.5f;
        const float hh = s.h * 0.5f;
        // Caps the corner radius at half the shorter side: a 40 x 20 rectangle with radius 15 uses
        // 10 and gets fully round ends.
        const float r = std::min(s.radius, std::min(hw, hh));
        // Symmetry folds p into one quadrant. The distance is taken to a box shrunk by r on each
        // side, and subtracting r afterwards grows it back with round corners.
        const float qx = std::abs(p.x - (s.x + hw)) - hw + r;
        const float qy = std::abs(p.y - (s.y + hh)) - hh + r;
        return length(Vec2{std::max(qx, 0.0f), std::max(qy, 0.0f)}) + std::min(std::max(qx, qy), 0.0f) - r;
    }
    case Shape::Kind::Polygon:
        return polygonDistance(s.points, p);
    case Shape::Kind::Line: {
        float d = 1e9f;
        for (std::size_t i = 1; i < s.points.size(); ++i) {
            d = std::min(d, segmentDistance(p, s.points[i - 1], s.points[i]));
        }
        // A single point has no segment and is drawn as a round dot.
        if (s.points.size() == 1) d = length(sub(p, s.points[0]));
        return d - s.lineWidth * 0.5f;
    }
    case Shape::Kind::Arc: {
        const Vec2 q = sub(p, s.center);
        const float pi = std::numbers::pi_v<float>;
        float angle = std::atan2(q.y, q.x) * 180.0f / pi;
        float from = s.fromDeg;
        float to = s.toDeg;
        if (to - from >= 360.0f) return std::abs(length(q) - s.radius) - s.lineWidth * 0.5f;
        // atan2 yields -180 to 180, so the angle is moved by whole turns into [from, from + 360)
        // before comparing. For an arc from 270 to 400, a point at 30 becomes 390 and lies within
        // the sweep.
        while (angle < from)
            angle += 360.0f;
        while (angle >= from + 360.0f)
            angle -= 360.0f;
        if (angle <= to) return std::abs(length(q) - s.radius) - s.lineWidth * 0.5f;
        // Outside the sweep the nearest part of the arc is one of its two ends, which gives round
        // caps.
        const float fr = from * pi / 180.0f;
        const float tr = to * pi / 180.0f;
        const Vec2 a{s.center.x + std::cos(fr) * s.radius, s.center.y + std::sin(fr) * s.radius};
        const Vec2 b{s.center.x + std::cos(tr) * s.radius, s.center.y + std::sin(tr) * s.radius};
        return std::min(length(sub(p, a)), length(sub(p, b))) - s.lineWidth * 0.5f;
    }
    case Shape::Kind::Text:
        break;
    }
    return 1e9f;
}

void ShapeRasterizer::draw(Canvas& canvas, const Shape& s) const {
    if (s.kind == Shape::Kind::Text) {
        drawText(canvas, s);
        return;
    }
    const Bounds g = geometryBounds(s);
    // The two extra pixels leave room for the anti-aliased edge.
    float pad = 2.0f + (s.hasStroke ? s.strokeWidth : 0.0f);
    if (s.hasShadow) {
        pad += s.shadowBlur + std::max(std::abs(s.shadowOffset.x), std::abs(s.shadowOffset.y));
    }
    const int x0 = std::max(0, static_cast<int>(std::floor(g.x0 - pad)));
    const int y0 = std::max(0, static_cast<int>(std::floor(g.y0 - pad)));
    const int x1 = std::min(canvas.width() - 1, static_cast<int>(std::ceil(g.x1 + pad)));
    const int y1 = std::min(canvas.height() - 1, static_cast<int>(std::ceil(g.y1 + pad)));
    Vec2 center = s.center;
    // These kinds are not positioned by `center`, so a radial gradient starts from the middle of
    // their box.
    if (s.kind == Shape::Kind::Rect || s.kind == Shape::Kind::Polygon || s.kind == Shape::Kind::Line) {
        center = Vec2{(g.x0 + g.x1) * 0.5f, (g.y0 + g.y1) * 0.5f};
    }
    // The arc and line are strokes by nature: their "fill" is the band itself.
    for (int py = y0; py <= y1; ++py) {
        for (int px = x0; px <= x1; ++px) {
            const Vec2 p{static_cast<float>(px) + 0.5f, static_cast<float>(py) + 0.5f};
            if (s.hasShadow) {
                // Sampling at p minus the offset shifts the shadow by plus the offset.
                const float ds = distance(s, Vec2{p.x - s.shadowOffset.x, p.y - s.shadowOffset.y});
                const float blur = std::max(s.shadowBlur, 0.5f);
                // Coverage falls linearly across the edge: with blur 4 it is 1 at 4 pixels inside,
                // 0.5 on the outline and 0 at 4 pixels outside. The minimum blur of 0.5 gives the
                // same one-pixel ramp as the fill.
                const float cov = std::clamp(0.5f - ds / (2.0f * blur), 0.0f, 1.0f);
                if (cov > 0.0f) canvas.blend(px, py, s.shadow, cov * s.opacity);
            }
            const float d = distance(s, p);
            if (s.hasFill) {
                const float cov = std::clamp(0.5f - d, 0.0f, 1.0f);
                if (cov > 0.0f) canvas.blend(px, py, paintAt(s.fill, g, p, center), cov * s.opacity);
            }
            if (s.hasStroke && s.strokeWidth > 0.0f) {
                // The stroke is centred on the outline, so a width of 4 reaches 2 pixels to either
                // side and covers the fill's inner edge.
                const float cov = std::clamp(0.5f - (std::abs(d) - s.strokeWidth * 0.5f), 0.0f, 1.0f);
                if (cov > 0.0f) canvas.blend(px, py, s.stroke, cov * s.opacity);
            }
        }
    }
}

void ShapeRasterizer::drawText(Canvas& canvas, const Shape& s) const {
    if (text_ == nullptr) throw AssetError("text shape \"" + s.text + "\" drawn without a font");
    const int size = std::max(6, static_cast<int>(std::lround(s.textSize)));
    const int outline = s.hasOutline ? std::max(1, static_cast<int>(std::lround(s.outlineWidth))) : 0;
    const Canvas rendered = text_->render(s.text, size, s.fill.from, outline, s.outline);
    const int dx = static_cast<int>(std::lround(s.center.x - rendered.width() * 0.5f));
    const int dy = static_cast<int>(std::lround(s.center.y - rendered.height() * 0.5f));
    if (s.hasShadow) {
        // The shadow reuses the rendered text as a mask, outline included: each pixel takes the
        // shadow colour, with its alpha multiplied by the text's.
        Canvas shadow = rendered;
        for (int y = 0; y < shadow.height(); ++y) {
            for (int x = 0; x < shadow.width(); ++x) {
                const float a = shadow.at(x, y).a;
                shadow.set(x, y, s.shadow.withAlpha(s.shadow.a * a));
            }
        }
        canvas.draw(shadow, dx + static_cast<int>(std::lround(s.shadowOffset.x)),
                    dy + static_cast<int>(std::lround(s.shadowOffset.y)), s.opacity);
    }
    canvas.draw(rendered, dx, dy, s.opacity);
}
