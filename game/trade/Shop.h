#pragma once
// The shop counter: treasures from the backpack wait on its display points (and, beyond them, on the shop's own
// spot) until customers buy them, the last placed first. It also names the places customers walk to. The
// treasures on the counter are saved under "Counter" (kinds and prices, in order) and stand there again from the
// next start, when customers are called for them.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

class CashContainer;
class Treasure;

class Shop : public Component {
public:
    /// The tag of the shop's trigger volume at its door.
    static constexpr const char* kStoreTriggerTag = "StoreTrigger";
    static constexpr const char* kSaveKey = "Counter";

    static Shop* Instance() { return _instance; }

    // Set in the scene.
    /// The display points on the counter, in slot order.
    std::vector<Handle<GameObject>> points;
    /// Where customers arrive and leave.
    Handle<GameObject> customerPoint;
    /// Where a customer stands to buy.
    Handle<GameObject> shopPoint;
    /// The grid customers pay into.
    Handle<::CashContainer> cashContainer;

    Transform* CustomerPoint() const { return customerPoint ? &customerPoint->transform() : nullptr; }
    Transform* ShopPoint() const { return shopPoint ? &shopPoint->transform() : nullptr; }
    ::CashContainer* CashContainer() const { return cashContainer.Get(); }

    /// Puts a treasure from the backpack on the counter: it hops onto the next free display point, or onto the
    /// shop's own spot when every point is taken.
    void PlayerAddItem(Treasure& t);
    /// Sells the last treasure placed: it is hidden at once and destroyed at the end of the frame, and its price
    /// returned; 0 when none is left.
    int VisitorBuyItem();

    /// The treasures on the counter, in the order they arrived.
    const std::vector<Handle<Treasure>>& Treasures() const { return _treasures; }
    /// The display point of the treasure at `index` on the counter, or -1 for the shop's own spot.
    int SlotOf(int index) const { return index < static_cast<int>(points.size()) ? index : -1; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    static inline Shop* _instance = nullptr;
    /// Puts `t` on the next spot: hopping there, or standing there at once.
    void Place(Treasure& t, bool animated);
    /// Puts the saved treasures back on the counter and calls customers for them.
    Routine LoadData();
    void SaveData() const;

    bool _isLoaded = false;
    std::vector<Handle<Treasure>> _treasures;
};
