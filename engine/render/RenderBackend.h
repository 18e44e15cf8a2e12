#pragma once

#include "engine/render/Gui.h"
#include "engine/render/UIBatch.h"

#include <cstdint>
#include <vector>

namespace engine {

class Camera;
class Light;
class ParticleSystem;
class Renderer;
struct RenderSceneLists;

// What one frame draws, gathered once by the RenderSystem and shared by its cameras.
struct RenderSceneLists {
    std::vector<const Renderer*> renderers; // enabled, on active objects, not merged away
    std::vector<const ParticleSystem*> particles;
    const Light* light = nullptr; // the key light
    const Light* fill = nullptr;
    std::vector<const Renderer*> shadowCasters; // what casts the key light's floor shadow
};

// The drawing side of the RenderSystem. The GL backend draws into an off-screen frame
// that it then shows; the null backend draws nothing.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual bool drawsAnything() const = 0;
    // Starts a frame of the given size in pixels.
    virtual void beginFrame(int width, int height) = 0;
    // Draws the scene as one camera sees it (cameras come in their draw order).
    virtual void renderCamera(const Camera& camera, const RenderSceneLists& scene) = 0;
    // Clears the frame when no camera draws.
    virtual void clearFrame(const glm::vec4& color) = 0;
    // Overlay, in window pixels; `fullSize` as UIBatch says.
    virtual void drawUIBatch(const Texture* texture, const std::vector<UIVertex>& vertices,
                             glm::vec4 clipRect, bool additive, bool fullSize) = 0;
    virtual void drawLabels(const std::vector<Gui::Label>& labels) = 0;
    // Shows the frame (copies it to the window's back buffer).
    virtual void endFrame() = 0;
    // The last finished frame, RGBA rows from the top; false when there is none.
    virtual bool readPixels(int& width, int& height, std::vector<std::uint8_t>& rgba) = 0;
    // A backend that draws straight to the window keeps no finished frame to read: it
    // keeps a copy of the next frame it finishes when asked to here (true when it will).
    virtual bool captureNextFrame() { return false; }
    // A frame while the next scene loads: a little of the work its first frame would do
    // (a shader build) is done now.
    virtual void prepareAhead() {}
    // Draw calls issued in the last frame (for benchmarks and tests).
    virtual std::size_t drawCalls() const = 0;
};

} // namespace engine
