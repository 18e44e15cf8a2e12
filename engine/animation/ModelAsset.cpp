/*
 * Turns a .gltf or .glb file into nodes, materials, meshes and skins that refer to one another by
 * index, and clips that refer to nodes by path. load tries the cache and falls back to loadFile,
 * which checks the JSON nesting, parses with tinygltf through callbacks that confine its file
 * reads, and converts the result part by part. Accessor data is reached through Reader::view,
 * which checks the layout first. Order matters: node paths must be settled before clips copy them,
 * and embedded images must be decoded while the parsed model is alive.
 */
#include "engine/animation/ModelAsset.h"

#include "engine/animation/ModelCache.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "engine/resources/FileBytes.h"
#include "engine/resources/Resources.h"

#include <tiny_gltf.h>

#include <glm/gtc/type_ptr.hpp>
#include <glm/gtx/matrix_decompose.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstring>
#include <exception>
#include <fstream>
#include <iterator>
#include <optional>

namespace engine {

namespace {

// Embedded images are kept encoded (decoded later into a Texture); images referenced by
// URI are loaded through Resources, so their bytes are dropped here.
bool keepEncodedImage(tinygltf::Image* image, const int, std::string*, std::string*, int, int,
                      const unsigned char* bytes, int size, void*) {
    // An empty uri means the image sits in a buffer view, and a "data:" uri carries its bytes in
    // the JSON; both have no file that Resources could load later.
    if (image->uri.empty() || image->uri.rfind("data:", 0) == 0) {
        if (bytes && size > 0) image->image.assign(bytes, bytes + size);
        image->width = -1; // marks "still encoded"
    }
    // True even when nothing was kept, since tinygltf takes false as a failed image and would fail
    // the whole load.
    return true;
}

// One accessor's elements, checked against its buffer.
struct AccessorView {
    // Points into a buffer of the parsed model, so a view must not outlive that model. Until
    // Reader::view has filled it, count is 0 and there is nothing to read.
    const unsigned char* base = nullptr;
    // Bytes from the start of one element to the start of the next. Interleaved vertices make it
    // larger than the element: a float position, normal and uv stored together give 12 + 12 + 8 =
    // 32.
    std::size_t stride = 0;
    std::size_t count = 0;
    int components = 0;
    int componentType = 0;
    int componentSize = 0;
    bool normalized = false;

    // Component c of element i as a float. Nothing is checked here, so the caller keeps i below
    // count and c below components. With stride 32 and 4-byte components, get(2, 1) reads at byte
    // 2 * 32 + 1 * 4 = 68.
    float get(std::size_t i, int c) const {
        const unsigned char* p = base + i * stride + static_cast<std::size_t>(c * componentSize);
        switch (componentType) {
        case TINYGLTF_COMPONENT_TYPE_FLOAT: {
            float f;
            // Copied rather than read through a cast pointer, because p need not be aligned for
            // the type; the wider integer cases do the same.
            std::memcpy(&f, p, sizeof f);
            return f;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
            return normalized ? p[0] / 255.f : p[0];
        case TINYGLTF_COMPONENT_TYPE_BYTE: {
            auto v = static_cast<std::int8_t>(p[0]);
            // Signed types have one more step below zero than above: -128 / 127 is about -1.008,
            // so it is clamped to -1. The 16-bit case does the same for -32768.
            return normalized ? std::max(v / 127.f, -1.f) : v;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
            std::uint16_t v;
            std::memcpy(&v, p, sizeof v);
            return normalized ? v / 65535.f : v;
        }
        case TINYGLTF_COMPONENT_TYPE_SHORT: {
            std::int16_t v;
            std::memcpy(&v, p, sizeof v);
            return normalized ? std::max(v / 32767.f, -1.f) : v;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
            std::uint32_t v;
            std::memcpy(&v, p, sizeof v);
            // A float holds whole numbers exactly only up to 16777216, which is why vertex indices
            // and joints are read with getUint instead.
            return static_cast<float>(v);
        }
        default:
            return 0.f;
        }
    }
    // The same addressing as get, but unsigned integers come back without a detour through float,
    // and the normalized flag is ignored.
    std::uint32_t getUint(std::size_t i, int c) const {
        const unsigned char* p = base + i * stride + static_cast<std::size_t>(c * componentSize);
        switch (componentType) {
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
            return p[0];
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
            std::uint16_t v;
            std::memcpy(&v, p, sizeof v);
            return v;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
            std::uint32_t v;
            std::memcpy(&v, p, sizeof v);
            return v;
        }
        default:
            // Negative values become 0 first, as converting a negative float to an unsigned
            // integer is undefined.
            return static_cast<std::uint32_t>(std::max(get(i, c), 0.f));
        }
    }
};

// Checked access to the accessors of one parsed model, with the file's name put in front of every
// message. The model is held by reference and must outlive the reader.
class Reader {
public:
    Reader(const tinygltf::Model& model, std::string where) : m_(model), where_(std::move(where)) {}

