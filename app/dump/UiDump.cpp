/*
 * Dumps the state of the main screens, the money text and the pointer test as one section, null
 * without a UIManager.
 */
#include "app/StateDump.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/UIManager.h"

namespace {

using Json = nlohmann::ordered_json;

// Null marks a handle that is not set, which differs from false for an object that exists but is
// inactive.
Json ActiveFlag(const Handle<RectTransform>& rect) {
    if (!rect) return nullptr;
    return rect->gameObject().ActiveInHierarchy();
}

const DumpSection ui("ui", 90, [](const World&) -> Json {
    const UIManager* manager = UIManager::Instance();
    if (!manager) return nullptr;
    return {{"gameScreen", ActiveFlag(manager->gameScreen)},
            {"overlayCanvas", ActiveFlag(manager->overlayCanvas)},
            {"upgradeScreenY", manager->upgradeScreen ? Json(manager->upgradeScreen->anchoredPosition.y) : nullptr},
            {"moneyText", manager->moneyText ? Json(manager->moneyText->text) : nullptr},
            {"pointerOverBlocking", UIManager::IsPointerOverUIObject()}};
});

}  // namespace
