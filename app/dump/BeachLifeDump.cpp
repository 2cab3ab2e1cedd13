/*
 * Adds the beach's visitors, sunbeds, swimmers, camera, palms, trails and curtain to the dump.
 * Each section reads live objects when a dump is made and changes nothing. Most give null when the
 * object they depend on is absent, so a reader can tell that from an empty list or a zero.
 */
#include "app/StateDump.h"
#include "engine/core/World.h"
#include "game/player/CameraController.h"
#include "game/player/PalmMaterialController.h"
#include "game/player/TrailGenerator.h"
#include "game/population/AIManager.h"
#include "game/population/AIMovement.h"
#include "game/population/Swimmer.h"
#include "game/ui/Curtain.h"

namespace {

using Json = nlohmann::ordered_json;

Json Array(const Vector3& v) { return {v.x, v.y, v.z}; }

const char* TypeName(AIMovement::MovementType type) {
    // There is no default case, so compilers that check switches can warn when a new type lacks a
    // name; the empty text covers values outside the enum.
    switch (type) {
        case AIMovement::MovementType::RandomPoint: return "RandomPoint";
        case AIMovement::MovementType::SunbedLaying: return "SunbedLaying";
        case AIMovement::MovementType::SunbedSitting: return "SunbedSitting";
        case AIMovement::MovementType::GroundSitting: return "GroundSitting";
        case AIMovement::MovementType::Customer: return "Customer";
    }
    return "";
}

bool OnSunbed(AIMovement::MovementType type) {
    return type == AIMovement::MovementType::SunbedLaying || type == AIMovement::MovementType::SunbedSitting;
}

const DumpSection visitors("visitors", 53, [](const World&) -> Json {
    const AIManager* manager = AIManager::Instance();
    if (!manager) return nullptr;
    Json items = Json::array();
    for (const Handle<AIMovement>& visitor : manager->Visitors()) {
        // The list can hold handles whose visitor is gone; these are skipped.
        if (!visitor) continue;
        // A target is reported as a sunbed only for the two sunbed types, since visitors of other
        // types may have targets as well.
        const GameObject* target = visitor->Target();
        items.push_back({{"position", Array(visitor->transform().Position())},
                         {"type", TypeName(visitor->Type())},
                         {"state", visitor->IsDestinationReached() ? "resting" : "walking"},
                         {"sunbed", target && OnSunbed(visitor->Type()) ? Json(target->Name()) : Json(nullptr)}});
    }
    return items;
});

const DumpSection sunbeds("sunbeds", 54, [](const World&) -> Json {
    const AIManager* manager = AIManager::Instance();
    if (!manager) return nullptr;
    int free = 0;
    // A handle converts to true while its object exists, so this adds 1 for each bed still there
    // and 0 for an empty handle.
    for (const Handle<GameObject>& point : manager->sunbeds) free += static_cast<bool>(point);
    int held = 0;
    for (const Handle<AIMovement>& visitor : manager->Visitors()) {
        // Adds 1 for a living visitor of a sunbed type that has a target.
        held += visitor && visitor->Target() && OnSunbed(visitor->Type());
    }
    // The total is a sum, so it holds only while a held bed is absent from the manager's list.
    // With 3 beds listed and 2 held, it gives free 3 and total 5.
    return {{"free", free}, {"total", free + held}};
});

const DumpSection swimmers("swimmers", 55, [](const World& world) -> Json {
    Json items = Json::array();
    for (const Swimmer* swimmer : world.FindObjectsOfType<Swimmer>()) {
        items.push_back({{"position", Array(swimmer->transform().Position())},
                         {"heading", Array(swimmer->transform().Forward())}});
    }
    return items;
});

const DumpSection camera("camera", 92, [](const World& world) -> Json {
    const CameraController* controller = world.FindObjectOfType<CameraController>();
    if (!controller) return nullptr;
    return {{"fov", controller->Fov()}, {"targetFov", controller->TargetFov()}};
});

const DumpSection palms("palms", 93, [](const World& world) -> Json {
    const CameraController* controller = world.FindObjectOfType<CameraController>();
    // A null section means no camera controller; a null `seeThrough` means there is one but it has
    // no current palm.
    if (!controller) return nullptr;
    const PalmMaterialController* palm = controller->CurrentPalm();
    return {{"seeThrough", palm ? Json(palm->gameObject().Name()) : Json(nullptr)}};
});

const DumpSection trails("trails", 94, [](const World&) -> Json {
    int live = 0;
    int detached = 0;
    // The conditional picks which counter to increment, so each trail is counted exactly once.
    // Without trails both stay 0.
    for (const TrailGenerator* trail : TrailGenerator::All()) ++(trail->IsLive() ? live : detached);
    return {{"live", live}, {"detached", detached}};
});

const DumpSection curtain("curtain", 96, [](const World& world) -> Json {
    const Curtain* found = world.FindObjectOfType<Curtain>(true);
    if (!found) return nullptr;
    // `active` takes the parents into account, so a curtain under an inactive parent reports
    // false.
    return {{"active", found->gameObject().ActiveInHierarchy()}, {"alpha", found->Alpha()}};
});

}  // namespace
