#pragma once
// What the area persistence needs of a purchasing area: its saved record and a way to restore it. The areas
// live above the game state, so they implement this and register themselves with the SaveManager.
#include "game/core/PurchasingAreaSavableData.h"

class ISavableArea {
public:
    virtual ~ISavableArea() = default;

    /// A new record: the area object's name, its bank and whether it is built.
    virtual PurchasingAreaSavableData GetSavableData() const = 0;
    /// Takes over the bank and the built flag; a built area builds at once.
    virtual void SetSavableData(const PurchasingAreaSavableData& data) = 0;
    /// The record's bank fits this area (0 up to its price).
    virtual bool CanRestore(const PurchasingAreaSavableData& data) const = 0;
};