    // The accessor's data, or false (logged) when it is missing or runs past its buffer.
    bool view(int index, int wantComponents, AccessorView& out, const std::string& what) const {
        if (index < 0 || index >= static_cast<int>(m_.accessors.size())) {
            fail(what + ": accessor " + std::to_string(index) + " does not exist");
            return false;
        }
        const tinygltf::Accessor& a = m_.accessors[static_cast<std::size_t>(index)];
        // A sparse accessor keeps replacement values apart from its base data. Read as a plain one
        // it would yield the unreplaced values, so it is refused instead.
        if (a.sparse.isSparse) {
            fail(what + ": sparse accessors are not supported");
            return false;
        }
        // Both helpers return -1 for a type they do not know, which the test for <= 0 catches. A
        // wantComponents of 0 would accept any element type.
        const int components = tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(a.type));
        const int size = tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(a.componentType));
        if (components <= 0 || size <= 0 || (wantComponents > 0 && components != wantComponents)) {
            fail(what + ": accessor " + std::to_string(index) + " has the wrong type");
            return false;
        }
        if (a.bufferView < 0 || a.bufferView >= static_cast<int>(m_.bufferViews.size())) {
            fail(what + ": accessor " + std::to_string(index) + " has no buffer view");
            return false;
        }
        const tinygltf::BufferView& bv = m_.bufferViews[static_cast<std::size_t>(a.bufferView)];
        if (bv.buffer < 0 || bv.buffer >= static_cast<int>(m_.buffers.size())) {
            fail(what + ": buffer view " + std::to_string(a.bufferView) + " has no buffer");
            return false;
        }
        const auto& data = m_.buffers[static_cast<std::size_t>(bv.buffer)].data;
        // ByteStride gives the buffer view's own stride, the packed element size if the view sets
        // none, or -1 for an invalid layout. A stride below the element size would make elements
        // overlap.
        const int stride = a.ByteStride(bv);
        const std::size_t elem = static_cast<std::size_t>(components * size);
        if (stride <= 0 || static_cast<std::size_t>(stride) < elem) {
            fail(what + ": accessor " + std::to_string(index) + " has a bad stride");
            return false;
        }
        // The last element needs only its own bytes, not a full stride. Ten 12-byte elements at
        // stride 32 end at start + 9 * 32 + 12 = start + 300; asking for 320 would refuse valid
        // interleaved data.
        const std::size_t start = bv.byteOffset + a.byteOffset;
        const std::size_t end =
            a.count == 0 ? start : start + static_cast<std::size_t>(stride) * (a.count - 1) + elem;
        // The accessor has to fit its buffer view as well as the buffer, or it could read bytes
        // that belong to a neighbouring view.
        if (end > data.size() || end > bv.byteOffset + bv.byteLength) {
            fail(what + ": accessor " + std::to_string(index) + " runs past the end of its buffer");
            return false;
        }
        // Written only after the last check, so a refused accessor leaves out as it was.
        out.base = data.data() + start;
        out.stride = static_cast<std::size_t>(stride);
        out.count = a.count;
        out.components = components;
        out.componentType = a.componentType;
        out.componentSize = size;
        out.normalized = a.normalized;
        return true;
    }

    void fail(const std::string& message) const { Log::error(where_ + ": " + message); }
    void warn(const std::string& message) const { Log::warning(where_ + ": " + message); }
    const std::string& where() const { return where_; }

private:
    const tinygltf::Model& m_;
    std::string where_;
};

// Turns %XX into the byte it stands for: "Fencer%20Cloth.png" becomes "Fencer Cloth.png". A '%'
// without two hex digits behind it is kept as it is, so stoi never meets text it would throw on.
std::string percentDecode(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '%' && i + 2 < s.size() && std::isxdigit(static_cast<unsigned char>(s[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(s[i + 2]))) {
            out.push_back(static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16)));
            i += 2;
        } else {
            out.push_back(s[i]);
        }
    }
    return out;
}

// "Models/Fencer" + "Fencer_Cloth.png" -> "Models/Fencer_Cloth".
std::string imageResourceName(const std::string& modelName, const std::string& uri) {
    // The uri is relative to the model's folder, and normalizing removes the ".." steps:
    // "Models/Fencer" with "../Textures/Cloth.png" gives "Textures/Cloth". The extension goes
    // because resources are named without one.
    std::filesystem::path folder = std::filesystem::path(modelName).parent_path();
    std::filesystem::path p = (folder / percentDecode(uri)).lexically_normal();
    p.replace_extension();
    return p.generic_string();
}

// The embedded image of a texture, decoded.
std::shared_ptr<Texture> embeddedImage(const tinygltf::Model& m, int textureIndex,
                                       const std::string& modelName, const Reader& r) {
    // An index out of range gives nullptr without a message; only an image that exists but yields
    // no texture is logged, at the end.
    if (textureIndex < 0 || textureIndex >= static_cast<int>(m.textures.size())) return nullptr;
    const int source = m.textures[static_cast<std::size_t>(textureIndex)].source;
    if (source < 0 || source >= static_cast<int>(m.images.size())) return nullptr;
    const tinygltf::Image& img = m.images[static_cast<std::size_t>(source)];
    const std::string name = img.name.empty() ? modelName + "_image" + std::to_string(source) : img.name;
    std::shared_ptr<Texture> tex;
    // The bytes kept by keepEncodedImage come first. The buffer view is read directly only if none
    // were kept.
    if (!img.image.empty()) {
        tex = Texture::loadMemory(img.image.data(), img.image.size(), name);
    } else if (img.bufferView >= 0 && img.bufferView < static_cast<int>(m.bufferViews.size())) {
        const auto& bv = m.bufferViews[static_cast<std::size_t>(img.bufferView)];
        if (bv.buffer >= 0 && bv.buffer < static_cast<int>(m.buffers.size())) {
            const auto& data = m.buffers[static_cast<std::size_t>(bv.buffer)].data;
            if (bv.byteOffset + bv.byteLength <= data.size())
                tex = Texture::loadMemory(data.data() + bv.byteOffset, bv.byteLength, name);
        }
    }
    if (!tex) r.fail("embedded image " + std::to_string(source) + " cannot be decoded");
    return tex;
}

