/*
 * Converts price lists to and from JSON text for the save, and passes over bad entries so that one
 * of them does not cost the rest.
 */
#include "game/trade/SavedLists.h"

#include <iostream>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/storage/KeyValueStore.h"

namespace SavedLists {

bool IsPrice(const nlohmann::json& value) {
    // The range is tested as long long before anything is narrowed to int: 2147483647 passes,
    // 2147483648 does not. A price written as 3.0 is a float and fails too.
    return value.is_number_integer() && value.get<long long>() >= 0 &&
           value.get<long long>() <= std::numeric_limits<int>::max();
}

void Write(std::string_view key, const std::string& text) {
    if (PlayerPrefs::GetString(key) != text) PlayerPrefs::SetString(key, text);
}

void ReportLeftOut(std::string_view key, const std::vector<std::string>& problems) {
    if (problems.empty()) return;
    // Only the first problem is quoted, to keep the report to one line.
    std::cerr << "sandscan: saved \"" << key << "\": " << problems.front()
              << (problems.size() > 1 ? " (and more)" : "") << "; left out" << std::endl;
}

std::string WritePrices(const std::vector<int>& prices) { return nlohmann::json(prices).dump(); }

std::vector<int> ReadPrices(const std::string& text, std::vector<std::string>& problems) {
    std::vector<int> prices;
    // With exceptions off, malformed text gives a discarded value, which is no array and so ends
    // in the same branch as valid JSON of another type.
    const nlohmann::json list = nlohmann::json::parse(text, nullptr, false);
    if (!list.is_array()) {
        problems.push_back("not a list of prices");
        return prices;
    }
    for (size_t i = 0; i < list.size(); ++i) {
        if (!IsPrice(list[i])) {
            problems.push_back("entry " + std::to_string(i) + " is not a price");
            continue;
        }
        prices.push_back(list[i].get<int>());
    }
    return prices;
}

}  // namespace SavedLists
