#pragma once
// Keeps the purchasing areas' banks and built flags in the store as one JSON text under "Areas". Areas register
// in their start step; one frame after its own start the manager restores every registered area from the text,
// and whenever an area asks it writes the records of all of them, in registration order.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "game/core/PurchasingAreaSavableData.h"

class ISavableArea;

class SaveManager : public Component {
public:
    static constexpr const char* kKey = "Areas";

    static SaveManager* Instance() { return _instance; }

    /// Appends `area` unless it is registered already.
    void RegisterPurchasingArea(ISavableArea& area);
    void UnregisterPurchasingArea(const ISavableArea& area);
    const std::vector<ISavableArea*>& Areas() const { return _areas; }

    /// Stores the records of every registered area under "Areas". While a restore runs the save waits for its end.
    void SaveData();
    /// Restores the registered areas from an "Areas" text. A text that is no list of records changes nothing;
    /// a bad record changes no area. Either is reported in one line on standard error.
    void SetAreasData(const std::string& text);

    /// The records of an "Areas" text: none when it is no JSON list. Records of the wrong shape or type, with a
    /// negative or oversized bank, or repeating an earlier record's name are left out, each with a line in
    /// `problems`.
    static std::optional<std::vector<PurchasingAreaSavableData>> ReadAreasData(const std::string& text,
                                                                              std::vector<std::string>& problems);
    /// The "Areas" text of `records`: a JSON list without whitespace, members name, currentBank, isBuilt.
    static std::string WriteAreasData(const std::vector<PurchasingAreaSavableData>& records);

    /// The first record of `list` whose name is `name` exactly, or nullptr.
    template <class T>
    static const T* FindDataByName(const std::vector<T>& list, std::string_view name) {
        for (const T& item : list) {
            if (item.name == name) return &item;
        }
        return nullptr;
    }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    static inline SaveManager* _instance = nullptr;

    Routine LoadData();
    std::string GetAreasData() const;

    std::vector<ISavableArea*> _areas;
    bool _isRestoring = false;
    bool _saveHeld = false;
};
