/*
 * Dumps the selling side of the game: the treasures on the shop counter, the cash bundles, the
 * home-point indicator and the cash pool. Shop and pool come from singletons and the home point
 * from a world search, while the cash section tries the shop's own container first. Trigger
 * positions are worked out by one shared helper that accepts a null object. A section is null when
 * its main object cannot be found.
 */
#include "app/StateDump.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/ui/RectTransform.h"
#include "game/hunting/Treasure.h"
#include "game/trade/Cash.h"
#include "game/trade/CashContainer.h"
#include "game/trade/HomePoint.h"
#include "game/trade/IconNotify.h"
#include "game/trade/PoolManager.h"
#include "game/trade/Shop.h"

namespace {

using Json = nlohmann::ordered_json;

Json Array(const Vector3& v) { return {v.x, v.y, v.z}; }

/// The world centre of the object's trigger volume, or null without one.
Json VolumeCentre(const GameObject* object) {
    // The null test on the object lets callers pass a failed lookup straight in. The collider's
    // centre is in the object's local space, so it goes through TransformPoint to pick up the
    // object's placement in the world.
    const Collider* volume = object ? object->GetComponent<Collider>() : nullptr;
    if (!volume) return nullptr;
    return Array(object->transform().TransformPoint(volume->center));
}

const DumpSection shop("shop", 41, [](const World& world) -> Json {
    const Shop* found = Shop::Instance();
    if (!found) return nullptr;
    Json items = Json::array();
    const auto& treasures = found->Treasures();
    // An empty handle still gets an entry with a null price, so items[i] matches counter index i
    // and "counter" equals the number of items.
    for (size_t i = 0; i < treasures.size(); ++i) {
        const Treasure* treasure = treasures[i].Get();
        items.push_back({{"price", treasure ? Json(treasure->Price()) : Json(nullptr)},
                         {"slot", found->SlotOf(static_cast<int>(i))}});
    }
    return {{"counter", treasures.size()},
            {"items", std::move(items)},
            {"triggerPosition", VolumeCentre(world.FindWithTag(Shop::kStoreTriggerTag))}};
});

const DumpSection cash("cash", 42, [](const World& world) -> Json {
    const Shop* counter = Shop::Instance();
    // The shop's container takes precedence; the world search runs only when there is no shop or
    // the shop has no container.
    const CashContainer* grid = counter && counter->CashContainer() ? counter->CashContainer()
                                                                     : world.FindObjectOfType<CashContainer>();
    if (!grid) return nullptr;
    Json items = Json::array();
    int locked = 0;
    for (const Handle<Products::Product>& product : grid->Products()) {
        // Unlike the shop's list, empty handles are dropped here, so "count" covers only live
        // products and an item's index may differ from its place in the grid.
        if (!product) continue;
        if (!product->CanBePickedUp()) ++locked;
        // The price belongs to Products::Cash, so a product of another type is listed with a null
        // price.
        const auto* bundle = dynamic_cast<const Products::Cash*>(product.Get());
        // These positions are local ones, whereas triggerPosition below is in world space; the two
        // cannot be compared directly.
        items.push_back({{"position", Array(product->transform().LocalPosition())},
                         {"price", bundle ? Json(bundle->Price) : Json(nullptr)}});
    }
    // The count is read before the move in the last-but-one field, as braced lists are evaluated
    // in order.
    return {{"count", items.size()},
            {"locked", locked},
            {"items", std::move(items)},
            {"triggerPosition", VolumeCentre(&grid->gameObject())}};
});

const DumpSection indicator("indicator", 43, [](const World& world) -> Json {
    const HomePoint* home = world.FindObjectOfType<HomePoint>();
    if (!home) return nullptr;
    const IconNotify* icon = home->icon.Get();
    // An unset icon or one without a RectTransform makes only iconPosition null; the two
    // visibility flags are still written.
    const RectTransform* rect = icon ? icon->gameObject().GetComponent<RectTransform>() : nullptr;
    return {{"iconShown", home->IsIconVisible()},
            {"iconPosition", rect ? Json{rect->anchoredPosition.x, rect->anchoredPosition.y} : Json(nullptr)},
            {"arrowShown", home->IsArrowVisible()}};
});

const DumpSection pool("pool", 44, [](const World&) -> Json {
    const PoolManager* found = PoolManager::Instance();
    if (!found) return nullptr;
    return {{"idle", found->IdleCashCount()}};
});

}  // namespace
