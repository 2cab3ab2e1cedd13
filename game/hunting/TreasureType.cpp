/*
 * Finds a kind by walking a fixed table and comparing whole names, case included, so "trash"
 * matches nothing.
 */
#include "game/hunting/TreasureType.h"

#include <array>
#include <utility>

std::optional<TreasureType> TreasureTypeFromName(std::string_view name) {
    // The count is written out, so a new kind needs a row here and a larger count.
    static constexpr std::array<std::pair<std::string_view, TreasureType>, 7> names{{
        {"Trash", TreasureType::Trash},
        {"Precious", TreasureType::Precious},
        {"Expencive", TreasureType::Expencive},
        {"Custom1", TreasureType::Custom1},
        {"Custom2", TreasureType::Custom2},
        {"Custom3", TreasureType::Custom3},
        {"SecretChest", TreasureType::SecretChest},
    }};
    for (const auto& [spelling, type] : names) {
        if (spelling == name) return type;
    }
    return std::nullopt;
}
