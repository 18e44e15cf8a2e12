#include "engine/core/JsonText.h"

#include <gtest/gtest.h>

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
