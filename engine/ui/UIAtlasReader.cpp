/*
 * Reads a sprite table directly from its text with a small forward-only scanner. The scanner hands
 * each key of an object to a callback, which must consume the value; nested objects are read by
 * nested callbacks. The first thing that does not fit returns false all the way up, and no message
 * is logged, as the caller is expected to try another reader. Keys are tracked in bit masks, which
 * serve both to refuse repeats and to check that the required ones were present.
 */
#include "engine/ui/UIAtlasReader.h"

#include <algorithm>
#include <array>
#include <string>

namespace engine {

namespace {

// Walks the text once, with at_ never going past its end. A failed call may leave at_ partway
// through a token, so scanning is not resumed after a failure. It keeps only a view, and the names
// it hands out point into the same text, which must outlive them.
class Scanner {
public:
    explicit Scanner(std::string_view text) : text_(text) {}

    void skipSpace() {
        while (at_ < text_.size() &&
               (text_[at_] == ' ' || text_[at_] == '\n' || text_[at_] == '\r' || text_[at_] == '\t'))
            ++at_;
    }
    // On a mismatch only the white space is consumed, so another character can be tried next, as
    // members() does with "," and "}".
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
            // Control characters, non-ASCII bytes and backslashes are refused, so the view can be
            // used as the name without any decoding.
            if (c < 0x20 || c >= 0x80 || c == '\\') return false;
            ++at_;
        }
        // The text ended before the closing quote.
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
        // Nine digits always fit an int (at most 999999999). "0" passes but "07" does not, as JSON
        // allows no leading zeros.
        if (digits == 0 || digits > 9 || (digits > 1 && text_[start] == '0')) return false;
        // Without this, 1.5 would be taken as 1 with ".5" left over; refusing it here leaves
        // fractions to the general reader.
        if (at_ < text_.size() && (text_[at_] == '.' || text_[at_] == 'e' || text_[at_] == 'E')) return false;
        out = static_cast<int>(negative ? -value : value);
        return true;
    }
    bool boolean(bool& out) {
        skipSpace();
        for (const bool value : {true, false}) {
            const std::string_view word = value ? "true" : "false";
            // Letters after the word are not looked at here: "truex" matches, and then fails where
            // the caller expects a comma or a brace.
            if (text_.substr(at_, word.size()) == word) {
                at_ += word.size();
                out = value;
                return true;
            }
        }
        return false;
    }
    // Members of an object, "{" already taken: calls member(key) for each, which reads the
    // value; false when member() fails.
    template <typename Member> bool members(Member&& member) {
        // An empty object ends here. After a comma the loop requires another name, so a trailing
        // comma is refused.
        if (take('}')) return true;
        do {
            std::string_view key;
            if (!name(key) || !take(':') || !member(key)) return false;
        } while (take(','));
        return take('}');
    }

private:
    std::string_view text_;
    std::size_t at_ = 0;
};

// A key of `keys` read once: false for another key or a key seen before.
template <std::size_t N>
bool firstTime(std::string_view key, const std::array<std::string_view, N>& keys, unsigned& seen) {
    for (std::size_t i = 0; i < N; ++i)
        if (key == keys[i]) {
            // The bit follows the key's position in the array, so the order of the arrays is tied
            // to the masks tested by the callers.
            const unsigned bit = 1u << i;
            if (seen & bit) return false;
            seen |= bit;
            return true;
        }
    return false;
}

// Fills d from one sprite object. "border", "white" and "page" may be left out and then keep the
// defaults of a fresh UISpriteData.
bool readSprite(Scanner& in, std::string_view name, UISpriteData& d) {
    static constexpr std::array<std::string_view, 7> kKeys = {"x", "y", "w", "h", "border", "white", "page"};
    d = UISpriteData{};
    d.name = std::string(name);
    unsigned seen = 0;
    if (!in.take('{')) return false;
    const bool ok = in.members([&](std::string_view key) {
        if (!firstTime(key, kKeys, seen)) return false;
        if (key == "border") {
            std::array<int, 4> b{};
            if (!in.take('[')) return false;
            // Exactly four numbers: a comma is required before each one but the first, and the
            // closing bracket must follow the fourth.
            for (std::size_t i = 0; i < b.size(); ++i)
                if ((i > 0 && !in.take(',')) || !in.integer(b[i])) return false;
            if (!in.take(']')) return false;
            d.borderLeft = b[0];
            d.borderBottom = b[1];
            d.borderRight = b[2];
            d.borderTop = b[3];
            return true;
        }
        if (key == "white") return in.boolean(d.white);
        if (key == "page") return in.integer(d.page);
        // Only x, y, w and h are left at this point, because firstTime() has refused unknown keys.
        return in.integer(key == "x" ? d.x : key == "y" ? d.y : key == "w" ? d.width : d.height);
    });
    return ok && (seen & 0xfu) == 0xfu; // x, y, w and h
}

} // namespace

// The outputs are written while reading, so they mean something only when this returns true.
bool UIAtlasReader::read(std::string_view text, int& width, int& height, int& pages,
                         std::vector<UISpriteData>& sprites) {
    // The first three keys are required and match the mask 0x7 below; "pages" comes last because
    // it is optional.
    static constexpr std::array<std::string_view, 4> kKeys = {"width", "height", "sprites", "pages"};
    sprites.clear();
    pages = 1;
    Scanner in(text);
    unsigned seen = 0;
    // Views into the text rather than into the sprites, whose own strings can move when the vector
    // grows.
    std::vector<std::string_view> names;
    if (!in.take('{')) return false;
    const bool ok = in.members([&](std::string_view key) {
        if (!firstTime(key, kKeys, seen)) return false;
        if (key == "width") return in.integer(width);
        if (key == "height") return in.integer(height);
        if (key == "pages") return in.integer(pages);
        if (!in.take('{')) return false;
        return in.members([&](std::string_view spriteName) {
            names.push_back(spriteName);
            sprites.emplace_back();
            // The reference to the last element holds because nothing is added to the vector until
            // this sprite has been read.
            return readSprite(in, spriteName, sprites.back());
        });
    });
    if (!ok || !in.atEnd() || (seen & 0x7u) != 0x7u || width <= 0 || height <= 0 || pages <= 0 ||
        pages > kMaxPages)
        return false;
    // No sprite twice (the build writes them in order).
    if (!std::is_sorted(names.begin(), names.end())) std::sort(names.begin(), names.end());
    // Once sorted, equal names are neighbours, so one pass finds a repeat. Only the views are
    // sorted; the sprites keep the text's order.
    return std::adjacent_find(names.begin(), names.end()) == names.end();
}

} // namespace engine
