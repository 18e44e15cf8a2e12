/*
 * Turns a ModelAsset into one flat binary file and back, so that a model can be had without
 * parsing its source again. Writing appends fields through Out in the fixed order of body, then
 * puts a header with magic, version, size and digest in front. Reading checks the header, has
 * sourcesCurrent compare the recorded sources with the files on disk, and only then fills an asset
 * through In, field by field in the same order. A refusal at any stage gives nullptr and a reason
 * in words. Materials and mesh bounds are not stored; they are worked out again after reading.
 */
#include "engine/animation/ModelCache.h"

#include "engine/animation/ModelAsset.h"
#include "engine/render/Mesh.h"
#include "engine/resources/ContentDigest.h"
#include "engine/resources/FileBytes.h"
#include "engine/resources/MappedFile.h"
#include "engine/resources/Resources.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <type_traits>

namespace engine {

namespace {

// Eight characters with no terminating zero, so it is compared with memcmp over its sizeof and not
// as a string.
constexpr char kMagic[8] = {'F', 'E', 'N', 'C', 'M', 'D', 'L', '\n'};
// Magic, version, body size, body digest.
constexpr std::size_t kHeaderSize = sizeof kMagic + 4 + 8 + 8;

// Gate for copying a value as its bare bytes. It lets pointers and padding through, so a struct
// passed here must hold no addresses. Layout and byte order go into the file as they are in
// memory: a changed field in SubMesh, for one, changes the format and calls for a new kVersion.
template <class T> constexpr bool kRaw = std::is_trivially_copyable_v<T>&& std::is_standard_layout_v<T>;

// Values are packed end to end with no alignment between them, which is why In copies them out
// with memcpy and never casts a pointer.
class Out {
public:
    template <class T> void pod(const T& v) {
        static_assert(kRaw<T>);
        const auto* p = reinterpret_cast<const unsigned char*>(&v);
        bytes.insert(bytes.end(), p, p + sizeof v);
    }
    // Widened to 64 bits so that the stored width doesn't depend on the platform's size_t.
    void count(std::size_t n) { pod(static_cast<std::uint64_t>(n)); }
    void flag(bool b) { pod(static_cast<std::uint8_t>(b ? 1 : 0)); }
    void text(const std::string& s) {
        count(s.size());
        bytes.insert(bytes.end(), s.begin(), s.end());
    }
    // Stored as a count and then the elements: three ints take 8 + 12 = 20 bytes, an empty vector
    // just the 8 of its count.
    template <class T> void array(const std::vector<T>& v) {
        static_assert(kRaw<T>);
        count(v.size());
        const auto* p = reinterpret_cast<const unsigned char*>(v.data());
        bytes.insert(bytes.end(), p, p + v.size() * sizeof(T));
    }
    std::vector<unsigned char> bytes;
};

// Reads back what Out wrote; any read past the end (or a count that cannot fit in what is
// left) turns `ok` off and yields empty values from then on.
class In {
public:
    // Keeps pointers into the caller's bytes without owning them, so the mapping or buffer must
    // outlive the reader.
    In(const unsigned char* data, std::size_t size) : p_(data), end_(data + size) {}

    // take moves the position first, so the value lies just behind p_. On failure the zeroed v is
    // returned and the caller finds out from ok.
    template <class T> T pod() {
        static_assert(kRaw<T>);
        T v{};
        if (!take(sizeof v)) return v;
        std::memcpy(&v, p_ - sizeof v, sizeof v);
        return v;
    }
    // An element count, refused when that many elements of `each` bytes cannot be left.
    std::size_t count(std::size_t each) {
        // Dividing what is left, rather than multiplying n, cannot overflow. With 20 bytes left
        // and each = 8, a count of 2 passes and 3 is refused. This also keeps a damaged count from
        // making a caller resize to a huge vector.
        const auto n = pod<std::uint64_t>();
        if (!ok || (each > 0 && n > static_cast<std::uint64_t>(end_ - p_) / each)) {
            ok = false;
            return 0;
        }
        return static_cast<std::size_t>(n);
    }
    bool flag() {
        const auto b = pod<std::uint8_t>();
        // Out writes just 0 or 1, so another value means the stream is damaged or read out of
        // step.
        if (b > 1) ok = false;
        return b == 1;
    }
    int index() { return pod<std::int32_t>(); }
    std::string text() {
        const std::size_t n = count(1);
        if (!take(n)) return {};
        return std::string(reinterpret_cast<const char*>(p_ - n), n);
    }
    template <class T> std::vector<T> array() {
        static_assert(kRaw<T>);
        // count has already bounded n by the bytes left, so n * sizeof(T) below cannot overflow.
        // The test for n > 0 keeps memcpy away from the data pointer of an empty vector, which may
        // be null.
        const std::size_t n = count(sizeof(T));
        std::vector<T> v(n);
        if (take(n * sizeof(T)) && n > 0) std::memcpy(v.data(), p_ - n * sizeof(T), n * sizeof(T));
        return v;
    }
    bool atEnd() const { return p_ == end_; }

