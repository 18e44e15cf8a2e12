/*
 * Prepares a small world for UI tests: it writes the atlas fixture files, starts an engine and a
 * UI system on them, and adds the root object that test objects hang from. Log output is silenced,
 * but messages of kind Error are collected in errors. The PNG fixtures are encoded by hand here:
 * pixel rows go into a zlib stream, which is then wrapped in PNG chunks. Teardown puts the global
 * screen, log and time settings back to fixed values, so one test's changes don't reach the next.
 */
#include "tests/ui/UITestWorld.h"

#include "engine/core/ObjectBuilder.h"

#include <array>
#include <cstdint>

UITestWorld::UITestWorld(int screenWidth, int screenHeight, bool headless) {
    engine::registerUIComponents();
    engine::Screen::setSize(screenWidth, screenHeight);
    folder_.write("UI/Atlas.json", atlasJson());
    folder_.write("UI/Atlas.png", twoTonePng(64, 32, 0xffffff, 0xffffff));
    folder_.write("UI/Other.json",
                  R"({"width": 16, "height": 16, "sprites": {"dot": {"x": 0, "y": 0, "w": 16, "h": 16}}})");
    folder_.write("UI/Other.png", twoTonePng(16, 16, 0xff0000, 0x0000ff));
    engine::Log::setQuiet(true);
    // The callback captures this, so it must be removed before the object goes away; the
    // destructor does that with logId_.
    logId_ = engine::Log::addCallback([this](const std::string& m, const std::string&, engine::LogKind k) {
        if (k == engine::LogKind::Error) errors.push_back(m);
    });
    engine::EngineConfig cfg;
    cfg.resourcesRoot = folder_.path();
    cfg.headless = headless;
    cfg.seed = 1;
    engine_ = std::make_unique<engine::Engine>(cfg);
    ui_ = std::make_unique<engine::UISystem>();
    root_ = engine_->world().createObject("UI Root");
    root_->addComponent<engine::UIRoot>();
}

UITestWorld::~UITestWorld() {
    // Both are torn down while the log callback is still registered, so an error logged during
    // their destruction still lands in errors.
    ui_.reset();
    engine_.reset();
    engine::Log::removeCallback(logId_);
    engine::Log::setQuiet(false);
    engine::Screen::setSize(1280, 720);
    engine::Time::setTimeScale(1.f);
}

std::string UITestWorld::atlasJson() {
    return R"({"width": 64, "height": 32, "sprites": {
        "button": {"x": 0, "y": 0, "w": 32, "h": 16, "border": [4, 2, 6, 3]},
        "icon": {"x": 32, "y": 0, "w": 24, "h": 20},
        "bar": {"x": 0, "y": 16, "w": 64, "h": 8}
    }})";
}

namespace {
std::uint32_t crc32(const std::string& data) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : data) {
        c ^= b;
        // The low bit is stretched to a full mask (0u - 1u is all ones), so the polynomial is
        // mixed in just when the bit shifted out is 1.
        for (int k = 0; k < 8; ++k)
            c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return c ^ 0xFFFFFFFFu;
}
void be32(std::string& out, std::uint32_t v) {
    for (int s = 24; s >= 0; s -= 8)
        out.push_back(static_cast<char>((v >> s) & 0xFF));
}
// The length counts the body alone, while the CRC covers the type and the body; type must hold at
// least four characters.
void chunk(std::string& png, const char* type, const std::string& body) {
    be32(png, static_cast<std::uint32_t>(body.size()));
    std::string typed = std::string(type, 4) + body;
    png += typed;
    be32(png, crc32(typed));
}
} // namespace

std::string UITestWorld::twoTonePng(int width, int height, unsigned top, unsigned bottom) {
    std::string raw;
    for (int y = 0; y < height; ++y) {
        raw.push_back(0); // no filter
        // With an odd height the middle row takes the bottom colour: for height 3, row 0 is top
        // and rows 1 and 2 are bottom.
        unsigned c = y < height / 2 ? top : bottom;
        for (int x = 0; x < width; ++x)
            raw += std::string{static_cast<char>((c >> 16) & 0xFF), static_cast<char>((c >> 8) & 0xFF),
                               static_cast<char>(c & 0xFF), '\xff'};
    }
    std::string z = "\x78\x01";
    // Adler-32 of the uncompressed bytes, which ends a zlib stream.
    std::uint32_t a = 1, bsum = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521u;
        bsum = (bsum + a) % 65521u;
    }
    // A stored block has a 16-bit length, hence the 65535 limit; the length is followed by its
    // complement, both low byte first. A 16x16 image gives 16 * (1 + 64) = 1040 bytes, so one
    // block.
    for (std::size_t pos = 0; pos < raw.size() || pos == 0;) {
        std::size_t n = std::min<std::size_t>(65535, raw.size() - pos);
        bool last = pos + n >= raw.size();
        z.push_back(last ? 1 : 0);
        z.push_back(static_cast<char>(n & 0xFF));
        z.push_back(static_cast<char>(n >> 8));
        z.push_back(static_cast<char>(~n & 0xFF));
        z.push_back(static_cast<char>((~n >> 8) & 0xFF));
        z += raw.substr(pos, n);
        pos += n;
        if (last) break;
    }
    be32(z, (bsum << 16) | a);
    std::string png = "\x89PNG\r\n\x1a\n";
    std::string ihdr;
    be32(ihdr, static_cast<std::uint32_t>(width));
    be32(ihdr, static_cast<std::uint32_t>(height));
    // Eight bits per channel, colour type 6 (RGBA), then default compression, filter and no
    // interlacing.
    ihdr += std::string{8, 6, 0, 0, 0};
    chunk(png, "IHDR", ihdr);
    chunk(png, "IDAT", z);
    chunk(png, "IEND", "");
    return png;
}

engine::GameObject& UITestWorld::object(const std::string& name, glm::vec2 position,
                                        engine::GameObject* parent) {
    engine::GameObject* g = world().createObject(name, &(parent ? parent : root_)->transform());
    g->transform().setLocalPosition(glm::vec3(position, 0.f));
    return *g;
}

engine::GameObject* UITestWorld::build(const nlohmann::json& node) {
    engine::ObjectBuilder b(world(), "test layout");
    return b.build(node, &root_->transform());
}
