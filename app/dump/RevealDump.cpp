/*
 * Dumps the treasure overlay, the recorded haptics and the advert state as three sections. Overlay
 * and adverts are read from their singletons, haptics from whatever implementation Services has
 * installed. Each section is null when its source is missing, and the helpers do the same for
 * single widgets.
 */
#include "app/StateDump.h"
#include "engine/core/GameObject.h"
#include "engine/services/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/monetisation/AdsManager.h"
#include "game/reveal/OverlayHandler.h"

namespace {

using Json = nlohmann::ordered_json;

// Three results are possible: null for an unset handle, otherwise true or false for whether the
// object is active in the hierarchy.
Json Shown(const Handle<GameObject>& object) {
    if (!object) return nullptr;
    return object->ActiveInHierarchy();
}

Json TextOf(const Handle<Text>& text) {
    if (!text) return nullptr;
    return text->text;
}

const DumpSection overlay("overlay", 45, [](const World&) -> Json {
    const OverlayHandler* found = OverlayHandler::Instance();
    if (!found) return nullptr;
    // Both buttons are optional, and each one affects only its own field when it is unset.
    const Button* claim = found->claimButton.Get();
    const Button* open = found->openChestButton.Get();
    return {{"active", found->IsOverlayActive()},
            {"header", TextOf(found->header)},
            {"price", TextOf(found->price)},
            {"claimVisible", claim ? Json(claim->gameObject().ActiveInHierarchy()) : Json(nullptr)},
            {"chestView", Shown(found->chestViewPanel)},
            {"openChestInteractable", open ? Json(open->interactable) : Json(nullptr)}};
});

const DumpSection haptics("haptics", 46, [](const World&) -> Json {
    // Counts exist only when the installed haptics is a RecordingHaptics. The pointer form of the
    // cast gives null for another implementation instead of throwing, and the section is then
    // null.
    const auto* recorded = dynamic_cast<const RecordingHaptics*>(&Services::InstalledHaptics());
    if (!recorded) return nullptr;
    return {{"Selection", recorded->Count(HapticPreset::Selection)},
            {"LightImpact", recorded->Count(HapticPreset::LightImpact)},
            {"MediumImpact", recorded->Count(HapticPreset::MediumImpact)},
            {"HeavyImpact", recorded->Count(HapticPreset::HeavyImpact)}};
});

const DumpSection ads("ads", 95, [](const World&) -> Json {
    const AdsManager* found = AdsManager::Instance();
    if (!found) return nullptr;
    return {{"timer", found->Timer()},
            {"limit", found->TimerAdsLimit()},
            {"interstitialPlacement", found->InterstitialPlacement()},
            {"rewardedPlacement", found->RewardedPlacement()}};
});

}  // namespace
