#include "engine/ui/UIRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UIAtlas.h"
#include "engine/ui/UIFont.h"
#include "engine/ui/UIFontAtlas.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UISpace.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITexture.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace engine {

namespace {

// Local virtual pixels of a widget -> screen pixels.
struct ToScreen {
    glm::mat4 m;
    explicit ToScreen(const Transform& t) {
        float ppu = UISpace::pixelsPerUnit(t);
        glm::mat4 s(1.f);
        s[0][0] = ppu;
        s[1][1] = ppu;
        s[3] = glm::vec4(Screen::width() * 0.5f, Screen::height() * 0.5f, 0.f, 1.f);
        m = s * UISpace::toVirtual(t);
    }
    glm::vec2 operator()(glm::vec2 p) const { return glm::vec2(m * glm::vec4(p, 0.f, 1.f)); }
};

// A quad from a local rectangle (x0, y0)-(x1, y1) and its UVs (u0, v at y1 = top) -(u1, v at y0 = bottom).
void quad(std::vector<UIVertex>& out, const ToScreen& ts, glm::vec2 p0, glm::vec2 p1, glm::vec2 uvTopLeft,
          glm::vec2 uvBottomRight, const glm::vec4& color) {
    if (p1.x <= p0.x || p1.y <= p0.y) return;
    out.push_back({ts({p0.x, p0.y}), {uvTopLeft.x, uvBottomRight.y}, color});
    out.push_back({ts({p1.x, p0.y}), {uvBottomRight.x, uvBottomRight.y}, color});
    out.push_back({ts({p1.x, p1.y}), {uvBottomRight.x, uvTopLeft.y}, color});
    out.push_back({ts({p0.x, p1.y}), {uvTopLeft.x, uvTopLeft.y}, color});
}

// Radial fill clockwise from 12 o'clock: four quadrants, each cut by the fill angle.
void radial(std::vector<UIVertex>& out, const ToScreen& ts, glm::vec4 r, glm::vec4 uv, float fill,
            bool invert, const glm::vec4& color) {
    glm::vec2 c((r.x + r.z) * 0.5f, (r.y + r.w) * 0.5f);
    glm::vec2 half((r.z - r.x) * 0.5f, (r.w - r.y) * 0.5f);
    auto uvAt = [&](glm::vec2 p) {
        float fx = (p.x - r.x) / (r.z - r.x), fy = (p.y - r.y) / (r.w - r.y);
        return glm::vec2(uv.x + (uv.z - uv.x) * fx, uv.w + (uv.y - uv.w) * fy);
    };
    // Point on the rectangle's edge at a clockwise angle from straight up.
    auto edge = [&](float a) {
        glm::vec2 d(std::sin(a), std::cos(a));
        if (invert) d.x = -d.x;
        float s = std::min(std::abs(d.x) > 1e-6f ? half.x / std::abs(d.x) : 1e30f,
                           std::abs(d.y) > 1e-6f ? half.y / std::abs(d.y) : 1e30f);
        return c + d * s;
    };
    const float quarter = 1.5707963f;
    float total = fill * 4.f * quarter;
    for (int q = 0; q < 4; ++q) {
        float a0 = q * quarter;
        if (total <= a0) break;
        float a1 = std::min(total, a0 + quarter);
        glm::vec2 p0 = edge(a0), p1 = edge(a1);
        float mid = a0 + quarter * 0.5f; // the corner of this quadrant
        glm::vec2 corner = edge(mid);
        corner = c + glm::vec2(corner.x > c.x ? half.x : -half.x, corner.y > c.y ? half.y : -half.y);
        glm::vec2 pts[4];
        if (a1 > mid + 1e-4f) {
            pts[0] = c;
            pts[1] = p0;
            pts[2] = corner;
            pts[3] = p1;
        } else {
            pts[0] = c;
            pts[1] = p0;
            pts[2] = p1;
            pts[3] = p1;
        }
        for (auto& p : pts)
            out.push_back({ts(p), uvAt(p), color});
    }
}

glm::vec4 screenRectOf(const std::vector<UIVertex>& v, std::size_t from) {
    glm::vec2 lo(1e30f), hi(-1e30f);
    for (std::size_t i = from; i < v.size(); ++i) {
        lo = glm::min(lo, v[i].position);
        hi = glm::max(hi, v[i].position);
    }
    return glm::vec4(lo, hi);
}

bool overlaps(const glm::vec4& a, const glm::vec4& b) {
    return a.x < b.z && b.x < a.z && a.y < b.w && b.y < a.w;
}

// The clip region of the panels above an object, in screen pixels (xmin, ymin, xmax, ymax);
// false when nothing clips.
bool clipOf(const GameObject& object, glm::vec4& out) {
    bool any = false;
    glm::vec4 r(-1e30f, -1e30f, 1e30f, 1e30f);
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        UIPanel* p = t->gameObject().getComponent<UIPanel>();
        if (!p || p->clipping() == UIPanel::Clipping::None) continue;
        glm::vec4 b = p->clipBounds();
        ToScreen ts(*t);
        glm::vec2 a = ts({b.x, b.y}), c = ts({b.z, b.w});
        r = glm::vec4(std::max(r.x, std::min(a.x, c.x)), std::max(r.y, std::min(a.y, c.y)),
                      std::min(r.z, std::max(a.x, c.x)), std::min(r.w, std::max(a.y, c.y)));
        any = true;
    }
    out = r;
    return any;
}

