/*
 * Turns recipe entries into named images, appended to the caller's list. make() picks a path by
 * the entry's kind, and "each" entries expand into copies that go through make() again. Buttons
 * are stacked from rasterized shapes, captions are composed from rendered text and its shadow, and
 * drawings are handed to the shared Drawing with a transform and colour variables. The states of
 * one button or caption, and the variants of one drawing, keep the same canvas size and border, so
 * they can replace each other in place.
 */
#include "SpriteFactory.h"

#include "AssetError.h"
#include "RecipeFile.h"
#include "TextRenderer.h"

#include <algorithm>
#include <cmath>

namespace {
std::pair<int, int> sizeOf(const nlohmann::json& e, const std::string& where) {
    const auto& s = RecipeFile::require(e, "size", where);
    // The integer test comes before the conversions, so a size such as 64.5 is rejected instead of
    // being cut to 64.
    if (!s.is_array() || s.size() != 2 || !s[0].is_number_integer() || !s[1].is_number_integer() ||
        s[0].get<int>() <= 0 || s[1].get<int>() <= 0 || s[0].get<int>() > 4096 || s[1].get<int>() > 4096) {
        throw AssetError(where + ": \"size\" must be [width, height] in pixels (1 to 4096)");
    }
    return {s[0].get<int>(), s[1].get<int>()};
}

std::string nameOf(const nlohmann::json& e, const char* key, const std::string& where) {
    const auto& v = RecipeFile::require(e, key, where);
    if (!v.is_string() || v.get<std::string>().empty())
        throw AssetError(where + ": \"" + key + "\" must be a name");
    return v.get<std::string>();
}

// A value of the wrong type counts as absent: the string "6" gives the fallback, not 6 and not an
// error.
float num(const nlohmann::json& j, const char* key, float fallback) {
    return j.contains(key) && j[key].is_number() ? j[key].get<float>() : fallback;
}

// Fills "{key}" tokens in every nested string value; object keys stay as they are. With {"v": 3},
// "coin_{v}" becomes "coin_3". A string stays a string, so a token cannot supply a numeric field
// such as a size.
void substitute(nlohmann::json& j, const nlohmann::json& values) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        for (const auto& [key, value] : values.items()) {
            const std::string token = "{" + key + "}";
            const std::string text = value.is_string() ? value.get<std::string>() : value.dump();
            // The search resumes after the inserted text, so a value that contains its own token
            // cannot loop forever.
            for (std::size_t pos = s.find(token); pos != std::string::npos;
                 pos = s.find(token, pos + text.size())) {
                s.replace(pos, token.size(), text);
            }
        }
        j = s;
    } else if (j.is_array() || j.is_object()) {
        for (auto& child : j)
            substitute(child, values);
    }
}

Palette::Vars varsOf(const nlohmann::json& e) {
    Palette::Vars vars;
    if (e.contains("vars")) {
        for (const auto& [k, v] : e["vars"].items())
            vars[k] = v.get<std::string>();
    }
    return vars;
}

// Moves each colour towards its weighted brightness; 0 leaves it alone and 1 removes all colour.
// Pure red at amount 0.5 has brightness 0.3 and becomes (0.65, 0.15, 0.15). Alpha is untouched.
void greyOut(Canvas& c, float amount) {
    for (int y = 0; y < c.height(); ++y) {
        for (int x = 0; x < c.width(); ++x) {
            Color p = c.at(x, y);
            const float l = 0.3f * p.r + 0.59f * p.g + 0.11f * p.b;
            p.r += (l - p.r) * amount;
            p.g += (l - p.g) * amount;
            p.b += (l - p.b) * amount;
            c.set(x, y, p);
        }
    }
}
} // namespace

// The style and text renderer are held by reference and must outlive the factory. Members are
// built in declaration order, so rasterizer_ has to stay declared before drawing_, which receives
// it.
SpriteFactory::SpriteFactory(const Style& style, const nlohmann::json& defs, const TextRenderer& text)
    : style_(style), text_(text), rasterizer_(&text), drawing_(style.palette, defs, rasterizer_) {}

