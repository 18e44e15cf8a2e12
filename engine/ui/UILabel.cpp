/*
 * Turns tagged text into styled lines and sizes the widget to them. Setters that affect the layout
 * mark it dirty and refresh it: tags are parsed into colour runs, the runs are broken into lines,
 * the lines are measured and the size is written back to the widget. Asking for the lines also
 * redoes the layout when the wrap width or the font metrics changed since the last pass. Measuring
 * works on plain text, after the tags are gone.
 */
#include "engine/ui/UILabel.h"

#include "engine/core/Log.h"
#include "engine/ui/UIFont.h"

#include <algorithm>

namespace engine {

namespace {
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads "rrggbb" or "rrggbbaa" at s[pos..pos+n).
bool readHexColor(const std::string& s, std::size_t pos, std::size_t n, glm::vec4& out) {
    // Alpha stays 1 for six digits: "ff8000" gives 1, 128 / 255 = 0.50, 0 and 1. The caller must
    // have checked that all n characters exist.
    float ch[4] = {1.f, 1.f, 1.f, 1.f};
    for (std::size_t k = 0; k < n / 2; ++k) {
        int hi = hexDigit(s[pos + 2 * k]), lo = hexDigit(s[pos + 2 * k + 1]);
        if (hi < 0 || lo < 0) return false;
        ch[k] = static_cast<float>(hi * 16 + lo) / 255.f;
    }
    out = glm::vec4(ch[0], ch[1], ch[2], ch[3]);
    return true;
}

void appendText(std::vector<UIColorRun>& runs, const std::string& text, bool hasColor,
                const glm::vec4& color) {
    if (text.empty()) return;
    // Text in the same style joins the last run instead of starting another. The colour value is
    // ignored for untagged text.
    if (!runs.empty() && runs.back().hasColor == hasColor && (!hasColor || runs.back().color == color)) {
        runs.back().text += text;
        return;
    }
    runs.push_back(UIColorRun{text, hasColor, color});
}
} // namespace

std::vector<UIColorRun> UILabel::parseColorTags(const std::string& text) {
    std::vector<UIColorRun> runs;
    std::vector<glm::vec4> stack;
    std::string pending;
    auto flush = [&] {
        appendText(runs, pending, !stack.empty(), stack.empty() ? glm::vec4(1.f) : stack.back());
        pending.clear();
    };
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == '[') {
            if (text.compare(i, 3, "[-]") == 0) {
                flush();
                // A closing tag with nothing open is dropped without effect.
                if (!stack.empty()) stack.pop_back();
                i += 3;
                continue;
            }
            for (std::size_t n : {std::size_t(6), std::size_t(8)}) {
                glm::vec4 c;
                // In "a[ff0000]b" the tag opens at 1, so its closing bracket is expected at 1 + 6
                // + 1 = 8 and reading resumes at 1 + 8 = 9, the "b". The length check comes first
                // to keep the indexing in range.
                if (i + n + 1 < text.size() && text[i + n + 1] == ']' && readHexColor(text, i + 1, n, c)) {
                    flush();
                    stack.push_back(c);
                    i += n + 2;
                    // Jumps over the lines that append text[i] as a literal, since i already
                    // points past the tag.
                    goto next;
                }
            }
        }
        pending += text[i];
        ++i;
    next:;
    }
    flush();
    return runs;
}

std::string UILabel::stripColorTags(const std::string& text) {
    std::string out;
    for (const auto& r : parseColorTags(text))
        out += r.text;
    return out;
}

void UILabel::declareFields(SceneFields& f) {
    UIWidget::declareFields(f);
    f.add("text", text_, std::string());
    f.add("fontSize", fontSize_, kDefaultFontSize);
    f.add("alignment", alignment_, Alignment::Left,
          {{"left", Alignment::Left}, {"center", Alignment::Center}, {"right", Alignment::Right}});
    f.add("font", fontName_, std::string(UIFont::kDefaultName));
    // A label given a width wraps its lines unless told otherwise.
    f.add("overflow", overflow_, f.given("width") ? Overflow::Wrap : Overflow::Resize,
          {{"resize", Overflow::Resize}, {"wrap", Overflow::Wrap}});
}

void UILabel::configure(const SceneData& data) {
    UIWidget::configure(data);
    // Only the size limit is applied here; the first layout waits for awake.
    fontSize_ = std::max(1, fontSize_);
    dirty_ = true;
}

