/*
 * Holds an image's CPU pixels, or the means to get them later. loadFile() leaves either a path in
 * source_ or a worker's result in pending_, and the first pixels() or pixel() call makes decode()
 * turn that into pixels_. releasePixels() goes the other way, dropping the pixels and setting
 * source_ back to the file. Raw images skip decoding: streamRows() reads their rows straight from
 * the file while source_ is set.
 */
#include "engine/render/Texture.h"

#include "engine/core/Log.h"
#include "engine/resources/FileBytes.h"

#include <stb_image.h>

#include <algorithm>
#include <fstream>

namespace engine {

Texture::Texture(std::string name, int width, int height, std::vector<std::uint8_t> rgba)
    : name_(std::move(name)) {
    setPixels(width, height, std::move(rgba));
}

Texture::~Texture() {
    GpuReleaseQueue::push(GpuReleaseQueue::Kind::Texture, gpu);
}

void Texture::setPixels(int width, int height, std::vector<std::uint8_t> rgba) {
    width_ = width > 0 ? width : 0;
    height_ = height > 0 ? height : 0;
    std::size_t need = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4u;
    // Short data is padded with zeros and long data cut, so pixels_ matches the size: 2x2 takes 16
    // bytes.
    rgba.resize(need, 0);
    // A decode still running is waited for and its result dropped; with pending_ left valid, the
    // next pixels() call would put the file's image over the new one.
    if (pending_.valid()) pending_.wait();
    pending_ = {};
    pixels_ = std::move(rgba);
    // With both paths empty nothing is read from the old file again, and releasePixels() keeps
    // these pixels, which could not be recovered.
    source_.clear();
    file_.clear();
    raw_ = false;
    alphaOnly_ = false;
    ++version_;
}

std::shared_ptr<Texture> Texture::whiteWithAlpha(std::string name, int width, int height,
                                                 std::vector<std::uint8_t> alpha) {
    // Fields are filled directly because the constructor goes through setPixels(), which sizes for
    // four bytes a pixel and clears alphaOnly_.
    auto tex = std::make_shared<Texture>();
    tex->name_ = std::move(name);
    tex->width_ = width > 0 ? width : 0;
    tex->height_ = height > 0 ? height : 0;
    alpha.resize(static_cast<std::size_t>(tex->width_) * static_cast<std::size_t>(tex->height_), 0);
    tex->pixels_ = std::move(alpha);
    tex->alphaOnly_ = true;
    return tex;
}

namespace {
// RGBA pixels of an encoded image of the expected size; empty when it is not one.
std::vector<std::uint8_t> decodeImage(const std::vector<std::uint8_t>& bytes, int width, int height) {
    int w = 0, h = 0, n = 0;
    // stb_image takes the length as an int, hence the upper bound; the final 4 asks for RGBA
    // whatever channels the file has.
    stbi_uc* px = bytes.empty() || bytes.size() > static_cast<std::size_t>(INT32_MAX)
                      ? nullptr
                      : stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &n, 4);
    std::vector<std::uint8_t> rgba;
    // The size was already given out by loadFile(), and pixels are indexed by it, so an image that
    // has since changed size counts as a failure.
    if (px && w == width && h == height)
        rgba.assign(px, px + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4u);
    if (px) stbi_image_free(px);
    return rgba;
}

// Width and height from a raw image's header; false when it is not one.
bool rawHeader(const std::vector<std::uint8_t>& bytes, int& width, int& height) {
    // The length test comes first: the tag and both numbers lie within these 16 bytes, so the
    // reads below stay in range.
    if (bytes.size() < Texture::kRawHeaderSize ||
        !std::equal(std::begin(Texture::kRawTag), std::end(Texture::kRawTag), bytes.begin()))
        return false;
    // Built from the lowest byte up, so the host's byte order does not matter: bytes 0, 4, 0, 0
    // give 4 << 8 = 1024.
    auto u32 = [&](std::size_t at) {
        return std::uint32_t(bytes[at]) | std::uint32_t(bytes[at + 1]) << 8 |
               std::uint32_t(bytes[at + 2]) << 16 | std::uint32_t(bytes[at + 3]) << 24;
    };
    const std::uint32_t w = u32(8), h = u32(12);
    // The upper limit keeps level 0 to at most 16384 x 16384 x 4 bytes, which is 1 GiB.
    if (w == 0 || h == 0 || w > 16384 || h > 16384) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

// The bytes of one level of a raw image (levels halve, at least 1x1).
std::uintmax_t rawLevelBytes(int width, int height, int level) {
    // An 8x2 image has levels of 8x2, 4x1, 2x1 and 1x1, taking 64, 16, 8 and 4 bytes.
    return static_cast<std::uintmax_t>(std::max(1, width >> level)) *
           static_cast<std::uintmax_t>(std::max(1, height >> level)) * 4u;
}

// The number of levels in a whole mipmap chain of that size.
int mipChainLevels(int width, int height) {
    // The longer side decides: 8x2 gives 4 levels, as 8 >> 3 is still 1 and 8 >> 4 is 0.
    int levels = 1;
    while ((width >> levels) > 0 || (height >> levels) > 0)
        ++levels;
    return levels;
}

} // namespace

bool Texture::streamRows(
    int level, int bandRows,
    const std::function<void(int firstRow, int rows, const std::uint8_t* rgba)>& sink) const {
    if (!rowsInFile() || level < 0 || level >= fileLevels_) return false;
    // Levels are stored back to back after the header, so level 1 of an 8x2 image starts at 16 +
    // 64 = 80.
    std::uintmax_t offset = kRawHeaderSize;
    for (int l = 0; l < level; ++l)
        offset += rawLevelBytes(width_, height_, l);
    const int width = std::max(1, width_ >> level), height = std::max(1, height_ >> level);
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4u;
    // At least one row, so the loop advances, and at most the level's height. With 5 rows and
    // bands of 2 the sink gets 2, 2 and 1.
    const int band = std::clamp(bandRows, 1, height);
    std::vector<std::uint8_t> rows(rowBytes * static_cast<std::size_t>(band));
    std::ifstream in(source_, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(offset));
    bool failed = false;
    for (int first = 0; first < height; first += band) {
        const int n = std::min(band, height - first);
        const auto bytes = static_cast<std::streamsize>(rowBytes * static_cast<std::size_t>(n));
        // After the first failure nothing more is read, so the message is logged once. A file that
        // cannot be opened ends up here too, as its first read fails.
        if (!failed && !(in.read(reinterpret_cast<char*>(rows.data()), bytes) && in.gcount() == bytes)) {
            failed = true;
            Log::error("texture '" + name_ + "': " + source_.string() +
                       " could not be read (changed or damaged since it was opened)");
        }
        // The sink still gets every remaining band, so a caller filling an image or a GPU texture
        // has no undefined rows. That is also why the result is true after a read error.
        if (failed) std::fill(rows.begin(), rows.end(), std::uint8_t{255});
        sink(first, n, rows.data());
    }
    return true;
}

// Fills pixels_ from whichever source is set: raw rows, the worker's result, or the encoded file.
// Each path leaves source_ empty and pending_ invalid, so the work is not repeated on the next
// access, even after a failure.
void Texture::decode() const {
    if (raw_ && !source_.empty()) {
        pixels_.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4u);
        const std::size_t rowBytes = static_cast<std::size_t>(width_) * 4u;
        streamRows(0, height_, [&](int first, int rows, const std::uint8_t* rgba) {
            std::copy(rgba, rgba + rowBytes * static_cast<std::size_t>(rows),
                      pixels_.begin() +
                          static_cast<std::ptrdiff_t>(rowBytes * static_cast<std::size_t>(first)));
        });
        // Cleared only after streaming, because streamRows() refuses to run once source_ is empty.
        source_.clear();
        return;
    }
    if (pending_.valid()) {
        // get() waits for the worker if needed and leaves pending_ invalid. source_ was never set
        // on this path, so the message below uses file_.
        pixels_ = pending_.get();
        if (pixels_.empty()) decodeFailed(file_);
        return;
    }
    std::filesystem::path file = std::move(source_);
    // A moved-from path has no guaranteed value, and callers test source_ for emptiness, so it is
    // cleared explicitly.
    source_.clear();
    std::vector<std::uint8_t> bytes;
    FileBytes::read(file, bytes);
    pixels_ = decodeImage(bytes, width_, height_);
    if (pixels_.empty()) decodeFailed(file);
}

