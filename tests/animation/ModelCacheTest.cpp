/*
 * Round-trips the generated fencer through its binary cache and compares the result with what the
 * glTF reader gives, then spoils the cache or its sources to see the glTF read instead. The
 * fixture copies the models and textures into a scratch folder, opens a Resources on it and
 * gathers warnings and errors in a log. A test parses the glTF first and hands that asset to
 * ModelCache::write, then checks the model that comes back, the log or the reported error. Without
 * a generated fencer the tests are skipped.
 */
#include "engine/animation/ModelCache.h"
#include "engine/animation/ModelAsset.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/resources/Resources.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <system_error>

using engine::ModelAsset;
using engine::ModelCache;

namespace {

// Binary mode keeps the bytes as they are on disk, which matters when they are edited or put back.
// A file that can't be opened gives an empty vector.
std::vector<char> bytesOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Truncation makes a shorter vector leave no old tail behind. The temporary stream closes at the
// end of the statement, so the bytes are written out before the caller loads the file.
void writeBytes(const std::filesystem::path& file, const std::vector<char>& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Serves translation, rotation and scale alike, since it touches only the three members they
// share. Values are compared exactly, with no tolerance, because the cache has to give back the
// same floats.
template <class T> void expectChannelsEqual(const T& a, const T& b, const std::string& where) {
    EXPECT_EQ(a.interpolation, b.interpolation) << where;
    EXPECT_EQ(a.times, b.times) << where;
    EXPECT_EQ(a.values, b.values) << where;
}

// Everything the scene objects are made from, field by field.
void expectSameModel(const ModelAsset& a, const ModelAsset& b) {
    // The size checks are ASSERTs, so the function returns before a loop can index past the end of
    // the shorter vector. They leave only this function, not the test that called it.
    ASSERT_EQ(a.nodes.size(), b.nodes.size());
    for (std::size_t i = 0; i < a.nodes.size(); ++i) {
        const auto &x = a.nodes[i], &y = b.nodes[i];
        EXPECT_EQ(x.name, y.name);
        EXPECT_EQ(x.path, y.path);
        EXPECT_EQ(x.parent, y.parent) << x.path;
        EXPECT_EQ(x.children, y.children) << x.path;
        EXPECT_EQ(x.translation, y.translation) << x.path;
        EXPECT_EQ(x.rotation, y.rotation) << x.path;
        EXPECT_EQ(x.scale, y.scale) << x.path;
        EXPECT_EQ(x.mesh, y.mesh) << x.path;
        EXPECT_EQ(x.skin, y.skin) << x.path;
    }
    EXPECT_EQ(a.roots, b.roots);
    ASSERT_EQ(a.meshes.size(), b.meshes.size());
    for (std::size_t i = 0; i < a.meshes.size(); ++i) {
        // Compares what the pointers lead to, not the pointers, so two separately loaded meshes
        // can be equal.
        const engine::Mesh &x = *a.meshes[i].mesh, &y = *b.meshes[i].mesh;
        EXPECT_EQ(x.name, y.name);
        EXPECT_EQ(x.positions, y.positions) << x.name;
        EXPECT_EQ(x.normals, y.normals) << x.name;
        EXPECT_EQ(x.uv0, y.uv0) << x.name;
        EXPECT_EQ(x.joints, y.joints) << x.name;
        EXPECT_EQ(x.weights, y.weights) << x.name;
        EXPECT_EQ(x.indices, y.indices) << x.name;
        ASSERT_EQ(x.submeshCount(), y.submeshCount()) << x.name;
        for (std::size_t s = 0; s < x.submeshCount(); ++s) {
            EXPECT_EQ(x.submesh(s).indexStart, y.submesh(s).indexStart) << x.name;
            EXPECT_EQ(x.submesh(s).indexCount, y.submesh(s).indexCount) << x.name;
        }
        EXPECT_EQ(x.bounds().center, y.bounds().center) << x.name;
        EXPECT_EQ(x.bounds().extents, y.bounds().extents) << x.name;
        EXPECT_EQ(a.meshes[i].materials, b.meshes[i].materials) << x.name;
    }
    ASSERT_EQ(a.skins.size(), b.skins.size());
    for (std::size_t i = 0; i < a.skins.size(); ++i) {
        EXPECT_EQ(a.skins[i].joints, b.skins[i].joints);
        EXPECT_EQ(a.skins[i].inverseBindMatrices, b.skins[i].inverseBindMatrices);
        EXPECT_EQ(a.skins[i].skeleton, b.skins[i].skeleton);
    }
    EXPECT_EQ(a.materialNames, b.materialNames);
    ASSERT_EQ(a.materials.size(), b.materials.size());
    for (std::size_t i = 0; i < a.materials.size(); ++i) {
        const engine::Material &x = *a.materials[i], &y = *b.materials[i];
        EXPECT_EQ(x.name(), y.name());
        EXPECT_EQ(x.shader, y.shader) << x.name();
        EXPECT_EQ(x.color, y.color) << x.name();
        EXPECT_EQ(x.tintColor(), y.tintColor()) << x.name();
        EXPECT_EQ(x.cullBackFaces, y.cullBackFaces) << x.name();
        // Images and shared materials come from the same resources either way.
        EXPECT_EQ(x.mainTexture(), y.mainTexture()) << x.name();
    }
    ASSERT_EQ(a.clips.size(), b.clips.size());
    for (std::size_t i = 0; i < a.clips.size(); ++i) {
        const engine::AnimationClip &x = *a.clips[i], &y = *b.clips[i];
        EXPECT_EQ(x.name, y.name);
        EXPECT_EQ(x.length, y.length) << x.name;
        EXPECT_EQ(x.wrapMode, y.wrapMode) << x.name;
        ASSERT_EQ(x.tracks.size(), y.tracks.size()) << x.name;
        for (std::size_t t = 0; t < x.tracks.size(); ++t) {
            // Names the clip and the track in a failure message, since one helper checks the
            // channels of all tracks.
            const std::string where = x.name + " " + x.tracks[t].path;
            EXPECT_EQ(x.tracks[t].path, y.tracks[t].path) << where;
            expectChannelsEqual(x.tracks[t].translation, y.tracks[t].translation, where);
            expectChannelsEqual(x.tracks[t].rotation, y.tracks[t].rotation, where);
            expectChannelsEqual(x.tracks[t].scale, y.tracks[t].scale, where);
        }
        ASSERT_EQ(x.events().size(), y.events().size()) << x.name;
        for (std::size_t e = 0; e < x.events().size(); ++e) {
            EXPECT_EQ(x.events()[e].time, y.events()[e].time) << x.name;
            EXPECT_EQ(x.events()[e].function, y.events()[e].function) << x.name;
            EXPECT_EQ(x.events()[e].param, y.events()[e].param) << x.name;
        }
    }
    EXPECT_EQ(a.sourceFiles, b.sourceFiles);
}

// A copy of the generated fencer (glTF, its buffer and its images) in a scratch resources
// folder, so that its files can be changed.
class ModelCacheTest : public ::testing::Test {
protected:
    // A skip here comes before anything is made, and TearDown still runs after it. Then root is
    // empty and logId is -1, the two values TearDown tests for.
    void SetUp() override {
        const std::filesystem::path built = FENCING_TEST_RESOURCES;
        if (!std::filesystem::exists(built / "Models" / "Fencer.gltf"))
            GTEST_SKIP() << "no generated fencer model";
        // mkdtemp replaces the six X characters in place, so it needs a writable string, and
        // afterwards pattern holds the path of the new folder.
        std::string pattern = (std::filesystem::temp_directory_path() / "fencing-cache-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        for (const char* folder : {"Models", "Texture"}) {
            std::filesystem::create_directories(root / folder);
            // Files ending in .cache stay behind, so a cache made by the build does not end up in
            // the scratch folder and decide what a test loads.
            for (const auto& entry : std::filesystem::directory_iterator(built / folder))
                if (entry.path().extension() != ".cache")
                    std::filesystem::copy_file(entry.path(), root / folder / entry.path().filename());
        }
        resources.emplace(root);
        // The callback captures the fixture, so it has to be removed before the fixture goes.
        logId = engine::Log::addCallback([this](const std::string& m, const std::string&, engine::LogKind k) {
            if (k == engine::LogKind::Warning || k == engine::LogKind::Error) log.push_back(m);
        });
    }
    // The callback goes first because it writes to log, and the resources are released before
    // their folder is deleted. The error_code overload keeps a failed removal from throwing.
    void TearDown() override {
        if (logId >= 0) engine::Log::removeCallback(logId);
        resources.reset();
        std::error_code ignored;
        if (!root.empty()) std::filesystem::remove_all(root, ignored);
    }
    // Uses loadFile and not ModelAsset::load, which takes a current cache when there is one. The
    // reference model thus comes from the glTF.
    std::shared_ptr<ModelAsset> fromGltf() {
        return ModelAsset::loadFile(model(), "Models/Fencer", *resources);
    }
    void writeCache(const ModelAsset& asset) {
        std::string error;
        ASSERT_TRUE(ModelCache::write(asset, cache(), error)) << error;
    }
    std::filesystem::path model() const { return root / "Models" / "Fencer.gltf"; }
    std::filesystem::path cache() const { return ModelCache::fileFor(model()); }

    std::filesystem::path root;
    // Optional because the root is known only once SetUp has made the folder.
    std::optional<engine::Resources> resources;
    std::vector<std::string> log;
    // -1 means that no callback was registered.
    int logId = -1;
};

TEST_F(ModelCacheTest, TheBinaryFormGivesTheModelTheGltfReaderGives) {
    auto gltf = fromGltf();
    ASSERT_NE(gltf, nullptr);
    // Both files count for the age of the cache: the spoilt-cache test changes each in turn and
    // expects "older than".
    ASSERT_EQ(gltf->sourceFiles.size(), 2u) << "the glTF file and its buffer";
    writeCache(*gltf);
    std::string refusal;
    // Calls read directly, so a refusal fails the test with its reason. ModelAsset::load would
    // hide it by falling back to the glTF.
    auto cached = ModelCache::read(cache(), model(), "Models/Fencer", *resources, refusal);
    ASSERT_NE(cached, nullptr) << refusal;
    expectSameModel(*gltf, *cached);
    // The streamed part is evaluated only when the check fails, so front() is not called on an
    // empty log.
    EXPECT_TRUE(log.empty()) << log.front();
}

TEST_F(ModelCacheTest, TheGameReadsACurrentCacheInsteadOfTheGltf) {
    auto gltf = fromGltf();
    ASSERT_NE(gltf, nullptr);
    // A mark only the cache carries shows which of the two was read.
    gltf->nodes[0].name = "FromTheCache";
    writeCache(*gltf);
    // The new name exists only in memory and in the cache. The glTF on disk is unchanged, so the
    // cache still counts as current.
    auto loaded = ModelAsset::load(model(), "Models/Fencer", *resources);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->nodes[0].name, "FromTheCache");
    EXPECT_TRUE(log.empty()) << log.front();
}

// Each spoilt cache is refused with its reason, and the glTF is read in its place.
TEST_F(ModelCacheTest, ASpoiltCacheIsRefusedAndTheGltfIsReadInstead) {
    using Edit = std::function<void(std::vector<char>&)>;
    // The rows of the table hold references to these paths, so the variables must live as long as
    // the table.
    const std::filesystem::path cacheFile = cache(), gltfFile = model(),
                                bufferFile = root / "Models" / "Fencer.bin";
    // Each row applies edit to the bytes of file and expects reason in the warning. Losing 100
    // bytes at the end is "truncated", while a cut to 10 bytes leaves too little to be taken for a
    // cache at all. XOR with a non-zero value is sure to change the byte, whatever it held.
    const struct {
        const char* name;
        const std::filesystem::path& file;
        Edit edit;
        const char* reason;
    } cases[] = {
        {"one byte changed", cacheFile, [](auto& b) { b[b.size() / 2] ^= 0x40; },
         "do not match their digest"},
        {"truncated", cacheFile, [](auto& b) { b.resize(b.size() - 100); }, "truncated"},
        {"cut inside the header", cacheFile, [](auto& b) { b.resize(10); }, "not a model cache"},
        {"empty", cacheFile, [](auto& b) { b.clear(); }, "not a model cache"},
        {"another file", cacheFile, [](auto& b) { b[0] = '{'; }, "not a model cache"},
        {"another version", cacheFile, [](auto& b) { b[8] = static_cast<char>(ModelCache::kVersion + 1); },
         "format version"},
        {"glTF changed since", gltfFile, [](auto& b) { b.push_back('\n'); }, "older than"},
        {"buffer changed since", bufferFile, [](auto& b) { b[b.size() - 1] ^= 1; }, "older than"},
    };
    // Parsed once, before any file is touched, and used to write the cache for every row.
    auto gltf = fromGltf();
    ASSERT_NE(gltf, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Replaces the cache that the previous row may have spoilt. It has to come before the
        // edit, while the glTF and its buffer are in their original state.
        writeCache(*gltf);
        // Both sources are kept for every row, so the end of the loop can restore them without
        // asking which one was edited.
        const auto kept = bytesOf(gltfFile);
        const auto keptBuffer = bytesOf(bufferFile);
        auto bytes = bytesOf(c.file);
        // The two source edits still leave a readable model: a newline after the JSON is white
        // space, and flipping one bit of the last byte keeps the buffer's length.
        c.edit(bytes);
        writeBytes(c.file, bytes);
        // Drops whatever was logged up to here, so that the single message expected below is the
        // one from this load.
        log.clear();
        auto loaded = ModelAsset::load(model(), "Models/Fencer", *resources);
        ASSERT_NE(loaded, nullptr);
        // The node count holds for all rows, also where the buffer's data differs by a bit.
        EXPECT_EQ(loaded->nodes.size(), gltf->nodes.size());
        ASSERT_EQ(log.size(), 1u);
        EXPECT_NE(log[0].find("model cache " + cache().string() + " is not used"), std::string::npos)
            << log[0];
        EXPECT_NE(log[0].find(c.reason), std::string::npos) << log[0];
        EXPECT_NE(log[0].find("reading " + model().string() + " instead"), std::string::npos) << log[0];
        // The next row writes its cache against these files, so they must be back first. The cache
        // itself needs no restoring.
        writeBytes(gltfFile, kept);
        writeBytes(bufferFile, keptBuffer);
    }
}

TEST_F(ModelCacheTest, AModelWithItsImagesInsideIsNotCached) {
    auto gltf = fromGltf();
    ASSERT_NE(gltf, nullptr);
    // The fencer's images are separate files, so the flag is set by hand to stand for an image
    // stored in the model.
    gltf->materialSources[0].embeddedImage = true;
    std::string error;
    // Called directly because writeCache asserts success.
    EXPECT_FALSE(ModelCache::write(*gltf, cache(), error));
    EXPECT_NE(error.find("images inside"), std::string::npos) << error;
    // A refused write must leave no file, or a later load would find it.
    EXPECT_FALSE(std::filesystem::exists(cache()));
}

} // namespace
