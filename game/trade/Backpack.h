#pragma once
// The carrier of claimed treasures on the player: holds up to `capacity`, shows its fill as "{0}/{1}", and
// switches the detector off while it is full. It is the hunt's treasure carrier. What it carries is saved under
// "Backpack" (kinds and prices, in order) and carried again from the next start.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Notification.h"
#include "engine/ui/Text.h"
#include "game/hunting/ITreasureCarrier.h"

class Treasure;

class Backpack : public Component, public ITreasureCarrier {
public:
    /// Raised when this many treasures (at least one) wait on the counter for customers: put there by an emptying,
    /// or by the shop putting back the counter saved in the last session.
    static inline Notification<int> OnDelivered;
    /// Raised on entering the shop: the player's footprint trail is cut off there.
    static inline Notification<> OnRespawnTrail;
    static constexpr const char* kSaveKey = "Backpack";
    static Backpack* Instance() { return _instance; }
    /// A backpack exists and is full.
    static bool IsInstanceFull() { return _instance && _instance->IsFull(); }

    /// Shows the fill.
    Handle<Text> backpackText;
    /// The most treasures carried.
    int capacity = 3;

    bool IsFull() const override { return Count() >= capacity; }
    int Count() const { return static_cast<int>(_items.size()); }
    /// Appends the treasure; reaching the capacity switches the detector off. Never refuses.
    void AddItemToBackpack(Treasure& item);
    void SetCapacity(int value) { capacity = value; }
    /// Takes out the last treasure added (last in, first out), or nullptr when empty.
    Treasure* RemoveLastItem();
    /// Switches the detector back on once the backpack has been emptied.
    static void ActivateDetector();
    /// "{0}/{1}": carried treasures and capacity.
    std::string FillText() const;

    /// Entering the shop's volume ("StoreTrigger") empties the backpack onto the counter, one treasure every
    /// 0.1 s; a new emptying starts only after leaving the volume.
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    static inline Backpack* _instance = nullptr;
    static void SetDetectorActive(bool active);
    /// Moves the treasures to the counter, then switches the detector on and calls customers for as many.
    Routine Unstack();
    /// The footprint trail starts afresh on entering the shop.
    void RespawnTrail() { OnRespawnTrail.Raise(); }

    /// Carries the saved treasures again, once the saved capacity applies.
    Routine LoadData();
    void SaveData() const;

    bool _isUnstack = false;
    bool _isLoaded = false;

    std::vector<Handle<Treasure>> _items;
};
