#pragma once
// The carrier of claimed treasures on the player: holds up to `capacity`, shows its fill as "{0}/{1}", and
// switches the detector off while it is full.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Notification.h"
#include "engine/ui/Text.h"

class Treasure;

class Backpack : public Component {
public:
    /// Raised when an emptying has put this many treasures (at least one) on the counter.
    static inline Notification<int> OnDelivered;
    static Backpack* Instance() { return _instance; }
    /// A backpack exists and is full.
    static bool IsInstanceFull() { return _instance && _instance->IsFull(); }

    /// Shows the fill.
    Handle<Text> backpackText;
    /// The most treasures carried.
    int capacity = 3;

    bool IsFull() const { return Count() >= capacity; }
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

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    static inline Backpack* _instance = nullptr;
    static void SetDetectorActive(bool active);

    std::vector<Handle<Treasure>> _items;
};
