#pragma once
// The equipment level tables, loaded from the asset "Data/Settings".
#include <string>
#include <vector>

class AssetReader;

struct EquipmentLevel {
    int price = 0;
    /// The price as a plain decimal integer.
    std::string ToString() const { return std::to_string(price); }
};

struct BackpackLevel : EquipmentLevel {
    int capacity = 0;
};

struct DetectorLevel : EquipmentLevel {
    float distance = 0;
    float angle = 0;
    float scale = 0;
};

class Settings {
public:
    /// Loads the asset on first use; throws AssetError when it is missing or malformed.
    static const Settings& Instance();
    /// Reads the level tables at `root`; throws AssetError naming the field that is malformed.
    static Settings Parse(const AssetReader& root);

    /// A stored level outside its table (the table was shortened) counts as the nearest level of the table.
    int BackpackIndex(int stored) const;
    int DetectorIndex(int stored) const;
    /// The level of an index clamped as above.
    const BackpackLevel& GetBackpackLevel(int index) const;
    const DetectorLevel& GetDetectorLevel(int index) const;
    int BackpackCount() const { return static_cast<int>(backpackLevels.size()); }
    int DetectorCount() const { return static_cast<int>(detectorLevels.size()); }

    std::vector<BackpackLevel> backpackLevels;
    std::vector<DetectorLevel> detectorLevels;
};
