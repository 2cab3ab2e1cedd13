/*
 * Reports the AI customers, the visitors and the bus as three dump sections, all read through the
 * AIManager singleton. The population section holds only totals, while the customers section walks
 * the same handle list and writes one entry per live customer. Enum states are turned into text by
 * the two switch functions, so readers of the dump depend on those strings and not on enumerator
 * values. Each section is null when there is no manager.
 */
#include "app/StateDump.h"
#include "engine/core/World.h"
#include "game/population/AICustomer.h"
#include "game/population/AIManager.h"

namespace {

using Json = nlohmann::ordered_json;

Json Position(const Transform& t) {
    const Vector3 p = t.Position();
    return {p.x, p.y, p.z};
}

// The switch has no default, so a compiler with switch warnings on can point out an enumerator
// that was added without a name here. A value outside the cases falls through to the empty string.
const char* BusStateName(AIManager::BusState state) {
    switch (state) {
        case AIManager::BusState::Parked: return "parked";
        case AIManager::BusState::Arriving: return "arriving";
        case AIManager::BusState::Opening: return "opening";
        case AIManager::BusState::Unloading: return "unloading";
        case AIManager::BusState::Waiting: return "waiting";
        case AIManager::BusState::Closing: return "closing";
        case AIManager::BusState::Leaving: return "leaving";
    }
    return "";
}

const char* CustomerStateName(AICustomer::State state) {
    switch (state) {
        case AICustomer::State::Pooled: return "pooled";
        case AICustomer::State::ToCounter: return "toCounter";
        case AICustomer::State::Buying: return "buying";
        case AICustomer::State::ToContainer: return "toContainer";
        case AICustomer::State::Leaving: return "leaving";
    }
    return "";
}

const DumpSection population("population", 50, [](const World&) -> Json {
    const AIManager* manager = AIManager::Instance();
    if (!manager) return nullptr;
    // Empty handles count in neither total: a list with one active customer, one inactive customer
    // and one empty handle gives active 1 and pooled 1.
    int active = 0;
    int pooled = 0;
    for (const Handle<AICustomer>& customer : manager->Customers()) {
        if (!customer) continue;
        // The conditional picks one of the two counters as an lvalue, and the increment applies to
        // that one alone.
        ++(customer->gameObject().ActiveSelf() ? active : pooled);
    }
    int visitors = 0;
    // The handle's bool conversion adds 1 for a set handle and 0 for an empty one.
    for (const Handle<AIMovement>& visitor : manager->Visitors()) visitors += static_cast<bool>(visitor);
    return {{"customersActive", active}, {"customersPooled", pooled}, {"visitors", visitors}};
});

const DumpSection bus("bus", 51, [](const World&) -> Json {
    const AIManager* manager = AIManager::Instance();
    // A null manager also gives a null busObject, so past the check below the manager is known to
    // exist and can be dereferenced.
    const GameObject* busObject = manager ? manager->bus.Get() : nullptr;
    if (!busObject) return nullptr;
    const GameObject* doors = manager->doors.Get();
    return {{"state", BusStateName(manager->CurrentBusState())},
            {"position", Position(busObject->transform())},
            {"doorsZ", doors ? Json(doors->transform().Position().z) : Json(nullptr)}};
});

const DumpSection customers("customers", 52, [](const World&) -> Json {
    const AIManager* manager = AIManager::Instance();
    if (!manager) return nullptr;
    // With a manager but no customers this stays an empty array, which is distinct from the null
    // returned without a manager.
    Json items = Json::array();
    for (const Handle<AICustomer>& customer : manager->Customers()) {
        if (!customer) continue;
        items.push_back({{"position", Position(customer->transform())},
                         {"state", CustomerStateName(customer->CurrentState())},
                         {"price", customer->Price()}});
    }
    return items;
});

}  // namespace