void SpriteFactory::make(const nlohmann::json& e, const std::string& where,
                         std::vector<SpriteImage>& out) const {
    if (!e.is_object()) throw AssetError(where + ": every entry must be an object");
    const std::string kind = e.value("kind", "");
    // Errors identify the entry by its name, else its "normal" image, else the first 60 characters
    // of its JSON.
    const std::string label = where + " entry " +
                              (e.contains("name")     ? "\"" + e["name"].dump() + "\""
                               : e.contains("normal") ? e["normal"].dump()
                                                      : e.dump().substr(0, 60));
    if (kind == "solid") {
        const auto [w, h] = sizeOf(e, label);
        SpriteImage img{nameOf(e, "name", label),
                        Canvas(w, h, style_.palette.resolve(e.value("color", "white"), label)),
                        {0, 0, 0, 0}};
        if (e.contains("border")) img.border = e["border"].get<std::array<int, 4>>();
        out.push_back(std::move(img));
    } else if (kind == "button") {
        makeButton(e, label, out);
    } else if (kind == "caption") {
        makeCaption(e, label, out);
    } else if (kind == "drawing") {
        makeDrawing(e, label, out);
    } else if (kind == "each") {
        const auto& values = RecipeFile::require(e, "values", label);
        const auto& sprite = RecipeFile::require(e, "sprite", label);
        if (!values.is_array()) throw AssetError(label + ": \"values\" must be an array");
        for (const auto& v : values) {
            nlohmann::json copy = sprite;
            // A plain value is wrapped as {"v": value}, so the template uses "{v}"; an object
            // supplies its own keys. Substitution also reaches into a nested "each", so an inner
            // list needs key names that differ from the outer ones.
            substitute(copy, v.is_object() ? v : nlohmann::json{{"v", v}});
            make(copy, where, out);
        }
    } else {
        throw AssetError(label + ": unknown kind \"" + kind +
                         "\" (solid, button, caption, drawing, each, alias)");
    }
}

// Paints from back to front: outlined base, rim-coloured filler, gradient face, then gloss.
// Pressing moves the face down towards the fixed base, so the outer size does not change.
Canvas SpriteFactory::buttonCanvas(const nlohmann::json& scheme, const std::string& shape, int w, int h,
                                   bool pressed, const std::string& where) const {
    const nlohmann::json& fam = style_.buttonFamily;
    const Palette& pal = style_.palette;
    const float depth = num(fam, "depth", 6.0f);
    const float pressedDepth = num(fam, "pressedDepth", 2.0f);
    const float borderWidth = num(fam, "borderWidth", 2.5f);
    const float gloss = num(fam, "gloss", 0.3f);
    const float brightness = pressed ? num(fam, "pressedBrightness", 0.85f) : 1.0f;
    // Only the face's two gradient colours go through this and darken when pressed; rim and border
    // keep their full brightness.
    auto col = [&](const char* key) {
        return pal.resolve(RecipeFile::require(scheme, key, where).get<std::string>(), where)
            .scaled(brightness);
    };
    const Color top = col("top");
    const Color bottom = col("bottom");
    const Color rim = pal.resolve(RecipeFile::require(scheme, "rim", where).get<std::string>(), where);
    const Color border = pal.resolve(RecipeFile::require(scheme, "border", where).get<std::string>(), where);
    const Color shine = pal.resolve(fam.value("shine", "#ffffff"), where);

    Canvas c(w, h);
    const float W = static_cast<float>(w);
    const float H = static_cast<float>(h);
    const float inset = 1.0f + borderWidth * 0.5f;
    const float lift = pressed ? depth - pressedDepth : 0.0f; // the face sinks when pressed
    // Leaves room for the base, which sits depth lower than an unpressed face. At height 64 with
    // the default family the inset is 2.25 and the face 53.5 high, so the base ends at 2.25 + 6 +
    // 53.5 = 61.75, the same inset from the bottom.
    const float faceH = H - 2.0f * inset - depth;

    auto shapeAt = [&](float x, float y, float sw, float sh) {
        Shape s;
        if (shape == "circle") {
            s.kind = Shape::Kind::Ellipse;
            s.center = Vec2{x + sw * 0.5f, y + sh * 0.5f};
            s.rx = sw * 0.5f;
            s.ry = sh * 0.5f;
        } else {
            s.kind = Shape::Kind::Rect;
            s.x = x;
            s.y = y;
            s.w = sw;
            s.h = sh;
            // A pill's radius is half its shorter side, which makes the ends semicircular. The
            // family radius is capped at half the height, so low shapes such as the gloss do not
            // ask for more than they can hold.
            s.radius =
                shape == "pill" ? std::min(sw, sh) * 0.5f : std::min(num(fam, "radius", 16.0f), sh * 0.5f);
        }
        return s;
    };

    // The darker rim below the face gives the button its thickness.
    Shape base = shapeAt(inset, inset + depth, W - 2 * inset, faceH);
    base.fill.from = rim;
    base.hasStroke = true;
    base.stroke = border;
    base.strokeWidth = borderWidth;
    rasterizer_.draw(c, base);
    if (pressed) {
        // Spans from the top of the lowered face to the bottom of the base. With the defaults,
        // lift is 4 and the height grows by 2, so it runs from 6.25 to 61.75 on a button 64 high.
        Shape fillGap = shapeAt(inset, inset + lift, W - 2 * inset, faceH + (depth - lift));
        fillGap.fill.from = rim;
        rasterizer_.draw(c, fillGap);
    } else {
        // Sits halfway between face and base, so the rim colour joins the two offset shapes at
        // their rounded corners.
        Shape column = shapeAt(inset, inset + depth * 0.5f, W - 2 * inset, faceH);
        column.fill.from = rim;
        rasterizer_.draw(c, column);
    }
    Shape face = shapeAt(inset, inset + lift, W - 2 * inset, faceH);
    face.fill.kind = Paint::Kind::Vertical;
    face.fill.from = top;
    face.fill.to = bottom;
    face.hasStroke = true;
    face.stroke = border;
    face.strokeWidth = borderWidth;
    rasterizer_.draw(c, face);

    // Gloss on the upper half of the face.
    const float gx = inset + std::max(4.0f, W * 0.04f);
    const float gy = inset + lift + std::max(3.0f, faceH * 0.06f);
    Shape glossShape = shapeAt(gx, gy, W - 2 * gx, faceH * 0.42f);
    glossShape.fill.kind = Paint::Kind::Vertical;
    // The highlight fades downwards to almost nothing. With the default gloss it starts at alpha
    // 0.3, or 0.18 when pressed.
    glossShape.fill.from = shine.withAlpha(gloss * (pressed ? 0.6f : 1.0f));
    glossShape.fill.to = shine.withAlpha(0.04f);
    rasterizer_.draw(c, glossShape);
    return c;
}

