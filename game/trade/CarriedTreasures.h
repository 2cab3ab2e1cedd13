#pragma once
// Treasures kept in the save as a list of their kinds (template names) and prices, in order:
// [{"kind": "Can", "price": 3}, ...].
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Handle.h"

class Transform;
class Treasure;

struct CarriedTreasure {
    std::string kind;
    int price = 0;

    bool operator==(const CarriedTreasure&) const = default;
};

namespace CarriedTreasures {

std::string Write(const std::vector<CarriedTreasure>& treasures);
/// The records of `text`; a text that is not a list gives none, and a record with an empty or non-text kind or a
/// price that is not an integer from 0 up is left out. Each problem is added to `problems`.
std::vector<CarriedTreasure> Read(const std::string& text, std::vector<std::string>& problems);

/// Saves the kinds and prices of `treasures` under `key`; the save is written only when they changed.
void Save(std::string_view key, const std::vector<Handle<Treasure>>& treasures);
/// The treasures saved under `key`, made again from the treasure manager's templates as children of `parent`,
/// at its origin and scaled to nothing. A record of an unknown kind is left out, and one line on standard error
/// says what was. None without a saved text or a treasure manager.
std::vector<Treasure*> Restore(std::string_view key, Transform& parent);

}  // namespace CarriedTreasures