    bool ok = true;

private:
    // The one place that moves p_. A failed take leaves the position alone and turns ok off;
    // nothing turns it on again, so callers may read several fields and test once.
    bool take(std::size_t n) {
        if (!ok || n > static_cast<std::size_t>(end_ - p_)) {
            ok = false;
            return false;
        }
        p_ += n;
        return true;
    }
    const unsigned char* p_;
    const unsigned char* end_;
};

template <class T> void writeChannel(Out& out, const AnimationClip::Channel<T>& c) {
    out.pod(static_cast<std::uint8_t>(c.interpolation));
    out.array(c.times);
    out.array(c.values);
}

// The byte is checked before the cast, which relies on CubicSpline being the highest enumerator.
// An early return leaves the two arrays unread and the stream out of step, so the caller must
// refuse the whole model on false.
template <class T> bool readChannel(In& in, AnimationClip::Channel<T>& c) {
    const auto interpolation = in.pod<std::uint8_t>();
    if (interpolation > static_cast<std::uint8_t>(AnimationClip::Interpolation::CubicSpline)) return false;
    c.interpolation = static_cast<AnimationClip::Interpolation>(interpolation);
    c.times = in.array<float>();
    c.values = in.array<T>();
    return AnimationClip::wellFormed(c);
}

// Accepts -1 as "none": for size 3 that is -1 to 2. Where an index is compulsory the caller adds
// its own test for >= 0.
bool inRange(int index, std::size_t size) {
    return index >= -1 && index < static_cast<int>(size);
}

// The order of the calls here is the file format. ModelCache::read and sourcesCurrent must take
// the fields in the same order and widths, so a change here needs the same change there and a new
// kVersion.
std::vector<unsigned char> body(const ModelAsset& model, const std::filesystem::path& folder) {
    Out out;
    out.count(model.sourceFiles.size());
    for (const auto& file : model.sourceFiles) {
        std::vector<std::uint8_t> bytes;
        FileBytes::read(file, bytes);
        // Relative names with forward slashes let the resources folder move without making the
        // cache stale. The model itself comes out as its bare file name, which sourcesCurrent
        // expects in the first entry.
        out.text(file.lexically_relative(folder).generic_string());
        out.count(bytes.size());
        out.pod(ContentDigest::of(bytes.data(), bytes.size()));
    }
    out.count(model.nodes.size());
    for (const auto& n : model.nodes) {
        out.text(n.name);
        out.pod(static_cast<std::int32_t>(n.parent));
        out.array(n.children);
        out.pod(n.translation);
        out.pod(n.rotation);
        out.pod(n.scale);
        out.pod(static_cast<std::int32_t>(n.mesh));
        out.pod(static_cast<std::int32_t>(n.skin));
        out.text(n.path);
    }
    out.array(model.roots);
    out.count(model.meshes.size());
    for (const auto& e : model.meshes) {
        const Mesh& m = *e.mesh;
        out.text(m.name);
        out.array(m.positions);
        out.array(m.normals);
        out.array(m.uv0);
        out.array(m.joints);
        out.array(m.weights);
        out.array(m.indices);
        out.array(m.submeshes);
        out.array(e.materials);
    }
    out.count(model.skins.size());
    for (const auto& s : model.skins) {
        out.array(s.joints);
        out.array(s.inverseBindMatrices);
        out.pod(static_cast<std::int32_t>(s.skeleton));
    }
    out.count(model.materialSources.size());
    // embeddedImage is left out because write refuses models that have it set; after reading it
    // keeps its default, false.
    for (const auto& m : model.materialSources) {
        out.text(m.name);
        out.pod(m.color);
        out.text(m.imageUri);
        out.flag(m.blend);
        out.flag(m.doubleSided);
        out.count(m.colors.size());
        for (const auto& [key, value] : m.colors) {
            out.text(key);
            out.pod(value);
        }
    }
    out.count(model.clips.size());
    for (const auto& c : model.clips) {
        out.text(c->name);
        out.pod(c->length);
        out.pod(static_cast<std::uint8_t>(c->wrapMode));
        out.count(c->tracks.size());
        for (const auto& t : c->tracks) {
            out.text(t.path);
            writeChannel(out, t.translation);
            writeChannel(out, t.rotation);
            writeChannel(out, t.scale);
        }
        out.count(c->events().size());
        for (const auto& ev : c->events()) {
            out.pod(ev.time);
            out.text(ev.function);
            out.text(ev.param);
        }
    }
    // The move is needed: a member of a local object is not moved implicitly on return, and the
    // whole buffer would be copied.
    return std::move(out.bytes);
}

// Whether every file the cache names is, byte for byte, the one it was made from.
bool sourcesCurrent(In& in, const std::filesystem::path& model, const Resources& resources,
                    std::vector<std::filesystem::path>& files, std::string& refusal) {
    const std::filesystem::path folder = model.parent_path();
    const std::filesystem::path root = resources.root().lexically_normal();
    // The least an entry can take: the length of its name, its size and its digest, 8 bytes each.
    const std::size_t n = in.count(8 + 8 + 8);
    for (std::size_t i = 0; i < n && in.ok; ++i) {
        const std::string name = in.text();
        const auto size = in.pod<std::uint64_t>();
        const auto digest = in.pod<std::uint64_t>();
        if (!in.ok) break;
        // The first entry must be the model asked for, so a cache renamed to sit beside another
        // model is refused.
        if (i == 0 && name != model.filename().generic_string()) {
            refusal = "it was made from '" + name + "', not from " + model.filename().string();
            return false;
        }
        const std::filesystem::path file = (folder / name).lexically_normal();
        // Both paths are normalised and compared part by part, so "..", once resolved, cannot lead
        // out of the root, and a folder "Res2" does not pass for "Res". An absolute name is
        // refused even inside the root, since joining it to folder would have dropped the folder.
        auto [rootEnd, fileIt] = std::mismatch(root.begin(), root.end(), file.begin(), file.end());
        if (rootEnd != root.end() || std::filesystem::path(name).is_absolute()) {
            refusal = "it names '" + name + "', which lies outside the resources folder";
            return false;
        }
        const MappedFile bytes(file);
        // Size is compared before the digest, so a file whose length has changed is refused
        // without hashing it.
        if (!bytes.ok() || bytes.size() != size || ContentDigest::of(bytes.data(), bytes.size()) != digest) {
            refusal = "it is older than " + file.string() + " (made from another version of that file)";
            return false;
        }
        // The first entry keeps the path as the caller spelled it; the others are stored
        // normalised.
        files.push_back(i == 0 ? model : file);
    }
    // An empty list is refused too, as nothing would then tie the cache to a source.
    if (!in.ok || n == 0) {
        refusal = "its list of source files is damaged";
        return false;
    }
    return true;
}

} // namespace

std::filesystem::path ModelCache::fileFor(const std::filesystem::path& model) {
    std::filesystem::path cache = model;
    // Appended to the full name, not put in place of the extension, so Fencer.gltf and Fencer.glb
    // get separate caches.
    cache += ".cache";
    return cache;
}

bool ModelCache::write(const ModelAsset& model, const std::filesystem::path& cacheFile, std::string& error) {
    // The cache holds an image's URI but no pixels, so an embedded image could not be restored
    // from it.
    if (std::any_of(model.materialSources.begin(), model.materialSources.end(),
                    [](const ModelAsset::MaterialSource& m) { return m.embeddedImage; })) {
        error = "the model keeps images inside its file; those are only read from the file itself";
        return false;
    }
    if (model.sourceFiles.empty()) {
        error = "the model names no file it was read from";
        return false;
    }
    for (const auto& file : model.sourceFiles) {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file, ec)) {
            error = "its source " + file.string() + " cannot be read";
            return false;
        }
    }
    // The body is built first because the header records its size and digest.
    const std::vector<unsigned char> content = body(model, model.sourceFiles.front().parent_path());
    Out header;
    for (char c : kMagic)
        header.pod(c);
    header.pod(kVersion);
    header.count(content.size());
    header.pod(ContentDigest::of(content.data(), content.size()));
    // Written beside and renamed over, so that a reader never sees half a file.
    std::filesystem::path partial = cacheFile;
    partial += ".part";
    {
        // The enclosing block closes the stream before the rename, which some platforms refuse for
        // an open file.
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(header.bytes.data()),
                  static_cast<std::streamsize>(header.bytes.size()));
        out.write(reinterpret_cast<const char*>(content.data()),
                  static_cast<std::streamsize>(content.size()));
        // Stream errors stick, so this one test also catches a failed open or an earlier failed
        // write.
        if (!out.flush()) {
            error = "cannot write " + partial.string();
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(partial, cacheFile, ec);
    if (ec) {
        error = "cannot replace " + cacheFile.string() + ": " + ec.message();
        // Reuses ec, so the message above has to be built before this call.
        std::filesystem::remove(partial, ec);
        return false;
    }
    return true;
}

