#pragma once

#include "engine/ui/UIColorRun.h"
#include "engine/ui/UIWidget.h"

#include <string>
#include <vector>

namespace engine {

class UIFont;

// A widget showing text in one font and size. Colour tags "[rrggbb]" (or "[rrggbbaa]")
// colour the text up to the matching "[-]"; tags nest. Without a width in the layout the
// label sizes itself to its text ("resize"); with one, lines wrap at word breaks to fit
// ("wrap") and the height follows. Lines are aligned left, centred or right.
class UILabel : public UIWidget {
public:
    enum class Alignment { Left, Center, Right };
    enum class Overflow { Resize, Wrap };
    struct Line {
        std::vector<UIColorRun> runs;
        float width = 0.f;
    };

    static constexpr int kDefaultFontSize = 20;

    void declareFields(SceneFields& f) override;
    void configure(const SceneData& data) override;
    void awake() override;

    const std::string& text() const { return text_; }
    void setText(const std::string& text);
    int fontSize() const { return fontSize_; }
    void setFontSize(int size);
    Alignment alignment() const { return alignment_; }
    void setAlignment(Alignment a) { alignment_ = a; }
    Overflow overflow() const { return overflow_; }
    void setOverflow(Overflow o);
    const std::string& fontName() const { return fontName_; }
    void setFontName(const std::string& name);
    UIFont& font() const;

    // The laid-out lines (recomputed when the text, size, font or width changed).
    const std::vector<Line>& lines();
    // Size of the printed text in virtual pixels.
    glm::vec2 printedSize();
    float lineHeight() const;
    // Lays the text out again and resizes the widget as its overflow mode says.
    void refreshLayout();

    // "[ff0000]red[-] plain" -> {"red", red}, {" plain", none}. Malformed tags stay text.
    static std::vector<UIColorRun> parseColorTags(const std::string& text);
    static std::string stripColorTags(const std::string& text);

private:
    void ensureLayout();

    std::string text_;
    int fontSize_ = kDefaultFontSize;
    Alignment alignment_ = Alignment::Left;
    Overflow overflow_ = Overflow::Resize;
    std::string fontName_ = "DejaVuSans-Bold";
    std::vector<Line> lines_;
    bool dirty_ = true;
    float laidOutWidth_ = -1.f;
    int laidOutMetrics_ = -1;
};

} // namespace engine
