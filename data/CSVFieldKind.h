#pragma once

#include <optional>
#include <string_view>

// The four kinds of value a table column can hold, named by the keyword row.
enum class CSVFieldKind { Int, Float, Array, String };

// The kind named by a keyword ("int", "float", "array", "string", compared
// exactly), or nothing for any other text.
inline std::optional<CSVFieldKind> CSVFieldKindFromKeyword(std::string_view keyword) {
    if (keyword == "int") return CSVFieldKind::Int;
    if (keyword == "float") return CSVFieldKind::Float;
    if (keyword == "array") return CSVFieldKind::Array;
    if (keyword == "string") return CSVFieldKind::String;
    return std::nullopt;
}

inline const char* CSVFieldKindKeyword(CSVFieldKind kind) {
    switch (kind) {
    case CSVFieldKind::Int:
        return "int";
    case CSVFieldKind::Float:
        return "float";
    case CSVFieldKind::Array:
        return "array";
    case CSVFieldKind::String:
        return "string";
    }
    return "?";
}
