/*
 * Moves area records between the stored JSON text and the registered areas. On the way in,
 * LoadData hands the text to SetAreasData, which checks each record and gives every area the
 * record bearing its name. On the way out, SaveData asks each area for a fresh record and replaces
 * the whole text. Problems are collected and printed together, and one bad record does not stop
 * the others.
 */
#include "game/core/SaveManager.h"

#include <algorithm>
#include <cstdint>
#include <iostream>
#include <limits>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/core/Singleton.h"
#include "engine/storage/KeyValueStore.h"
#include "game/core/ISavableArea.h"

namespace {

using Json = nlohmann::json;

/// Problems listed in full in the report line; the rest are counted.
constexpr size_t kReportedProblems = 3;

/// The record at `index`, or why it is unusable.
std::optional<PurchasingAreaSavableData> ReadRecord(const Json& item, size_t index, std::string& problem) {
    const std::string at = "record " + std::to_string(index);
    if (!item.is_object()) {
        problem = at + " is no object";
        return std::nullopt;
    }
    // A lookup by find yields end() for an absent member. Each get below is reached only after its
    // member was found and its type checked, so none of them meets a wrong type.
    const auto name = item.find("name");
    const auto bank = item.find("currentBank");
    const auto built = item.find("isBuilt");
    if (name == item.end() || !name->is_string()) {
        problem = at + ": 'name' must be a text";
        return std::nullopt;
    }
    if (bank == item.end() || !bank->is_number_integer()) {
        problem = at + ": 'currentBank' must be an integer";
        return std::nullopt;
    }
    // Both integer kinds are read as unsigned or signed 64 bits, so no value wraps on the way to int.
    const bool negative = bank->is_number_unsigned() ? false : bank->get<int64_t>() < 0;
    // A bank of 3000000000 is held as unsigned, exceeds 2147483647 and is refused; -5 is held as
    // signed and is caught by the negative test.
    const bool huge = bank->is_number_unsigned()
                          ? bank->get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int>::max())
                          : bank->get<int64_t>() > std::numeric_limits<int>::max();
    if (negative || huge) {
        problem = at + ": 'currentBank' out of range";
        return std::nullopt;
    }
    if (built == item.end() || !built->is_boolean()) {
        problem = at + ": 'isBuilt' must be true or false";
        return std::nullopt;
    }
    // The cast to int is exact, as the checks above leave only banks from 0 to 2147483647.
    return PurchasingAreaSavableData{name->get<std::string>(), static_cast<int>(bank->get<int64_t>()),
                                     built->get<bool>()};
}

void Report(const std::vector<std::string>& problems) {
    if (problems.empty()) return;
    std::string line = std::string("SaveManager: \"") + SaveManager::kKey + "\": ";
    // With five problems the line names the first three and ends in "; and 2 more".
    for (size_t i = 0; i < std::min(problems.size(), kReportedProblems); ++i) {
        if (i > 0) line += "; ";
        line += problems[i];
    }
    if (problems.size() > kReportedProblems) {
        line += "; and " + std::to_string(problems.size() - kReportedProblems) + " more";
    }
    std::cerr << line << std::endl;
}

}  // namespace

void SaveManager::Awake() { Singleton<SaveManager>::Claim(_instance, *this); }

void SaveManager::OnDestroy() { Singleton<SaveManager>::Release(_instance, *this); }

void SaveManager::Start() { StartCoroutine(LoadData()); }

void SaveManager::RegisterPurchasingArea(ISavableArea& area) {
    if (std::ranges::find(_areas, &area) == _areas.end()) _areas.push_back(&area);
}

void SaveManager::UnregisterPurchasingArea(const ISavableArea& area) { std::erase(_areas, &area); }

Routine SaveManager::LoadData() {
    // The wait lets areas whose start step runs after this one register before the text is
    // applied.
    co_await NextFrame();
    if (!PlayerPrefs::HasKey(kKey)) co_return;
    SetAreasData(PlayerPrefs::GetString(kKey));
}

