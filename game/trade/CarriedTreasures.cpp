/*
 * Turns carried treasures into a saved JSON list of kinds and prices, and back into objects. Save
 * reduces live treasures to records; Restore looks up each record's template by kind and makes a
 * copy under the given parent. Bad records are collected as problems and reported together, while
 * the good ones keep their order.
 */
#include "game/trade/CarriedTreasures.h"

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/storage/KeyValueStore.h"
#include "game/hunting/Treasure.h"
#include "game/hunting/TreasureManager.h"
#include "game/trade/SavedLists.h"

namespace CarriedTreasures {

namespace {

constexpr std::string_view kClone = "(Clone)";

/// The template a treasure was made from: a copy not renamed after it still carries the "(Clone)" mark.
std::string KindOf(const Treasure& treasure) {
    std::string kind = treasure.gameObject().Name();
    // "Coin(Clone)" becomes "Coin"; a name without the mark is kept whole.
    if (kind.ends_with(kClone)) kind.resize(kind.size() - kClone.size());
    return kind;
}

}  // namespace

std::string Write(const std::vector<CarriedTreasure>& treasures) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const CarriedTreasure& treasure : treasures) list.push_back({{"kind", treasure.kind}, {"price", treasure.price}});
    // Invalid UTF-8 in a name is replaced; the default handling would throw.
    return list.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::vector<CarriedTreasure> Read(const std::string& text, std::vector<std::string>& problems) {
    std::vector<CarriedTreasure> treasures;
    // With exceptions off, unreadable text yields a discarded value, which fails the array test
    // below.
    const nlohmann::json list = nlohmann::json::parse(text, nullptr, false);
    if (!list.is_array()) {
        problems.push_back("not a list of records");
        return treasures;
    }
    for (size_t i = 0; i < list.size(); ++i) {
        const nlohmann::json& item = list[i];
        // For an item that is no object, the end iterator stands for "not found", so one test
        // covers both cases.
        const auto kind = item.is_object() ? item.find("kind") : item.end();
        const auto price = item.is_object() ? item.find("price") : item.end();
        // The order matters: each value is read only after its presence and type are confirmed.
        const bool good = kind != item.end() && kind->is_string() && !kind->get<std::string>().empty() &&
                          price != item.end() && SavedLists::IsPrice(*price);
        if (!good) {
            problems.push_back("record " + std::to_string(i) + " is not a kind and a price");
            continue;
        }
        treasures.push_back({kind->get<std::string>(), price->get<int>()});
    }
    return treasures;
}

void Save(std::string_view key, const std::vector<Handle<Treasure>>& treasures) {
    std::vector<CarriedTreasure> records;
    for (const Handle<Treasure>& item : treasures) {
        // Treasures destroyed while carried are left out of the save.
        if (const Treasure* treasure = item.Get()) records.push_back({KindOf(*treasure), treasure->Price()});
    }
    SavedLists::Write(key, Write(records));
}

std::vector<Treasure*> Restore(std::string_view key, Transform& parent) {
    std::vector<Treasure*> restored;
    const TreasureManager* manager = TreasureManager::Instance();
    if (!manager || !PlayerPrefs::HasKey(key)) return restored;
    std::vector<std::string> problems;
    for (const CarriedTreasure& saved : Read(PlayerPrefs::GetString(key), problems)) {
        const Template* prefab = manager->FindTreasure(saved.kind);
        if (!prefab) {
            problems.push_back("no treasure \"" + saved.kind + "\"");
            continue;
        }
        GameObject* copy = World::Current().Instantiate(*prefab, &parent);
        // Named after the template, so that the next save finds the same kind again.
        copy->SetName(prefab->name);
        copy->transform().SetLocalPosition(Vector3{0.f});
        // Hidden by zero scale, like a treasure that arrives from the overlay.
        copy->transform().SetLocalScale(Vector3{0.f});
        Treasure* treasure = copy->GetComponent<Treasure>();
        if (!treasure) {
            World::Current().Destroy(copy);
            continue;
        }
        // The saved price replaces whatever the fresh copy came with, so a treasure keeps its
        // value across sessions.
        treasure->price = saved.price;
        restored.push_back(treasure);
    }
    SavedLists::ReportLeftOut(key, problems);
    return restored;
}

}  // namespace CarriedTreasures
