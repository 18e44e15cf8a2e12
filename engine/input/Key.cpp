/*
 * Maps keys to their names and back through one table indexed by the enum's value.
 */
#include "engine/input/Key.h"

#include <array>

namespace engine {

namespace {
// The order must match Key exactly, since an entry's position is its key's value: "A" is 1 and "0"
// is 27, the value of Num0. A name missing at the end would compile and leave an empty entry.
constexpr std::array<std::string_view, static_cast<int>(Key::Count)> kNames = {
    "Unknown", "A",         "B",          "C",           "D",
    "E",       "F",         "G",          "H",           "I",
    "J",       "K",         "L",          "M",           "N",
    "O",       "P",         "Q",          "R",           "S",
    "T",       "U",         "V",          "W",           "X",
    "Y",       "Z",         "0",          "1",           "2",
    "3",       "4",         "5",          "6",           "7",
    "8",       "9",         "Left",       "Right",       "Up",
    "Down",    "Space",     "Return",     "Escape",      "Backspace",
    "Tab",     "LeftShift", "RightShift", "LeftControl", "RightControl",
    "F1",      "F2",        "F3",         "F4",          "F5",
    "F6",      "F7",        "F8",         "F9",          "F10",
    "F11",     "F12",       "PadA",       "PadB",        "PadX",
    "PadY"};
} // namespace

std::string_view keyName(Key key) {
    int i = static_cast<int>(key);
    return i >= 0 && i < static_cast<int>(Key::Count) ? kNames[static_cast<std::size_t>(i)] : "Unknown";
}

// Linear search with an exact, case-sensitive match, so "escape" gives Unknown while "Escape"
// gives Key::Escape.
Key keyFromName(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<Key>(i);
    return Key::Unknown;
}

} // namespace engine
