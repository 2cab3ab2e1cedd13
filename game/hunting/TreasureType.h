#pragma once
// The kinds of treasure the catalogue hands out.
#include <optional>
#include <string_view>

enum class TreasureType {
    Trash = 0,
    Precious = 1,
    Expencive = 2,
    Custom1 = 3,
    Custom2 = 4,
    Custom3 = 5,
    SecretChest = 6,
};

/// The kind spelt as its member name ("Trash", "SecretChest"), or none.
std::optional<TreasureType> TreasureTypeFromName(std::string_view name);