void UILabel::awake() {
    refreshLayout();
}

void UILabel::setText(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    dirty_ = true;
    refreshLayout();
}

void UILabel::setFontSize(int size) {
    size = std::max(1, size);
    if (size == fontSize_) return;
    fontSize_ = size;
    dirty_ = true;
    refreshLayout();
}

void UILabel::setOverflow(Overflow o) {
    overflow_ = o;
    dirty_ = true;
    refreshLayout();
}

void UILabel::setFontName(const std::string& name) {
    if (name == fontName_) return;
    fontName_ = name;
    dirty_ = true;
    refreshLayout();
}

UIFont& UILabel::font() const {
    return UIFont::get(fontName_);
}

float UILabel::lineHeight() const {
    return font().lineHeight(fontSize_);
}

void UILabel::ensureLayout() {
    UIFont& f = font();
    // In resize mode the value is -1 whatever the width, so the label's own resizing does not
    // trigger another layout.
    float wrapWidth = overflow_ == Overflow::Wrap ? width() : -1.f;
    if (!dirty_ && laidOutWidth_ == wrapWidth && laidOutMetrics_ == f.metricsVersion()) return;
    dirty_ = false;
    laidOutWidth_ = wrapWidth;
    lines_.clear();
    lines_.emplace_back();
    std::string plain; // the current line without tags, for measuring
    auto addPiece = [&](const std::string& piece, const UIColorRun& style) {
        appendText(lines_.back().runs, piece, style.hasColor, style.color);
        plain += piece;
    };
    auto newLine = [&] {
        // Trailing spaces of a wrapped line do not count.
        Line& l = lines_.back();
        while (!l.runs.empty() && !l.runs.back().text.empty() && l.runs.back().text.back() == ' ') {
            l.runs.back().text.pop_back();
            if (l.runs.back().text.empty()) l.runs.pop_back();
        }
        lines_.emplace_back();
        plain.clear();
    };
    for (const UIColorRun& run : parseColorTags(text_)) {
        std::size_t i = 0;
        while (i < run.text.size()) {
            if (run.text[i] == '\n') {
                // Unlike newLine, an explicit break keeps trailing spaces; two breaks in a row
                // give an empty line.
                lines_.emplace_back();
                plain.clear();
                ++i;
                continue;
            }
            // A word with the spaces that follow it.
            std::size_t j = i;
            while (j < run.text.size() && run.text[j] != ' ' && run.text[j] != '\n')
                ++j;
            while (j < run.text.size() && run.text[j] == ' ')
                ++j;
            std::string word = run.text.substr(i, j - i);
            // The whole line is measured with the new word, without trailing spaces. A word that
            // starts a line stays whole even when it is too wide. With approximate metrics at size
            // 20 and a width of 50, "aa bb" measures 56.6, so "bb" starts a second line and "aa"
            // loses its space.
            if (wrapWidth > 0.f && !plain.empty()) {
                std::string trimmed = plain + word;
                while (!trimmed.empty() && trimmed.back() == ' ')
                    trimmed.pop_back();
                if (f.measure(trimmed, fontSize_) > wrapWidth + 0.01f) newLine();
            }
            addPiece(word, run);
            i = j;
        }
    }
    // Read after wrapping, whose measurements may open the face and so change the version.
    laidOutMetrics_ = f.metricsVersion();
    for (Line& l : lines_) {
        std::string s;
        for (auto& r : l.runs)
            s += r.text;
        // Measured on the finished line, because wrapping may have trimmed its trailing spaces.
        l.width = f.measure(s, fontSize_);
    }
}

const std::vector<UILabel::Line>& UILabel::lines() {
    ensureLayout();
    return lines_;
}

glm::vec2 UILabel::printedSize() {
    ensureLayout();
    float w = 0.f;
    for (auto& l : lines_)
        w = std::max(w, l.width);
    // The layout holds at least one line, so an empty text still has the height of one.
    return glm::vec2(w, lineHeight() * static_cast<float>(lines_.size()));
}

void UILabel::refreshLayout() {
    glm::vec2 size = printedSize();
    // Wrap mode writes only the height, because there the width is the input the lines were broken
    // to.
    if (overflow_ == Overflow::Resize)
        setDimensions(size.x, size.y);
    else
        setHeight(size.y);
}

} // namespace engine