// Collects what makeMaterials needs from one glTF material, without loading anything. An image
// with a file of its own is noted by uri; one inside the model only sets a flag, and its bytes are
// fetched later through decodeEmbedded.
ModelAsset::MaterialSource materialSource(const tinygltf::Model& m, std::size_t index) {
    const tinygltf::Material& gm = m.materials[index];
    ModelAsset::MaterialSource src;
    src.name = gm.name.empty() ? "Material" + std::to_string(index) : gm.name;
    const auto& f = gm.pbrMetallicRoughness.baseColorFactor;
    if (f.size() == 4)
        src.color = glm::vec4(static_cast<float>(f[0]), static_cast<float>(f[1]), static_cast<float>(f[2]),
                              static_cast<float>(f[3]));
    // Two steps lead to the image: the material names a texture and the texture names its source
    // image. If either index is out of range the material simply has no image.
    const int texture = gm.pbrMetallicRoughness.baseColorTexture.index;
    if (texture >= 0 && texture < static_cast<int>(m.textures.size())) {
        const int image = m.textures[static_cast<std::size_t>(texture)].source;
        if (image >= 0 && image < static_cast<int>(m.images.size())) {
            const std::string& uri = m.images[static_cast<std::size_t>(image)].uri;
            if (!uri.empty() && uri.rfind("data:", 0) != 0)
                src.imageUri = uri;
            else
                src.embeddedImage = true;
        }
    }
    // Only "BLEND" makes the material transparent; "OPAQUE" and "MASK" are treated alike.
    src.blend = gm.alphaMode == "BLEND";
    // Named colours in the extras: {"_TintColor": [r, g, b, a]}.
    if (!gm.extras_json_string.empty()) {
        // With exceptions turned off, malformed text gives a discarded value. That is not an
        // object, so bad extras are skipped without a message.
        auto extras = nlohmann::json::parse(gm.extras_json_string, nullptr, false);
        if (extras.is_object()) {
            for (auto it = extras.begin(); it != extras.end(); ++it) {
                const auto& v = it.value();
                // Extras may hold unrelated data, so an entry counts as a colour only if its key
                // starts with '_' and its value is a list of exactly four numbers. The rest is
                // ignored.
                if (it.key().empty() || it.key()[0] != '_' || !v.is_array() || v.size() != 4) continue;
                if (!std::all_of(v.begin(), v.end(), [](const nlohmann::json& x) { return x.is_number(); }))
                    continue;
                src.colors.emplace_back(it.key(), glm::vec4(v[0].get<float>(), v[1].get<float>(),
                                                            v[2].get<float>(), v[3].get<float>()));
            }
        }
    }
    src.doubleSided = gm.doubleSided;
    return src;
}

// What an embedded image is decoded from while the glTF file is open.
struct EmbeddedImages {
    // Holds references only: the model, its name and the reader must all live until makeMaterials
    // has returned. loadFile keeps them on its stack for that long.
    const tinygltf::Model& model;
    const std::string& modelName;
    const Reader& reader;
};

// The callback handed to makeMaterials; context must point to an EmbeddedImages. The material
// number indexes the glTF list directly, which works because loadFile adds one source per glTF
// material in the same order.
std::shared_ptr<Texture> decodeEmbedded(const void* context, std::size_t material) {
    const auto& e = *static_cast<const EmbeddedImages*>(context);
    return embeddedImage(e.model, e.model.materials[material].pbrMetallicRoughness.baseColorTexture.index,
                         e.modelName, e.reader);
}

