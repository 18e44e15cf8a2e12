/*
 * Draws cameras, particles, UI batches and text labels with OpenGL. create binds the GL functions
 * before other code may call them; a frame then runs from beginFrame through renderCamera and the
 * UI calls to endFrame, which completes the picture in the window. It is drawn into buffers of its
 * own or, when direct_ is set, straight into the window, and fbo_ is then 0. Meshes and textures
 * carry their GL names with a context id and a version, and the bind methods upload again when
 * these no longer match. Names to delete wait in GpuReleaseQueue until releaseQueued sweeps it.
 */
#include "engine/render/GLRenderBackend.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/GLFunctions.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PlanarShadow.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/ShaderSources.h"
#include "engine/render/ShadowMesh.h"
#include "engine/render/ShadowScissor.h"
#include "engine/render/SkinnedMeshRenderer.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <array>
#include <set>
#include <sstream>

namespace engine {

namespace {

// Ids of the backends that still hold a GL context; releaseQueued asks here whether a queued name
// has a context left to be deleted in. The set is allocated once and not freed, so a backend
// destroyed while the program exits still finds it.
std::set<std::uint32_t>& liveContexts() {
    static auto* s = new std::set<std::uint32_t>();
    return *s;
}
// Counts from 1, which leaves 0 to mean no context: the destructor takes a zero contextId_ as the
// sign that init stopped before it made the sprite buffers.
std::uint32_t nextContextId() {
    static std::uint32_t n = 0;
    return ++n;
}

// Rows of a raw image file uploaded at a time (1 MB of a 2048-wide atlas).
constexpr int kUploadBandRows = 128;

// One interleaved vertex of an unskinned mesh. bindMesh fills it in member order and vertexLayout
// describes it to GL by offset, so a change here has to be made in both.
struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;
};
// The skinned counterpart of MeshVertex. The joint numbers are stored as floats because attrib
// declares every attribute as GL_FLOAT; bindMesh converts them.
struct SkinnedVertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;
    glm::vec4 joints;
    glm::vec4 weights;
};

// Needs the vertex array and the vertex buffer bound beforehand: GL records the current
// GL_ARRAY_BUFFER in the vertex array along with the format. With a buffer bound, the pointer
// argument is read as a byte offset into it, hence the cast.
void attrib(GLuint index, GLint size, GLsizei stride, std::size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
}

// Planes of the view volume from a view-projection matrix, for culling boxes.
std::array<glm::vec4, 6> frustumPlanes(const glm::mat4& m) {
    // glm indexes a matrix by column, so the transposed matrix gives the rows. A clip-space point
    // is inside when -w <= x <= w, and likewise for y and z; the row sums and differences state
    // this as planes whose positive side is inside. They are not normalised, which is enough for
    // boxVisible as it looks only at a sign.
    glm::mat4 t = glm::transpose(m);
    std::array<glm::vec4, 6> p{t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
    return p;
}

// The attributes of the bound vertex buffer, as bindMesh lays it out.
void vertexLayout(bool skinned) {
    if (skinned) {
        attrib(0, 3, sizeof(SkinnedVertex), offsetof(SkinnedVertex, position));
        attrib(1, 3, sizeof(SkinnedVertex), offsetof(SkinnedVertex, normal));
        attrib(2, 2, sizeof(SkinnedVertex), offsetof(SkinnedVertex, uv));
        attrib(3, 4, sizeof(SkinnedVertex), offsetof(SkinnedVertex, joints));
        attrib(4, 4, sizeof(SkinnedVertex), offsetof(SkinnedVertex, weights));
    } else {
        attrib(0, 3, sizeof(MeshVertex), offsetof(MeshVertex, position));
        attrib(1, 3, sizeof(MeshVertex), offsetof(MeshVertex, normal));
        attrib(2, 2, sizeof(MeshVertex), offsetof(MeshVertex, uv));
        // Attributes 3 and 4 may still be on in this vertex array if the mesh was skinned at its
        // last upload; left on, they would read the new, smaller vertices with the old layout.
        glDisableVertexAttribArray(3);
        glDisableVertexAttribArray(4);
    }
}

// True unless the box lies wholly behind one of the planes. A box near a corner of the view volume
// can pass although it is outside, which costs a draw but never hides anything visible.
bool boxVisible(const std::array<glm::vec4, 6>& planes, const Bounds& b) {
    for (const auto& p : planes) {
        glm::vec3 n(p);
        float d = glm::dot(n, b.center) + p.w;
        // The farthest the box reaches along the plane's normal. With the plane x + 5 >= 0 and a
        // centre at x = -7, d is -2: an extent of 1 gives -1 and the box is culled, an extent of 3
        // gives 1 and it stays.
        float r = glm::dot(glm::abs(n), b.extents);
        if (d + r < 0.f) return false;
    }
    return true;
}

// Greedy word wrap of one paragraph at a pixel width.
void wrapText(const Font& font, const std::string& text, float width, std::vector<std::string>& out) {
    // Each newline starts a new paragraph, and the words are split at white space, so runs of
    // blanks shrink to one. If a word takes 20 pixels and a blank 5, "aa bb cc" at width 50
    // becomes "aa bb" (45) and "cc", since the three together need 70.
    std::istringstream paragraphs(text);
    std::string para;
    while (std::getline(paragraphs, para)) {
        std::string line;
        std::istringstream words(para);
        std::string word;
        bool any = false;
        while (words >> word) {
            std::string candidate = line.empty() ? word : line + " " + word;
            // The first word of a line is taken without measuring, so a word wider than the limit
            // gets a line of its own instead of being split or lost.
            if (!line.empty() && static_cast<float>(font.measure(candidate).x) > width) {
                out.push_back(line);
                line = word;
            } else {
                line = candidate;
            }
            any = true;
        }
        // A blank paragraph still adds an empty string, which drawLabels skips when drawing but
        // counts when it places the lines below.
        out.push_back(any ? line : std::string());
    }
}

} // namespace

// Compiles the variant that the flags ask for, so init must have set them first. The locations are
// looked up once here because renderCamera writes them for every program or item it draws. A
// variant need not have all these uniforms: GL ignores a write to location -1, so the drawing code
// sets them without asking.
bool GLRenderBackend::MeshProgram::build(bool gles) {
    std::vector<std::string> defines;
    if (lit) defines.push_back("LIT");
    if (skinned) defines.push_back("SKINNED");
    if (shadow) defines.push_back("PLANAR_SHADOW");
    if (textured) defines.push_back("TEXTURED");
    if (!shader.build(shaders::kMeshVertex, shaders::kMeshFragment, defines, gles)) return false;
    model = shader.uniform("uModel");
    normalMatrix = shader.uniform("uNormalMatrix");
    viewProjection = shader.uniform("uViewProjection");
    uvTransform = shader.uniform("uUVTransform");
    color = shader.uniform("uColor");
    lightDir = shader.uniform("uLightDir");
    lightColor = shader.uniform("uLightColor");
    skyAmbient = shader.uniform("uSkyAmbient");
    groundAmbient = shader.uniform("uGroundAmbient");
    cameraPos = shader.uniform("uCameraPos");
    fog = shader.uniform("uFog");
    fogColor = shader.uniform("uFogColor");
    // Drivers may list a uniform array under the name of its first element or under the bare name,
    // so the second is tried when the first is not found.
    bones = shader.uniform("uBones[0]");
    if (bones < 0) bones = shader.uniform("uBones");
    fillDir = shader.uniform("uFillDir");
    fillColor = shader.uniform("uFillColor");
    pool = shader.uniform("uPool");
    poolOutside = shader.uniform("uPoolOutside");
    shadowProjection = shader.uniform("uShadowProjection");
    return true;
}

