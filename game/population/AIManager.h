#pragma once
// The beach's population: the customer pool at the shop's customer point, the bus that brings customers when
// the backpack has delivered treasures to the counter, the free sunbed points and the characters' textures.
//
// The bus serves one batch at a time: it drives in, opens its doors, lets the batch's customers out one every
// 50 frame times, waits until all of them have come back and drives off. A request while the bus is on its way
// in or unloading joins the running batch; one while it waits reopens the unloading; one while it leaves is
// served by its next trip. A batch wants no more customers than the pool holds, and takes pooled customers in
// pool order, waiting for one to come back when all are out.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Notification.h"
#include "engine/core/Template.h"
#include "engine/math/Math.h"
#include "engine/tween/Tweener.h"

class AICustomer;
class AIMovement;
class GameObject;

class AIManager : public Component {
public:
    enum class BusState { Parked, Arriving, Opening, Unloading, Waiting, Closing, Leaving };

    /// Frame times between two customers leaving the bus.
    static constexpr int kCustomerIntervalFrames = 50;
    static constexpr float kArriveTime = 1.f;
    static constexpr float kDoorsTime = 0.5f;
    static constexpr float kLeaveTime = 2.f;
    /// How far the doors slide along z, and the bus drives back along z when it leaves.
    static constexpr float kDoorsTravel = 1.f;
    static constexpr float kLeaveDistance = 20.f;

    static AIManager* Instance() { return _instance; }

    // Set in the scene.
    /// Switched on while it serves a batch.
    Handle<GameObject> bus;
    /// Slide along world z to open and close.
    Handle<GameObject> doors;
    /// Ambient visitor; its rotation is also given to every customer.
    Template botPrefab;
    Template customerPrefab;
    int botCount = 0;
    int customerCount = 0;
    /// Visitors are first placed inside a sphere of this radius around the manager.
    float generateRadius = 0.f;
    /// Texture names for visitors and customers, and for swimmers.
    std::vector<std::string> botTextures;
    std::vector<std::string> swimmerTextures;
    /// The free sunbed points.
    std::vector<Handle<GameObject>> sunbeds;

    /// Takes a random free sunbed point, or nullptr when none is free.
    GameObject* GetSunbed();
    void AddSunbed(GameObject& sunbed);
    /// A random texture name for a visitor or customer, or a swimmer; empty when there is none.
    std::string GetTexture(bool isSwimmer) const;
    /// Gives the parts of `figure` that share its first material a copy of it wearing a random texture (a
    /// swimmer's when `isSwimmer`); nothing changes without one.
    void Dress(GameObject& figure, bool isSwimmer) const;

    /// Brings up to `count` customers (at most the pool) by bus. Does nothing for a count below 1.
    void StartCustomers(int count);
    /// A customer has come back to the customer point.
    void DisableCustomer(AIMovement& customer);

    BusState CurrentBusState() const { return _busState; }
    /// The pool, in creation order.
    const std::vector<Handle<AICustomer>>& Customers() const { return _customers; }
    /// Customers of the current batch that have not come back yet.
    const std::vector<Handle<AIMovement>>& ActiveCustomers() const { return _activeCustomers; }
    /// Ambient visitors created at start.
    const std::vector<Handle<AIMovement>>& Visitors() const { return _bots; }
    /// Customers still to leave the bus in the current batch.
    int PendingCustomers() const { return _batchDemand - _unloaded; }
    /// World z of the closed doors where the bus stands now.
    float ClosedDoorsZ() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void GenerateBots();
    GameObject* SpawnBot(const Vector3& position, const Template& source);
    void GenerateCustomers();
    /// Lets the batch's customers out, one every 50 frame times.
    Routine CustomersRoutine();
    /// The first pooled customer, or nullptr when all are out.
    AICustomer* FreeCustomer() const;

    void Arrive();
    void OpenDoors();
    void Depart();

    static inline AIManager* _instance = nullptr;

    Transform* _transform = nullptr;
    std::vector<Handle<AICustomer>> _customers;
    std::vector<Handle<AIMovement>> _bots;
    Vector3 _busPosition{0.f};
    std::vector<Handle<AIMovement>> _activeCustomers;

    BusState _busState = BusState::Parked;
    /// Doors' world z less the bus's, closed.
    float _doorsOffset = 0.f;
    /// Customers the current batch lets out, and those out so far.
    int _batchDemand = 0;
    int _unloaded = 0;
    /// Customers asked for while the bus was leaving: its next trip brings them.
    int _queued = 0;
    Tweener _busTween;
    Tweener _doorsTween;
    Notification<int>::Token _deliveredToken = 0;
};
