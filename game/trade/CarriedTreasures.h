#pragma once
// Treasures kept in the save as a list of their kinds (template names) and prices, in order:
// [{"kind": "Can", "price": 3}, ...].
#include <string>
#include <vector>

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

}  // namespace CarriedTreasures
