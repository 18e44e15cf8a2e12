#pragma once

#include "engine/render/GpuResource.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// An image used by materials and the UI: RGBA8 pixels, first row at the top. Shared
// asset: loaded once through Resources ("Texture/Cloth_1" -> PNG). The GL backend uploads
// it on first use and again whenever the pixels change (version bump).
class Texture {
public:
    enum class Filter { Linear, Nearest };
    enum class Wrap { Repeat, Clamp };

    Texture() = default;
    Texture(std::string name, int width, int height, std::vector<std::uint8_t> rgba);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // Reads a PNG (or any image stb_image reads); nullptr with a logged message naming the
    // file when it cannot be read. Only the size is read now: the pixels are decoded the
    // first time something asks for them (the GL upload), so headless runs never pay for it.
    // With `decodeAhead` the file is read once and decoded on a worker thread at once, so
    // that the first frame that draws it finds the pixels ready.
    static std::shared_ptr<Texture> loadFile(const std::filesystem::path& file, const std::string& name,
                                             bool decodeAhead = false);
    // The game's raw image form (".rgba"), which needs no decoding: this tag, the width and
    // the height as 32-bit little-endian numbers, then the RGBA rows, first row at the top;
    // the smaller mipmap levels may follow, each half the one before (at least 1), to 1x1.
    static constexpr char kRawTag[8] = {'R', 'G', 'B', 'A', '8', 'R', 'A', 'W'};
    static constexpr std::size_t kRawHeaderSize = 16;
    // Decodes an image held in memory; nullptr when it is not an image.
    static std::shared_ptr<Texture> loadMemory(const std::uint8_t* data, std::size_t size,
                                               const std::string& name);
    // A one-colour texture (white 1x1 by default).
    static std::shared_ptr<Texture> solid(std::uint8_t r = 255, std::uint8_t g = 255, std::uint8_t b = 255,
                                          std::uint8_t a = 255, int size = 1);
    static std::shared_ptr<Texture> white();
    // A white image whose alpha is `alpha`, one byte a pixel (a font's glyphs): a quarter of
    // the memory of its RGBA form, here and on the GPU, and drawn the same.
    static std::shared_ptr<Texture> whiteWithAlpha(std::string name, int width, int height,
                                                   std::vector<std::uint8_t> alpha);

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<std::uint8_t>& pixels() const {
        if (!source_.empty() || pending_.valid()) decode();
        return pixels_;
    }
    // Whether pixels() holds one alpha byte a pixel of a white image, not RGBA.
    bool alphaOnly() const { return alphaOnly_; }
    // Replaces the image (size and RGBA pixels); the GL copy follows on its next use.
    void setPixels(int width, int height, std::vector<std::uint8_t> rgba);
    // The RGBA value at (x, y), y from the top; zero outside or once the pixels are released.
    std::uint32_t pixel(int x, int y) const;
    // Frees the CPU copy once it lives on the GPU; width and height stay. An image read
    // from a file is decoded again should it be asked for (another GL context); one made
    // in memory keeps its pixels, as does one with keepPixels.
    void releasePixels() const;
    bool hasPixels() const { return !pixels_.empty() || !source_.empty() || pending_.valid(); }
    // Whether the pixels are still only in a raw image file, to be read by streamRows.
    bool rowsInFile() const { return raw_ && !source_.empty(); }
    // The levels that file holds: 1, or the whole mipmap chain.
    int levelsInFile() const { return rowsInFile() ? fileLevels_ : 0; }
    // Hands one level of a raw image file to `sink` a band of at most `bandRows` rows at a
    // time, top first, without holding the whole image; rows the file no longer holds come
    // as white, with a logged message. False when the pixels are not only in such a file or
    // it has no such level.
    bool streamRows(int level, int bandRows,
                    const std::function<void(int firstRow, int rows, const std::uint8_t* rgba)>& sink) const;

    Filter filter = Filter::Linear;
    Wrap wrap = Wrap::Repeat;
    // Keep the pixels after upload (for textures read back on the CPU, e.g. fonts).
    bool keepPixels = false;

    std::uint64_t version() const { return version_; }

    // Backend bookkeeping: the GL texture and the version it holds.
    mutable GpuHandle gpu;

private:
    std::string name_;
    int width_ = 0;
    int height_ = 0;
    mutable std::vector<std::uint8_t> pixels_;
    // The image file whose pixels are still to be decoded (empty once decoded).
    mutable std::filesystem::path source_;
    // The file the image came from (empty for one made in memory).
    std::filesystem::path file_;
    // Pixels being decoded on a worker thread (empty on failure).
    mutable std::future<std::vector<std::uint8_t>> pending_;
    std::uint64_t version_ = 1;
    // The file is in the raw form (rows read as they are, no decoding).
    bool raw_ = false;
    bool alphaOnly_ = false;
    int fileLevels_ = 0;
    void decode() const;
    void decodeFailed(const std::filesystem::path& file) const;
};

} // namespace engine
