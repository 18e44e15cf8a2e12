#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace engine {

// Reading JSON from data files that a user may have edited: text nested deeper than any
// of the game's files is refused before it is parsed, so that nothing that walks the
// result (the scene builder, copies, dumps) can run out of stack.
class JsonText {
public:
    static constexpr int kMaxDepth = 100;

    // Deepest nesting of arrays and objects in the text, strings skipped.
    static int depth(std::string_view text);

    // The parsed value; a discarded value with `error` set when the text is malformed or
    // nested deeper than kMaxDepth.
    static nlohmann::json parse(std::string_view text, std::string& error);
};

} // namespace engine
