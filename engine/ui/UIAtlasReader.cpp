#include "engine/ui/UIAtlasReader.h"

#include <array>
#include <set>
#include <string>

namespace engine {

namespace {

class Scanner {
public:
    explicit Scanner(std::string_view text) : text_(text) {}

    void skipSpace() {
        while (at_ < text_.size() &&
               (text_[at_] == ' ' || text_[at_] == '\n' || text_[at_] == '\r' || text_[at_] == '\t'))
            ++at_;
    }
    bool take(char c) {
        skipSpace();
        if (at_ < text_.size() && text_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }
    bool atEnd() {
        skipSpace();
        return at_ == text_.size();
    }
    // A string of printable ASCII without escapes.
    bool name(std::string_view& out) {
        if (!take('"')) return false;
        const std::size_t start = at_;
        while (at_ < text_.size() && text_[at_] != '"') {
            const unsigned char c = static_cast<unsigned char>(text_[at_]);
            if (c < 0x20 || c >= 0x80 || c == '\\') return false;
            ++at_;
        }
        if (at_ == text_.size()) return false;
        out = text_.substr(start, at_ - start);
        ++at_;
        return true;
    }
    // A JSON integer (no fraction, no exponent) of at most nine digits.
    bool integer(int& out) {
        skipSpace();
        const bool negative = at_ < text_.size() && text_[at_] == '-';
        if (negative) ++at_;
        const std::size_t start = at_;
        long value = 0;
        while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') {
            value = value * 10 + (text_[at_] - '0');
            ++at_;
        }
        const std::size_t digits = at_ - start;
        if (digits == 0 || digits > 9 || (digits > 1 && text_[start] == '0')) return false;
        if (at_ < text_.size() && (text_[at_] == '.' || text_[at_] == 'e' || text_[at_] == 'E')) return false;
        out = static_cast<int>(negative ? -value : value);
        return true;
    }
    // Members of an object, "{" already taken: calls member(key) for each, which reads the
    // value; false on a repeated key or when member() fails.
    template <typename Member> bool members(Member&& member) {
        if (take('}')) return true;
        std::set<std::string_view> seen;
        do {
            std::string_view key;
            if (!name(key) || !seen.insert(key).second || !take(':') || !member(key)) return false;
        } while (take(','));
        return take('}');
    }

private:
    std::string_view text_;
    std::size_t at_ = 0;
};

bool readSprite(Scanner& in, std::string_view name, UISpriteData& d) {
    d = UISpriteData{};
    d.name = std::string(name);
    int found = 0;
    if (!in.take('{')) return false;
    const bool ok = in.members([&](std::string_view key) {
        if (key == "border") {
            std::array<int, 4> b{};
            if (!in.take('[')) return false;
            for (std::size_t i = 0; i < b.size(); ++i)
                if ((i > 0 && !in.take(',')) || !in.integer(b[i])) return false;
            if (!in.take(']')) return false;
            d.borderLeft = b[0];
            d.borderBottom = b[1];
            d.borderRight = b[2];
            d.borderTop = b[3];
            return true;
        }
        int* field = key == "x"   ? &d.x
                     : key == "y" ? &d.y
                     : key == "w" ? &d.width
                     : key == "h" ? &d.height
                                  : nullptr;
        if (!field || !in.integer(*field)) return false;
        ++found;
        return true;
    });
    return ok && found == 4;
}

} // namespace

bool UIAtlasReader::read(std::string_view text, int& width, int& height, std::vector<UISpriteData>& sprites) {
    sprites.clear();
    Scanner in(text);
    bool haveWidth = false, haveHeight = false, haveSprites = false;
    if (!in.take('{')) return false;
    const bool ok = in.members([&](std::string_view key) {
        if (key == "width") return haveWidth = in.integer(width);
        if (key == "height") return haveHeight = in.integer(height);
        if (key != "sprites" || !in.take('{')) return false;
        haveSprites = true;
        return in.members([&](std::string_view spriteName) {
            sprites.emplace_back();
            return readSprite(in, spriteName, sprites.back());
        });
    });
    return ok && in.atEnd() && haveWidth && haveHeight && haveSprites && width > 0 && height > 0;
}

} // namespace engine
