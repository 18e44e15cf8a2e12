#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct _TTF_Font;

namespace engine {
struct TtfLibrary;
}

namespace engine {

// A caption font by name ("DejaVuSans-Bold"): text metrics for layout and, when drawing,
// the TrueType face. The face is opened with SDL2_ttf at first use in a windowed run
// (or when the renderer needs it), loading SDL2_ttf then; until then, as in headless runs, metrics are an
// approximation of the face's proportions. The face is rasterised at one base size and
// scaled, so all sizes of a font share one glyph texture.
class UIFont {
public:
    static constexpr int kBaseSize = 48;
    static constexpr const char* kDefaultName = "DejaVuSans-Bold";

    static UIFont& get(const std::string& name);
    ~UIFont();
    UIFont(const UIFont&) = delete;
    UIFont& operator=(const UIFont&) = delete;

    const std::string& name() const { return name_; }

    // Where the face file is: "Fonts/<name>.ttf" under the resources, else the system's
    // DejaVu folder.
    static std::optional<std::filesystem::path> locate(const std::string& name);
    // Opens the face (once); false, with a logged message naming the font, when it cannot.
    bool loadTrueType();
    bool trueTypeLoaded() const { return face_ != nullptr; }
    _TTF_Font* face() const { return face_; }
    // SDL2_ttf, loaded with the face (nullptr until then).
    const TtfLibrary* library() const { return ttf_; }

    // Width of a line of UTF-8 text (no colour tags) at a font size, in virtual pixels.
    float measure(std::string_view utf8, int fontSize);
    float lineHeight(int fontSize);
    // Distance from a line's top to its baseline.
    float ascent(int fontSize);
    // The code points of UTF-8 text (malformed bytes read as '?').
    static std::u32string decodeUtf8(std::string_view utf8);

    // Bumped when the metrics change (the face was opened).
    int metricsVersion() const { return face_ ? 1 : 0; }

private:
    explicit UIFont(std::string name) : name_(std::move(name)) {}
    void autoLoad();

    std::string name_;
    _TTF_Font* face_ = nullptr;
    const TtfLibrary* ttf_ = nullptr;
    bool tried_ = false;
};

} // namespace engine