GLRenderBackend::GLRenderBackend(bool gles, int msaaSamples, bool readable, TextureFilter textureFilter)
    : gles_(gles), requestedSamples_(msaaSamples), readable_(readable), textureFilter_(textureFilter) {}

// Returns nullptr, with the reason logged, when a required function is missing or init fails. The
// context must be current already, as init calls GL at once. The functions are loaded before the
// object exists, so its destructor never runs with unbound pointers.
std::unique_ptr<GLRenderBackend> GLRenderBackend::create(const std::function<void*(const char*)>& glLoader,
                                                         bool gles, int msaaSamples, bool readable,
                                                         TextureFilter textureFilter) {
    if (std::string error; !GLFunctions::load(glLoader, error)) {
        Log::error("renderer: " + error);
        return nullptr;
    }
    std::unique_ptr<GLRenderBackend> b(new GLRenderBackend(gles, msaaSamples, readable, textureFilter));
    if (!b->init()) return nullptr;
    return b;
}

bool GLRenderBackend::init() {
    const char* versionText = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    GLFunctions::Version v;
    if (!GLFunctions::parseVersion(versionText, v)) {
        Log::error(std::string("renderer: the context reports no OpenGL version (\"") +
                   (versionText ? versionText : "") + "\")");
        return false;
    }
    if (v.major < 3) {
        Log::error("renderer: OpenGL 3.3 or OpenGL ES 3.0 is needed, the context offers " +
                   std::to_string(v.major) + "." + std::to_string(v.minor));
        return false;
    }
    // What the context reports replaces the flag given to create, since the shaders are built for
    // the API that is really there.
    gles_ = v.es;
    // Only the sprite program is built now (every screen draws the UI); the mesh programs
    // are built by the first frame that draws a mesh with them.
    struct Kind {
        MeshProgram* p;
        bool lit, skinned;
        const char* name;
        bool shadow = false, textured = false;
    };
    // Only records what each mesh program is to be; nothing is compiled here. The flags must agree
    // with the choice programFor makes, or a mesh would be drawn with the wrong variant. The last
    // two columns default to false, so only the shadow and textured rows give them.
    for (Kind k : {Kind{&lit_, true, false, "lit"}, Kind{&litSkinned_, true, true, "lit skinned"},
                   Kind{&unlit_, false, false, "unlit"}, Kind{&unlitSkinned_, false, true, "unlit skinned"},
                   Kind{&shadow_, false, false, "shadow", true},
                   Kind{&shadowSkinned_, false, true, "skinned shadow", true},
                   Kind{&litTextured_, true, false, "lit textured", false, true},
                   Kind{&litSkinnedTextured_, true, true, "lit skinned textured", false, true},
                   Kind{&unlitTextured_, false, false, "unlit textured", false, true},
                   Kind{&unlitSkinnedTextured_, false, true, "unlit skinned textured", false, true}}) {
        k.p->lit = k.lit;
        k.p->skinned = k.skinned;
        k.p->name = k.name;
        k.p->shadow = k.shadow;
        k.p->textured = k.textured;
    }
    if (!sprite_.build(shaders::kSpriteVertex, shaders::kSpriteFragment, {}, gles_)) {
        Log::error("renderer: the sprite shader does not build: " + sprite_.error());
        return false;
    }
    spriteMatrix_ = sprite_.uniform("uMatrix");
    if (plainSprite_.build(shaders::kSpriteVertex, shaders::kSpriteFragment, {"UNTEXTURED"}, gles_))
        plainSpriteMatrix_ = plainSprite_.uniform("uMatrix");
    else // plain sprites are drawn with the white texture instead
        Log::warning("renderer: the plain sprite shader does not build: " + plainSprite_.error());
    // The menu draws with the sprite programs alone; the driver's compiler state (about 6 MB on
    // Mesa) need not stay beside it meanwhile. The mesh programs, built on later switches,
    // bring it back once.
    if (glReleaseShaderCompiler) glReleaseShaderCompiler();
    // The id is taken only after the sprite program has built: an earlier return leaves it unset,
    // and the destructor then makes no GL calls. From here on textures and meshes can be tagged as
    // belonging to this context.
    contextId_ = nextContextId();
    liveContexts().insert(contextId_);

    glGenVertexArrays(1, &spriteVao_);
    glGenBuffers(1, &spriteVbo_);
    glGenBuffers(1, &quadIbo_);
    // The sprite vertex array keeps the attribute layout and the index buffer binding, so
    // drawSprites needs to bind just this one object to have both. The array is unbound last so
    // that later buffer bindings do not alter it.
    glBindVertexArray(spriteVao_);
    glBindBuffer(GL_ARRAY_BUFFER, spriteVbo_);
    attrib(0, 3, sizeof(SpriteVertex), offsetof(SpriteVertex, position));
    attrib(1, 2, sizeof(SpriteVertex), offsetof(SpriteVertex, uv));
    attrib(2, 4, sizeof(SpriteVertex), offsetof(SpriteVertex, color));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIbo_);
    glBindVertexArray(0);

    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const bool software = isSoftwareRenderer(renderer ? renderer : "");
    int wanted = requestedSamples_;
    // A negative request means choose here: none on a software renderer, four samples otherwise.
    // The Auto texture filter is settled by the same test.
    if (wanted < 0) wanted = software ? 0 : 4;
    if (textureFilter_ == TextureFilter::Auto)
        textureFilter_ = software ? TextureFilter::Bilinear : TextureFilter::Trilinear;
    // The request is cut to what the driver allows, and a single sample counts as none. A request
    // of 8 with a limit of 4 gives 4; a request of 1, or a limit of 1, gives 0. The rest of the
    // class can therefore take a nonzero samples_ as real multisampling.
    samples_ = wanted > 1 ? std::min(wanted, static_cast<int>(maxSamples)) : 0;
    if (samples_ < 2) samples_ = 0;
    // Drawing straight into the window needs its depth buffer.
    GLint windowDepth = 0;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE,
                                          &windowDepth);
    // The window itself is drawn into only when nothing needs buffers of our own: no samples to
    // resolve, no caller that wants to read frames back at will, and at least 16 bits of window
    // depth.
    direct_ = samples_ == 0 && !readable_ && windowDepth >= 16;
    Log::info(std::string("renderer: ") + (gles_ ? "OpenGL ES " : "OpenGL ") + std::to_string(v.major) + "." +
              std::to_string(v.minor) + " on " + (renderer ? renderer : "unknown") +
              (samples_ ? ", " + std::to_string(samples_) + "x multisampling" : std::string()) + ", " +
              textureFilterName(textureFilter_) + " filtering");
    return true;
}

// Looks for known software rasterisers anywhere in the driver's renderer name, with case counting.
// "llvmpipe (LLVM 15.0.6, 256 bits)" matches; an empty name does not.
bool GLRenderBackend::isSoftwareRenderer(const std::string& glRenderer) {
    for (const char* name : {"llvmpipe", "softpipe", "SwiftShader", "Software Rasterizer", "swrast"})
        if (glRenderer.find(name) != std::string::npos) return true;
    return false;
}

// The context must still be current, since this deletes GL objects. The order matters: the queue
// is swept again after the text cache is emptied, to catch whatever that puts in it, and the id
// leaves the live set last. After that, other backends discard any entries left with this id
// without calling GL.
GLRenderBackend::~GLRenderBackend() {
    if (!contextId_) return;
    releaseQueued();
    destroyFrame();
    if (spriteVao_) glDeleteVertexArrays(1, &spriteVao_);
    if (spriteVbo_) glDeleteBuffers(1, &spriteVbo_);
    if (quadIbo_) glDeleteBuffers(1, &quadIbo_);
    textCache_.clear();
    releaseQueued();
    liveContexts().erase(contextId_);
}

