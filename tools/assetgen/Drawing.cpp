/*
 * Turns recipe JSON into shapes measured in canvas pixels and passes them to the rasterizer in
 * list order. render() walks a list; a plain entry goes through parseShape(), while a "use" entry
 * makes render() call itself on a named definition with a combined transform and its own set of
 * variables. Points are mapped through the transform and lengths are multiplied by its scale
 * during parsing, so a finished Shape no longer depends on design units. Bad input raises an
 * AssetError that carries the recipe position in `where`.
 */
#include "Drawing.h"

#include "AssetError.h"
#include "ShapeRasterizer.h"

#include <cmath>
#include <numbers>

namespace {
// minCount is a lower bound only: longer arrays are accepted and returned whole, which lets point
// lists share this check with fixed forms such as circles.
std::vector<float> numbers(const nlohmann::json& j, std::size_t minCount, const std::string& key,
                           const std::string& where) {
    if (!j.is_array() || j.size() < minCount) {
        throw AssetError(where + ": \"" + key + "\" needs an array of at least " + std::to_string(minCount) +
                         " numbers");
    }
    std::vector<float> out;
    for (const auto& v : j) {
        if (!v.is_number()) throw AssetError(where + ": \"" + key + "\" holds a value that is not a number");
        out.push_back(v.get<float>());
    }
    return out;
}

// A missing key is normal and yields the fallback, but a key with the wrong type is an error, so a
// mistyped value is not silently replaced by the default.
float number(const nlohmann::json& j, const char* key, float fallback, const std::string& where) {
    if (!j.contains(key)) return fallback;
    if (!j[key].is_number()) throw AssetError(where + ": \"" + key + "\" must be a number");
    return j[key].get<float>();
}

// With y pointing down, a positive angle turns clockwise on screen: (10, 0) about the origin by 90
// degrees lands on (0, 10).
Vec2 rotateAround(Vec2 p, Vec2 pivot, float degrees) {
    const float r = degrees * std::numbers::pi_v<float> / 180.0f;
    const float c = std::cos(r);
    const float s = std::sin(r);
    const float dx = p.x - pivot.x;
    const float dy = p.y - pivot.y;
    return Vec2{pivot.x + dx * c - dy * s, pivot.y + dx * s + dy * c};
}
} // namespace

Vec2 Drawing::Transform::apply(Vec2 p) const {
    const float r = degrees * std::numbers::pi_v<float> / 180.0f;
    const float a = scale * std::cos(r);
    const float b = scale * std::sin(r);
    return Vec2{a * p.x - b * p.y + offsetX, b * p.x + a * p.y + offsetY};
}

// The result applies the new step first and this transform afterwards. Its offset is therefore
// where this transform sends `at`, while angles add and scales multiply, which holds because the
// scale is uniform. For example, scale 2 with offset (10, 0), followed by at (5, 5) and k 3, gives
// offset (20, 10) and scale 6.
Drawing::Transform Drawing::Transform::then(Vec2 at, float deg, float k) const {
    Transform t;
    const Vec2 origin = apply(at);
    t.offsetX = origin.x;
    t.offsetY = origin.y;
    t.degrees = degrees + deg;
    t.scale = scale * k;
    return t;
}

Drawing::Transform Drawing::fit(float dw, float dh, int w, int h) {
    Transform t;
    // Taking the smaller ratio keeps the whole box visible, and the spare room is split evenly. A
    // 100x100 box in a 200x100 canvas gets scale 1 and offsets 50 and 0.
    t.scale = std::min(static_cast<float>(w) / dw, static_cast<float>(h) / dh);
    t.offsetX = (static_cast<float>(w) - dw * t.scale) * 0.5f;
    t.offsetY = (static_cast<float>(h) - dh * t.scale) * 0.5f;
    return t;
}

Paint Drawing::parsePaint(const nlohmann::json& v, const Palette::Vars& vars,
                          const std::string& where) const {
    Paint p;
    if (v.is_string()) {
        // A plain colour fills both ends and leaves the paint kind at its default.
        p.from = p.to = palette_.resolve(v.get<std::string>(), where, vars);
        return p;
    }
    if (!v.is_object()) throw AssetError(where + ": \"fill\" must be a colour or a gradient object");
    auto pair = [&](const char* a, const char* b, Paint::Kind kind) {
        p.kind = kind;
        p.from = palette_.resolve(v.at(a).get<std::string>(), where, vars);
        p.to = palette_.resolve(v.at(b).get<std::string>(), where, vars);
    };
    // The pairs are tried in this order and the first complete one wins; half a pair does not
    // count.
    if (v.contains("top") && v.contains("bottom")) {
        pair("top", "bottom", Paint::Kind::Vertical);
    } else if (v.contains("left") && v.contains("right")) {
        pair("left", "right", Paint::Kind::Horizontal);
    } else if (v.contains("inner") && v.contains("outer")) {
        pair("inner", "outer", Paint::Kind::Radial);
    } else {
        throw AssetError(where + ": a gradient needs top/bottom, left/right or inner/outer");
    }
    return p;
}