// Merges the primitives of one glTF mesh into shared vertex arrays, with one submesh for each
// primitive used. One entry goes into materials per submesh, so the two lists match by position; a
// skipped primitive adds to neither.
std::shared_ptr<Mesh> makeMesh(const tinygltf::Model& m, std::size_t index, const Reader& r,
                               std::vector<int>& materials) {
    const tinygltf::Mesh& gm = m.meshes[index];
    auto mesh = std::make_shared<Mesh>(gm.name.empty() ? "Mesh" + std::to_string(index) : gm.name);
    const std::string what = "mesh '" + mesh->name + "'";
    bool skinned = false;
    // Settled before any primitive is read, because one skinned primitive makes joints and weights
    // necessary for all vertices. If the first has 100 vertices without joints and the second 50
    // with them, the first must still add 100 entries or the second's would land on the wrong
    // vertices.
    for (const auto& prim : gm.primitives)
        skinned = skinned || prim.attributes.count("JOINTS_0") > 0;
    for (std::size_t p = 0; p < gm.primitives.size(); ++p) {
        const tinygltf::Primitive& prim = gm.primitives[p];
        // A mode of -1 is tinygltf's unset value and counts as triangles, the glTF default.
        if (prim.mode != TINYGLTF_MODE_TRIANGLES && prim.mode != -1) {
            r.warn(what + ": primitive " + std::to_string(p) + " is not made of triangles; skipped");
            continue;
        }
        auto pos = prim.attributes.find("POSITION");
        AccessorView pv;
        if (pos == prim.attributes.end() || !r.view(pos->second, 3, pv, what + " positions")) {
            r.warn(what + ": primitive " + std::to_string(p) + " has no usable positions; skipped");
            continue;
        }
        // Where this primitive's vertices begin in the merged arrays. The other vertex arrays are
        // filled or padded to base + n below, so they stay as long as positions.
        const std::size_t base = mesh->positions.size();
        const std::size_t n = pv.count;
        for (std::size_t i = 0; i < n; ++i)
            mesh->positions.emplace_back(pv.get(i, 0), pv.get(i, 1), pv.get(i, 2));
        // Finds an optional attribute and checks that it has one element per vertex. On false the
        // caller pads with defaults, even if v was already filled.
        auto attribute = [&](const char* key, int comps, AccessorView& v) {
            auto it = prim.attributes.find(key);
            if (it == prim.attributes.end()) return false;
            if (!r.view(it->second, comps, v, what + " " + key)) return false;
            if (v.count != n) {
                r.warn(what + ": " + key + " count differs from the positions; ignored");
                return false;
            }
            return true;
        };
        AccessorView v;
        if (attribute("NORMAL", 3, v))
            for (std::size_t i = 0; i < n; ++i)
                mesh->normals.emplace_back(v.get(i, 0), v.get(i, 1), v.get(i, 2));
        else
            mesh->normals.resize(base + n, glm::vec3(0.f, 1.f, 0.f));
        if (attribute("TEXCOORD_0", 2, v))
            for (std::size_t i = 0; i < n; ++i)
                mesh->uv0.emplace_back(v.get(i, 0), v.get(i, 1));
        else
            mesh->uv0.resize(base + n, glm::vec2(0.f));
        if (skinned) {
            AccessorView w;
            // Joints and weights are useful only as a pair. If either is absent or unusable, the
            // vertices follow joint 0 with full weight.
            if (attribute("JOINTS_0", 4, v) && attribute("WEIGHTS_0", 4, w)) {
                for (std::size_t i = 0; i < n; ++i) {
                    mesh->joints.emplace_back(v.getUint(i, 0), v.getUint(i, 1), v.getUint(i, 2),
                                              v.getUint(i, 3));
                    glm::vec4 wt(w.get(i, 0), w.get(i, 1), w.get(i, 2), w.get(i, 3));
                    float sum = wt.x + wt.y + wt.z + wt.w;
                    // Scaled to add up to 1: four weights of 0.5 become 0.25 each. A sum of 0
                    // cannot be divided by, so such a vertex goes wholly to its first joint.
                    mesh->weights.push_back(sum > 0.f ? wt / sum : glm::vec4(1.f, 0.f, 0.f, 0.f));
                }
            } else {
                mesh->joints.resize(base + n, glm::uvec4(0));
                mesh->weights.resize(base + n, glm::vec4(1.f, 0.f, 0.f, 0.f));
            }
        }
        SubMesh sub;
        sub.indexStart = static_cast<std::uint32_t>(mesh->indices.size());
        if (prim.indices >= 0) {
            AccessorView iv;
            if (!r.view(prim.indices, 1, iv, what + " indices")) {
                r.warn(what + ": primitive " + std::to_string(p) +
                       " has unusable indices; drawn without them");
                // Without usable indices the vertices are taken three at a time in file order, as
                // for a primitive that has none. One or two left over are dropped: 7 vertices make
                // 2 triangles.
                for (std::size_t i = 0; i + 2 < n; i += 3)
                    for (std::size_t k = 0; k < 3; ++k)
                        mesh->indices.push_back(static_cast<std::uint32_t>(base + i + k));
            } else {
                bool dropped = false;
                for (std::size_t i = 0; i + 2 < iv.count; i += 3) {
                    std::uint32_t a = iv.getUint(i, 0), b = iv.getUint(i + 1, 0), c = iv.getUint(i + 2, 0);
                    // Compared with this primitive's own vertex count before base is added;
                    // afterwards a bad index could point at another primitive's vertices. A
                    // triangle is dropped whole, which keeps the index count a multiple of three.
                    if (a >= n || b >= n || c >= n) {
                        dropped = true;
                        continue;
                    }
                    // Indices in the file count from the primitive's first vertex. With 100
                    // vertices already merged, index 3 becomes 103.
                    for (std::uint32_t k : {a, b, c})
                        mesh->indices.push_back(static_cast<std::uint32_t>(base + k));
                }
                if (dropped) r.warn(what + ": triangles with indices past the vertices were dropped");
            }
        } else {
            for (std::size_t i = 0; i + 2 < n; i += 3)
                for (std::size_t k = 0; k < 3; ++k)
                    mesh->indices.push_back(static_cast<std::uint32_t>(base + i + k));
        }
        sub.indexCount = static_cast<std::uint32_t>(mesh->indices.size()) - sub.indexStart;
        mesh->submeshes.push_back(sub);
        // -1 stands for no material, and a number outside the file's list is treated the same way.
        materials.push_back(
            prim.material >= 0 && prim.material < static_cast<int>(m.materials.size()) ? prim.material : -1);
    }
    mesh->validate();
    mesh->recalculateBounds();
    return mesh;
}

