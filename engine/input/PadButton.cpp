/*
 * Translates between gamepad buttons and their names with a constant table whose positions are the
 * values of PadButton; the lookup by name is a linear search.
 */
#include "engine/input/PadButton.h"

#include <array>

namespace {

// In the order of PadButton, which is also SDL's order.
constexpr std::array<std::string_view, PadButtonCount> kNames{
    "a",     "b",         "x",          "y",            "back",          "guide", "start", "leftstick",
    "rightstick", "leftshoulder", "rightshoulder", "dpup", "dpdown", "dpleft", "dpright"};

// Lowers only the first argument, so the second must already be lower case: "DpUp" matches "dpup",
// but swapped they would differ.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const char c = (a[i] >= 'A' && a[i] <= 'Z') ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
        if (c != b[i]) return false;
    }
    return true;
}

}  // namespace

std::string_view PadButtonName(PadButton button) {
    // The views point into string literals and never expire.
    const auto index = static_cast<size_t>(button);
    return index < kNames.size() ? kNames[index] : std::string_view();
}

std::optional<PadButton> PadButtonFromName(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i) {
        if (EqualsIgnoringCase(name, kNames[i])) return static_cast<PadButton>(i);
    }
    return std::nullopt;
}