// Whether no quad of `quads` (rectangles of the quad() kind) is shown smaller than the
// texels it covers in a texture of that size, so that only the full-size image is read.
bool fullSize(const std::vector<UIVertex>& quads, const Texture& texture) {
    const float w = static_cast<float>(texture.width()), h = static_cast<float>(texture.height());
    for (std::size_t i = 0; i + 3 < quads.size(); i += 4) {
        // Corners bottom-left, bottom-right, top-right, top-left: u runs along the first
        // edge, v along the last.
        const UIVertex &a = quads[i], &b = quads[i + 1], &top = quads[i + 3];
        if (glm::length(b.position - a.position) < std::abs(b.uv.x - a.uv.x) * w ||
            glm::length(top.position - a.position) < std::abs(top.uv.y - a.uv.y) * h)
            return false;
    }
    return true;
}

// Whether a sprite's quads are rectangles of the quad() kind (a radial fill's are not).
bool rectangles(const UISprite& s) {
    return s.type() != UISprite::Type::Filled || s.fillDirection() != UISprite::FillDirection::Radial360 ||
           s.fillAmount() >= 1.f;
}

// Whether a sprite can be drawn as its colour alone, without its texture: an opaque white
// sprite, simple or sliced, shown at full size (where the sprite and the texels its edges
// filter in are white).
bool plainColour(const UISprite& s, bool shownFullSize) {
    const UISpriteData* d = s.spriteData();
    return shownFullSize && d && d->white &&
           (s.type() == UISprite::Type::Simple || s.type() == UISprite::Type::Sliced);
}

struct Item {
    UIWidget* widget;
    std::vector<std::size_t> path;
};

} // namespace

