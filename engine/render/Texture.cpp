#include "engine/render/Texture.h"

#include "engine/core/Log.h"
#include "engine/resources/FileBytes.h"

#include <stb_image.h>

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
    rgba.resize(need, 0);
    if (pending_.valid()) pending_.wait();
    pending_ = {};
    pixels_ = std::move(rgba);
    source_.clear();
    file_.clear();
    ++version_;
}

namespace {
// RGBA pixels of an encoded image of the expected size; empty when it is not one.
std::vector<std::uint8_t> decodeImage(const std::vector<std::uint8_t>& bytes, int width, int height) {
    int w = 0, h = 0, n = 0;
    stbi_uc* px = bytes.empty() || bytes.size() > static_cast<std::size_t>(INT32_MAX)
                      ? nullptr
                      : stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &n, 4);
    std::vector<std::uint8_t> rgba;
    if (px && w == width && h == height)
        rgba.assign(px, px + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4u);
    if (px) stbi_image_free(px);
    return rgba;
}

} // namespace

void Texture::decode() const {
    if (pending_.valid()) {
        pixels_ = pending_.get();
        if (pixels_.empty()) decodeFailed(file_);
        return;
    }
    std::filesystem::path file = std::move(source_);
    source_.clear();
    std::vector<std::uint8_t> bytes;
    FileBytes::read(file, bytes);
    pixels_ = decodeImage(bytes, width_, height_);
    if (pixels_.empty()) decodeFailed(file);
}

void Texture::decodeFailed(const std::filesystem::path& file) const {
    Log::error("texture '" + name_ + "': " + file.string() +
               " could not be decoded (changed or damaged since it was opened)");
    pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4u, 255);
}

std::uint32_t Texture::pixel(int x, int y) const {
    if (!source_.empty() || pending_.valid()) decode();
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || pixels_.empty()) return 0;
    std::size_t i =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4u;
    return (std::uint32_t(pixels_[i]) << 24) | (std::uint32_t(pixels_[i + 1]) << 16) |
           (std::uint32_t(pixels_[i + 2]) << 8) | std::uint32_t(pixels_[i + 3]);
}

void Texture::releasePixels() const {
    if (keepPixels || file_.empty() || pending_.valid()) return;
    pixels_.clear();
    pixels_.shrink_to_fit();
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
    return std::make_shared<Texture>(name, w, h, std::move(rgba));
}

std::shared_ptr<Texture> Texture::loadFile(const std::filesystem::path& file, const std::string& name,
                                           bool decodeAhead) {
    // The header is enough to know the image and its size; decoding ahead reads it all.
    std::vector<std::uint8_t> bytes;
    std::ifstream in;
    if (!decodeAhead) in.open(file, std::ios::binary);
    if (decodeAhead ? !FileBytes::read(file, bytes) : !in) {
        Log::error("texture '" + name + "': cannot open " + file.string());
        return nullptr;
    }
    if (!decodeAhead) {
        bytes.resize(4096);
        in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        bytes.resize(static_cast<std::size_t>(in.gcount()));
    }
    int w = 0, h = 0, n = 0;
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
    static std::shared_ptr<Texture> w = [] {
        auto t = solid();
        t->setName("white");
        return t;
    }();
    return w;
}

} // namespace engine