// Copies one sampler into a clip channel, replacing what the channel held. False means that the
// keys are empty or do not fit together; the channel is filled even then, so the caller has to
// reset it.
template <class T>
bool readChannel(const Reader& r, const AccessorView& in, const AccessorView& out, const std::string& interp,
                 AnimationClip::Channel<T>& c) {
    // Any other name, an empty one included, is read as linear, which is glTF's default.
    if (interp == "STEP")
        c.interpolation = AnimationClip::Interpolation::Step;
    else if (interp == "CUBICSPLINE")
        c.interpolation = AnimationClip::Interpolation::CubicSpline;
    else
        c.interpolation = AnimationClip::Interpolation::Linear;
    c.times.clear();
    c.values.clear();
    for (std::size_t i = 0; i < in.count; ++i)
        c.times.push_back(in.get(i, 0));
    // Values are copied just as stored. A cubic spline has three per key in glTF (arriving
    // tangent, value, leaving tangent), so 10 keys bring 30 values; whether the counts agree is
    // judged by wellFormed below.
    for (std::size_t i = 0; i < out.count; ++i) {
        // glTF stores a rotation as x y z w while the glm::quat constructor takes w first, hence
        // component 3 in front.
        if constexpr (std::is_same_v<T, glm::quat>)
            c.values.emplace_back(out.get(i, 3), out.get(i, 0), out.get(i, 1), out.get(i, 2));
        else
            c.values.emplace_back(out.get(i, 0), out.get(i, 1), out.get(i, 2));
    }
    (void)r;
    return AnimationClip::wellFormed(c) && !c.times.empty();
}

// Applies the optional "wrapMode", "length" and "events" of an animation's extras. It must run
// after the clip has its name, used in the warnings, and its keyed length, which a "length" here
// replaces. Bad entries leave the clip's value as it was.
void readClipExtras(const std::string& json, AnimationClip& clip, const Reader& r) {
    if (json.empty()) return;
    auto extras = nlohmann::json::parse(json, nullptr, false);
    const std::string what = "animation '" + clip.name + "' extras";
    if (extras.is_discarded() || !extras.is_object()) {
        r.warn(what + " are not a JSON object; ignored");
        return;
    }
    if (auto it = extras.find("wrapMode"); it != extras.end()) {
        WrapMode mode = WrapMode::Default;
        if (it->is_string() && wrapModeFromName(it->get<std::string>(), mode))
            clip.wrapMode = mode;
        else
            r.warn(what + ": \"wrapMode\" must be \"once\", \"loop\", \"clamp\" or \"pingpong\"");
    }
    // A length that is not a number or not above 0 is passed over without a warning, and the keyed
    // length stands.
    if (auto it = extras.find("length"); it != extras.end() && it->is_number() && it->get<float>() > 0.f)
        clip.length = it->get<float>();
    if (auto it = extras.find("events"); it != extras.end()) {
        if (!it->is_array()) {
            r.warn(what + ": \"events\" must be a list");
            return;
        }
        for (std::size_t i = 0; i < it->size(); ++i) {
            const auto& e = (*it)[i];
            if (!e.is_object() || !e.contains("time") || !e["time"].is_number() || !e.contains("function") ||
                !e["function"].is_string()) {
                r.warn(what + ": event " + std::to_string(i) +
                       " needs a numeric \"time\" and a \"function\"; skipped");
                continue;
            }
            AnimationEvent ev;
            ev.time = e["time"].get<float>();
            ev.function = e["function"].get<std::string>();
            // The event's param is text. A string is taken without its quotes, anything else as
            // its JSON form, so 3 becomes "3" and true becomes "true".
            if (auto p = e.find("param"); p != e.end())
                ev.param = p->is_string() ? p->get<std::string>() : p->dump();
            clip.addEvent(std::move(ev));
        }
    }
}

// File access for the glTF reader: only files inside the confining folder (the resources
// root) are read, whatever a buffer's or image's "uri" says; names are taken as they are,
// never expanded.
struct Confinement {
    // Made canonical on each check in confined, so it may be given in relative form.
    std::filesystem::path root;
    std::vector<std::filesystem::path> read; // every file read, in order
};

// The canonical path of a file if it lies under the root, else nothing; a path that cannot be
// resolved counts as outside.
std::optional<std::filesystem::path> confined(const std::string& file, void* user) {
    const auto* c = static_cast<const Confinement*>(user);
    std::error_code ec;
    // Resolves ".." and symbolic links before the comparison, so a name that starts with the root
    // but leads out of it is judged by where it ends up.
    const std::filesystem::path full = std::filesystem::weakly_canonical(file, ec);
    if (ec) return std::nullopt;
    const std::filesystem::path root = std::filesystem::weakly_canonical(c->root, ec);
    if (ec) return std::nullopt;
    // Compared folder by folder rather than as text: with the root "/game/res", the file
    // "/game/resold/a.bin" shares the leading characters but fails at "resold". The whole root
    // must match for the file to be accepted.
    auto [rootEnd, fileIt] = std::mismatch(root.begin(), root.end(), full.begin(), full.end());
    if (rootEnd != root.end()) return std::nullopt;
    return full;
}

// Whether the file is there at all; reading it is where the folder is enforced, so that
// the refusal names the file.
bool fileExists(const std::string& file, void*) {
    std::error_code ec;
    return std::filesystem::is_regular_file(file, ec);
}

std::string keepPath(const std::string& file, void*) {
    return file;
}

// Opens the path that was checked, not the name as given. The message is added to err, which
// tinygltf hands back to loadFile.
bool confinedRead(std::vector<unsigned char>* out, std::string* err, const std::string& file, void* user) {
    auto path = confined(file, user);
    if (!path) {
        if (err) *err += "'" + file + "' lies outside the resources folder and is not read\n";
        return false;
    }
    if (!FileBytes::read(*path, *out)) {
        if (err) *err += "cannot read '" + file + "'\n";
        return false;
    }
    // Recorded only after a successful read, and in canonical form; loadFile picks the model's
    // buffers out of this list.
    static_cast<Confinement*>(user)->read.push_back(*path);
    return true;
}

