/*
 * Adds three sections to the state dump: the distance readout, the tutorial and the bungalow with
 * its upgrade panel. Small helpers turn optional widgets into JSON, giving null for an unset
 * handle so that one missing widget blanks its own field and leaves the rest of the section
 * intact. The readout is searched for in the world, while the tutorial and bungalow come from
 * their singletons. A section whose main object is absent is null as a whole.
 */
#include <string>
#include <vector>

#include "app/StateDump.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/building/Bungalow.h"
#include "game/hunting/PlayerUIController.h"
#include "game/hunting/TargetPointer.h"
#include "game/hunting/TutorialManager.h"

namespace {

using Json = nlohmann::ordered_json;

// A lamp counts as lit when its sprite name equals litSprite, so the result follows what the
// images show and not the stored level. Unset handles are skipped: three lamps with two matching
// sprites give 2.
int LampsLit(const std::vector<Handle<Image>>& lamps, const std::string& litSprite) {
    int lit = 0;
    for (const Handle<Image>& lamp : lamps) {
        if (lamp && lamp->sprite == litSprite) ++lit;
    }
    return lit;
}

Json TextOf(const Handle<Text>& text) { return text ? Json(text->text) : Json(nullptr); }

Json Enabled(const Handle<Button>& button) { return button ? Json(button->Enabled()) : Json(nullptr); }

// Null when the bungalow has no upgrade zone to report, otherwise the zone's position as three
// numbers.
Json ZonePosition(const Bungalow& bungalow) {
    const Transform* zone = bungalow.UpgradeZone();
    if (!zone) return nullptr;
    const Vector3 at = zone->Position();
    return {at.x, at.y, at.z};
}

const DumpSection readout("readout", 35, [](const World& world) -> Json {
    const PlayerUIController* found = world.FindObjectOfType<PlayerUIController>();
    // A missing controller and an unset text are treated alike: both leave text null and the
    // section null.
    const Text* text = found ? found->distanceText.Get() : nullptr;
    if (!text) return nullptr;
    const Color c = text->color;
    return {{"text", text->text}, {"color", {c.r, c.g, c.b, c.a}}, {"scale", text->transform().LocalScale().x}};
});

const DumpSection tutorial("tutorial", 36, [](const World&) -> Json {
    const TutorialManager* found = TutorialManager::Instance();
    if (!found) return nullptr;
    const TargetPointer* pointer = found->pointer.Get();
    // The zero vector is only a filler that lets the value be built without a pointer;
    // pointerPosition below tests the pointer again and writes null, so the filler never reaches
    // the dump.
    const Vector3 at = pointer ? pointer->transform().Position() : Vector3{0.f};
    return {{"active", found->IsActive()},
            {"pointerShown", pointer ? Json(pointer->IsArrowActive()) : Json(nullptr)},
            {"pointerPosition", pointer ? Json{at.x, at.y, at.z} : Json(nullptr)}};
});

const DumpSection bungalow("bungalow", 80, [](const World&) -> Json {
    const Bungalow* found = Bungalow::Instance();
    if (!found) return nullptr;
    return {{"backpackLevel", found->CurrentBackpackLevel()},
            {"detectorLevel", found->CurrentDetectorLevel()},
            {"backpackText", TextOf(found->backpackText)},
            {"detectorText", TextOf(found->detectorText)},
            {"backpackLampsLit", LampsLit(found->backpackImages, found->levelOnImage)},
            {"detectorLampsLit", LampsLit(found->detectorImages, found->levelOnImage)},
            {"upgradeAllowed", found->IsUpgradeAllow()},
            {"backpackButtonEnabled", Enabled(found->backpackBtn)},
            {"detectorButtonEnabled", Enabled(found->detectorBtn)},
            {"zonePosition", ZonePosition(*found)}};
});

}  // namespace
