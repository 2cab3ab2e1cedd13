#pragma once
// Gamepad buttons, named as SDL's game controller names them ("a", "b", "start", "dpup", ...).
#include <optional>
#include <string_view>

enum class PadButton {
    A, B, X, Y, Back, Guide, Start, LeftStick, RightStick, LeftShoulder, RightShoulder,
    DpadUp, DpadDown, DpadLeft, DpadRight,
    Count
};

inline constexpr int PadButtonCount = static_cast<int>(PadButton::Count);

std::string_view PadButtonName(PadButton button);
/// The button with this SDL name, ignoring case; none for an unknown name.
std::optional<PadButton> PadButtonFromName(std::string_view name);
