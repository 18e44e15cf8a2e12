#include "engine/core/JsonText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace engine {

namespace {
// The characters depth() stops at outside strings, and inside them.
struct Stops {
    bool outside[256] = {};
    bool inside[256] = {};
    constexpr Stops() {
        for (unsigned char c : {'"', '[', '{', ']', '}'})
            outside[c] = true;
        inside[static_cast<unsigned char>('"')] = inside[static_cast<unsigned char>('\\')] = true;
    }
};
constexpr Stops kStops;

// Reads the plain JSON the game's files are made of (objects, lists, names, numbers, texts
// with the short escapes, valid UTF-8) straight into the value, a text's characters copied
// once and a number converted once from the text itself. Anything else (a \\u escape, a
// number beyond a double's range, a syntax error) makes it give up: nlohmann's parser then
// reads the whole text again, so an error's message and any unusual value come out exactly
// as that parser gives them.
class PlainReader {
public:
    explicit PlainReader(std::string_view text) : p_(text.data()), end_(text.data() + text.size()) {}

    bool document(nlohmann::json& out) {
        skipSpace();
        if (!value(out)) return false;
        skipSpace();
        return p_ == end_;
    }

private:
    void skipSpace() {
        while (p_ != end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t'))
            ++p_;
    }
    bool digit() const { return p_ != end_ && *p_ >= '0' && *p_ <= '9'; }
    void digits() {
        while (digit())
            ++p_;
    }

    bool value(nlohmann::json& out) {
        if (p_ == end_) return false;
        switch (*p_) {
        case '{':
            return object(out);
        case '[':
            return array(out);
        case '"': {
            std::string s;
            if (!string(s)) return false;
            out = std::move(s);
            return true;
        }
        case 't':
            return word("true", out, nlohmann::json(true));
        case 'f':
            return word("false", out, nlohmann::json(false));
        case 'n':
            return word("null", out, nlohmann::json(nullptr));
        default:
            return number(out);
        }
    }

    bool word(std::string_view w, nlohmann::json& out, nlohmann::json v) {
        if (static_cast<std::size_t>(end_ - p_) < w.size() || std::string_view(p_, w.size()) != w)
            return false;
        p_ += w.size();
        out = std::move(v);
        return true;
    }

    bool object(nlohmann::json& out) {
        ++p_;
        out = nlohmann::json::object();
        auto& fields = out.get_ref<nlohmann::json::object_t&>();
        skipSpace();
        if (p_ != end_ && *p_ == '}') {
            ++p_;
            return true;
        }
        for (;;) {
            skipSpace();
            if (p_ == end_ || *p_ != '"') return false;
            std::string key;
            if (!string(key)) return false;
            skipSpace();
            if (p_ == end_ || *p_ != ':') return false;
            ++p_;
            skipSpace();
            // A name given twice keeps its last value, as nlohmann's parser does.
            if (!value(fields[std::move(key)])) return false;
            skipSpace();
            if (p_ == end_) return false;
            if (*p_ == ',') {
                ++p_;
                continue;
            }
            if (*p_ != '}') return false;
            ++p_;
            return true;
        }
    }

    bool array(nlohmann::json& out) {
        ++p_;
        out = nlohmann::json::array();
        auto& items = out.get_ref<nlohmann::json::array_t&>();
        skipSpace();
        if (p_ != end_ && *p_ == ']') {
            ++p_;
            return true;
        }
        for (;;) {
            skipSpace();
            if (!value(items.emplace_back())) return false;
            skipSpace();
            if (p_ == end_) return false;
            if (*p_ == ',') {
                ++p_;
                continue;
            }
            if (*p_ != ']') return false;
            ++p_;
            return true;
        }
    }

    // The continuation bytes of one UTF-8 character whose first byte is c, checked as
    // strictly as nlohmann's reader (no overlong forms, no surrogates, nothing past U+10FFFF).
    bool utf8(unsigned char c) {
        auto in = [&](int i, unsigned char lo, unsigned char hi) {
            if (end_ - p_ <= i) return false;
            const auto b = static_cast<unsigned char>(p_[i]);
            return b >= lo && b <= hi;
        };
        int n = 0;
        bool ok = false;
        if (c >= 0xC2 && c <= 0xDF)
            n = 1, ok = in(1, 0x80, 0xBF);
        else if (c == 0xE0)
            n = 2, ok = in(1, 0xA0, 0xBF) && in(2, 0x80, 0xBF);
        else if ((c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF)
            n = 2, ok = in(1, 0x80, 0xBF) && in(2, 0x80, 0xBF);
        else if (c == 0xED)
            n = 2, ok = in(1, 0x80, 0x9F) && in(2, 0x80, 0xBF);
        else if (c == 0xF0)
            n = 3, ok = in(1, 0x90, 0xBF) && in(2, 0x80, 0xBF) && in(3, 0x80, 0xBF);
        else if (c >= 0xF1 && c <= 0xF3)
            n = 3, ok = in(1, 0x80, 0xBF) && in(2, 0x80, 0xBF) && in(3, 0x80, 0xBF);
        else if (c == 0xF4)
            n = 3, ok = in(1, 0x80, 0x8F) && in(2, 0x80, 0xBF) && in(3, 0x80, 0xBF);
        if (!ok) return false;
        p_ += n + 1;
        return true;
    }

    bool string(std::string& out) {
        ++p_;
        const char* run = p_;
        while (p_ != end_) {
            const auto c = static_cast<unsigned char>(*p_);
            if (c == '"') {
                out.append(run, p_);
                ++p_;
                return true;
            }
            if (c < 0x20) return false;
            if (c < 0x80 && c != '\\') {
                ++p_;
                continue;
            }
            if (c >= 0x80) {
                if (!utf8(c)) return false;
                continue;
            }
            out.append(run, p_);
            if (end_ - p_ < 2) return false;
            char e = p_[1];
            switch (e) {
            case '"':
            case '\\':
            case '/':
                break;
            case 'b':
                e = '\b';
                break;
            case 'f':
                e = '\f';
                break;
            case 'n':
                e = '\n';
                break;
            case 'r':
                e = '\r';
                break;
            case 't':
                e = '\t';
                break;
            default:
                return false; // \\u and anything else: nlohmann's reader decides
            }
            out.push_back(e);
            p_ += 2;
            run = p_;
        }
        return false;
    }

    // -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)? as nlohmann reads it: a whole number
    // without a sign is unsigned, with one signed; a whole number too large for its kind,
    // and any number with a fraction or an exponent, a double.
    bool number(nlohmann::json& out) {
        const char* start = p_;
        const bool negative = *p_ == '-';
        if (negative) ++p_;
        if (!digit()) return false;
        if (*p_ == '0')
            ++p_;
        else
            digits();
        bool whole = true;
        if (p_ != end_ && *p_ == '.') {
            ++p_;
            if (!digit()) return false;
            digits();
            whole = false;
        }
        if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
            ++p_;
            if (p_ != end_ && (*p_ == '+' || *p_ == '-')) ++p_;
            if (!digit()) return false;
            digits();
            whole = false;
        }
        if (whole) {
            if (negative) {
                std::int64_t v = 0;
                if (auto r = std::from_chars(start, p_, v); r.ec == std::errc() && r.ptr == p_) {
                    out = static_cast<nlohmann::json::number_integer_t>(v);
                    return true;
                }
            } else {
                std::uint64_t v = 0;
                if (auto r = std::from_chars(start, p_, v); r.ec == std::errc() && r.ptr == p_) {
                    out = static_cast<nlohmann::json::number_unsigned_t>(v);
                    return true;
                }
            }
        }
        double d = 0.0;
        auto r = std::from_chars(start, p_, d);
        if (r.ec != std::errc() || r.ptr != p_ || !std::isfinite(d)) return false;
        out = d;
        return true;
    }

    const char* p_;
    const char* end_;
};
} // namespace

// Skips from one character that matters to the next: the scene, template and atlas files
// a start and a fight read are mostly names and numbers.
int JsonText::depth(std::string_view text) {
    int current = 0;
    int deepest = 0;
    bool inString = false;
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n; ++i) {
        const bool* stops = inString ? kStops.inside : kStops.outside;
        while (i < n && !stops[static_cast<unsigned char>(text[i])])
            ++i;
        if (i == n) break;
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else
                inString = false;
            continue;
        }
        switch (c) {
        case '"':
            inString = true;
            break;
        case '[':
        case '{':
            deepest = std::max(deepest, ++current);
            break;
        default: // ']' or '}'
            if (current > 0) --current;
            break;
        }
    }
    return deepest;
}

nlohmann::json JsonText::parse(std::string_view text, std::string& error) {
    const int d = depth(text);
    if (d > kMaxDepth) {
        error = "nested " + std::to_string(d) + " levels deep, more than the " + std::to_string(kMaxDepth) +
                " allowed";
        return nlohmann::json(nlohmann::json::value_t::discarded);
    }
    nlohmann::json plain;
    if (PlainReader(text).document(plain)) return plain;
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        error = e.what();
    }
    return nlohmann::json(nlohmann::json::value_t::discarded);
}

} // namespace engine
