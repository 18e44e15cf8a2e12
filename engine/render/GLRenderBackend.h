#pragma once

#include "engine/render/GLShader.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/TextureFilter.h"

#include <glm/glm.hpp>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Font;
class Material;
class Mesh;

// Draws with OpenGL 3.3 core or OpenGL ES 3.0 (through the GL functions of GLFunctions) in
// the context current when it is created. The scene is drawn into an off-screen, optionally
// multisampled frame, which endFrame() copies to the window and readPixels() reads; or,
// without multisampling and when finished frames need not be read, straight into the
// window's back buffer.
class GLRenderBackend final : public RenderBackend {
public:
    // nullptr (with a logged reason) when the context lacks what the renderer needs (its
    // version, a GL function) or a shader does not build.
    // msaaSamples < 0: 4x on a hardware renderer, none on a software one.
    // textureFilter Auto: trilinear on a hardware renderer, bilinear on a software one.
    static std::unique_ptr<GLRenderBackend> create(const std::function<void*(const char*)>& glLoader,
                                                   bool gles, int msaaSamples, bool readable = true,
                                                   TextureFilter textureFilter = TextureFilter::Auto);
    ~GLRenderBackend() override;

    bool drawsAnything() const override { return true; }
    void beginFrame(int width, int height) override;
    void renderCamera(const Camera& camera, const RenderSceneLists& scene) override;
    void clearFrame(const glm::vec4& color) override;
    void drawUIBatch(const Texture* texture, const std::vector<UIVertex>& vertices, glm::vec4 clipRect,
                     bool additive, bool fullSize) override;
    void drawLabels(const std::vector<Gui::Label>& labels) override;
    void endFrame() override;
    bool readPixels(int& width, int& height, std::vector<std::uint8_t>& rgba) override;
    bool captureNextFrame() override;
    void prepareAhead() override;
    std::size_t drawCalls() const override { return lastDrawCalls_; }

    int samples() const { return samples_; }
    // The filtering in use (never Auto once created).
    TextureFilter textureFilter() const { return textureFilter_; }
    // Drawing straight into the window, without an off-screen frame.
    bool direct() const { return direct_; }
    // Mesa's llvmpipe and softpipe, SwiftShader, and the like.
    static bool isSoftwareRenderer(const std::string& glRenderer);

private:
    struct MeshProgram {
        GLShader shader;
        int model = -1, normalMatrix = -1, viewProjection = -1, uvTransform = -1, color = -1, lightDir = -1,
            lightColor = -1, skyAmbient = -1, groundAmbient = -1, cameraPos = -1, fog = -1, fogColor = -1,
            bones = -1, fillDir = -1, fillColor = -1, pool = -1, poolOutside = -1, shadowProjection = -1;
        bool lit = false, skinned = false, shadow = false;
        bool textured = false; // samples the material's texture (without one: its colour alone)
        const char* name = "";
        bool tried = false; // built on the first frame that draws with it
        bool build(bool gles);
    };
    struct SpriteVertex {
        glm::vec3 position;
        glm::vec2 uv;
        glm::vec4 color;
    };
    struct TextLine {
        std::shared_ptr<Texture> texture;
        std::int64_t lastUsed = 0;
    };

    GLRenderBackend(bool gles, int msaaSamples, bool readable, TextureFilter textureFilter);
    bool init();
    void ensureFrame(int width, int height);
    void destroyFrame();
    void releaseQueued();
    void bindTexture(const Texture* texture);
    void bindMesh(const Mesh& mesh);
    // Binds the mesh's coarse floor shadow and gives its index count; 0 when the mesh is
    // drawn as it is (too few triangles to gain from it). Made on first use, for the scale
    // of the renderer that first draws it (a fencer's meshes are drawn at one scale).
    std::uint32_t bindShadowMesh(const Mesh& mesh, float worldScale);
    MeshProgram& programFor(const Material& m, bool skinned);
    // Builds a mesh program the first time a frame needs it; false when it does not build.
    bool ensureBuilt(MeshProgram& program);
    void drawSprites(const std::vector<SpriteVertex>& quads, const glm::mat4& matrix, const Texture* texture,
                     bool fullSize = false);
    // Whether a texture is drawn with mipmaps, and the filter it is read with when smaller.
    static bool mipmapped(const Texture& tex);
    int minFilter(const Texture& tex) const;

    bool gles_;
    int requestedSamples_;
    bool readable_;
    int samples_ = 0;
    TextureFilter textureFilter_;
    bool direct_ = false;
    bool captureRequested_ = false;
    std::vector<std::uint8_t> captured_; // the copied frame of a direct backend, GL row order
    int capturedWidth_ = 0, capturedHeight_ = 0;
    std::uint32_t contextId_ = 0;
    MeshProgram lit_, litSkinned_, unlit_, unlitSkinned_, shadow_, shadowSkinned_;
    MeshProgram litTextured_, litSkinnedTextured_, unlitTextured_, unlitSkinnedTextured_;
    std::array<MeshProgram*, 10> programs() {
        return {&lit_,           &litSkinned_,          &unlit_,       &unlitSkinned_,
                &shadow_,        &shadowSkinned_,       &litTextured_, &litSkinnedTextured_,
                &unlitTextured_, &unlitSkinnedTextured_};
    }
    GLShader sprite_;
    int spriteMatrix_ = -1;
    // Sprites without a texture (plain colour): no texel to read per pixel.
    GLShader plainSprite_;
    int plainSpriteMatrix_ = -1;
    std::uint32_t fbo_ = 0, colorRb_ = 0, depthRb_ = 0, resolveFbo_ = 0, resolveRb_ = 0;
    int fbWidth_ = 0, fbHeight_ = 0;
    std::uint32_t spriteVao_ = 0, spriteVbo_ = 0, quadIbo_ = 0;
    std::size_t quadCapacity_ = 0;
    std::vector<SpriteVertex> scratch_;
    std::vector<float> boneScratch_;
    std::size_t drawCalls_ = 0, lastDrawCalls_ = 0;
    bool frameReady_ = false;
    std::int64_t frameNumber_ = 0;
    std::unordered_map<std::string, TextLine> textCache_;
};

} // namespace engine