// Deletes the queued names that belong to this context and removes them from the queue. Names are
// only unique within a context, so an entry of another live context stays for its own backend:
// deleting it here could destroy an unrelated object with the same number.
void GLRenderBackend::releaseQueued() {
    auto& q = GpuReleaseQueue::entries();
    std::erase_if(q, [this](const GpuReleaseQueue::Entry& e) {
        if (e.context == contextId_) {
            switch (e.kind) {
            case GpuReleaseQueue::Kind::Texture:
                glDeleteTextures(1, &e.name);
                break;
            case GpuReleaseQueue::Kind::Buffer:
                glDeleteBuffers(1, &e.name);
                break;
            case GpuReleaseQueue::Kind::VertexArray:
                glDeleteVertexArrays(1, &e.name);
                break;
            }
            return true;
        }
        return liveContexts().count(e.context) == 0; // its context is gone with its objects
    });
}

void GLRenderBackend::destroyFrame() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (resolveFbo_) glDeleteFramebuffers(1, &resolveFbo_);
    GLuint rbs[3] = {colorRb_, depthRb_, resolveRb_};
    for (GLuint rb : rbs)
        if (rb) glDeleteRenderbuffers(1, &rb);
    // Zeroed names make a second call do nothing, and the zero fbo_ makes ensureFrame build the
    // buffers anew.
    fbo_ = resolveFbo_ = colorRb_ = depthRb_ = resolveRb_ = 0;
    fbWidth_ = fbHeight_ = 0;
}

// Makes the frame's buffers fit the given size and leaves fbo_ bound when it has built them.
// Buffers of the right size are kept, so the cost falls on the first frame and on each resize.
void GLRenderBackend::ensureFrame(int width, int height) {
    if (direct_) {
        // The window's own back buffer: framebuffer 0, of the window's size.
        fbWidth_ = width;
        fbHeight_ = height;
        return;
    }
    if (fbo_ && width == fbWidth_ && height == fbHeight_) return;
    destroyFrame();
    fbWidth_ = width;
    fbHeight_ = height;
    glGenFramebuffers(1, &fbo_);
    glGenRenderbuffers(1, &colorRb_);
    glGenRenderbuffers(1, &depthRb_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glBindRenderbuffer(GL_RENDERBUFFER, colorRb_);
    // With zero samples this call allocates ordinary single-sampled storage, so one path serves
    // both cases. Colour and depth must have the same sample count, or the framebuffer is
    // incomplete.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorRb_);
    glBindRenderbuffer(GL_RENDERBUFFER, depthRb_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH24_STENCIL8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthRb_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE && samples_) {
        Log::warning("renderer: multisampled frame not supported, drawing without multisampling");
        // The second call cannot come back here, because the test above asks for a nonzero
        // samples_. The setting stays at 0, so later resizes do not try multisampling again.
        samples_ = 0;
        destroyFrame();
        ensureFrame(width, height);
        return;
    }
    if (samples_) {
        // glReadPixels cannot read a multisampled framebuffer. This single-sampled copy, filled by
        // endFrame, is what readPixels reads and what is passed on to the window.
        glGenFramebuffers(1, &resolveFbo_);
        glGenRenderbuffers(1, &resolveRb_);
        glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
        glBindRenderbuffer(GL_RENDERBUFFER, resolveRb_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolveRb_);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
}

void GLRenderBackend::beginFrame(int width, int height) {
    releaseQueued();
    // A window can report a size of zero, for instance while minimised; buffers of at least one
    // pixel keep the framebuffer valid.
    ensureFrame(std::max(width, 1), std::max(height, 1));
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, fbWidth_, fbHeight_);
    // glClear obeys the scissor rectangle and the depth mask, so both are reset before the clear
    // below; otherwise part of the last picture or its depth could remain.
    glDisable(GL_SCISSOR_TEST);
    lastDrawCalls_ = drawCalls_;
    drawCalls_ = 0;
    // Serves as the clock of the text cache: drawLabels compares it with the frame in which a line
    // was last drawn.
    ++frameNumber_;
    // Start from a defined picture: cameras that clear only depth draw over this.
    glClearColor(0.f, 0.f, 0.f, 1.f);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Clears within whatever framebuffer and scissor are current. After beginFrame, and again after
// renderCamera or drawUIBatch, the scissor test is off, so it covers the whole frame.
void GLRenderBackend::clearFrame(const glm::vec4& c) {
    glClearColor(c.r, c.g, c.b, c.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Only a tiling, linearly filtered texture gets mipmap levels. minFilter, bindTexture and
// drawSprites all go by this one answer: a mipmap filter on a texture without its levels would
// make it incomplete for GL.
bool GLRenderBackend::mipmapped(const Texture& tex) {
    return tex.wrap == Texture::Wrap::Repeat && tex.filter == Texture::Filter::Linear;
}

int GLRenderBackend::minFilter(const Texture& tex) const {
    if (!mipmapped(tex)) return tex.filter == Texture::Filter::Linear ? GL_LINEAR : GL_NEAREST;
    // Trilinear blends between two neighbouring levels; otherwise one level is picked, which costs
    // fewer texel reads for each pixel.
    return textureFilter_ == TextureFilter::Trilinear ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST;
}

// Binds the texture to unit 0 and uploads it first when its version has moved on. Null stands for
// the white texture, so a shader that samples shows the plain colour. The wrap and filter settings
// are applied during an upload only: changing them has no effect here until the version changes
// too.
void GLRenderBackend::bindTexture(const Texture* tex) {
    if (!tex) tex = Texture::white().get();
    GpuHandle& h = tex->gpu;
    if (h.context != contextId_) h = GpuHandle{}; // made in another context: start afresh here
    if (!h.name) {
        glGenTextures(1, &h.name);
        h.context = contextId_;
        // Zero stands for nothing uploaded yet; the comparison below then starts the upload for a
        // texture whose own version is not 0.
        h.version = 0;
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, h.name);
    if (h.version != tex->version()) {
        // The version is noted before the upload, so the work is done once for each version even
        // when there turn out to be no pixels.
        h.version = tex->version();
        const bool mip = mipmapped(*tex);
        GLint wrap = tex->wrap == Texture::Wrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        GLint mag = tex->filter == Texture::Filter::Linear ? GL_LINEAR : GL_NEAREST;
        GLint min = minFilter(*tex);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
        // Rows are packed without padding. At GL's default alignment of 4, a one-byte texture 5
        // texels wide would be read as 8 bytes a row and come out slanted.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        bool mipsDone = false;
        // The identity mapping. It is written on every upload because the swizzle belongs to the
        // texture object: one that was alpha-only before would otherwise keep showing white.
        std::array<GLint, 4> swizzle = {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA};
        if (tex->rowsInFile()) {
            // A raw image goes from its file to the GL copy a band at a time, never held
            // whole; its mipmap levels too when the file has them.
            const int levels = mip && tex->levelsInFile() > 1 ? tex->levelsInFile() : 1;
            for (int level = 0; level < levels; ++level) {
                // Each level halves the size and stops at 1: a 2048 by 1024 image has 1 by 1
                // texels at level 11, where the height alone would have shifted to 0. The storage
                // is reserved first with a null pointer and the bands are then copied into it.
                const int w = std::max(1, tex->width() >> level), h = std::max(1, tex->height() >> level);
                glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
                tex->streamRows(level, kUploadBandRows, [&](int first, int rows, const std::uint8_t* rgba) {
                    glTexSubImage2D(GL_TEXTURE_2D, level, 0, first, w, rows, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
                });
            }
            // A file with a single level leaves this false, and the rest of the chain is generated
            // below.
            mipsDone = levels > 1;
        } else if (tex->hasPixels() && tex->width() > 0 && tex->height() > 0 && tex->alphaOnly()) {
            // One byte a texel; the sampler reads it as white with that alpha.
            glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, tex->width(), tex->height(), 0, GL_RED, GL_UNSIGNED_BYTE,
                         tex->pixels().data());
            swizzle = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
        } else if (tex->hasPixels() && tex->width() > 0 && tex->height() > 0) {
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, tex->width(), tex->height(), 0, GL_RGBA,
                         GL_UNSIGNED_BYTE, tex->pixels().data());
        } else {
            // With no pixels to upload, a single white texel keeps the texture complete, so what
            // uses it is drawn in its plain colour.
            const std::uint8_t white[4] = {255, 255, 255, 255};
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
        }
        const GLenum swizzleNames[4] = {GL_TEXTURE_SWIZZLE_R, GL_TEXTURE_SWIZZLE_G, GL_TEXTURE_SWIZZLE_B,
                                        GL_TEXTURE_SWIZZLE_A};
        for (int i = 0; i < 4; ++i)
            glTexParameteri(GL_TEXTURE_2D, swizzleNames[i], swizzle[static_cast<std::size_t>(i)]);
        if (mip && !mipsDone) glGenerateMipmap(GL_TEXTURE_2D);
        // The GPU holds it now; an image from a file is read again should it be needed.
        tex->releasePixels();
    }
}

// Leaves the mesh's vertex array bound, ready to draw. The context and version kept on the vertex
// array speak for the two buffers as well, so the three are always made and refreshed together.
void GLRenderBackend::bindMesh(const Mesh& mesh) {
    // Names from another context mean nothing in this one. All three handles are reset, which also
    // clears the version and so forces an upload.
    if (mesh.gpuVao.context != contextId_) mesh.gpuVao = mesh.gpuVbo = mesh.gpuIbo = GpuHandle{};
    if (!mesh.gpuVao.name) {
        glGenVertexArrays(1, &mesh.gpuVao.name);
        glGenBuffers(1, &mesh.gpuVbo.name);
        glGenBuffers(1, &mesh.gpuIbo.name);
        mesh.gpuVao.context = mesh.gpuVbo.context = mesh.gpuIbo.context = contextId_;
    }
    glBindVertexArray(mesh.gpuVao.name);
    if (mesh.gpuVao.version == mesh.version()) return;
    mesh.gpuVao.version = mesh.version();
    const std::size_t n = mesh.positions.size();
    // A mesh may have fewer normals or texture coordinates than positions; the gaps are filled
    // with an upward normal and a zero coordinate, so that each vertex is complete.
    auto normal = [&](std::size_t i) {
        return i < mesh.normals.size() ? mesh.normals[i] : glm::vec3(0, 1, 0);
    };
    auto uv = [&](std::size_t i) { return i < mesh.uv0.size() ? mesh.uv0[i] : glm::vec2(0.f); };
    glBindBuffer(GL_ARRAY_BUFFER, mesh.gpuVbo.name);
    if (mesh.isSkinned()) {
        std::vector<SkinnedVertex> v(n);
        for (std::size_t i = 0; i < n; ++i)
            v[i] = {mesh.positions[i], normal(i), uv(i), glm::vec4(mesh.joints[i]), mesh.weights[i]};
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(SkinnedVertex)), v.data(),
                     GL_STATIC_DRAW);
    } else {
        std::vector<MeshVertex> v(n);
        for (std::size_t i = 0; i < n; ++i)
            v[i] = {mesh.positions[i], normal(i), uv(i)};
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(MeshVertex)), v.data(),
                     GL_STATIC_DRAW);
    }
    // The vertex buffer has to be bound at this point, as the attributes take their source from
    // it. The layout is set on every upload because a mesh may have gained or lost its skin data.
    vertexLayout(mesh.isSkinned());
    // Indices that point past the vertices would read outside the buffer: drop them.
    std::vector<std::uint32_t> idx;
    idx.reserve(mesh.indices.size());
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        bool ok = mesh.indices[i] < n && mesh.indices[i + 1] < n && mesh.indices[i + 2] < n;
        // A bad triangle becomes 0, 0, 0, which covers no pixels, instead of being taken out. With
        // 4 vertices, the triangle 1, 2, 9 is replaced so. The indices after it keep their places,
        // and the submeshes' start offsets stay right.
        for (int k = 0; k < 3; ++k)
            idx.push_back(ok ? mesh.indices[i + static_cast<std::size_t>(k)] : 0u);
    }
    // The bound vertex array records this binding, so it must be made while that array is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.gpuIbo.name);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(std::uint32_t)),
                 idx.data(), GL_STATIC_DRAW);
}

