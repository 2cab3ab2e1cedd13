/*
 * Translates between keys and their names through one table indexed by the numeric value of Key,
 * so the order of the enum and of the table must agree.
 */
#include "engine/input/Key.h"

#include <array>
#include <string>

namespace {

std::array<std::string, KeyCount> BuildNames() {
    std::array<std::string, KeyCount> names{
        "Up",        "Down",   "Left",       "Right",       "Space",     "Escape",     "Return",   "Tab",
        "Backspace", "Delete", "Left Shift", "Right Shift", "Left Ctrl", "Right Ctrl", "Left Alt", "Right Alt",
    };
    // Relies on the letters being consecutive in Key: A is 16, so "C" goes to 18. The digits and
    // function keys below need the same.
    for (int i = 0; i < 26; ++i) names[static_cast<size_t>(Key::A) + i] = std::string(1, static_cast<char>('A' + i));
    for (int i = 0; i < 10; ++i) names[static_cast<size_t>(Key::Alpha0) + i] = std::string(1, static_cast<char>('0' + i));
    for (int i = 0; i < 12; ++i) names[static_cast<size_t>(Key::F1) + i] = "F" + std::to_string(i + 1);
    return names;
}

const std::array<std::string, KeyCount>& Names() {
    // Built on the first call and kept until exit, so the views KeyName hands out stay valid.
    static const std::array<std::string, KeyCount> names = BuildNames();
    return names;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

}  // namespace

std::string_view KeyName(Key key) {
    // A negative value becomes a huge size_t, so the one comparison rejects both ends.
    const auto index = static_cast<size_t>(key);
    return index < Names().size() ? std::string_view(Names()[index]) : std::string_view();
}

std::optional<Key> KeyFromName(std::string_view name) {
    for (int i = 0; i < KeyCount; ++i) {
        if (EqualsIgnoringCase(Names()[static_cast<size_t>(i)], name)) return static_cast<Key>(i);
    }
    return std::nullopt;
}
