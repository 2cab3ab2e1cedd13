#pragma once
// The money the player carries, shown as a stack of money items on the character: it follows the player's money
// every frame, shows it on its text and holds one item for each `priceForOne` of it, up to 30. A payment takes
// money through the game state, so it is saved at once, and hands out the top item to fly away.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Template.h"

class GameObject;
class Text;
class Transform;

class Stack : public Component {
public:
    static constexpr int kMaxItems = 30;

    // Set in the scene.
    /// Shows the money; optional.
    Handle<Text> text;
    /// One money item; each stands on the one below, raised by a third of its height scale.
    Template moneyItemPrefab;
    /// The money one item stands for; must be positive.
    int priceForOne = 1;

    const Template& MoneyPrefab() const { return moneyItemPrefab; }
    int PriceForOne() const { return priceForOne; }
    /// The money the stack stands for.
    int Cash() const { return _cash; }
    /// The top item, or nullptr when the stack is empty.
    Transform* LastItem() const;
    int Count() const { return static_cast<int>(_stack.size()); }

    /// Takes up to `amount` of the money, never more than the stack holds, through the game state. Returns what
    /// it took.
    int Take(int amount);
    /// Removes the top item and hands it over; with none, a new item at the stack's foot. The stack fills up
    /// again from the next frame when the money still covers it.
    Transform* TakeItem();

protected:
    void Start() override;
    void Update() override;

private:
    /// The money of the game state, when there is one.
    void ReadCash();
    /// Adds or removes items from the top until they match the money.
    void SyncItems();
    GameObject* MakeItem(int index);
    int ItemsFor(int cash) const;

    int _cash = 0;
    int _itemsCount = 0;
    std::vector<Handle<GameObject>> _stack;
};
