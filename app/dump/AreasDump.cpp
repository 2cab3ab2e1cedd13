/*
 * Adds the purchasable areas and the player's stack to the state dump. The sections are constants
 * whose constructors register them, so nothing here is called directly.
 */
#include <vector>

#include "app/StateDump.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/TextMesh.h"
#include "game/building/PurchasingArea.h"
#include "game/building/Stack.h"
#include "game/core/SaveManager.h"

namespace {

using Json = nlohmann::ordered_json;

/// The areas in registration order; before they register (or without a manager), in creation order.
std::vector<const PurchasingArea*> AreasOf(const World& world) {
    std::vector<const PurchasingArea*> areas;
    // Once the manager has areas, its list alone counts: if none of them is a PurchasingArea, the
    // result is empty and the search below isn't used.
    if (const SaveManager* saves = SaveManager::Instance(); saves && !saves->Areas().empty()) {
        for (const ISavableArea* area : saves->Areas()) {
            if (const auto* purchasing = dynamic_cast<const PurchasingArea*>(area)) areas.push_back(purchasing);
        }
        return areas;
    }
    for (const PurchasingArea* area : world.FindObjectsOfType<PurchasingArea>(true)) areas.push_back(area);
    return areas;
}

Json Centre(const PurchasingArea& area) {
    const Collider* volume = area.gameObject().GetComponent<Collider>();
    // The collider's centre is local to the area and is converted to world space; without a
    // collider the area's own origin is used.
    const Vector3 at = area.transform().TransformPoint(volume ? volume->center : Vector3{0.f});
    return {at.x, at.y, at.z};
}

const DumpSection areas("areas", 81, [](const World& world) -> Json {
    Json items = Json::array();
    for (const PurchasingArea* area : AreasOf(world)) {
        const TextMesh* text = area->text.Get();
        items.push_back({{"name", area->gameObject().Name()},
                         {"position", Centre(*area)},
                         {"price", area->price},
                         {"currentBank", area->CurrentBank()},
                         {"isBuilt", area->IsBuilt()},
                         {"text", text ? Json(text->text) : Json(nullptr)},
                         {"active", area->gameObject().ActiveInHierarchy()}});
    }
    return items;
});

const DumpSection stack("stack", 82, [](const World& world) -> Json {
    const Stack* found = world.FindObjectOfType<Stack>();
    // A scene without a stack gives a null section, not zero cash.
    if (!found) return nullptr;
    return {{"cash", found->Cash()}, {"items", found->Count()}};
});

}  // namespace