void Texture::decodeFailed(const std::filesystem::path& file) const {
    Log::error("texture '" + name_ + "': " + file.string() +
               " could not be decoded (changed or damaged since it was opened)");
    // White at the full RGBA size, so indexing by width_ and height_ stays within pixels_.
    pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4u, 255);
}

// Packs red into the highest byte and alpha into the lowest: 255, 128, 0, 255 becomes 0xFF8000FF.
// In an alpha-only image a byte of 0x40 reads as 0xFFFFFF40.
std::uint32_t Texture::pixel(int x, int y) const {
    if (!source_.empty() || pending_.valid()) decode();
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || pixels_.empty()) return 0;
    if (alphaOnly_)
        return 0xFFFFFF00u | pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                                     static_cast<std::size_t>(x)];
    std::size_t i =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4u;
    return (std::uint32_t(pixels_[i]) << 24) | (std::uint32_t(pixels_[i + 1]) << 16) |
           (std::uint32_t(pixels_[i + 2]) << 8) | std::uint32_t(pixels_[i + 3]);
}

void Texture::releasePixels() const {
    // Pixels with no file behind them could not be restored, and a pending decode has not yet
    // filled pixels_.
    if (keepPixels || file_.empty() || pending_.valid()) return;
    pixels_.clear();
    // clear() alone would keep the allocation.
    pixels_.shrink_to_fit();
    // Arms decode() again; for a raw image it also makes streamRows() usable again.
    source_ = file_;
}

