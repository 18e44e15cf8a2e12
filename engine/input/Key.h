#pragma once

#include <string_view>

namespace engine {

// Keyboard keys the game and its tools use. The device back key is Escape.
enum class Key : int {
    Unknown = 0,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Num0,
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9,
    Left,
    Right,
    Up,
    Down,
    Space,
    Return,
    Escape,
    Backspace,
    Tab,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    // Gamepad face buttons (the d-pad arrives as the arrow keys).
    PadA,
    PadB,
    PadX,
    PadY,
    Count
};

constexpr Key kBackKey = Key::Escape;

std::string_view keyName(Key key);
Key keyFromName(std::string_view name);

} // namespace engine