bool refuseWrite(std::string* err, const std::string& file, const std::vector<unsigned char>&, void*) {
    if (err) *err += "models are never written ('" + file + "')\n";
    return false;
}

// The JSON text of a .gltf file or of a .glb file's first chunk, to check its nesting
// before the reader walks it.
std::string modelJson(const std::vector<unsigned char>& bytes, bool binary) {
    if (!binary) return std::string(bytes.begin(), bytes.end());
    // A .glb starts with a 12-byte header, followed by the first chunk's 4-byte length and 4-byte
    // type, so its text begins at byte 20. Anything shorter has no text to check.
    if (bytes.size() < 20) return {};
    std::uint32_t length = 0;
    std::memcpy(&length, bytes.data() + 12, 4);
    // The stated length is cut to the bytes present: a 100-byte file claiming 500 yields 80.
    return std::string(reinterpret_cast<const char*>(bytes.data()) + 20,
                       std::min<std::size_t>(length, bytes.size() - 20));
}

} // namespace

// Fills materials and materialNames with one entry per source, in order, so the material numbers
// kept with the meshes stay valid. context is passed on to embedded untouched; without that
// callback, materials with an embedded image get no texture.
void ModelAsset::makeMaterials(Resources& resources, const std::string& where, EmbeddedImage embedded,
                               const void* context) {
    registerRenderLoaders(resources);
    materials.clear();
    materialNames.clear();
    for (std::size_t i = 0; i < materialSources.size(); ++i) {
        const MaterialSource& src = materialSources[i];
        materialNames.push_back(src.name);
        // A material of that name among the resources is the shared one the game edits.
        const std::string resourceName = "Materials/" + src.name;
        // A shared material is used as it stands, and the colours and image from the model file
        // are not applied to it. If it resolves but does not load, one is built from the source
        // below.
        if (resources.resolve(resourceName, {".json", ".mat"})) {
            if (auto shared = resources.load<Material>(resourceName)) {
                materials.push_back(std::move(shared));
                continue;
            }
        }
        auto mat = std::make_shared<Material>(src.name, ShaderKind::Lit);
        mat->color = src.color;
        if (!src.imageUri.empty()) {
            const std::string image = imageResourceName(name, src.imageUri);
            auto tex = resources.load<Texture>(image);
            // A texture that fails to load is logged, but the material is still added; leaving it
            // out would shift the numbers of those after it.
            if (!tex)
                Log::error(where + ": image '" + src.imageUri + "' (resource '" + image +
                           "') cannot be loaded");
            mat->setMainTexture(std::move(tex));
        } else if (src.embeddedImage && embedded) {
            mat->setMainTexture(embedded(context, i));
        }
        if (src.blend) mat->shader = ShaderKind::Transparent;
        for (const auto& [key, value] : src.colors)
            mat->setColor(key, value);
        mat->cullBackFaces = !src.doubleSided;
        materials.push_back(std::move(mat));
    }
}

// The way in for callers: the model cache is tried first, and if it is refused the reason is
// logged and the source file is read instead. A broken cache therefore costs time, not the model.
std::shared_ptr<ModelAsset> ModelAsset::load(const std::filesystem::path& file, const std::string& name,
                                             Resources& resources) {
    const std::filesystem::path cache = ModelCache::fileFor(file);
    std::error_code ec;
    // An error while looking for the cache goes into ec and counts as no cache, so nothing is
    // thrown or logged.
    if (std::filesystem::is_regular_file(cache, ec)) {
        std::string refusal;
        if (auto asset = ModelCache::read(cache, file, name, resources, refusal)) return asset;
        Log::warning("model cache " + cache.string() + " is not used: " + refusal + "; reading " +
                     file.string() + " instead");
    }
    return loadFile(file, name, resources);
}

