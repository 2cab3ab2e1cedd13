#pragma once
// The shop counter: treasures from the backpack wait on its display points (and, beyond them, on the shop's own
// spot) until customers buy them, the last placed first. It also names the places customers walk to.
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
    /// Sells the last treasure placed: it is detached and hidden, and its price returned; 0 when none is left.
    int VisitorBuyItem();

    /// The treasures on the counter, in the order they arrived.
    const std::vector<Handle<Treasure>>& Treasures() const { return _treasures; }
    /// The display point of the treasure at `index` on the counter, or -1 for the shop's own spot.
    int SlotOf(int index) const { return index < static_cast<int>(points.size()) ? index : -1; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static inline Shop* _instance = nullptr;
    std::vector<Handle<Treasure>> _treasures;
};
