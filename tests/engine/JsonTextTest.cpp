#include "engine/core/JsonText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using engine::JsonText;

TEST(JsonText, DepthCountsNestingOutsideStringsOnly) {
    const struct {
        std::string text;
        int depth;
    } cases[] = {
        {"", 0},
        {"42", 0},
        {R"({"a": [1, {"b": []}], "c": {}})", 4},
        {R"(["[[[{", "}}}"])", 1},          // brackets in strings do not count
        {R"(["a \" [[[", "\\", [[]]])", 3}, // an escaped quote stays in the string; "\\" ends it
        {R"({"name": "ends in a backslash \\"})", 1},
        {"]]]}[[", 2}, // stray closers do not go below zero
        {R"(["unterminated [[[)", 1},
        {"[\"\\", 1}, // an escape as the last character
        {std::string(150, '[') + std::string(150, ']'), 150},
    };
    for (const auto& c : cases)
        EXPECT_EQ(JsonText::depth(c.text), c.depth) << c.text;
}

TEST(JsonText, TextNestedTooDeepIsRefusedBeforeParsing) {
    std::string error;
    const std::string deep =
        std::string(JsonText::kMaxDepth + 1, '[') + std::string(JsonText::kMaxDepth + 1, ']');
    EXPECT_TRUE(JsonText::parse(deep, error).is_discarded());
    EXPECT_NE(error.find("101 levels"), std::string::npos) << error;
    error.clear();
    const std::string fine = std::string(JsonText::kMaxDepth, '[') + std::string(JsonText::kMaxDepth, ']');
    EXPECT_FALSE(JsonText::parse(fine, error).is_discarded()) << error;
}

namespace {
// Equal values of the same kinds all the way down (nlohmann's == holds 1, 1u and 1.0 equal).
bool sameValue(const nlohmann::json& a, const nlohmann::json& b) {
    if (a.type() != b.type()) return false;
    if (a.is_object()) {
        if (a.size() != b.size()) return false;
        for (auto it = a.begin(); it != a.end(); ++it)
            if (!b.contains(it.key()) || !sameValue(*it, b[it.key()])) return false;
        return true;
    }
    if (a.is_array()) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (!sameValue(a[i], b[i])) return false;
        return true;
    }
    if (a.is_number_float()) return std::signbit(a.get<double>()) == std::signbit(b.get<double>()) && a == b;
    return a == b;
}
} // namespace

// The game's own reader of plain JSON stands in for nlohmann's: every text gives the value
// nlohmann gives (the same kinds of number, the same texts), and what it refuses, the same
// message.
TEST(JsonText, ReadsEveryTextAsNlohmannDoes) {
    const std::string cases[] = {
        // plain scene data
        R"({"name": "Panel", "position": [0, -1.5, 2e2], "active": false, "tag": null, "children": []})",
        " \t\r\n[1, 2 , 3 ]\n",
        R"({"a": {}, "b": [[], {}], "c": [{"d": [true]}]})",
        // numbers: unsigned, signed, doubles, beyond 64 bits, -0, exponents, out of range
        "[0, -0, 7, -7, 0.0, -0.0, 1.25, 1E3, 1e+3, 2.5e-3, 0.1, 3.4028234663852886e38]",
        "[18446744073709551615, 18446744073709551616, -9223372036854775808, -9223372036854775809]",
        "[1e400]",
        "[1e-400]",
        "[01]",
        "[1.]",
        "[.5]",
        "[-]",
        "[1e]",
        "[+1]",
        // texts: short escapes, \u escapes, UTF-8, raw control characters, bad UTF-8
        R"(["a\"b\\c\/d\b\f\n\r\t", "", "\u00e9\ud83d\ude00", "\x"])",
        "[\"caf\xc3\xa9 \xe2\x80\xa6 \xf0\x9f\x98\x80\"]",
        "[\"tab\there\"]",
        "[\"\xc0\xaf\"]",
        "[\"\xed\xa0\x80\"]",
        "[\"\xf4\x90\x80\x80\"]",
        "[\"\xe2\x80\"]",
        "\xef\xbb\xbf{\"bom\": 1}",
        // a name given twice keeps its last value
        R"({"k": 1, "k": [2], "j": {"x": 1}, "j": 3})",
        // malformed
        "",
        "   ",
        R"({"a" 1})",
        R"({"a": 1,})",
        "[1, 2,]",
        "[1 2]",
        R"({"a": 1} x)",
        R"({1: 2})",
        "[tru]",
        "[nul, false]",
        R"(["unterminated)",
        "{",
    };
    for (const auto& text : cases) {
        std::string error;
        const nlohmann::json got = JsonText::parse(text, error);
        nlohmann::json want;
        std::string wantError;
        try {
            want = nlohmann::json::parse(text);
        } catch (const nlohmann::json::exception& e) {
            want = nlohmann::json(nlohmann::json::value_t::discarded);
            wantError = e.what();
        }
        EXPECT_EQ(got.is_discarded(), want.is_discarded()) << text;
        EXPECT_EQ(error, wantError) << text;
        if (!want.is_discarded()) {
            EXPECT_TRUE(sameValue(got, want)) << text << "\n" << got.dump() << "\n" << want.dump();
        }
    }
}
