#include "app/StateDump.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/UIManager.h"

namespace {

nlohmann::ordered_json ActiveFlag(const Handle<RectTransform>& rect) {
    if (!rect) return nullptr;
    return rect->gameObject().ActiveInHierarchy();
}

const DumpSection ui("ui", 90, [](const World&) -> nlohmann::ordered_json {
    const UIManager* manager = UIManager::Instance();
    if (!manager) return nullptr;
    return {{"gameScreen", ActiveFlag(manager->gameScreen)},
            {"overlayCanvas", ActiveFlag(manager->overlayCanvas)},
            {"upgradeScreenY", manager->upgradeScreen ? nlohmann::ordered_json(manager->upgradeScreen->anchoredPosition.y)
                                                      : nullptr},
            {"moneyText", manager->moneyText ? nlohmann::ordered_json(manager->moneyText->text) : nullptr},
            {"pointerOverBlocking", UIManager::IsPointerOverUIObject()}};
});

}  // namespace