std::shared_ptr<ModelAsset> ModelCache::read(const std::filesystem::path& cacheFile,
                                             const std::filesystem::path& model, const std::string& name,
                                             Resources& resources, std::string& refusal) {
    const MappedFile bytes(cacheFile);
    if (!bytes.ok()) {
        refusal = "it cannot be read";
        return nullptr;
    }
    // Clamped so that a file shorter than the header runs In out of bytes: a 10-byte file yields
    // the magic, then fails on the version.
    In header(bytes.data(), std::min(bytes.size(), kHeaderSize));
    char magic[sizeof kMagic];
    for (char& c : magic)
        c = header.pod<char>();
    const auto version = header.pod<std::uint32_t>();
    const auto size = header.pod<std::uint64_t>();
    const auto digest = header.pod<std::uint64_t>();
    if (!header.ok || std::memcmp(magic, kMagic, sizeof kMagic) != 0) {
        refusal = "it is not a model cache";
        return nullptr;
    }
    if (version != kVersion) {
        refusal = "it has format version " + std::to_string(version) + ", this game reads version " +
                  std::to_string(kVersion);
        return nullptr;
    }
    // header.ok above proves that at least kHeaderSize bytes exist, so the subtraction cannot
    // wrap. A header of 28 bytes in a file of 1028 must record 1000.
    if (size != bytes.size() - kHeaderSize) {
        refusal = "it is " + std::to_string(bytes.size()) + " bytes long where " +
                  std::to_string(size + kHeaderSize) + " were written (truncated or damaged)";
        return nullptr;
    }
    const std::uint8_t* data = bytes.data() + kHeaderSize;
    // The digest covers the body alone; the header's fields are each checked on their own.
    if (ContentDigest::of(data, bytes.size() - kHeaderSize) != digest) {
        refusal = "its contents do not match their digest (damaged)";
        return nullptr;
    }
    In in(data, bytes.size() - kHeaderSize);
    std::vector<std::filesystem::path> sources;
    // Must come before any other read from in, since it consumes the source list at the front of
    // the body.
    if (!sourcesCurrent(in, model, resources, sources, refusal)) return nullptr;

    auto asset = std::make_shared<ModelAsset>();
    asset->name = name;
    asset->file = model;
    // in.ok tells of bytes running out, sound of values that were read but make no sense. Both are
    // judged together at the end, so the loops need not clean up.
    bool sound = true;
    // The argument to count is a lower bound on an element's stored size. A node takes at least 76
    // bytes, so 48 is loose but valid; a bound above the true minimum would refuse good caches.
    asset->nodes.resize(in.count(4 * 12));
    for (auto& n : asset->nodes) {
        n.name = in.text();
        n.parent = in.index();
        n.children = in.array<int>();
        n.translation = in.pod<glm::vec3>();
        n.rotation = in.pod<glm::quat>();
        n.scale = in.pod<glm::vec3>();
        n.mesh = in.index();
        n.skin = in.index();
        n.path = in.text();
        if (!in.ok) break;
    }
    asset->roots = in.array<int>();
    // Nine length fields, for the name, the seven mesh arrays and the material list, which is what
    // an entry with everything empty takes.
    asset->meshes.resize(in.count(8 * 9));
    for (auto& e : asset->meshes) {
        e.mesh = std::make_shared<Mesh>(in.text());
        Mesh& m = *e.mesh;
        m.positions = in.array<glm::vec3>();
        m.normals = in.array<glm::vec3>();
        m.uv0 = in.array<glm::vec2>();
        m.joints = in.array<glm::uvec4>();
        m.weights = in.array<glm::vec4>();
        m.indices = in.array<std::uint32_t>();
        m.submeshes = in.array<SubMesh>();
        e.materials = in.array<int>();
        // Entries after this one keep a null mesh. That does no harm, as the model is refused
        // below and the index checks don't touch the mesh.
        if (!in.ok) break;
        // The arrays were checked when the cache was made: a repair here means damage.
        sound = sound && m.validate();
        // Bounds are not in the file, so they are derived from the positions just read.
        m.recalculateBounds();
    }
    asset->skins.resize(in.count(8 + 8 + 4));
    for (auto& s : asset->skins) {
        s.joints = in.array<int>();
        s.inverseBindMatrices = in.array<glm::mat4>();
        s.skeleton = in.index();
    }
    asset->materialSources.resize(in.count(8 + 16 + 8 + 2 + 8));
    for (auto& m : asset->materialSources) {
        m.name = in.text();
        m.color = in.pod<glm::vec4>();
        m.imageUri = in.text();
        m.blend = in.flag();
        m.doubleSided = in.flag();
        m.colors.resize(in.count(8 + 16));
        for (auto& [key, value] : m.colors) {
            key = in.text();
            value = in.pod<glm::vec4>();
        }
    }
    asset->clips.resize(in.count(8 + 4 + 1 + 8 + 8));
    for (auto& c : asset->clips) {
        c = std::make_shared<AnimationClip>();
        c->name = in.text();
        c->length = in.pod<float>();
        const auto wrap = in.pod<std::uint8_t>();
        // Relies on PingPong being the highest WrapMode; a new mode after it must be named here.
        sound = sound && wrap <= static_cast<std::uint8_t>(WrapMode::PingPong);
        c->wrapMode = static_cast<WrapMode>(wrap);
        // A path length plus three channels of one interpolation byte and two array counts: 8 + 3
        // * 17 = 59 bytes.
        c->tracks.resize(in.count(8 + 3 * (1 + 8 + 8)));
        for (auto& t : c->tracks) {
            t.path = in.text();
            // sound stands last so that the channels are still read when an earlier check has
            // failed; put first, it would skip them and leave the stream out of step.
            sound = readChannel(in, t.translation) && readChannel(in, t.rotation) &&
                    readChannel(in, t.scale) && sound;
        }
        const std::size_t events = in.count(4 + 8 + 8);
        for (std::size_t i = 0; i < events && in.ok; ++i) {
            AnimationEvent ev;
            ev.time = in.pod<float>();
            ev.function = in.text();
            ev.param = in.text();
            c->addEvent(std::move(ev));
        }
        if (!in.ok) break;
    }
    // Every index must point into what was read.
    const std::size_t nodes = asset->nodes.size();
    for (const auto& n : asset->nodes) {
        sound = sound && inRange(n.parent, nodes) && inRange(n.mesh, asset->meshes.size()) &&
                inRange(n.skin, asset->skins.size());
        // -1 passes inRange but is no child, hence the extra test; roots get the same one.
        for (int c : n.children)
            sound = sound && c >= 0 && inRange(c, nodes);
    }
    for (int r : asset->roots)
        sound = sound && r >= 0 && inRange(r, nodes);
    // Checked against materialSources because materials is still empty here; -1 stays allowed and
    // means the default material.
    for (const auto& e : asset->meshes)
        for (int m : e.materials)
            sound = sound && inRange(m, asset->materialSources.size());
    for (const auto& s : asset->skins) {
        sound = sound && inRange(s.skeleton, nodes);
        for (int j : s.joints)
            sound = sound && inRange(j, nodes);
    }
    // Bytes left over count as damage too: they show that the reading did not follow the order of
    // the writing.
    if (!in.ok || !in.atEnd() || !sound) {
        refusal = "its contents do not make a whole model (damaged)";
        return nullptr;
    }
    asset->sourceFiles = std::move(sources);
    // Left until the model is accepted, so a refused cache loads no images. No decoder for
    // embedded images is passed, as write lets none into a cache.
    asset->makeMaterials(resources, "model " + model.string());
    return asset;
}

} // namespace engine