void UIRenderer::sprite(UISprite& s, std::vector<UIVertex>& out) {
    const UISpriteData* d = s.spriteData();
    auto atlas = s.atlas();
    if (!d || !atlas) return;
    float W = static_cast<float>(atlas->width()), H = static_cast<float>(atlas->height());
    glm::vec4 color = s.finalColor();
    glm::vec4 r = s.localBounds();
    ToScreen ts(s.transform());
    float u0 = d->x / W, u1 = (d->x + d->width) / W, v0 = d->y / H, v1 = (d->y + d->height) / H;

    if (s.type() == UISprite::Type::Sliced && d->hasBorder()) {
        float w = r.z - r.x, h = r.w - r.y;
        float bl = static_cast<float>(d->borderLeft), br = static_cast<float>(d->borderRight);
        float bb = static_cast<float>(d->borderBottom), bt = static_cast<float>(d->borderTop);
        // Borders shrink together when the widget is smaller than them.
        if (bl + br > w && bl + br > 0.f) {
            float k = w / (bl + br);
            bl *= k;
            br *= k;
        }
        if (bb + bt > h && bb + bt > 0.f) {
            float k = h / (bb + bt);
            bb *= k;
            bt *= k;
        }
        float xs[4] = {r.x, r.x + bl, r.z - br, r.z};
        float ys[4] = {r.y, r.y + bb, r.w - bt, r.w};
        float us[4] = {u0, (d->x + d->borderLeft) / W, (d->x + d->width - d->borderRight) / W, u1};
        // v from the bottom row of the sprite up to its top row.
        float vs[4] = {v1, (d->y + d->height - d->borderBottom) / H, (d->y + d->borderTop) / H, v0};
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i)
                quad(out, ts, {xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j + 1]}, {us[i + 1], vs[j]},
                     color);
        return;
    }
    if (s.type() == UISprite::Type::Filled) {
        float f = s.fillAmount();
        if (f <= 0.f) return;
        if (s.fillDirection() == UISprite::FillDirection::Radial360) {
            if (f >= 1.f)
                quad(out, ts, {r.x, r.y}, {r.z, r.w}, {u0, v0}, {u1, v1}, color);
            else
                radial(out, ts, r, glm::vec4(u0, v0, u1, v1), f, s.invert(), color);
            return;
        }
        if (s.fillDirection() == UISprite::FillDirection::Horizontal) {
            float cut = (r.z - r.x) * f, ucut = (u1 - u0) * f;
            if (!s.invert())
                quad(out, ts, {r.x, r.y}, {r.x + cut, r.w}, {u0, v0}, {u0 + ucut, v1}, color);
            else
                quad(out, ts, {r.z - cut, r.y}, {r.z, r.w}, {u1 - ucut, v0}, {u1, v1}, color);
        } else {
            float cut = (r.w - r.y) * f, vcut = (v1 - v0) * f;
            if (!s.invert()) // from the bottom up
                quad(out, ts, {r.x, r.y}, {r.z, r.y + cut}, {u0, v1 - vcut}, {u1, v1}, color);
            else
                quad(out, ts, {r.x, r.w - cut}, {r.z, r.w}, {u0, v0}, {u1, v0 + vcut}, color);
        }
        return;
    }
    quad(out, ts, {r.x, r.y}, {r.z, r.w}, {u0, v0}, {u1, v1}, color);
}

void UIRenderer::label(UILabel& l, std::vector<UIVertex>& out) {
    UIFontAtlas* atlas = UIFontAtlas::get(l.font());
    if (!atlas) return;
    l.refreshLayout(); // the face is open now: lay out with its real metrics
    float scale = static_cast<float>(l.fontSize()) / static_cast<float>(UIFont::kBaseSize);
    float lineH = l.lineHeight();
    glm::vec4 r = l.localBounds();
    glm::vec4 base = l.finalColor();
    ToScreen ts(l.transform());
    float top = r.w;
    for (const auto& line : l.lines()) {
        float x = r.x;
        float w = r.z - r.x;
        if (l.alignment() == UILabel::Alignment::Center) x += (w - line.width) * 0.5f;
        if (l.alignment() == UILabel::Alignment::Right) x += w - line.width;
        for (const auto& run : line.runs) {
            glm::vec4 color = base;
            if (run.hasColor) color = glm::vec4(glm::vec3(run.color), base.a * run.color.a);
            for (char32_t cp : UIFont::decodeUtf8(run.text)) {
                const UIFontAtlas::Glyph* g = atlas->glyph(cp);
                if (!g) continue;
                if (cp != U' ')
                    quad(out, ts, {x, top - g->height * scale}, {x + g->width * scale, top},
                         {g->uv.x, g->uv.y}, {g->uv.z, g->uv.w}, color);
                x += g->advance * scale;
            }
        }
        top -= lineH;
    }
}

void UIRenderer::texture(UITexture& t, std::vector<UIVertex>& out) {
    if (!t.texture()) return;
    glm::vec4 uv = t.drawnUVRect();
    glm::vec4 r = t.localBounds();
    ToScreen ts(t.transform());
    quad(out, ts, {r.x, r.y}, {r.z, r.w}, {uv.x, uv.y}, {uv.x + uv.z, uv.y + uv.w}, t.finalColor());
}