void SaveManager::SaveData() {
    // A save made now would mix restored areas with ones still in their scene state, so it is only
    // noted here and made by SetAreasData.
    if (_isRestoring) {
        _saveHeld = true;
        return;
    }
    PlayerPrefs::SetString(kKey, GetAreasData());
}

std::string SaveManager::GetAreasData() const {
    std::vector<PurchasingAreaSavableData> records;
    records.reserve(_areas.size());
    for (const ISavableArea* area : _areas) records.push_back(area->GetSavableData());
    return WriteAreasData(records);
}

void SaveManager::SetAreasData(const std::string& text) {
    std::vector<std::string> problems;
    const auto records = ReadAreasData(text, problems);
    // Unreadable text ends the restore before any area is touched, and the stored text is left as
    // it is.
    if (!records) {
        Report(problems);
        return;
    }
    std::set<std::string, std::less<>> matched;
    // A restored built area asks for a save while the areas after it still hold their scene state.
    _isRestoring = true;
    _saveHeld = false;
    // The loop runs over a copy, so an area that registers or unregisters another while it is
    // being restored cannot invalidate the iteration.
    const std::vector<ISavableArea*> areas = _areas;
    for (ISavableArea* area : areas) {
        const std::string name = area->GetSavableData().name;
        const PurchasingAreaSavableData* record = FindDataByName(*records, name);
        if (!record) continue;
        // Marked before the bank is checked, so a record that does not fit is reported once and
        // not also as having no area.
        matched.insert(name);
        if (area->CanRestore(*record)) {
            area->SetSavableData(*record);
        } else {
            problems.push_back("area '" + name + "': bank " + std::to_string(record->currentBank) +
                               " does not fit its price");
        }
    }
    // Must be cleared before the held save below, which would otherwise only be held again.
    _isRestoring = false;
    for (const PurchasingAreaSavableData& record : *records) {
        if (!matched.contains(record.name)) problems.push_back("no area '" + record.name + "'");
    }
    Report(problems);
    // However many areas asked during the restore, one write follows, made when all of them have
    // been handled.
    if (_saveHeld) {
        _saveHeld = false;
        SaveData();
    }
}

std::optional<std::vector<PurchasingAreaSavableData>> SaveManager::ReadAreasData(const std::string& text,
                                                                                 std::vector<std::string>& problems) {
    // With exceptions switched off, malformed text comes back as a discarded value instead of a
    // throw.
    const Json list = Json::parse(text, nullptr, false);
    if (list.is_discarded()) {
        problems.push_back("not JSON; kept until the next save");
        return std::nullopt;
    }
    if (!list.is_array()) {
        problems.push_back("not a list of records; kept until the next save");
        return std::nullopt;
    }
    std::vector<PurchasingAreaSavableData> records;
    // Holds names of accepted records only: the first valid record of a name wins, and an invalid
    // one before it does not use the name up.
    std::set<std::string, std::less<>> names;
    for (size_t i = 0; i < list.size(); ++i) {
        std::string problem;
        std::optional<PurchasingAreaSavableData> record = ReadRecord(list[i], i, problem);
        if (!record) {
            problems.push_back(problem);
        } else if (!names.insert(record->name).second) {
            problems.push_back("record " + std::to_string(i) + ": repeats the name '" + record->name + "'");
        } else {
            records.push_back(std::move(*record));
        }
    }
    return records;
}

std::string SaveManager::WriteAreasData(const std::vector<PurchasingAreaSavableData>& records) {
    // The ordered type keeps members as inserted, where the plain one would sort them by key.
    // Starting from an explicit array makes an empty list "[]" and not "null".
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const PurchasingAreaSavableData& record : records) {
        list.push_back({{"name", record.name}, {"currentBank", record.currentBank}, {"isBuilt", record.isBuilt}});
    }
    // Names come from the scene; one that is not UTF-8 is written with replacement characters, never thrown on.
    return list.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}
