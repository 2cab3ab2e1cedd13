// Builders of the buildings: the bungalow's upgrade shop.
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/building/Bungalow.h"
#include "game/core/Settings.h"
#include "game/prefabs/Prefabs.h"

namespace {

using Json = nlohmann::json;
using namespace SceneData;

/// The lamps named by `field`: one per level above 0 of a table of `levels`.
std::vector<Handle<Image>> Lamps(GameObject& root, const Json& data, std::string_view field, int levels) {
    std::vector<Handle<Image>> lamps;
    for (const Json& name : Prefabs::List(data, field)) {
        lamps.emplace_back(&Prefabs::Reference<Image>(root, Json{{field, name}}, field, "Image"));
    }
    if (static_cast<int>(lamps.size()) < levels - 1) {
        throw AssetError("field '" + std::string(field) + "': needs a lamp for each of the " +
                         std::to_string(levels - 1) + " levels above 0");
    }
    return lamps;
}

// "Bungalow": the upgrade shop, wired to its screen's objects, all loaded before it: "closeButton",
// "backpackButton", "detectorButton", "backpackText", "detectorText" (object names), "backpackImages",
// "detectorImages" (lists of lamp object names, one per level above 0), "levelOnImage" (the lit lamp's sprite),
// "upgradeZone" (the object the pointer arrow leads to).
void BuildBungalow(GameObject& root, const Json& data) {
    auto* bungalow = root.AddComponent<Bungalow>();
    bungalow->closeBtn = &Prefabs::Reference<Button>(root, data, "closeButton", "button");
    bungalow->backpackBtn = &Prefabs::Reference<Button>(root, data, "backpackButton", "Button");
    bungalow->detectorBtn = &Prefabs::Reference<Button>(root, data, "detectorButton", "Button");
    bungalow->backpackText = &Prefabs::Reference<Text>(root, data, "backpackText", "Text");
    bungalow->detectorText = &Prefabs::Reference<Text>(root, data, "detectorText", "Text");
    const Settings& settings = Settings::Instance();
    bungalow->backpackImages = Lamps(root, data, "backpackImages", settings.BackpackCount());
    bungalow->detectorImages = Lamps(root, data, "detectorImages", settings.DetectorCount());
    bungalow->levelOnImage = String(data, "levelOnImage");
    bungalow->upgradeZone = &Prefabs::Reference(root, data, "upgradeZone");
}

}  // namespace

void RegisterBuildingPrefabs() { TemplateRegistry::Register("Bungalow", BuildBungalow); }