void UIRenderer::build() {
    batches_.clear();
    batchPanels_.clear();
    World* world = World::current();
    if (!world) return;

    // Widgets by panel.
    std::map<const UIPanel*, std::vector<Item>> byPanel;
    for (UIWidget* w : world->findObjectsOfType<UIWidget>()) {
        if (!w->isVisible()) continue;
        if (!dynamic_cast<UISprite*>(w) && !dynamic_cast<UILabel*>(w) && !dynamic_cast<UITexture*>(w))
            continue;
        byPanel[w->panel()].push_back(Item{w, UISpace::hierarchyPath(w->transform())});
    }
    struct PanelOrder {
        const UIPanel* panel;
        int depth;
        std::vector<std::size_t> path;
    };
    std::vector<PanelOrder> panels;
    for (auto& [p, items] : byPanel)
        panels.push_back(PanelOrder{p, p ? p->depth() : 0,
                                    p ? UISpace::hierarchyPath(p->transform()) : std::vector<std::size_t>{}});
    std::sort(panels.begin(), panels.end(), [](const PanelOrder& a, const PanelOrder& b) {
        if (a.depth != b.depth) return a.depth < b.depth;
        return a.path < b.path;
    });

    std::vector<UIVertex> geometry;
    for (const PanelOrder& po : panels) {
        auto& items = byPanel[po.panel];
        std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
            if (a.widget->depth() != b.widget->depth()) return a.widget->depth() < b.widget->depth();
            return a.path < b.path;
        });
        std::size_t first = batches_.size();
        std::vector<std::vector<glm::vec4>> rects; // per batch of this panel, the screen rects it covers
        for (const Item& it : items) {
            geometry.clear();
            std::shared_ptr<Texture> tex;
            bool full = false;  // no quad smaller than its texels
            bool plain = false; // drawn without its texture
            if (auto* s = dynamic_cast<UISprite*>(it.widget)) {
                sprite(*s, geometry);
                if (auto a = s->atlas(); a && s->spriteData()) {
                    // The sprite's page: opened, and uploaded by the backend, when first drawn.
                    tex = a->texture(s->spriteData()->page);
                    full = tex && rectangles(*s) && fullSize(geometry, *tex);
                    plain = plainColour(*s, full);
                }
            } else if (auto* l = dynamic_cast<UILabel*>(it.widget)) {
                label(*l, geometry);
                if (UIFontAtlas* fa = UIFontAtlas::get(l->font())) tex = fa->texture();
            } else if (auto* t = dynamic_cast<UITexture*>(it.widget)) {
                texture(*t, geometry);
                tex = t->texture();
                full = tex && fullSize(geometry, *tex);
            }
            if (geometry.empty() || !tex) continue;
            const std::shared_ptr<Texture> drawn = plain ? nullptr : tex;
            glm::vec4 clip;
            bool clipped = clipOf(it.widget->gameObject(), clip);
            glm::vec4 bounds = screenRectOf(geometry, 0);
            if (clipped && !overlaps(bounds, clip)) continue;
            glm::vec4 clipRect = clipped ? glm::vec4(clip.x, clip.y, std::max(0.f, clip.z - clip.x),
                                                     std::max(0.f, clip.w - clip.y))
                                         : glm::vec4(0.f);
            if (clipped && (clipRect.z <= 0.f || clipRect.w <= 0.f)) continue;
            // Join the latest batch of this texture and clip region unless something drawn
            // after it covers this widget; the batch is at full size while all it holds is.
            std::size_t target = batches_.size();
            for (std::size_t b = batches_.size(); b-- > first;) {
                if (batches_[b].texture == drawn && batches_[b].clipRect == clipRect) {
                    target = b;
                    break;
                }
                bool covered = std::any_of(rects[b - first].begin(), rects[b - first].end(),
                                           [&](const glm::vec4& r) { return overlaps(r, bounds); });
                if (covered) break;
            }
            if (target == batches_.size()) {
                UIBatch nb;
                nb.texture = drawn;
                nb.clipRect = clipRect;
                nb.fullSize = true;
                batches_.push_back(std::move(nb));
                batchPanels_.push_back(po.panel);
                rects.emplace_back();
            }
            batches_[target].fullSize = batches_[target].fullSize && full;
            batches_[target].vertices.insert(batches_[target].vertices.end(), geometry.begin(),
                                             geometry.end());
            rects[target - first].push_back(bounds);
        }
    }
}

void UIRenderer::draw() {
    drawCalls_ = 0;
    RenderSystem* rs = RenderSystem::current();
    if (!rs || rs->headless()) return;
    build();
    for (const UIBatch& b : batches_) {
        rs->drawUIBatch(b);
        ++drawCalls_;
    }
}

std::size_t UIRenderer::quadCount() const {
    std::size_t n = 0;
    for (auto& b : batches_)
        n += b.vertices.size() / 4;
    return n;
}

} // namespace engine