// Prepares the coarse index list used for a mesh's floor shadow and returns its index count; 0
// means that the mesh has none and its submeshes are to be drawn instead. The coarse triangles
// refer to the vertices bindMesh uploaded, so only a second index buffer and vertex array are
// needed. The scale counts when the list is built, not on later calls that reuse it.
std::uint32_t GLRenderBackend::bindShadowMesh(const Mesh& mesh, float worldScale) {
    bindMesh(mesh); // the vertices it shares
    if (mesh.gpuShadowVao.context != contextId_) {
        mesh.gpuShadowVao = mesh.gpuShadowIbo = GpuHandle{};
        mesh.gpuShadowIndexCount = 0;
    }
    if (mesh.gpuShadowVao.version != mesh.version()) {
        mesh.gpuShadowVao.version = mesh.version();
        mesh.gpuShadowIndexCount = 0;
        if (mesh.indices.size() / 3 >= ShadowMesh::kMinTriangles) {
            std::vector<std::uint32_t> all;
            all.reserve(mesh.indices.size());
            // Joins the index ranges of the submeshes into one list, so that the whole mesh is
            // simplified and drawn as one piece.
            for (std::size_t s = 0; s < mesh.submeshCount(); ++s) {
                const SubMesh sm = mesh.submesh(s);
                all.insert(all.end(), mesh.indices.begin() + sm.indexStart,
                           mesh.indices.begin() + sm.indexStart + sm.indexCount);
            }
            const auto coarse = ShadowMesh::simplify(mesh.positions, all, ShadowMesh::cellFor(worldScale));
            // An outline with no triangles would lose the shadow, and one no smaller than the mesh
            // would gain nothing; in both cases the count stays 0.
            if (!coarse.empty() && coarse.size() < all.size()) {
                if (!mesh.gpuShadowVao.name) {
                    glGenVertexArrays(1, &mesh.gpuShadowVao.name);
                    glGenBuffers(1, &mesh.gpuShadowIbo.name);
                    mesh.gpuShadowVao.context = mesh.gpuShadowIbo.context = contextId_;
                }
                glBindVertexArray(mesh.gpuShadowVao.name);
                // bindMesh may have left another buffer or none bound here, as it returns early
                // for an unchanged mesh. Binding the shared vertices again makes this vertex array
                // point at them.
                glBindBuffer(GL_ARRAY_BUFFER, mesh.gpuVbo.name);
                vertexLayout(mesh.isSkinned());
                glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.gpuShadowIbo.name);
                glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                             static_cast<GLsizeiptr>(coarse.size() * sizeof(std::uint32_t)), coarse.data(),
                             GL_STATIC_DRAW);
                mesh.gpuShadowIndexCount = static_cast<std::uint32_t>(coarse.size());
                Log::info("renderer: the floor shadow of " + mesh.name + " has " +
                          std::to_string(coarse.size() / 3) + " of its " + std::to_string(all.size() / 3) +
                          " triangles");
            }
        }
    }
    if (mesh.gpuShadowIndexCount) glBindVertexArray(mesh.gpuShadowVao.name);
    return mesh.gpuShadowIndexCount;
}

