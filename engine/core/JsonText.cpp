#include "engine/core/JsonText.h"

namespace engine {

int JsonText::depth(std::string_view text) {
    int current = 0;
    int deepest = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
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
        case ']':
        case '}':
            if (current > 0) --current;
            break;
        default:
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
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        error = e.what();
    }
    return nlohmann::json(nlohmann::json::value_t::discarded);
}

} // namespace engine
