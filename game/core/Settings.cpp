/*
 * Turns the settings asset into two level tables and looks levels up by clamped index. Instance
 * parses the asset once and returns the same object afterwards; Parse builds a separate one from
 * any reader.
 */
#include "game/core/Settings.h"

#include <algorithm>
#include <memory>

#include "engine/storage/Resources.h"

namespace {

// Needs a count of at least 1, which Table guarantees for parsed settings. With three levels, -1
// gives 0 and 7 gives 2.
int ClampedIndex(int index, size_t count) { return std::clamp(index, 0, static_cast<int>(count) - 1); }

// Each table needs a next level to sell from the start.
std::vector<AssetReader> Table(const AssetReader& root, std::string_view name) {
    const AssetReader table = root[name];
    if (table.Size() < 2) table.Fail("needs at least two levels");
    return table.Elements();
}

int Price(const AssetReader& record) {
    const int price = record.Int("price");
    if (price < 0) record["price"].Fail("must not be negative");
    return price;
}

}  // namespace

Settings Settings::Parse(const AssetReader& root) {
    Settings settings;
    for (const AssetReader& record : Table(root, "backpackLevels")) {
        BackpackLevel level;
        level.price = Price(record);
        level.capacity = record.Int("capacity");
        settings.backpackLevels.push_back(level);
    }
    for (const AssetReader& record : Table(root, "detectorLevels")) {
        DetectorLevel level;
        level.price = Price(record);
        level.distance = record.Float("distance");
        level.angle = record.Float("angle");
        level.scale = record.Float("scale");
        settings.detectorLevels.push_back(level);
    }
    return settings;
}

const Settings& Settings::Instance() {
    static std::unique_ptr<Settings> cached;
    // The pointer is set only after Parse has returned, so a load that throws leaves it empty and
    // the next call tries again.
    if (!cached) cached = std::make_unique<Settings>(Parse(Resources::Read("Data/Settings")));
    return *cached;
}

int Settings::BackpackIndex(int stored) const { return ClampedIndex(stored, backpackLevels.size()); }

int Settings::DetectorIndex(int stored) const { return ClampedIndex(stored, detectorLevels.size()); }

// The index is clamped before the access, so a stored level beyond the table yields its last
// entry.
const BackpackLevel& Settings::GetBackpackLevel(int index) const {
    return backpackLevels[static_cast<size_t>(BackpackIndex(index))];
}

const DetectorLevel& Settings::GetDetectorLevel(int index) const {
    return detectorLevels[static_cast<size_t>(DetectorIndex(index))];
}