// Builds a program on first need and tells whether it can be used. tried is set before the build,
// so a program that fails is reported once and not compiled again every frame.
bool GLRenderBackend::ensureBuilt(MeshProgram& p) {
    if (p.tried) return p.shader.program() != 0;
    p.tried = true;
    if (p.build(gles_)) return true;
    Log::error(std::string("renderer: the ") + p.name + " shader does not build: " + p.shader.error() +
               "; what it draws is left out");
    return false;
}

// Picks by texture, lighting and skinning. Shaders other than Lit share the unlit programs: an
// additive material differs by its blend mode and a fog flag, which renderCamera sets. The shadow
// programs are never returned, as they replace a material's program.
GLRenderBackend::MeshProgram& GLRenderBackend::programFor(const Material& m, bool skinned) {
    // A material without a texture draws its colour: the same as white texels times it,
    // without a texture fetch per pixel (the dearest step of a software rasteriser).
    if (m.mainTexture()) {
        if (m.shader == ShaderKind::Lit) return skinned ? litSkinnedTextured_ : litTextured_;
        return skinned ? unlitSkinnedTextured_ : unlitTextured_;
    }
    if (m.shader == ShaderKind::Lit) return skinned ? litSkinned_ : lit_;
    return skinned ? unlitSkinned_ : unlit_;
}