void SpriteFactory::makeButton(const nlohmann::json& e, const std::string& where,
                               std::vector<SpriteImage>& out) const {
    const auto [w, h] = sizeOf(e, where);
    const std::string schemeName = nameOf(e, "scheme", where);
    const auto& schemes = RecipeFile::require(style_.buttonFamily, "schemes", "style.json buttonFamily");
    if (!schemes.contains(schemeName))
        throw AssetError(where + ": unknown button scheme \"" + schemeName + "\"");
    const std::string shape = e.value("shape", "rounded");
    if (shape != "rounded" && shape != "pill" && shape != "circle") {
        throw AssetError(where + ": \"shape\" must be rounded, pill or circle");
    }
    // Circles keep zeros, meaning they are not stretched.
    std::array<int, 4> border{0, 0, 0, 0};
    if (shape != "circle") {
        const nlohmann::json& fam = style_.buttonFamily;
        const int r = shape == "pill" ? h / 2 : static_cast<int>(num(fam, "radius", 16.0f));
        // The slices clear the rounded corners plus 6 pixels, and the bottom one also covers the
        // depth. A 200 x 64 rounded button gets left 22, bottom 28, right 22, top 22. The limits
        // leave a middle to stretch: a pill 64 high gets top 31 and bottom 32, with one row
        // between.
        const int side = std::min(r + 6, w / 2 - 1);
        const int top = std::min(r + 6, h / 2 - 1);
        const int bottom = std::min(r + 6 + static_cast<int>(num(fam, "depth", 6.0f)), h - top - 1);
        border = {side, bottom, side, top};
    }
    // An explicit border replaces the computed one whole, in the order left, bottom, right, top.
    if (e.contains("border")) border = e["border"].get<std::array<int, 4>>();
    out.push_back(
        {nameOf(e, "normal", where), buttonCanvas(schemes[schemeName], shape, w, h, false, where), border});
    if (e.contains("pressed")) {
        out.push_back({nameOf(e, "pressed", where),
                       buttonCanvas(schemes[schemeName], shape, w, h, true, where), border});
    }
    // The disabled look is the unpressed button in another scheme. That scheme is looked up only
    // here, so a style without it works until an entry asks for a disabled image.
    if (e.contains("disabled")) {
        const std::string disabledScheme = style_.buttonFamily.value("disabledScheme", "disabled");
        if (!schemes.contains(disabledScheme))
            throw AssetError("style.json: no \"" + disabledScheme + "\" scheme");
        out.push_back({nameOf(e, "disabled", where),
                       buttonCanvas(schemes[disabledScheme], shape, w, h, false, where), border});
    }
}

