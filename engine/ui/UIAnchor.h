#pragma once

#include "engine/core/Component.h"

#include <glm/glm.hpp>

#include <cstdint>

namespace engine {

class UIRoot;
class UIWidget;

// Keeps an interface object at its place relative to one edge or corner of the window.
// The layout is authored for a reference screen (1280×720 virtual pixels unless the scene
// says otherwise); on any other window shape the object moves with its edge by as much as
// that edge moved, so a pause button authored 50 pixels from the top right corner stays 50
// pixels from it. "fill" also grows or shrinks the widget on the object with the window
// (keeping its authored margins), or ("cover") scales it evenly until it covers the window.
//
// The object is only ever moved by the change it needs, so code and tweens that place it
// keep working. Anchors nest: an anchored object under an anchored parent moves by its own
// edge's shift less the one its parent already made.
//
// Each frame the anchor only checks whether anything it depends on changed (the root's
// virtual size, the world matrices of its parent and root, its own when it fills, the
// hierarchy and components around it) and lays the object out again only then.
class UIAnchor : public Component {
public:
    enum class Side { Center, Left, Right, Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight };
    enum class Fill { None, Width, Height, Both, Cover };

    void declareFields(SceneFields& f) override;
    void configure(const SceneData& data) override;
    void awake() override;
    void onEnable() override;
    void update() override;

    Side side() const { return side_; }
    void setSide(Side side);
    Fill fill() const { return fill_; }
    void setFill(Fill fill);
    const glm::vec2& reference() const { return reference_; }
    void setReference(const glm::vec2& reference);

    // How far the anchored edge has moved from where it lies on the reference screen, in
    // virtual pixels (zero without a UI root above).
    glm::vec2 edgeShift() const;
    // Moves and sizes the object for the current window shape.
    void refresh();

private:
    // The objects around found by walking the hierarchy, kept while its structure stays.
    struct Links {
        std::uint64_t structure = 0;
        UIRoot* root = nullptr;
        UIAnchor* above = nullptr;
        UIRoot* aboveRoot = nullptr;
        UIWidget* widget = nullptr;
        bool onRoot = false; // the anchor sits on the root itself, which never moves
    };
    // What the last layout was worked out from.
    struct Inputs {
        glm::vec2 virtualSize{0.f};
        glm::vec2 shift{0.f};
        std::uint64_t parentVersion = 0;
        std::uint64_t rootVersion = 0;
        std::uint64_t ownVersion = 0;
        bool operator==(const Inputs&) const = default;
    };
    const Links& links();
    bool currentInputs(Inputs& out);
    glm::vec2 shiftUnder(const UIRoot* root) const;
    glm::vec2 sideFactor() const;
    void applyFill(UIWidget& widget, glm::vec2 virtualSize);

    Side side_ = Side::Center;
    Fill fill_ = Fill::None;
    glm::vec2 reference_{1280.f, 720.f};
    // What has been applied so far: the local shift and the widget's size change.
    glm::vec2 appliedShift_{0.f};
    glm::vec2 appliedGrowth_{0.f};
    float appliedCover_ = 1.f;
    Links links_;
    Inputs laidOutFrom_;
    bool laidOut_ = false;
};

} // namespace engine