// The form is picked by the first known key found, in the order tested below, so an entry with
// both "circle" and "rect" is a circle. Fill, stroke, shadow and opacity are then read the same
// way for all forms.
Shape Drawing::parseShape(const nlohmann::json& j, const Transform& t, const Palette::Vars& vars,
                          const std::string& where) const {
    Shape s;
    const float k = t.scale;
    const float rotation = number(j, "rotate", 0.0f, where);
    // The pivot is in design units and defaults to the design origin, not the shape's centre, so a
    // shape rotated without one also swings around that origin.
    Vec2 pivot{0, 0};
    const bool hasPivot = j.contains("pivot");
    if (hasPivot) {
        const auto pv = numbers(j["pivot"], 2, "pivot", where);
        pivot = Vec2{pv[0], pv[1]};
    }
    // Rotation comes before the transform because the pivot is in the same units as the raw
    // coordinates.
    auto point = [&](float x, float y) {
        Vec2 p{x, y};
        if (rotation != 0.0f) p = rotateAround(p, pivot, rotation);
        return t.apply(p);
    };

    if (j.contains("circle")) {
        const auto v = numbers(j["circle"], 3, "circle", where);
        s.kind = Shape::Kind::Circle;
        s.center = point(v[0], v[1]);
        s.radius = v[2] * k;
    } else if (j.contains("ellipse")) {
        const auto v = numbers(j["ellipse"], 4, "ellipse", where);
        s.kind = Shape::Kind::Ellipse;
        s.center = point(v[0], v[1]);
        s.rx = v[2] * k;
        s.ry = v[3] * k;
    } else if (j.contains("rect")) {
        const auto v = numbers(j["rect"], 4, "rect", where);
        // A Rect is stored as corner, width and height and cannot express a turn, so a rectangle
        // rotated by itself or by an enclosing "use" becomes a polygon of its four mapped corners.
        if (rotation != 0.0f || t.degrees != 0.0f) {
            s.kind = Shape::Kind::Polygon;
            s.points = {point(v[0], v[1]), point(v[0] + v[2], v[1]), point(v[0] + v[2], v[1] + v[3]),
                        point(v[0], v[1] + v[3])};
        } else {
            s.kind = Shape::Kind::Rect;
            const Vec2 corner = t.apply(Vec2{v[0], v[1]});
            s.x = corner.x;
            s.y = corner.y;
            s.w = v[2] * k;
            s.h = v[3] * k;
            s.radius = number(j, "radius", 0.0f, where) * k;
        }
    } else if (j.contains("poly") || j.contains("line")) {
        const bool line = j.contains("line");
        // Six numbers are three points, the least that encloses an area.
        const auto v = numbers(line ? j["line"] : j["poly"], line ? 2 : 6, line ? "line" : "poly", where);
        if (v.size() % 2 != 0) throw AssetError(where + ": point lists need x,y pairs");
        s.kind = line ? Shape::Kind::Line : Shape::Kind::Polygon;
        for (std::size_t i = 0; i + 1 < v.size(); i += 2)
            s.points.push_back(point(v[i], v[i + 1]));
        s.lineWidth = number(j, "width", 4.0f, where) * k;
    } else if (j.contains("arc")) {
        const auto v = numbers(j["arc"], 3, "arc", where);
        s.kind = Shape::Kind::Arc;
        s.center = point(v[0], v[1]);
        s.radius = v[2] * k;
        // Arc angles do not pass through point(), so both rotations are added by hand. From 0 to
        // 90 with "rotate" 30 inside a transform turned by 15 becomes 45 to 135.
        s.fromDeg = number(j, "from", 0.0f, where) + rotation + t.degrees;
        s.toDeg = number(j, "to", 360.0f, where) + rotation + t.degrees;
        s.lineWidth = number(j, "width", 4.0f, where) * k;
    } else if (j.contains("star") || j.contains("regular")) {
        const bool star = j.contains("star");
        const auto v = numbers(star ? j["star"] : j["regular"], 3, star ? "star" : "regular", where);
        const int n = static_cast<int>(number(j, star ? "points" : "sides", star ? 5.0f : 6.0f, where));
        const float inner = star ? number(j, "inner", 0.45f, where) : 1.0f;
        // The default of -90 puts the first corner at the top, since y points down.
        const float start = number(j, "rotation", -90.0f, where);
        s.kind = Shape::Kind::Polygon;
        // A star has twice as many corners as points, alternating between the outer and inner
        // radius. Five points give ten corners 36 degrees apart; with radius 20 and inner 0.45 the
        // odd ones sit at 9.
        const int count = star ? n * 2 : n;
        for (int i = 0; i < count; ++i) {
            const float a = (start + 360.0f * static_cast<float>(i) / static_cast<float>(count)) *
                            std::numbers::pi_v<float> / 180.0f;
            const float r = (star && (i % 2 == 1)) ? v[2] * inner : v[2];
            s.points.push_back(point(v[0] + std::cos(a) * r, v[1] + std::sin(a) * r));
        }
    } else if (j.contains("text")) {
        if (!j["text"].is_string()) throw AssetError(where + ": \"text\" must be a string");
        s.kind = Shape::Kind::Text;
        s.text = j["text"].get<std::string>();
        const auto at = numbers(j.value("at", nlohmann::json::array({50, 50})), 2, "at", where);
        s.center = point(at[0], at[1]);
        s.textSize = number(j, "size", 24.0f, where) * k;
        if (j.contains("outline")) {
            s.hasOutline = true;
            s.outline = palette_.resolve(j["outline"].get<std::string>(), where, vars);
            s.outlineWidth = number(j, "outlineWidth", 2.0f, where) * k;
        }
    } else {
        throw AssetError(where + ": shape " + j.dump() +
                         " has no known form (circle, ellipse, rect, poly, line, "
                         "arc, star, regular, text, use)");
    }

    // An explicit "none" is handled before parsePaint(), which would try to resolve it as a
    // colour. A shape with only a stroke is an outline, and one with neither key is rejected.
    if (j.contains("fill") && j["fill"].is_string() && j["fill"].get<std::string>() == "none") {
        s.hasFill = false;
    } else if (j.contains("fill")) {
        s.fill = parsePaint(j["fill"], vars, where);
    } else if (j.contains("stroke")) {
        s.hasFill = false;
    } else {
        throw AssetError(where + ": shape " + j.dump() + " has neither \"fill\" nor \"stroke\"");
    }
    if (j.contains("stroke")) {
        s.hasStroke = true;
        s.stroke = palette_.resolve(j["stroke"].get<std::string>(), where, vars);
        s.strokeWidth = number(j, "strokeWidth", 2.0f, where) * k;
    }
    if (j.contains("shadow")) {
        const auto& sh = j["shadow"];
        if (!sh.is_array() || sh.size() != 4 || !sh[3].is_string()) {
            throw AssetError(where + ": \"shadow\" is [dx, dy, blur, colour]");
        }
        s.hasShadow = true;
        // Shadows always fall down-right on screen, whatever the rotation.
        s.shadowOffset = Vec2{sh[0].get<float>() * k, sh[1].get<float>() * k};
        s.shadowBlur = sh[2].get<float>() * k;
        s.shadow = palette_.resolve(sh[3].get<std::string>(), where, vars);
    }
    s.opacity = number(j, "opacity", 1.0f, where);
    return s;
}