// Reads the glTF file itself, bypassing the cache. Returns nullptr if it is nested too deeply or
// cannot be parsed; after that, unusable parts are logged or skipped and the asset is still
// returned.
std::shared_ptr<ModelAsset> ModelAsset::loadFile(const std::filesystem::path& file, const std::string& name,
                                                 Resources& resources) {
    const bool binary = file.extension() == ".glb";
    // Read once: checked for its nesting, then parsed from memory.
    std::vector<unsigned char> bytes;
    FileBytes::read(file, bytes);
    const int depth = JsonText::depth(modelJson(bytes, binary));
    // A depth equal to the limit is still accepted. The test comes before the parser gets the
    // text.
    if (depth > JsonText::kMaxDepth) {
        Log::error("model " + file.string() + " cannot be read: its JSON is nested " + std::to_string(depth) +
                   " levels deep, more than the " + std::to_string(JsonText::kMaxDepth) + " allowed");
        return nullptr;
    }
    tinygltf::TinyGLTF loader;
    // The callbacks receive its address, so it has to live through the parse; its list of files
    // read is used again further down.
    Confinement confinement{resources.root(), {}};
    loader.SetFsCallbacks(
        tinygltf::FsCallbacks{&fileExists, &keepPath, &confinedRead, &refuseWrite, &confinement});
    // Keeps tinygltf from decoding images itself: their encoded bytes stay in the model until a
    // material asks for them.
    loader.SetImageLoader(&keepEncodedImage, nullptr);
    // Without this the extras_json_string fields stay empty, and the named colours, wrap modes,
    // lengths and events would be lost.
    loader.SetStoreOriginalJSONForExtrasAndExtensions(true);
    tinygltf::Model m;
    std::string err, warn;
    bool ok = false;
    try {
        // A parse from memory has no path of its own, so relative buffer and image uris are
        // resolved against this folder.
        const std::string folder = file.parent_path().string();
        if (bytes.empty() && !std::filesystem::exists(file)) {
            err = "file not found: " + file.string();
        } else {
            ok = binary ? loader.LoadBinaryFromMemory(&m, &err, &warn, bytes.data(),
                                                      static_cast<unsigned int>(bytes.size()), folder)
                        : loader.LoadASCIIFromString(&m, &err, &warn,
                                                     reinterpret_cast<const char*>(bytes.data()),
                                                     static_cast<unsigned int>(bytes.size()), folder);
        }
    } catch (const std::exception& e) {
        // The reader throws on some truncated files (an empty .glb among them).
        ok = false;
        err = std::string("the file is malformed (") + e.what() + ")";
    }
    const std::string where = "model " + file.string();
    if (!warn.empty()) Log::warning(where + ": " + warn);
    if (!ok) {
        Log::error(where + " cannot be read: " + (err.empty() ? std::string("unknown error") : err));
        return nullptr;
    }
    Reader r(m, where);

    auto asset = std::make_shared<ModelAsset>();
    asset->name = name;
    asset->file = file;
    // The files it was made from: this one and its buffers (images are resources of their own).
    asset->sourceFiles.push_back(file);
    for (const auto& read : confinement.read) {
        // Matched by file name alone, as the recorded path is canonical and the uri is relative
        // and may be percent-encoded. Buffers with an empty or "data:" uri have no file to list.
        const bool buffer = std::any_of(m.buffers.begin(), m.buffers.end(), [&](const tinygltf::Buffer& b) {
            return !b.uri.empty() && b.uri.rfind("data:", 0) != 0 &&
                   std::filesystem::path(percentDecode(b.uri)).filename() == read.filename();
        });
        if (buffer) asset->sourceFiles.push_back(read);
    }

    // Nodes and their tree; a node claimed by two parents keeps the first.
    asset->nodes.resize(m.nodes.size());
    for (std::size_t i = 0; i < m.nodes.size(); ++i) {
        const tinygltf::Node& gn = m.nodes[i];
        Node& n = asset->nodes[i];
        n.name = gn.name.empty() ? "Node" + std::to_string(i) : gn.name;
        // A node that no chosen root reaches keeps its bare name as its path.
        n.path = n.name;
        // glTF lists matrices column by column, as glm stores them, so the 16 numbers are copied
        // straight across. Only scale, rotation and translation are kept from the split; skew and
        // perspective are dropped.
        if (gn.matrix.size() == 16) {
            glm::mat4 mat;
            for (int k = 0; k < 16; ++k)
                glm::value_ptr(mat)[k] = static_cast<float>(gn.matrix[static_cast<std::size_t>(k)]);
            glm::vec3 skew;
            glm::vec4 persp;
            if (!glm::decompose(mat, n.scale, n.rotation, n.translation, skew, persp))
                r.warn("node '" + n.name + "' has a matrix that is not a transform; using identity");
        } else {
            if (gn.translation.size() == 3)
                n.translation = glm::vec3(gn.translation[0], gn.translation[1], gn.translation[2]);
            if (gn.rotation.size() == 4)
                n.rotation = glm::normalize(
                    glm::quat(static_cast<float>(gn.rotation[3]), static_cast<float>(gn.rotation[0]),
                              static_cast<float>(gn.rotation[1]), static_cast<float>(gn.rotation[2])));
            if (gn.scale.size() == 3) n.scale = glm::vec3(gn.scale[0], gn.scale[1], gn.scale[2]);
        }
        n.mesh = gn.mesh >= 0 && gn.mesh < static_cast<int>(m.meshes.size()) ? gn.mesh : -1;
        n.skin = gn.skin >= 0 && gn.skin < static_cast<int>(m.skins.size()) ? gn.skin : -1;
    }
    for (std::size_t i = 0; i < m.nodes.size(); ++i) {
        for (int c : m.nodes[i].children) {
            // With one parent per node at most, the links form trees, apart from closed loops that
            // have no parentless node. The paths and any walk down from a root rely on this.
            if (c < 0 || c >= static_cast<int>(m.nodes.size()) || c == static_cast<int>(i) ||
                asset->nodes[static_cast<std::size_t>(c)].parent != -1) {
                r.warn("node '" + asset->nodes[i].name + "' lists a bad or already parented child " +
                       std::to_string(c));
                continue;
            }
            asset->nodes[static_cast<std::size_t>(c)].parent = static_cast<int>(i);
            asset->nodes[i].children.push_back(c);
        }
    }
    // The file's default scene if valid, else the first one, else -1 for a file without scenes,
    // where every parentless node becomes a root.
    const int sceneIndex = m.defaultScene >= 0 && m.defaultScene < static_cast<int>(m.scenes.size())
                               ? m.defaultScene
                               : (m.scenes.empty() ? -1 : 0);
    if (sceneIndex >= 0) {
        // A scene entry that already has a parent is left out, or its subtree would appear twice.
        for (int n : m.scenes[static_cast<std::size_t>(sceneIndex)].nodes)
            if (n >= 0 && n < static_cast<int>(asset->nodes.size()) &&
                asset->nodes[static_cast<std::size_t>(n)].parent == -1)
                asset->roots.push_back(n);
    } else {
        for (std::size_t i = 0; i < asset->nodes.size(); ++i)
            if (asset->nodes[i].parent == -1) asset->roots.push_back(static_cast<int>(i));
    }
    // Paths from the model's root, for binding animation tracks.
    std::vector<int> stack(asset->roots.rbegin(), asset->roots.rend());
    for (int root : asset->roots)
        asset->nodes[static_cast<std::size_t>(root)].path = asset->nodes[static_cast<std::size_t>(root)].name;
    // A parent's path is complete before its children are pushed, so each path is built from a
    // finished one: "Hips", then "Hips/Spine". Starting from parentless nodes, the walk cannot run
    // into a loop.
    while (!stack.empty()) {
        int i = stack.back();
        stack.pop_back();
        for (int c : asset->nodes[static_cast<std::size_t>(i)].children) {
            auto& child = asset->nodes[static_cast<std::size_t>(c)];
            child.path = asset->nodes[static_cast<std::size_t>(i)].path + "/" + child.name;
            stack.push_back(c);
        }
    }

    // Materials, meshes, skins.
    for (std::size_t i = 0; i < m.materials.size(); ++i)
        asset->materialSources.push_back(materialSource(m, i));
    const EmbeddedImages embedded{m, name, r};
    // Has to happen here, while m is alive, as embedded images are decoded from its bytes.
    asset->makeMaterials(resources, where, &decodeEmbedded, &embedded);
    for (std::size_t i = 0; i < m.meshes.size(); ++i) {
        MeshEntry e;
        e.mesh = makeMesh(m, i, r, e.materials);
        asset->meshes.push_back(std::move(e));
    }
    for (std::size_t i = 0; i < m.skins.size(); ++i) {
        const tinygltf::Skin& gs = m.skins[i];
        Skin s;
        for (int j : gs.joints)
            s.joints.push_back(j >= 0 && j < static_cast<int>(m.nodes.size()) ? j : -1);
        s.skeleton = gs.skeleton >= 0 && gs.skeleton < static_cast<int>(m.nodes.size()) ? gs.skeleton : -1;
        // Joints that get no matrix from the file keep the identity, which is also glTF's default
        // when a skin names none.
        s.inverseBindMatrices.assign(s.joints.size(), glm::mat4(1.f));
        AccessorView v;
        if (gs.inverseBindMatrices >= 0 &&
            r.view(gs.inverseBindMatrices, 16, v, "skin " + std::to_string(i))) {
            for (std::size_t j = 0; j < s.joints.size() && j < v.count; ++j)
                for (int k = 0; k < 16; ++k)
                    glm::value_ptr(s.inverseBindMatrices[j])[k] = v.get(j, k);
        }
        asset->skins.push_back(std::move(s));
    }

    // Animations: one clip each, keyed by node paths.
    for (std::size_t a = 0; a < m.animations.size(); ++a) {
        const tinygltf::Animation& ga = m.animations[a];
        auto clip = std::make_shared<AnimationClip>();
        clip->name = ga.name.empty() ? "Animation" + std::to_string(a) : ga.name;
        // The track number for each node, -1 while it has none. It gathers a node's translation,
        // rotation and scale channels, separate in the file, into one track.
        std::vector<int> trackOfNode(asset->nodes.size(), -1);
        for (const auto& ch : ga.channels) {
            if (ch.target_node < 0 || ch.target_node >= static_cast<int>(asset->nodes.size()) ||
                ch.sampler < 0 || ch.sampler >= static_cast<int>(ga.samplers.size()))
                continue;
            // Other targets, such as morph weights, are left out without a message.
            if (ch.target_path != "translation" && ch.target_path != "rotation" && ch.target_path != "scale")
                continue;
            const auto& sampler = ga.samplers[static_cast<std::size_t>(ch.sampler)];
            const std::string what = "animation '" + clip->name + "' " + ch.target_path + " of '" +
                                     asset->nodes[static_cast<std::size_t>(ch.target_node)].name + "'";
            AccessorView in, out;
            const int comps = ch.target_path == "rotation" ? 4 : 3;
            if (!r.view(sampler.input, 1, in, what + " times") ||
                !r.view(sampler.output, comps, out, what + " values"))
                continue;
            int& ti = trackOfNode[static_cast<std::size_t>(ch.target_node)];
            if (ti < 0) {
                ti = static_cast<int>(clip->tracks.size());
                clip->tracks.emplace_back();
                clip->tracks.back().path = asset->nodes[static_cast<std::size_t>(ch.target_node)].path;
            }
            // Taken only after a new track may have been added, since growing the vector can move
            // its elements and leave an earlier reference dangling.
            AnimationClip::Track& track = clip->tracks[static_cast<std::size_t>(ti)];
            bool good = ch.target_path == "rotation"
                            ? readChannel(r, in, out, sampler.interpolation, track.rotation)
                        : ch.target_path == "scale"
                            ? readChannel(r, in, out, sampler.interpolation, track.scale)
                            : readChannel(r, in, out, sampler.interpolation, track.translation);
            if (!good) {
                r.warn(what + ": key times and values do not agree; channel skipped");
                // Clears the rejected channel alone; the track and its other channels stay in the
                // clip.
                if (ch.target_path == "rotation")
                    track.rotation = {};
                else if (ch.target_path == "scale")
                    track.scale = {};
                else
                    track.translation = {};
            }
        }
        // Measured once the tracks are complete, and before the extras, whose "length" takes
        // precedence.
        clip->length = clip->keyedLength();
        readClipExtras(ga.extras_json_string, *clip, r);
        asset->clips.push_back(std::move(clip));
    }
    return asset;
}

} // namespace engine
