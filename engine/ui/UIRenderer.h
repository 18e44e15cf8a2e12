#pragma once

#include "engine/render/UIBatch.h"

#include <glm/glm.hpp>

#include <cstddef>
#include <vector>

namespace engine {

class UILabel;
class UIPanel;
class UISprite;
class UITexture;
class UIWidget;

// Turns the visible widgets into textured quads for the render system: panels in depth
// order, and within a panel its widgets in depth order. A panel's quads of one texture
// (an atlas page, a font, a picture) go into one batch whenever no other texture's quads lie
// between them on screen, so a panel usually costs one draw call per atlas. Quads carry
// the widget's colour and final alpha and are clipped to the panels' clip regions.
// Batches are built only when drawing (never headless), or on request.
class UIRenderer {
public:
    // Rebuilds the batches from every visible widget of the current world.
    void build();
    // build() and hands each batch to the current render system (inside its UI hook).
    void draw();

    const std::vector<UIBatch>& batches() const { return batches_; }
    // The panel each batch belongs to (nullptr: widgets under no panel).
    const std::vector<const UIPanel*>& batchPanels() const { return batchPanels_; }
    std::size_t quadCount() const;
    // Batches handed to the render system by the last draw().
    std::size_t drawCallCount() const { return drawCalls_; }

    bool connected() const { return connected_; }
    void setConnected(bool c) { connected_ = c; }

    // Quads of one widget in screen pixels (4 vertices each); empty when it shows nothing.
    static void sprite(UISprite& s, std::vector<UIVertex>& out);
    static void label(UILabel& l, std::vector<UIVertex>& out);
    static void texture(UITexture& t, std::vector<UIVertex>& out);

private:
    std::vector<UIBatch> batches_;
    std::vector<const UIPanel*> batchPanels_;
    std::size_t drawCalls_ = 0;
    bool connected_ = false;
};

} // namespace engine