// Draws one camera's view in a fixed order: opaque items, floor shadows, transparent items, then
// particles. Shadows need the depth of the opaque surfaces they fall on, and blended things need
// the finished picture behind them. Call it between beginFrame and endFrame; several cameras can
// draw into one frame, each within its own rectangle.
void GLRenderBackend::renderCamera(const Camera& camera, const RenderSceneLists& scene) {
    const glm::vec4 r = camera.pixelRect();
    const int x = static_cast<int>(r.x), y = static_cast<int>(r.y);
    const int w = static_cast<int>(r.z), h = static_cast<int>(r.w);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(x, y, w, h);
    // The viewport does not limit glClear, the scissor does. Without it, a camera with a small
    // rectangle would wipe the whole frame.
    glScissor(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    if (camera.clearFlags == Camera::ClearFlags::Color) {
        const glm::vec4& c = camera.clearColor;
        glClearColor(c.r, c.g, c.b, 1.f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (camera.clearFlags == Camera::ClearFlags::Depth) {
        glClear(GL_DEPTH_BUFFER_BIT);
    }

    const glm::mat4 viewProj = camera.viewProjectionMatrix();
    const glm::vec3 camPos = camera.transform().position();
    const auto planes = frustumPlanes(viewProj);
    const RenderSettings::Values env = RenderSettings::active();
    // A scene without a light still gets this fixed direction and colour, so that lit surfaces are
    // not black.
    glm::vec3 lightDir = glm::normalize(glm::vec3(-0.35f, -0.8f, 0.45f));
    glm::vec3 lightColor(0.85f, 0.83f, 0.8f);
    if (scene.light) {
        lightDir = scene.light->direction();
        lightColor = scene.light->color * scene.light->intensity;
    }

    // Black fill light adds nothing, so the shader needs no separate case for a scene without one.
    glm::vec3 fillDir(0.f, -1.f, 0.f), fillColor(0.f);
    if (scene.fill) {
        fillDir = scene.fill->direction();
        fillColor = scene.fill->color * scene.fill->intensity;
    }
    const bool castsShadows = scene.light && scene.light->shadows && !scene.shadowCasters.empty();

    // An item's submesh when it stands for the whole mesh's coarse floor shadow.
    constexpr std::size_t kCoarseShadow = ~std::size_t(0);
    // One submesh to draw. It holds plain pointers, so the renderers and their materials must stay
    // alive until this call is over.
    struct Item {
        const Renderer* renderer;
        const Material* material;
        std::size_t submesh;
        bool skinned;
        float distance;    // to the nearest point of its box
        float reach = 0.f; // to the farthest point of its box
    };
    std::vector<Item> opaque, transparent;
    for (const Renderer* rd : scene.renderers) {
        // The layer picks one bit of the mask, and the & 31 keeps the shift within 32 bits: layer
        // 33 tests bit 1.
        if (!((camera.cullingMask >> (rd->gameObject().layer() & 31)) & 1)) continue;
        const auto* skin = dynamic_cast<const SkinnedMeshRenderer*>(rd);
        // A skinned renderer can carry a mesh without skin data, which then takes the ordinary
        // vertex layout and program.
        const bool skinned = skin && rd->mesh->isSkinned();
        // The box test applies only to renderers that are not skinned; a skinned one is always
        // drawn when its layer is.
        if (!skin && !boxVisible(planes, rd->worldBounds())) continue;
        const Bounds wb = rd->worldBounds();
        float dist = glm::length(wb.closestPoint(camPos) - camPos);
        // Folding the offset to positive values and adding the extents gives the farthest corner.
        // An offset of (2, 0, -3) with extents (1, 0, 1) becomes (3, 0, 4), so the reach is 5.
        float reach = glm::length(glm::abs(wb.center - camPos) + wb.extents);
        for (std::size_t s = 0; s < rd->mesh->submeshCount(); ++s) {
            const Material* m = rd->materialFor(s).get();
            (m->isTransparent() ? transparent : opaque).push_back(Item{rd, m, s, skinned, dist, reach});
        }
    }
    // Opaque: front to back, so that hidden surfaces fail the depth test before they are
    // shaded (what a software rasteriser gains most from). The key is how far back a box
    // reaches: the floor and the backdrop, whose near edges are close but which lie behind
    // everything else, come last, and the fencers and the piste over the floor first.
    std::sort(opaque.begin(), opaque.end(), [](const Item& a, const Item& b) {
        if (a.reach != b.reach) return a.reach < b.reach;
        if (a.skinned != b.skinned) return a.skinned < b.skinned;
        return a.material->shader < b.material->shader;
    });
    // Blending depends on order: lower queues come first and, within a queue, the far items before
    // the near ones. The sort is stable, so the submeshes of one renderer, which share a distance,
    // keep their order.
    std::stable_sort(transparent.begin(), transparent.end(), [](const Item& a, const Item& b) {
        if (a.material->renderQueue != b.material->renderQueue)
            return a.material->renderQueue < b.material->renderQueue;
        return a.distance > b.distance;
    });

    // Sets the values that stay the same for the whole camera. Uniforms belong to a program, so
    // each one needs its own copy.
    for (MeshProgram* p : programs()) {
        auto uses = [&](const Item& it) { return &programFor(*it.material, it.skinned) == p; };
        const bool needed = p->shadow ? castsShadows
                                      : std::any_of(opaque.begin(), opaque.end(), uses) ||
                                            std::any_of(transparent.begin(), transparent.end(), uses);
        // A program that nothing asks for yet is not compiled. One that was tried before gets the
        // new values even if this camera does not use it.
        if (!p->tried && !needed) continue;
        if (!ensureBuilt(*p)) continue;
        glUseProgram(p->shader.program());
        glUniform3fv(p->fillDir, 1, glm::value_ptr(fillDir));
        glUniform3fv(p->fillColor, 1, glm::value_ptr(fillColor));
        glUniform4fv(p->pool, 1, glm::value_ptr(env.lightPool));
        glUniform1f(p->poolOutside, env.lightPoolOutside);
        glUniformMatrix4fv(p->viewProjection, 1, GL_FALSE, glm::value_ptr(viewProj));
        glUniform3fv(p->lightDir, 1, glm::value_ptr(lightDir));
        glUniform3fv(p->lightColor, 1, glm::value_ptr(lightColor));
        glUniform3fv(p->skyAmbient, 1, glm::value_ptr(env.ambient));
        glUniform3fv(p->groundAmbient, 1, glm::value_ptr(env.groundAmbient));
        glUniform3fv(p->cameraPos, 1, glm::value_ptr(camPos));
        glUniform3fv(p->fogColor, 1, glm::value_ptr(env.fogColor));
    }

    glEnable(GL_DEPTH_TEST);
    // Equal depth passes too, so a surface drawn exactly on top of an earlier one still shows.
    glDepthFunc(GL_LEQUAL);
    std::vector<glm::mat4> joints;
    // Set while the floor shadow is drawn: its program and colour replace the material's.
    MeshProgram* shadowProgram = nullptr;
    glm::vec4 shadowColor(0.f);
    // Draws one item with the current blend, depth and stencil state, which the caller sets. It
    // serves the shadow passes as well, through shadowProgram and shadowColor.
    auto draw = [&](const Item& it) {
        const Material& m = *it.material;
        const Mesh& mesh = *it.renderer->mesh;
        const bool coarseShadow = it.submesh == kCoarseShadow;
        // The coarse list is one range from index 0, with the count that bindShadowMesh left on
        // the mesh.
        SubMesh sm = coarseShadow ? SubMesh{0, mesh.gpuShadowIndexCount} : mesh.submesh(it.submesh);
        if (sm.indexCount == 0) return;
        MeshProgram& p = shadowProgram ? *shadowProgram : programFor(m, it.skinned);
        // A program that failed to build has no name; its items are skipped and the rest of the
        // scene is still drawn.
        if (!p.shader.program()) return;
        glUseProgram(p.shader.program());
        const glm::mat4& model = it.renderer->transform().localToWorldMatrix();
        // Normals need the inverse transpose to stay at right angles to a surface under uneven
        // scaling: a model stretched by 2 along x shrinks the x part of its normals to one half.
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
        glUniformMatrix4fv(p.model, 1, GL_FALSE, glm::value_ptr(model));
        glUniformMatrix3fv(p.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
        glm::vec2 scale = m.mainTextureScale(), off = m.mainTextureOffset();
        glUniform4f(p.uvTransform, scale.x, scale.y, off.x, off.y);
        glm::vec4 color = shadowProgram ? shadowColor : m.color * m.tintColor();
        glUniform4fv(p.color, 1, glm::value_ptr(color));
        glUniform4f(p.fog, env.fogStart, env.fogEnd, env.fog ? 1.f : 0.f,
                    m.shader == ShaderKind::Additive ? 1.f : 0.f);
        if (it.skinned) {
            static_cast<const SkinnedMeshRenderer*>(it.renderer)->computeJointMatrices(joints);
            // Ensures that there is at least one matrix to upload; identity leaves the vertices as
            // they are.
            if (joints.empty()) joints.push_back(glm::mat4(1.f));
            boneScratch_.resize(joints.size() * 12);
            for (std::size_t j = 0; j < joints.size(); ++j)
                for (int row = 0; row < 3; ++row)
                    for (int col = 0; col < 4; ++col)
                        boneScratch_[j * 12 + static_cast<std::size_t>(row * 4 + col)] = joints[j][col][row];
            // Each joint takes 12 floats, the top three rows of its matrix; the fourth row of such
            // a transform is 0, 0, 0, 1 and need not be sent. For joint 1, row 2 and column 3, its
            // z translation, the index is 12 + 2 * 4 + 3 = 23.
            glUniformMatrix3x4fv(p.bones, static_cast<GLsizei>(joints.size()), GL_FALSE, boneScratch_.data());
        }
        if (m.cullBackFaces) {
            glEnable(GL_CULL_FACE);
            glCullFace(GL_BACK);
            // The view mirrors the scene (it looks along +Z), so outward faces arrive clockwise;
            // a mirroring transform turns them back. Flattened into a floor shadow, the
            // faces of a closed mesh turned towards the light already cover all it shades:
            // the rest are left out too (each shadow pass darkens a pixel once anyway).
            glFrontFace(glm::determinant(glm::mat3(model)) < 0.f ? GL_CCW : GL_CW);
        } else {
            glDisable(GL_CULL_FACE);
        }
        if (p.textured) bindTexture(m.mainTexture().get());
        if (coarseShadow)
            glBindVertexArray(mesh.gpuShadowVao.name);
        else
            bindMesh(mesh);
        // With an index buffer bound, the last argument is an offset in bytes: a submesh that
        // starts at index 300 starts at byte 1200.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(sm.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(static_cast<std::uintptr_t>(sm.indexStart) *
                                                     sizeof(std::uint32_t)));
        ++drawCalls_;
    };

    glDisable(GL_BLEND);
    for (const Item& it : opaque)
        draw(it);

    if (castsShadows) {
        const Light& key = *scene.light;
        const auto passes = PlanarShadow::passes(lightDir, key.shadowPlane, key.shadowStrength,
                                                 key.shadowSoftness, key.shadowPasses);
        std::vector<Item> casters;
        // The casters are not tested against the view volume, because a thing outside the picture
        // can still throw its shadow into it.
        for (const Renderer* rd : scene.shadowCasters) {
            if (!((camera.cullingMask >> (rd->gameObject().layer() & 31)) & 1)) continue;
            const auto* skin = dynamic_cast<const SkinnedMeshRenderer*>(rd);
            const bool skinned = skin && rd->mesh->isSkinned();
            // A fine mesh all of whose parts cast alike draws its coarse outline once.
            bool alike = true;
            for (std::size_t s = 0; s < rd->mesh->submeshCount(); ++s) {
                const Material* m = rd->materialFor(s).get();
                // The coarse outline is drawn with one material's culling, so the parts must agree
                // on it and none may be transparent. Colours and textures may differ, as the
                // shadow replaces both.
                alike = alike && !m->isTransparent() && m->cullBackFaces == rd->materialFor(0)->cullBackFaces;
            }
            const glm::mat4& model = rd->transform().localToWorldMatrix();
            // The longest column of the matrix is the largest scale along any axis: for a model
            // scaled by (1, 2, 0.5) it is 2.
            const float scale = std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                                          glm::length(glm::vec3(model[2]))});
            if (alike && bindShadowMesh(*rd->mesh, scale)) {
                // Material 0 can stand for the others here: for a shadow, the draw depends on its
                // culling and no other visible setting of it.
                casters.push_back(Item{rd, rd->materialFor(0).get(), kCoarseShadow, skinned, 0.f});
                continue;
            }
            for (std::size_t s = 0; s < rd->mesh->submeshCount(); ++s) {
                const Material* m = rd->materialFor(s).get();
                if (!m->isTransparent()) casters.push_back(Item{rd, m, s, skinned, 0.f});
            }
        }
        // Only the pixels the flattened casters can reach take part (the stencil clear too).
        std::vector<Bounds> boxes;
        bool bounded = true;
        for (const Renderer* rd : scene.shadowCasters) {
            if (!((camera.cullingMask >> (rd->gameObject().layer() & 31)) & 1)) continue;
            Bounds b;
            // casterBounds comes first so that it runs for each caster even after one has failed.
            // A single caster without bounds makes the whole viewport the drawing area below.
            bounded = ShadowScissor::casterBounds(*rd, b) && bounded;
            boxes.push_back(b);
        }
        const glm::ivec4 viewport(x, y, w, h);
        glm::ivec4 area = viewport;
        if (!bounded || !ShadowScissor::screenRect(boxes, passes, viewProj, viewport, area)) area = viewport;
        glScissor(area.x, area.y, area.z, area.w);
        // Each pass darkens only where every earlier one did: a pixel is darkened once per
        // pass, however many casters overlap on it.
        glClearStencil(0);
        glClear(GL_STENCIL_BUFFER_BIT);
        glEnable(GL_STENCIL_TEST);
        // A pixel's count goes up only where both the stencil and the depth test pass. In pass 0
        // the first caster finds 0 and makes it 1, so a second caster there is refused; pass 1
        // looks for 1 and makes it 2. A pixel that pass 0 missed is still 0 and is refused as
        // well.
        glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
        glEnable(GL_BLEND);
        // The source colour is black, so a pass with alpha 0.3 leaves 70 percent of the colour
        // beneath. The second pair of factors keeps the frame's alpha as it was.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
        glDepthMask(GL_FALSE);
        glEnable(GL_POLYGON_OFFSET_FILL);
        // The flattened casters lie almost in the plane of the floor. The negative offset pulls
        // them a little towards the camera, so they win the depth test evenly instead of
        // flickering in patches.
        glPolygonOffset(-1.f, -2.f);
        for (std::size_t i = 0; i < passes.size(); ++i) {
            glStencilFunc(GL_EQUAL, static_cast<GLint>(i), 0xFF);
            shadowColor = glm::vec4(0.f, 0.f, 0.f, passes[i].alpha);
            // An item may use either shadow program, so both get this pass's projection before the
            // casters are drawn.
            for (MeshProgram* sp : {&shadow_, &shadowSkinned_}) {
                glUseProgram(sp->shader.program());
                glUniformMatrix4fv(sp->shadowProjection, 1, GL_FALSE, glm::value_ptr(passes[i].projection));
            }
            if (area.z <= 0 || area.w <= 0) break; // no shadow falls in view
            for (const Item& it : casters) {
                shadowProgram = it.skinned ? &shadowSkinned_ : &shadow_;
                draw(it);
            }
        }
        // Back to the materials' own programs, and the blend, depth and scissor state goes back to
        // the camera's. If this were left out, the transparent items would be drawn as shadows.
        shadowProgram = nullptr;
        glScissor(x, y, w, h);
        glDisable(GL_POLYGON_OFFSET_FILL);
        glDisable(GL_STENCIL_TEST);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }

    glEnable(GL_BLEND);
    // Transparent items are still hidden by opaque ones, but do not write depth themselves, so one
    // cannot cut a hole in another that is drawn later.
    glDepthMask(GL_FALSE);
    for (const Item& it : transparent) {
        if (it.material->shader == ShaderKind::Additive)
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        else
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        draw(it);
    }

    // Particles: camera-facing quads (streaks along the motion for sparks).
    glDisable(GL_CULL_FACE);
    // The camera's right and up axes in world space; quads spanned by them face the viewer
    // whatever way the camera turns.
    const glm::quat camRot = camera.transform().rotation();
    const glm::vec3 right = camRot * glm::vec3(1, 0, 0), up = camRot * glm::vec3(0, 1, 0);
    for (const ParticleSystem* ps : scene.particles) {
        if (!((camera.cullingMask >> (ps->gameObject().layer() & 31)) & 1)) continue;
        scratch_.clear();
        for (const auto& pt : ps->particles()) {
            glm::vec4 c = ps->colorAt(pt);
            // Half the size, as the corners lie this far to either side of the centre.
            float s = ps->sizeAt(pt) * 0.5f;
            if (s <= 0.f || c.a <= 0.f) continue;
            glm::vec3 a, b, centre = pt.position;
            float speed = glm::length(pt.velocity);
            if (ps->kind == ParticleSystem::Kind::Sparks && speed > 1e-4f) {
                glm::vec3 dir = pt.velocity / speed;
                // At right angles both to the motion and to the line of sight, so the streak shows
                // its full width to the camera. For a spark that flies straight at or away from
                // the camera the product is almost zero, and the camera's right axis is used
                // instead of dividing by it.
                glm::vec3 side = glm::cross(dir, centre - camPos);
                float sl = glm::length(side);
                side = sl > 1e-6f ? side / sl * s : right * s;
                // Half the streak's length grows with speed but is never less than half its width:
                // speed 10 gives 0.4, so a streak 0.8 long.
                float len = std::max(s, speed * 0.04f);
                a = side;
                b = dir * len;
            } else {
                a = right * s;
                b = up * s;
            }
            // The corners go round the quad, as the index pattern in drawSprites expects. The
            // first row of an image is at v = 0, so the lower corners take v = 1.
            scratch_.push_back({centre - a - b, {0, 1}, c});
            scratch_.push_back({centre + a - b, {1, 1}, c});
            scratch_.push_back({centre + a + b, {1, 0}, c});
            scratch_.push_back({centre - a + b, {0, 0}, c});
        }
        if (scratch_.empty()) continue;
        if (ps->blend == ParticleSystem::Blend::Additive)
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        else
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        const Texture* tex = ps->texture ? ps->texture.get() : ParticleSystem::defaultTexture().get();
        drawSprites(scratch_, viewProj, tex);
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
}

// Draws the quads, four vertices each, in one call; vertices left over after the last full four
// are ignored. Blending, depth test and scissor are the caller's. Without a texture it takes the
// plain program, or, if that did not build, the textured one with white.
void GLRenderBackend::drawSprites(const std::vector<SpriteVertex>& quads, const glm::mat4& matrix,
                                  const Texture* texture, bool fullSize) {
    const std::size_t nQuads = quads.size() / 4;
    if (nQuads == 0) return;
    if (!texture && plainSprite_.program()) {
        glUseProgram(plainSprite_.program());
        glUniformMatrix4fv(plainSpriteMatrix_, 1, GL_FALSE, glm::value_ptr(matrix));
    } else {
        glUseProgram(sprite_.program());
        glUniformMatrix4fv(spriteMatrix_, 1, GL_FALSE, glm::value_ptr(matrix));
        bindTexture(texture);
    }
    // Shown nowhere smaller than its texels, a mipmapped texture gives the same pixels read
    // as a plain image (its full-size level, filtered alike), and the rasteriser then need
    // not work out a level for every pixel.
    const bool plainImage = fullSize && texture && mipmapped(*texture);
    // bindTexture has just bound this texture, so the parameter goes to the right object. It is
    // put back after the draw because the setting stays with the texture, and a mesh may use it at
    // a distance next.
    if (plainImage) glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glBindVertexArray(spriteVao_);
    if (nQuads > quadCapacity_) {
        // Growth at least doubles, so that slowly rising counts do not rebuild the list each time:
        // from 100 quads, a need for 120 gives 200 and a need for 350 gives 350.
        quadCapacity_ = std::max(nQuads, quadCapacity_ * 2);
        std::vector<std::uint32_t> idx;
        idx.reserve(quadCapacity_ * 6);
        for (std::uint32_t q = 0; q < quadCapacity_; ++q) {
            std::uint32_t b = q * 4;
            // Two triangles that share the diagonal from the first to the third corner; quad 1
            // gives 4, 5, 6, 4, 6, 7. The pattern does not depend on the vertices, so it is
            // rebuilt only when more quads are needed.
            idx.insert(idx.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
        }
        // Goes into quadIbo_, which is bound through the sprite vertex array; that array must be
        // bound before this.
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(std::uint32_t)),
                     idx.data(), GL_STATIC_DRAW);
    }
    glBindBuffer(GL_ARRAY_BUFFER, spriteVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(nQuads * 4 * sizeof(SpriteVertex)), quads.data(),
                 GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(nQuads * 6), GL_UNSIGNED_INT, nullptr);
    if (plainImage) glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter(*texture));
    ++drawCalls_;
    glBindVertexArray(0);
}

