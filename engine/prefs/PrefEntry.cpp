/*
 * Turns a preference entry into text, choosing the one value field that its kind names.
 */
#include "engine/prefs/PrefEntry.h"

#include <cstdio>

namespace engine {

const char* prefKindName(PrefKind kind) {
    switch (kind) {
    case PrefKind::Int:
        return "int";
    case PrefKind::Float:
        return "float";
    case PrefKind::String:
        return "string";
    }
    return "int";
}

std::string PrefEntry::valueText() const {
    switch (kind) {
    case PrefKind::Int:
        return std::to_string(i);
    case PrefKind::Float: {
        char buf[64];
        // Nine significant digits are enough to read the same 32-bit float back.
        std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(f));
        return buf;
    }
    case PrefKind::String:
        return s;
    }
    return {};
}

} // namespace engine
