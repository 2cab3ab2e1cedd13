#include "game/trade/CarriedTreasures.h"

#include <limits>

#include <nlohmann/json.hpp>

namespace CarriedTreasures {

std::string Write(const std::vector<CarriedTreasure>& treasures) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const CarriedTreasure& treasure : treasures) list.push_back({{"kind", treasure.kind}, {"price", treasure.price}});
    return list.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::vector<CarriedTreasure> Read(const std::string& text, std::vector<std::string>& problems) {
    std::vector<CarriedTreasure> treasures;
    const nlohmann::json list = nlohmann::json::parse(text, nullptr, false);
    if (!list.is_array()) {
        problems.push_back("not a list of records");
        return treasures;
    }
    for (size_t i = 0; i < list.size(); ++i) {
        const nlohmann::json& item = list[i];
        const auto kind = item.is_object() ? item.find("kind") : item.end();
        const auto price = item.is_object() ? item.find("price") : item.end();
        const bool good = kind != item.end() && kind->is_string() && !kind->get<std::string>().empty() &&
                          price != item.end() && price->is_number_integer() && price->get<long long>() >= 0 &&
                          price->get<long long>() <= std::numeric_limits<int>::max();
        if (!good) {
            problems.push_back("record " + std::to_string(i) + " is not a kind and a price");
            continue;
        }
        treasures.push_back({kind->get<std::string>(), static_cast<int>(price->get<long long>())});
    }
    return treasures;
}

}  // namespace CarriedTreasures