// Draws UI quads in frame pixels, with y rising from the bottom edge. It sets the state it needs
// itself, since a camera may have left a smaller viewport and the depth test on. Later batches
// cover earlier ones.
void GLRenderBackend::drawUIBatch(const Texture* texture, const std::vector<UIVertex>& vertices,
                                  glm::vec4 clip, bool additive, bool fullSize) {
    if (vertices.size() < 4) return;
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, fbWidth_, fbHeight_);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    if (additive)
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    else
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // A clip rectangle without a positive width and height means that the batch is not clipped.
    if (clip.z > 0.f && clip.w > 0.f) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(static_cast<GLint>(clip.x), static_cast<GLint>(clip.y), static_cast<GLsizei>(clip.z),
                  static_cast<GLsizei>(clip.w));
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
    // scratch_ is shared with the particle drawing, which is finished with it by the time
    // drawSprites returns. It must not be the source of the vertices passed in.
    scratch_.clear();
    scratch_.reserve(vertices.size() - vertices.size() % 4);
    for (std::size_t i = 0; i + 3 < vertices.size(); i += 4)
        for (std::size_t k = 0; k < 4; ++k) {
            const UIVertex& v = vertices[i + k];
            scratch_.push_back({glm::vec3(v.position, 0.f), v.uv, v.color});
        }
    const glm::mat4 ortho =
        glm::ortho(0.f, static_cast<float>(fbWidth_), 0.f, static_cast<float>(fbHeight_), -1.f, 1.f);
    drawSprites(scratch_, ortho, texture, fullSize);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
}

