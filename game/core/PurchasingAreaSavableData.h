#pragma once
// The saved state of one purchasing area, matched to its area by the area object's name.
#include <string>

struct PurchasingAreaSavableData {
    std::string name;
    /// Money paid into the area so far.
    int currentBank = 0;
    bool isBuilt = false;

    bool operator==(const PurchasingAreaSavableData&) const = default;
};
