/*
 * Supplies the treasure-hunting parts of the JSON state dump: detector, treasure points, queue
 * position, dig button, holes and backpack. Every section is a namespace-scope DumpSection,
 * constructed during static initialisation from a name, a number and a lambda that reads the live
 * objects when it is called. A lambda gets its source from a singleton's Instance() or a search of
 * the world, and returns null when that source is absent. The lambdas capture nothing and keep no
 * state between calls.
 */
#include "app/StateDump.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/hunting/DiggingHandler.h"
#include "game/hunting/SpawnZone.h"
#include "game/hunting/TreasureDetector.h"
#include "game/hunting/TreasureManager.h"
#include "game/hunting/TreasurePoint.h"
#include "game/hunting/WaveDetector.h"
#include "game/trade/Backpack.h"

namespace {

using Json = nlohmann::ordered_json;

// A braced list of plain numbers becomes a JSON array, so a transform at (1, 2, 3) is written as
// [1.0, 2.0, 3.0].
Json Position(const Transform& t) {
    const Vector3 p = t.Position();
    return {p.x, p.y, p.z};
}

/// The wave detector's direction indicator; null for the other variants.
Json Indicator(const TreasureDetector& detector) {
    // The cast gives null for a detector that is not a WaveDetector, and both lookups below then
    // give null too, so one test covers the other variants and an unset handle.
    const auto* wave = dynamic_cast<const WaveDetector*>(&detector);
    const GameObject* range = wave ? wave->rangeObject.Get() : nullptr;
    const Image* sprite = wave ? wave->rangeSprite.Get() : nullptr;
    if (!range || !sprite) return nullptr;
    return {{"shown", range->ActiveInHierarchy()}, {"alpha", sprite->color.a}, {"fill", sprite->fillAmount}};
}

const DumpSection detector("detector", 30, [](const World&) -> Json {
    const TreasureDetector* found = TreasureDetector::Instance();
    if (!found) return nullptr;
    // A detector can exist without a target; only the target field becomes null then, not the
    // whole section.
    const Transform* target = found->Target();
    return {{"position", Position(found->transform())},
            {"distance", found->Distance()},
            {"detectionDistance", found->detectionDistance},
            {"targetVisibilityDistance", found->targetVisibilityDistance},
            {"detectionAngle", found->detectionAngle},
            {"onTreasure", found->OnTreasure()},
            {"hasTarget", found->HasTarget()},
            {"target", target ? Position(*target) : Json(nullptr)},
            {"active", found->gameObject().ActiveInHierarchy()},
            {"indicator", Indicator(*found)}};
});

const DumpSection points("points", 31, [](const World&) -> Json {
    const TreasureManager* manager = TreasureManager::Instance();
    if (!manager) return nullptr;
    Json items = Json::array();
    for (const TreasurePoint* point : manager->PointsList) {
        // A point without a zone still gets its entry, with a null zone name.
        const SpawnZone* zone = point->zone.Get();
        items.push_back({{"position", Position(point->transform())},
                         {"zone", zone ? Json(zone->gameObject().Name()) : Json(nullptr)},
                         {"dugUp", point->IsDugUp()},
                         {"detected", point->IsDetected()},
                         {"active", point->gameObject().ActiveInHierarchy()}});
    }
    // Elements of a braced list are evaluated left to right, so the size is read before items is
    // moved from; swapping the two fields would break the count.
    return {{"count", items.size()}, {"items", std::move(items)}};
});

const DumpSection queuePosition("treasureQueuePosition", 32, [](const World&) -> Json {
    const TreasureManager* manager = TreasureManager::Instance();
    return manager ? Json(manager->CurrentPosition()) : Json(nullptr);
});

const DumpSection digButton("digButton", 33, [](const World& world) -> Json {
    const DiggingHandler* handler = world.FindObjectOfType<DiggingHandler>();
    // A missing handler and an unset button both end up as a null button, and so as a null
    // section.
    const Button* button = handler ? handler->diggingButton.Get() : nullptr;
    if (!button) return nullptr;
    return {{"interactable", button->interactable}, {"scale", button->transform().LocalScale().x}};
});

const DumpSection holes("holes", 34, [](const World& world) -> Json {
    const DiggingHandler* handler = world.FindObjectOfType<DiggingHandler>();
    // Null means there is no handler, which keeps it apart from a handler that reports zero holes.
    return handler ? Json(handler->HoleCount()) : Json(nullptr);
});

const DumpSection backpack("backpack", 40, [](const World&) -> Json {
    const Backpack* found = Backpack::Instance();
    if (!found) return nullptr;
    return {{"count", found->Count()},
            {"capacity", found->capacity},
            {"full", found->IsFull()},
            {"text", found->FillText()}};
});

}  // namespace