// Draws each label line by line, with a texture per line that is kept between frames. A label
// whose font cannot be opened is skipped.
void GLRenderBackend::drawLabels(const std::vector<Gui::Label>& labels) {
    for (const auto& label : labels) {
        auto font = Font::get(Font::kDefaultFont, label.fontSize);
        if (!font) continue;
        std::vector<std::string> lines;
        wrapText(*font, label.text, label.rect.z, lines);
        const float lineH = static_cast<float>(font->lineHeight());
        // Label rectangles count y downwards from the top, GL upwards from the bottom. In a frame
        // 720 high, a label at y = 20 with height 30 has its top at 700 and its clip rectangle
        // from 670 up.
        const float top = static_cast<float>(fbHeight_) - label.rect.y;
        const glm::vec4 clip(label.rect.x, top - label.rect.w, label.rect.z, label.rect.w);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].empty()) continue;
            // The separator keeps the size and the text apart: without it, size 1 with "2a" and
            // size 12 with "a" would share a key and show each other's picture.
            std::string key = std::to_string(label.fontSize) + '\x1f' + lines[i];
            auto& entry = textCache_[key];
            if (!entry.texture) entry.texture = font->render(lines[i]);
            // The sweep at the end runs every 120 frames and drops lines unused for more than 240,
            // so a line goes between 241 and 360 frames after its last use.
            entry.lastUsed = frameNumber_;
            if (!entry.texture) continue;
            const float tw = static_cast<float>(entry.texture->width()),
                        th = static_cast<float>(entry.texture->height());
            // Whole pixel positions put each texel on exactly one pixel, which keeps the letters
            // sharp.
            const float x0 = std::floor(label.rect.x), y1 = std::floor(top - static_cast<float>(i) * lineH);
            const float y0 = y1 - th;
            auto quad = [&](float dx, float dy, glm::vec4 c) {
                return std::vector<UIVertex>{{{x0 + dx, y0 + dy}, {0, 1}, c},
                                             {{x0 + tw + dx, y0 + dy}, {1, 1}, c},
                                             {{x0 + tw + dx, y1 + dy}, {1, 0}, c},
                                             {{x0 + dx, y1 + dy}, {0, 0}, c}};
            };
            // A soft drop shadow keeps labels legible on any background.
            drawUIBatch(entry.texture.get(), quad(1.f, -1.f, glm::vec4(0, 0, 0, 0.6f * label.color.a)), clip,
                        false, false);
            drawUIBatch(entry.texture.get(), quad(0.f, 0.f, label.color), clip, false, false);
        }
    }
    // Forget text not drawn for a few seconds.
    if (frameNumber_ % 120 == 0)
        std::erase_if(textCache_, [this](const auto& e) { return frameNumber_ - e.second.lastUsed > 240; });
}

// Finishes the picture in the window's back buffer; it does not show it. The scissor test must be
// off, as it would cut the copies below too, and renderCamera and drawUIBatch leave it so.
void GLRenderBackend::endFrame() {
    lastDrawCalls_ = drawCalls_;
    if (direct_) {
        // The copy is taken now because the back buffer's contents are not kept once it has been
        // shown. The request is used up, so each one yields one frame.
        if (captureRequested_) {
            captureRequested_ = false;
            captured_.assign(static_cast<std::size_t>(fbWidth_) * static_cast<std::size_t>(fbHeight_) * 4u,
                             0);
            glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
            glPixelStorei(GL_PACK_ALIGNMENT, 1);
            glReadPixels(0, 0, fbWidth_, fbHeight_, GL_RGBA, GL_UNSIGNED_BYTE, captured_.data());
            capturedWidth_ = fbWidth_;
            capturedHeight_ = fbHeight_;
        }
        frameReady_ = true;
        return;
    }
    GLuint src = fbo_;
    if (samples_ && resolveFbo_) {
        // Merges the samples of each pixel into the single-sampled buffer. Such a blit needs
        // rectangles of the same size, so no scaling can happen here.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
        glBlitFramebuffer(0, 0, fbWidth_, fbHeight_, 0, 0, fbWidth_, fbHeight_, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
        src = resolveFbo_;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, src);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, fbWidth_, fbHeight_, 0, 0, fbWidth_, fbHeight_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    frameReady_ = true;
}

// Builds at most one untried mesh program for each call, so that the compile time can be spread
// over several moments instead of delaying the first frame that needs them.
void GLRenderBackend::prepareAhead() {
    for (MeshProgram* p : programs())
        if (!p->tried) {
            ensureBuilt(*p);
            return;
        }
}

// Returns false when the frame has buffers of its own, since readPixels then reads those without
// any request. Otherwise the next endFrame makes the copy that readPixels hands out.
bool GLRenderBackend::captureNextFrame() {
    if (!direct_) return false;
    captureRequested_ = true;
    return true;
}

// Gives the picture as RGBA with the top row first, or false when there is none yet. When drawing
// goes straight to the window it is the last requested copy, which may be older than the last
// frame.
bool GLRenderBackend::readPixels(int& width, int& height, std::vector<std::uint8_t>& rgba) {
    if (direct_) {
        // The window's back buffer is gone once shown: only a copied frame can be read.
        if (captured_.empty()) return false;
        width = capturedWidth_;
        height = capturedHeight_;
        rgba = captured_;
    } else {
        if (!frameReady_ || !fbo_) return false;
        width = fbWidth_;
        height = fbHeight_;
        rgba.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u, 0);
        // Reads the resolved copy when there is multisampling, as the drawn buffer itself cannot
        // be read then.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, samples_ && resolveFbo_ ? resolveFbo_ : fbo_);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    }
    // GL rows run from the bottom; images from the top.
    const std::size_t row = static_cast<std::size_t>(width) * 4u;
    std::vector<std::uint8_t> tmp(row);
    // Swaps rows from the outside inwards: with 5 rows, 0 with 4 and 1 with 3, while the middle
    // one stays. Only rgba is turned; captured_ keeps GL's order, so reading it twice gives the
    // same picture.
    for (int y = 0; y < height / 2; ++y) {
        std::uint8_t* a = rgba.data() + static_cast<std::size_t>(y) * row;
        std::uint8_t* b = rgba.data() + static_cast<std::size_t>(height - 1 - y) * row;
        std::copy(a, a + row, tmp.data());
        std::copy(b, b + row, a);
        std::copy(tmp.data(), tmp.data() + row, b);
    }
    for (std::size_t i = 3; i < rgba.size(); i += 4)
        rgba[i] = 255; // the picture is opaque
    return true;
}

} // namespace engine