std::shared_ptr<Texture> Texture::loadMemory(const std::uint8_t* data, std::size_t size,
                                             const std::string& name) {
    if (!data || size == 0 || size > static_cast<std::size_t>(INT32_MAX)) return nullptr;
    int w = 0, h = 0, n = 0;
    stbi_uc* px = stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &n, 4);
    if (!px) return nullptr;
    std::vector<std::uint8_t> rgba(px, px + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4u);
    stbi_image_free(px);
    // No file is recorded, so releasePixels() leaves this texture's pixels in place.
    return std::make_shared<Texture>(name, w, h, std::move(rgba));
}

// Opens the file and reads its first 4096 bytes, which tell a raw image from an encoded one.
// Either way the texture returned knows its size; its pixels come later from the file or from the
// worker.
std::shared_ptr<Texture> Texture::loadFile(const std::filesystem::path& file, const std::string& name,
                                           bool decodeAhead) {
    // The header is enough to know the image and its size; decoding ahead reads it all.
    std::vector<std::uint8_t> bytes(4096);
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::error("texture '" + name + "': cannot open " + file.string());
        return nullptr;
    }
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Trimmed to what was read, so a file shorter than the buffer is not judged by trailing zeros.
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    int w = 0, h = 0, n = 0;
    if (rawHeader(bytes, w, h)) {
        // Nothing to decode: the rows are read when the image is uploaded or asked for.
        std::error_code ec;
        const auto size = std::filesystem::file_size(file, ec);
        const int chain = mipChainLevels(w, h);
        std::uintmax_t withMipmaps = kRawHeaderSize;
        for (int l = 0; l < chain; ++l)
            withMipmaps += rawLevelBytes(w, h, l);
        const std::uintmax_t plain = kRawHeaderSize + rawLevelBytes(w, h, 0);
        // Only two sizes are accepted: level 0 alone or the whole chain. For 8x2 that is 80 or 108
        // bytes, so a truncated file or a partial chain is refused here, before any row is read.
        if (ec || (size != plain && size != withMipmaps)) {
            Log::error("texture '" + name + "': " + file.string() + " is a raw " + std::to_string(w) + "x" +
                       std::to_string(h) + " image of " + std::to_string(ec ? 0 : size) + " bytes, " +
                       std::to_string(plain) + " (or " + std::to_string(withMipmaps) +
                       " with its mipmaps) expected");
            return nullptr;
        }
        auto tex = std::make_shared<Texture>();
        tex->name_ = name;
        tex->width_ = w;
        tex->height_ = h;
        tex->file_ = file;
        tex->source_ = file;
        tex->raw_ = true;
        // For a 1x1 image both sizes are equal and the chain is one level long, so either choice
        // gives 1.
        tex->fileLevels_ = size == plain ? 1 : chain;
        return tex;
    }
    // Fewer than 4096 bytes means the whole file is already in memory.
    if (decodeAhead && in.gcount() == 4096) {
        // The rest of the file, from the same open file.
        std::error_code ec;
        const auto size = static_cast<std::size_t>(std::filesystem::file_size(file, ec));
        const std::size_t got = bytes.size();
        if (!ec && size > got) {
            bytes.resize(size);
            in.read(reinterpret_cast<char*>(bytes.data() + got), static_cast<std::streamsize>(size - got));
            // Keeps only the bytes that arrived, should the file have shrunk since its size was
            // taken.
            bytes.resize(got + static_cast<std::size_t>(in.gcount()));
        }
    }
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT32_MAX) ||
        !stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &n) || w <= 0 ||
        h <= 0) {
        const char* why = stbi_failure_reason();
        Log::error("texture '" + name + "': " + file.string() + " is not a readable image (" +
                   (why ? why : "unknown format") + ")");
        return nullptr;
    }
    auto tex = std::make_shared<Texture>();
    tex->name_ = name;
    tex->width_ = w;
    tex->height_ = h;
    tex->file_ = file;
    // The worker owns the bytes and copies of the size, so it touches nothing in the texture.
    // launch::async forces a thread rather than a deferred run inside get(). A future from
    // std::async blocks when destroyed, so dropping the texture early waits for the decode.
    if (decodeAhead)
        tex->pending_ = std::async(std::launch::async,
                                   [bytes = std::move(bytes), w, h] { return decodeImage(bytes, w, h); });
    else
        tex->source_ = file;
    return tex;
}

std::shared_ptr<Texture> Texture::solid(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a,
                                        int size) {
    if (size < 1) size = 1;
    std::vector<std::uint8_t> px(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4u);
    for (std::size_t i = 0; i < px.size(); i += 4) {
        px[i] = r;
        px[i + 1] = g;
        px[i + 2] = b;
        px[i + 3] = a;
    }
    auto t = std::make_shared<Texture>("solid", size, size, std::move(px));
    t->keepPixels = true;
    return t;
}

std::shared_ptr<Texture> Texture::white() {
    // One instance is shared by all callers and lives until exit, so changing its pixels or
    // settings would affect everyone using it.
    static std::shared_ptr<Texture> w = [] {
        auto t = solid();
        t->setName("white");
        return t;
    }();
    return w;
}

} // namespace engine
