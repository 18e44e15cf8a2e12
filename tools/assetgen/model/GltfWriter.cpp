/*
 * Bakes posed animation clips, skeleton, materials and meshes into one glTF JSON document and one
 * binary buffer. write() resets both stores, adds materials, nodes, skin, meshes and clips in that
 * order, and saves two files at the end. Numeric data flows through addFloats or addView into
 * bin_, while the returned index is what the JSON in doc_ refers to. Bones take the first node
 * slots, so a bone index serves as node index and joint index alike. Each clip also yields a
 * report on foot reach and on how far the tip gets.
 */
#include "GltfWriter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

namespace assetgen {

namespace {
// glTF reuses the OpenGL enum numbers for component types and buffer targets, so these values are
// fixed by the format.
constexpr int kFloat = 5126;
constexpr int kUnsignedShort = 5123;
constexpr int kArrayBuffer = 34962;
constexpr int kElementArrayBuffer = 34963;

nlohmann::json vec(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}
nlohmann::json vec(const glm::vec4& v) {
    return {v.x, v.y, v.z, v.w};
}
} // namespace

// The skeleton and meshes are held by reference, so both must outlive the writer.
GltfWriter::GltfWriter(const Skeleton& skeleton, const FencerMeshes& meshes)
    : sk_(skeleton), meshes_(meshes), solver_(skeleton) {}

// Appends raw bytes to bin_ and returns the index of the view that describes them. A target of 0
// means the data is not vertex or index data, and the key is left out.
int GltfWriter::addView(const void* data, std::size_t bytes, int target) {
    // Accessor data must start on a multiple of its component size. Padding to 4 covers floats
    // even after 16-bit indices: three indices take 6 bytes, so the next view starts at 8 while
    // the index view keeps its length of 6.
    while (bin_.size() % 4 != 0)
        bin_.push_back(0);
    const std::size_t offset = bin_.size();
    bin_.resize(offset + bytes);
    std::memcpy(bin_.data() + offset, data, bytes);
    nlohmann::json view = {{"buffer", 0}, {"byteOffset", offset}, {"byteLength", bytes}};
    if (target != 0) view["target"] = target;
    doc_["bufferViews"].push_back(view);
    return static_cast<int>(doc_["bufferViews"].size()) - 1;
}

// Describes how a view is read and returns the accessor's index. A null min or max leaves that key
// out of the JSON.
int GltfWriter::addAccessor(int view, int componentType, const char* type, std::size_t count,
                            const nlohmann::json& min, const nlohmann::json& max) {
    nlohmann::json a = {
        {"bufferView", view}, {"componentType", componentType}, {"count", count}, {"type", type}};
    if (!min.is_null()) a["min"] = min;
    if (!max.is_null()) a["max"] = max;
    doc_["accessors"].push_back(a);
    return static_cast<int>(doc_["accessors"].size()) - 1;
}

// Stores tightly packed floats as a view plus an accessor. The count is in elements, not floats:
// 12 values with 3 components give 4. With bounds requested, values must hold at least one
// element, because the first one seeds the minimum and maximum.
int GltfWriter::addFloats(const std::vector<float>& values, const char* type, int components, int target,
                          bool withBounds) {
    const std::size_t count = values.size() / static_cast<std::size_t>(components);
    nlohmann::json mn = nullptr, mx = nullptr;
    if (withBounds) {
        mn = nlohmann::json::array();
        mx = nlohmann::json::array();
        for (int c = 0; c < components; ++c) {
            float lo = values[static_cast<std::size_t>(c)], hi = lo;
            for (std::size_t i = 0; i < count; ++i) {
                const float v =
                    values[i * static_cast<std::size_t>(components) + static_cast<std::size_t>(c)];
                lo = std::min(lo, v);
                hi = std::max(hi, v);
            }
            mn.push_back(lo);
            mx.push_back(hi);
        }
    }
    const int view = addView(values.data(), values.size() * sizeof(float), target);
    return addAccessor(view, kFloat, type, count, mn, mx);
}

// Splits the interleaved vertices of each primitive into one array per attribute and returns the
// mesh index, which the caller puts on a node. Every attribute accessor ends up with the same
// count, as glTF requires.
int GltfWriter::addMesh(const MeshDef& mesh) {
    nlohmann::json m = {{"name", mesh.name}, {"primitives", nlohmann::json::array()}};
    for (const Primitive& p : mesh.primitives) {
        std::vector<float> pos, nrm, uv, wts;
        std::vector<std::uint16_t> jts;
        for (const Vertex& v : p.vertices) {
            pos.insert(pos.end(), {v.position.x, v.position.y, v.position.z});
            nrm.insert(nrm.end(), {v.normal.x, v.normal.y, v.normal.z});
            uv.insert(uv.end(), {v.uv.x, v.uv.y});
            // Rigid meshes carry no joints or weights; their node alone places them.
            if (!mesh.skinned) continue;
            jts.insert(jts.end(), v.joints.begin(), v.joints.end());
            wts.insert(wts.end(), v.weights.begin(), v.weights.end());
        }
        nlohmann::json attributes;
        // glTF demands min and max on POSITION, so this is the only vertex attribute written with
        // bounds.
        attributes["POSITION"] = addFloats(pos, "VEC3", 3, kArrayBuffer, true);
        attributes["NORMAL"] = addFloats(nrm, "VEC3", 3, kArrayBuffer, false);
        attributes["TEXCOORD_0"] = addFloats(uv, "VEC2", 2, kArrayBuffer, false);
        if (mesh.skinned) {
            // Joint indices are 16-bit, so they bypass addFloats and need their own view and
            // accessor.
            const int jv = addView(jts.data(), jts.size() * sizeof(std::uint16_t), kArrayBuffer);
            attributes["JOINTS_0"] = addAccessor(jv, kUnsignedShort, "VEC4", p.vertices.size());
            attributes["WEIGHTS_0"] = addFloats(wts, "VEC4", 4, kArrayBuffer, false);
        }
        const int iv =
            addView(p.indices.data(), p.indices.size() * sizeof(std::uint16_t), kElementArrayBuffer);
        const int indices = addAccessor(iv, kUnsignedShort, "SCALAR", p.indices.size());
        m["primitives"].push_back(
            {{"attributes", attributes}, {"indices", indices}, {"material", p.material}, {"mode", 4}});
    }
    doc_["meshes"].push_back(m);
    return static_cast<int>(doc_["meshes"].size()) - 1;
}

// Samples the clip at even steps, solves each pose and stores the results as linear keys, so a
// viewer needs no pose solver. The same samples feed the reach figures in the report.
ClipReport GltfWriter::addAnimation(const ClipDef& clip) {
    ClipReport report;
    report.name = clip.name;
    // This counts intervals, and the loop below writes one key more. A 0.5 s clip gives 30
    // intervals and 31 keys; a 0.01 s clip is raised from 1 interval to 2.
    const int frames = std::max(2, static_cast<int>(std::ceil(clip.length * kSampleRate)));
    const std::size_t boneCount = sk_.bones().size();
    std::vector<float> times;
    std::vector<std::vector<float>> rotations(boneCount);
    std::vector<float> rootTranslation;
    // Starting from the identity makes the first key of every bone come out with w >= 0.
    std::vector<glm::quat> previous(boneCount, glm::quat(1, 0, 0, 0));
    const int bone1 = sk_.index("Bone001");
    report.reachAtWindow = -1;

    for (int f = 0; f <= frames; ++f) {
        const float t = static_cast<float>(f) / static_cast<float>(frames); // normalized
        times.push_back(t * clip.length);
        Pose pose = clip.track.sample(t);
        const float travel = clip.travel(t);
        // The baked root does not include the clip's travel. Ankles given in world space are
        // therefore shifted back by the same amount, so that they stay planted once the travel is
        // added at run time.
        if (clip.feetInWorld) {
            pose.front.ankle.z -= travel;
            pose.back.ankle.z -= travel;
        }
        const SolvedPose solved = solver_.solve(pose);
        if (!solved.feetReached) {
            // The post-increment makes the test true on the first miss only, so firstUnreached
            // keeps the earliest time.
            if (report.unreachedFeetSamples++ == 0) report.firstUnreached = t;
        }
        for (std::size_t b = 0; b < boneCount; ++b) {
            glm::quat q = solved.local[b];
            // q and -q are the same rotation, but interpolating between opposite signs would take
            // the long way round.
            if (glm::dot(q, previous[b]) < 0) q = -q; // keep neighbouring keys on the same hemisphere
            previous[b] = q;
            rotations[b].insert(rotations[b].end(), {q.x, q.y, q.z, q.w});
        }
        rootTranslation.insert(rootTranslation.end(), {solved.root.x, solved.root.y, solved.root.z});

        // A negative scoreFrom marks a clip without a scoring window; reachAtWindow then stays -1
        // and maxReach stays 0.
        if (clip.scoreFrom >= 0) {
            const std::vector<BoneTransform> world = sk_.pose(solved.local, solved.root);
            const BoneTransform& b1 = world[static_cast<std::size_t>(bone1)];
            // The tip lies kPoint1 down the bone's -Y axis, the same place as the Point_1 node.
            // Travel is added back because the pose is solved without it.
            const float reach = (b1.position + b1.rotation * glm::vec3(0, -Skeleton::kPoint1, 0)).z + travel;
            // The small margin keeps samples at the window's edges from being lost to float
            // rounding.
            if (t >= clip.scoreFrom - 1e-4f && t <= clip.scoreTo + 1e-4f)
                report.maxReach = std::max(report.maxReach, reach);
        }
    }

    if (clip.scoreFrom >= 0) {
        // Exactly at the window's start, where the state begins to score.
        Pose pose = clip.track.sample(clip.scoreFrom);
        // Baked keys seldom fall on this time: with 30 intervals, 0.33 lies between key 9 at 0.3
        // and key 10 at 0.333. The pose is solved again here with the same ankle shift as in the
        // loop, and the result also counts towards maxReach.
        const float travel = clip.travel(clip.scoreFrom);
        if (clip.feetInWorld) {
            pose.front.ankle.z -= travel;
            pose.back.ankle.z -= travel;
        }
        const SolvedPose solved = solver_.solve(pose);
        const std::vector<BoneTransform> world = sk_.pose(solved.local, solved.root);
        const BoneTransform& b1 = world[static_cast<std::size_t>(bone1)];
        report.reachAtWindow = (b1.position + b1.rotation * glm::vec3(0, -Skeleton::kPoint1, 0)).z + travel;
        report.maxReach = std::max(report.maxReach, report.reachAtWindow);
    }

    nlohmann::json anim = {
        {"name", clip.name}, {"channels", nlohmann::json::array()}, {"samplers", nlohmann::json::array()}};
    // All channels share this one time accessor. It needs bounds because glTF requires min and max
    // on animation input.
    const int input = addFloats(times, "SCALAR", 1, 0, true);
    // Adds one sampler and the channel that uses it. The sampler is pushed first, so the last
    // index is the one the channel must name.
    auto channel = [&](int node, const char* path, const std::vector<float>& values, const char* type,
                       int comps) {
        const int output = addFloats(values, type, comps, 0, false);
        anim["samplers"].push_back({{"input", input}, {"output", output}, {"interpolation", "LINEAR"}});
        anim["channels"].push_back({{"sampler", static_cast<int>(anim["samplers"].size()) - 1},
                                    {"target", {{"node", node}, {"path", path}}}});
    };
    // Only the root bone is given moving translation; the other bones keep the fixed offsets of
    // their nodes and just rotate.
    channel(0, "translation", rootTranslation, "VEC3", 3);
    for (std::size_t b = 0; b < boneCount; ++b)
        channel(static_cast<int>(b), "rotation", rotations[b], "VEC4", 4);

    nlohmann::json events = nlohmann::json::array();
    // Widening to double before rounding to four decimals keeps float noise out of the JSON, so
    // 0.1f is written as 0.1.
    for (const ClipEvent& e : clip.events)
        events.push_back({{"time", std::round(static_cast<double>(e.time) * 1e4) / 1e4},
                          {"function", e.function},
                          {"param", ""}});
    anim["extras"] = {{"wrapMode", clip.wrapMode}, {"events", events}};
    doc_["animations"].push_back(anim);
    return report;
}

// Rebuilds everything from scratch on each call and returns one report per clip, in the order of
// clips. Throws if either output file cannot be written.
std::vector<ClipReport> GltfWriter::write(const std::filesystem::path& dir, const std::string& stem,
                                          const std::vector<ClipDef>& clips) {
    // Views hold offsets into bin_ and indices into doc_, so the two must be cleared together.
    bin_.clear();
    doc_ = nlohmann::json::object();
    doc_["asset"] = {{"version", "2.0"},
                     {"generator", "fencing assetgen_model"},
                     {"extras", {{"units", "metres"}, {"up", "+Y"}, {"forward", "+Z"}, {"height", 1.81}}}};
    for (const char* key : {"bufferViews", "accessors", "meshes", "materials", "textures", "images",
                            "samplers", "nodes", "skins", "animations"}) {
        doc_[key] = nlohmann::json::array();
    }

    // Materials; the two suit materials carry the suit textures.
    doc_["samplers"].push_back(
        {{"magFilter", 9729}, {"minFilter", 9987}, {"wrapS", 10497}, {"wrapT", 10497}});
    for (const MaterialDef& m : meshes_.materials()) {
        nlohmann::json pbr = {{"baseColorFactor", vec(m.baseColor)},
                              {"metallicFactor", m.metallic},
                              {"roughnessFactor", m.roughness}};
        // Image and texture are added as a pair, and each texture points at the image just pushed.
        // Untextured materials add neither.
        if (!m.textureUri.empty()) {
            doc_["images"].push_back({{"uri", m.textureUri}, {"name", m.name + "_1"}});
            doc_["textures"].push_back(
                {{"sampler", 0}, {"source", static_cast<int>(doc_["images"].size()) - 1}});
            pbr["baseColorTexture"] = {{"index", static_cast<int>(doc_["textures"].size()) - 1}};
        }
        nlohmann::json mat = {{"name", m.name}, {"pbrMetallicRoughness", pbr}};
        if (m.blend) mat["alphaMode"] = "BLEND";
        if (m.tintColor) mat["extras"] = {{"_TintColor", vec(*m.tintColor)}};
        doc_["materials"].push_back(mat);
    }

    // Skeleton nodes first, in table order, so node index = joint index.
    const auto& bones = sk_.bones();
    for (const Bone& b : bones)
        doc_["nodes"].push_back({{"name", b.name}, {"translation", vec(b.offset)}});
    // Appends a node and returns its index. A parent of -1 leaves it unattached, and the caller
    // must then list it in the scene itself.
    auto addNode = [&](nlohmann::json node, int parent) {
        doc_["nodes"].push_back(std::move(node));
        const int index = static_cast<int>(doc_["nodes"].size()) - 1;
        if (parent >= 0) doc_["nodes"][static_cast<std::size_t>(parent)]["children"].push_back(index);
        return index;
    };
    // Linking waits until all bone nodes exist, so a parent may stand anywhere in the table.
    for (std::size_t i = 0; i < bones.size(); ++i) {
        if (bones[i].parent >= 0)
            doc_["nodes"][static_cast<std::size_t>(bones[i].parent)]["children"].push_back(i);
    }
    const int bone1 = sk_.index("Bone001");
    // These helper nodes come after the bones, so they do not shift the joint indices.
    addNode({{"name", "Point_1"}, {"translation", {0, -Skeleton::kPoint1, 0}}}, bone1);
    addNode({{"name", "Point_2"}, {"translation", {0, -Skeleton::kPoint2, 0}}}, bone1);
    const int weaponParent = addNode({{"name", "Weapon_Parent"}}, sk_.index("Bip001 R Hand"));

    // Skin: every bone is a joint; rest rotations are identity, so the inverse bind matrix is a translation.
    std::vector<float> ibm;
    nlohmann::json joints = nlohmann::json::array();
    for (std::size_t i = 0; i < bones.size(); ++i) {
        // The matrix moves a vertex from model space into the joint's rest frame. glm stores it
        // column by column, as glTF expects: a joint resting at (0, 1, 0) puts -1 in float 13.
        const glm::mat4 inv = glm::translate(glm::mat4(1.0f), -sk_.restPosition(static_cast<int>(i)));
        const float* p = glm::value_ptr(inv);
        ibm.insert(ibm.end(), p, p + 16);
        joints.push_back(i);
    }
    const int ibmAccessor = addFloats(ibm, "MAT4", 16, 0, false);
    doc_["skins"].push_back(
        {{"name", "FencerSkin"}, {"joints", joints}, {"inverseBindMatrices", ibmAccessor}, {"skeleton", 0}});

    // The weapon models are rigid in the hand; only the skinned meshes sit at the root of the
    // scene, where a skinned mesh belongs (its node's own place does not move it).
    for (const MeshDef& w : meshes_.weapons())
        addNode({{"name", w.name}, {"mesh", addMesh(w)}}, weaponParent);

    // Node 0 is the root bone; listing it brings in the whole skeleton with the weapon nodes below
    // it.
    nlohmann::json sceneNodes = {0};
    for (const MeshDef* m :
         {&meshes_.body(), &meshes_.cloth(), &meshes_.mask(), &meshes_.lamp(), &meshes_.blade()}) {
        sceneNodes.push_back(addNode({{"name", m->name}, {"mesh", addMesh(*m)}, {"skin", 0}}, -1));
    }
    // Where the parry meets the attacking blade; the fight templates put a box trigger here.
    sceneNodes.push_back(addNode({{"name", "DefenceTrigger"},
                                  {"translation", {0.0, 1.30, 0.70}},
                                  {"extras", {{"boxSize", {0.60, 0.70, 0.40}}}}},
                                 -1));
    doc_["scenes"] = {{{"name", "Fencer"}, {"nodes", sceneNodes}}};
    doc_["scene"] = 0;

    std::vector<ClipReport> reports;
    for (const ClipDef& clip : clips)
        reports.push_back(addAnimation(clip));

    // From here on nothing may be added to bin_, because the byte length goes into the JSON next.
    while (bin_.size() % 4 != 0)
        bin_.push_back(0);
    doc_["buffers"] = {{{"uri", stem + ".bin"}, {"byteLength", bin_.size()}}};
    for (const char* key : {"textures", "images"}) {
        // Without textured materials these two arrays stay empty, and glTF does not allow an empty
        // top-level array.
        if (doc_[key].empty()) doc_.erase(key);
    }

    std::filesystem::create_directories(dir);
    const std::filesystem::path binPath = dir / (stem + ".bin");
    const std::filesystem::path jsonPath = dir / (stem + ".gltf");
    std::ofstream bin(binPath, std::ios::binary);
    bin.write(reinterpret_cast<const char*>(bin_.data()), static_cast<std::streamsize>(bin_.size()));
    // This also catches a failed open, since the write then leaves the stream in its failed state.
    if (!bin) throw std::runtime_error("cannot write " + binPath.string());
    std::ofstream json(jsonPath);
    json << doc_.dump(1) << '\n';
    if (!json) throw std::runtime_error("cannot write " + jsonPath.string());
    return reports;
}

} // namespace assetgen
