#pragma once
// Keyboard keys, named as SDL names them ("Up", "Space", "Left Shift", "F3", "A", "0").
#include <optional>
#include <string_view>

enum class Key {
    Up, Down, Left, Right,
    Space, Escape, Return, Tab, Backspace, Delete,
    LeftShift, RightShift, LeftCtrl, RightCtrl, LeftAlt, RightAlt,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Count
};

inline constexpr int KeyCount = static_cast<int>(Key::Count);

/// SDL's name of the key.
std::string_view KeyName(Key key);
/// The key with this SDL name, ignoring case; none for an unknown name.
std::optional<Key> KeyFromName(std::string_view name);
