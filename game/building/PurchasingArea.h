#pragma once
// A spot on the beach where a building can be bought. Its text shows the money still missing as "{0}$". While a
// character's body stands in its trigger volume it takes a payment every 0.1 s from the money stack that the
// character carries, never more than the character has nor more than the area misses, and flies one money item
// into the area with each. When the bank reaches the price, the character is pushed off the spot, the building
// grows in with an effect, the navigation mesh is baked again around it and the area hides itself. Bank and
// built state are saved through the SaveManager after every payment.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Template.h"
#include "game/core/ISavableArea.h"

class GameObject;
class IPushable;
class Stack;
class TextMesh;
class Transform;

class PurchasingArea : public Component, public ISavableArea {
public:
    static constexpr float kTickSeconds = 0.1f;
    static constexpr float kGrowSeconds = 0.25f;
    static constexpr float kFxSeconds = 0.5f;
    static constexpr float kJumpPower = 2.f;
    static constexpr float kJumpSeconds = 0.8f;

    // Set in the scene.
    /// The building the area turns into.
    Template prefab;
    /// The effect shown when the building is bought.
    Template fx;
    /// Where the building is placed; the area's own object when not set.
    Handle<GameObject> spawnPoint;
    int price = 2000;
    /// Shows the missing money.
    Handle<TextMesh> text;

    int CurrentBank() const { return _currentBank; }
    void SetCurrentBank(int value) { _currentBank = value; }
    bool IsBuilt() const { return _isBuilt; }
    bool IsUsed() const { return _isUsed; }
    /// The building placed by this area, or nullptr.
    GameObject* Building() const { return _building.Get(); }

    // ISavableArea
    PurchasingAreaSavableData GetSavableData() const override;
    void SetSavableData(const PurchasingAreaSavableData& data) override;
    bool CanRestore(const PurchasingAreaSavableData& data) const override;

    /// The entry of a body (a collider that is no trigger) starts the payments, unless one is in already;
    /// sensing volumes, such as the detector the player carries, are ignored.
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Routine Unstack();
    /// One payment out of the stack: the money, the item's hop, the bank, and the building once it is paid.
    void Pay(Stack& stack);
    void JumpItemToArea(Transform& t);
    void SpawnItem();
    void UpdateText();
    void SaveData();

    Transform* _transform = nullptr;
    bool _isUsed = false;
    bool _isBuilt = false;
    int _currentBank = 0;
    Handle<Stack> _stack;
    /// The entering object's component that can be pushed.
    Handle<Component> _playerComponent;
    IPushable* _player = nullptr;
    Handle<GameObject> _building;
};
