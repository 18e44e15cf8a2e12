#pragma once

#include "engine/render/RenderBackend.h"

namespace engine {

// The headless backend: draws nothing and costs nothing. Tests derive from it to watch
// one call.
class NullRenderBackend : public RenderBackend {
public:
    bool drawsAnything() const override { return false; }
    void beginFrame(int, int) override {}
    void renderCamera(const Camera&, const RenderSceneLists&) override {}
    void clearFrame(const glm::vec4&) override {}
    void drawUIBatch(const Texture*, const std::vector<UIVertex>&, glm::vec4, bool, bool) override {}
    void drawLabels(const std::vector<Gui::Label>&) override {}
    void endFrame() override {}
    bool readPixels(int&, int&, std::vector<std::uint8_t>&) override { return false; }
    std::size_t drawCalls() const override { return 0; }
};

} // namespace engine