void SpriteFactory::makeCaption(const nlohmann::json& e, const std::string& where,
                                std::vector<SpriteImage>& out) const {
    const nlohmann::json& fam = style_.captionFamily;
    const Palette& pal = style_.palette;
    const std::string text = nameOf(e, "text", where);
    const int size = e.value("size", 36);
    // The entry's setting beats the caption family's, which beats the built-in default. The
    // pressed fill follows its own chain, so changing only "fill" on an entry leaves the pressed
    // colour at the family's.
    const Color fill = pal.resolve(e.value("fill", fam.value("fill", "white")), where);
    const Color pressedFill = pal.resolve(e.value("pressedFill", fam.value("pressedFill", "white")), where);
    const Color outline = pal.resolve(e.value("outline", fam.value("outline", "#000000")), where);
    const int outlineWidth = e.value("outlineWidth", fam.value("outlineWidth", 3));
    const int shift = fam.value("pressedShift", 2);
    const int shadowDy = fam.value("shadowDy", 3);
    const Color shadow = pal.resolve(fam.value("shadow", "#00000070"), where);
    const int pad = fam.value("pad", 3);

    auto compose = [&](const Color& f, int dy, int sdy) {
        const Canvas t = text_.render(text, size, f, outlineWidth, outline);
        // Room for both the shift and the shadow is added in each state, so normal and pressed
        // images match in size. With the defaults the canvas is 6 pixels wider and 11 taller than
        // the text.
        Canvas c(t.width() + 2 * pad, t.height() + 2 * pad + shift + shadowDy);
        Canvas sh = t;
        for (int y = 0; y < sh.height(); ++y) {
            // Keeps only the text's coverage, outline included, and recolours it; the shadow's own
            // alpha scales it, so soft edges stay soft.
            for (int x = 0; x < sh.width(); ++x)
                sh.set(x, y, shadow.withAlpha(shadow.a * sh.at(x, y).a));
        }
        c.draw(sh, pad, pad + dy + sdy);
        c.draw(t, pad, pad + dy);
        return c;
    };
    out.push_back({nameOf(e, "normal", where), compose(fill, 0, shadowDy), {0, 0, 0, 0}});
    if (e.contains("pressed")) {
        // The text drops while the shadow distance shrinks. With the defaults the text moves down
        // 2 and the distance goes from 3 to 1, so the shadow stays where it was. The minimum of 1
        // keeps some shadow visible.
        out.push_back({nameOf(e, "pressed", where),
                       compose(pressedFill, shift, std::max(1, shadowDy - shift)),
                       {0, 0, 0, 0}});
    }
}

void SpriteFactory::makeDrawing(const nlohmann::json& e, const std::string& where,
                                std::vector<SpriteImage>& out) const {
    const auto [w, h] = sizeOf(e, where);
    float dw = 100.0f;
    float dh = 100.0f;
    if (e.contains("design")) {
        dw = e["design"].at(0).get<float>();
        dh = e["design"].at(1).get<float>();
    }
    nlohmann::json shapes;
    if (e.contains("shapes")) {
        shapes = e["shapes"];
    } else if (e.contains("use")) {
        // Wrapped as a list holding one shape, so both forms share the rendering below. "shapes"
        // wins when both are given.
        shapes = nlohmann::json::array({{{"use", e["use"]}}});
    } else {
        throw AssetError(where + ": a drawing needs \"shapes\" or \"use\"");
    }
    std::array<int, 4> border{0, 0, 0, 0};
    if (e.contains("border")) border = e["border"].get<std::array<int, 4>>();
    const Palette::Vars vars = varsOf(e);
    const Drawing::Transform t = Drawing::fit(dw, dh, w, h);

    Canvas c(w, h);
    drawing_.render(c, shapes, t, vars, where);
    out.push_back({nameOf(e, "name", where), c, border});

    if (e.contains("variants")) {
        for (const auto& v : e["variants"]) {
            // Each variant starts from copies of the entry's own variables and transform, so its
            // overrides do not leak into the next variant.
            Palette::Vars vv = vars;
            if (v.contains("vars")) {
                for (const auto& [k, val] : v["vars"].items())
                    vv[k] = val.get<std::string>();
            }
            Drawing::Transform tv = t;
            tv.offsetY += num(v, "shift", 0.0f);
            Canvas cv(w, h);
            drawing_.render(cv, shapes, tv, vv, where);
            const float b = num(v, "brightness", 1.0f);
            // Brightness is applied before the grey, so the grey level is taken from the already
            // dimmed or brightened colours.
            if (b != 1.0f) cv.tint(Color{b, b, b, 1.0f});
            if (v.contains("grey")) greyOut(cv, v["grey"].get<float>());
            out.push_back({nameOf(v, "name", where), cv, border});
        }
    }
}