// Later shapes are composited over earlier ones, so list order is the stacking order.
void Drawing::render(Canvas& canvas, const nlohmann::json& shapes, const Transform& t,
                     const Palette::Vars& vars, const std::string& where, int depth) const {
    // The outermost call has depth 0, so levels 0 to 8 are drawn and the next one throws. This
    // ends a definition that uses itself, which would otherwise recurse without end.
    if (depth > 8) throw AssetError(where + ": \"use\" nests too deeply (a definition uses itself?)");
    if (!shapes.is_array()) throw AssetError(where + ": \"shapes\" must be an array");
    for (const auto& j : shapes) {
        if (!j.is_object()) throw AssetError(where + ": every shape must be an object");
        if (j.contains("use")) {
            std::string name = j["use"].get<std::string>();
            // A leading "$" makes the definition name itself a variable: "$icon" looks up "icon",
            // so the user of a definition can choose what it contains.
            if (!name.empty() && name[0] == '$') {
                const auto var = vars.find(name.substr(1));
                if (var == vars.end())
                    throw AssetError(where + ": \"use\" variable \"" + name + "\" is not set");
                name = var->second;
            }
            // This must come before defs_[name] below, because indexing a const JSON object with a
            // missing key is undefined.
            if (!defs_.contains(name))
                throw AssetError(where + ": \"use\" names unknown definition \"" + name + "\"");
            // Working on a copy lets the definition inherit the outer variables and override some,
            // without its values leaking into the shapes that follow.
            Palette::Vars inner = vars;
            if (j.contains("vars")) {
                for (const auto& [key, value] : j["vars"].items())
                    inner[key] = value.get<std::string>();
            }
            const float scale = number(j, "scale", 1.0f, where);
            Vec2 at{0, 0};
            if (j.contains("at")) {
                const auto v = numbers(j["at"], 2, "at", where);
                at = Vec2{v[0], v[1]};
            }
            // "center" is the point of the definition that lands on "at".
            Vec2 center{0, 0};
            if (j.contains("center")) {
                const auto v = numbers(j["center"], 2, "center", where);
                // Negated because it becomes a second translation, which moves the centre onto the
                // definition's origin before scaling and rotation.
                center = Vec2{-v[0], -v[1]};
            }
            // With an identity t, at (30, 30), scale 2 and center (10, 10), the first step gives
            // offset (30, 30) and the second moves it to (10, 10). The point (10, 10) then maps to
            // 2 * 10 + 10 = 30 on both axes, as wanted.
            const Transform sub =
                t.then(at, number(j, "rotate", 0.0f, where), scale).then(center, 0.0f, 1.0f);
            // The definition's name is appended to `where`, so an error deep inside shows the
            // chain of uses that led to it.
            render(canvas, defs_[name], sub, inner, where + " (in \"" + name + "\")", depth + 1);
            continue;
        }
        rasterizer_.draw(canvas, parseShape(j, t, vars, where));
    }
}
