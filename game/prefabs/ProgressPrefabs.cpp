// Builders of the progress: the detector variants and their rings, the tutorial and its pointer arrow, the
// detector's readout, the dig button's swing and the bungalow's upgrade screen.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/building/Bungalow.h"
#include "game/core/Settings.h"
#include "game/hunting/PlayerUIController.h"
#include "engine/render/RadialImageMesh.h"
#include "game/hunting/RangeDetector.h"
#include "game/hunting/TargetPointer.h"
#include "game/hunting/TreasureDetector.h"
#include "game/hunting/TreasurePoint.h"
#include "game/hunting/TutorialManager.h"
#include "game/hunting/WaveDetector.h"
#include "game/hunting/WaveSegment.h"
#include "game/prefabs/Prefabs.h"
#include "game/ui/ButtonAnimator.h"

namespace {

using Json = nlohmann::json;
using namespace SceneData;

const Json& List(const Json& data, std::string_view field) {
    const Json& value = Member(data, field);
    if (!value.is_array()) throw AssetError("field '" + std::string(field) + "': expected a list");
    return value;
}

MaterialPtr SeeThrough(const Color& color) {
    MaterialPtr material = MakeMaterial("Unlit", color);
    material->blendMode = BlendMode::Transparent;
    material->cullMode = CullMode::Off;
    return material;
}

// "WaveSegment": one ring of the wave detector, lying flat. "radius" (its full size), "width", "color".
void BuildWaveSegment(GameObject& root, const Json& data) {
    const float radius = Float(data, "radius");
    const float width = Float(data, "width");
    if (radius <= 0.f || width <= 0.f || width > radius) {
        throw AssetError("field 'width': a ring needs 0 < width <= radius");
    }
    auto mesh = std::make_shared<Mesh>(MeshFactory::Ring(1.f - width / radius, 1.f, 48));
    root.AddComponent<MeshRenderer>(std::move(mesh), SeeThrough(Colour(data, "color")))->castShadows = false;
    root.transform().SetLocalScale(Vector3{radius});
    root.AddComponent<WaveSegment>();
}

// The direction indicator of the wave detector: a holder that turns towards the target, a flat part that lays
// the indicator on the sand, and the radially filled image, drawn as a mesh.
//   "indicator": { "radius", "innerRadius" (0 for a disc), "height", "color" }
void BuildIndicator(GameObject& root, const Json& data, WaveDetector& detector) {
    World& world = root.GetWorld();
    GameObject* holder = world.CreateObject("RangeObject", &root.transform());
    holder->transform().SetLocalPosition({0.f, Float(data, "height"), 0.f});
    GameObject* flat = world.CreateObject("Flat", &holder->transform());
    flat->transform().SetLocalEulerAngles({90.f, 0.f, 0.f});
    GameObject* sprite = world.CreateObject("RangeSprite", &flat->transform());
    auto* image = sprite->AddComponent<Image>();
    image->color = Colour(data, "color");
    image->type = Image::Type::Filled;
    image->fillMethod = Image::FillMethod::Radial360;
    image->fillOrigin = 0;
    image->fillClockwise = false;
    sprite->AddComponent<MeshRenderer>(std::make_shared<Mesh>(), SeeThrough(image->color))->castShadows = false;
    auto* drawn = sprite->AddComponent<RadialImageMesh>();
    drawn->radius = Float(data, "radius");
    drawn->innerRadius = Float(data, "innerRadius", 0.f);
    holder->SetActive(false);
    detector.rangeObject = holder;
    detector.rangeSprite = image;
}

// "WaveDetector": the detector core (see Prefabs::SetUpDetector) plus "segmentCount", "segment" (the data of a
// "WaveSegment") and "indicator" (see BuildIndicator).
void BuildWaveDetector(GameObject& root, const Json& data) {
    auto* detector = root.AddComponent<WaveDetector>();
    Prefabs::SetUpDetector(root, data, *detector);
    detector->SetMaterial(detector->mesh->MaterialInstance());
    detector->segmentCount = Int(data, "segmentCount");
    if (detector->segmentCount < 1) throw AssetError("field 'segmentCount': the pool needs at least one ring");
    detector->segment = Template{"WaveSegment", BuildWaveSegment, Member(data, "segment")};
    BuildIndicator(root, Member(data, "indicator"), *detector);
}

// "RangeDetector": the detector core plus "gradient", the cone's colour keys [[time, colour], ...] from far (0) to
// on top of the target (1).
void BuildRangeDetector(GameObject& root, const Json& data) {
    auto* detector = root.AddComponent<RangeDetector>();
    Prefabs::SetUpDetector(root, data, *detector);
    for (const Json& key : List(data, "gradient")) {
        if (!key.is_array() || key.size() != 2 || !key[0].is_number()) {
            throw AssetError("field 'gradient': expected [time, colour] keys");
        }
        detector->gradient.keys.push_back({key[0].get<float>(), ToColour(key[1], "gradient")});
    }
}

// "TutorialManager": "point" (the tutorial point's object) and "pointer" (the pointer arrow's object).
void BuildTutorialManager(GameObject& root, const Json& data) {
    auto* tutorial = root.AddComponent<TutorialManager>();
    tutorial->point = &Prefabs::Reference<TreasurePoint>(root, data, "point", "TreasurePoint");
    tutorial->pointer = &Prefabs::Reference<TargetPointer>(root, data, "pointer", "TargetPointer");
}

// "TargetPointer": a flat arrow pointing down, "height" above the object, "size" (its length), "color".
void BuildTargetPointer(GameObject& root, const Json& data) {
    const float size = Float(data, "size");
    // Pointing down the outline's -y, then turned to point along -z: the pointer pitches it down again.
    const std::vector<Vector2> outline{{0.f, -0.5f}, {0.42f, -0.04f}, {0.16f, -0.04f}, {0.16f, 0.5f},
                                       {-0.16f, 0.5f}, {-0.16f, -0.04f}, {-0.42f, -0.04f}};
    MeshBuilder arrow;
    arrow.Add(MeshFactory::Extrude(outline, 0.16f), Vector3{0.f}, Math::Euler(90.f, 0.f, 0.f), Vector3{size},
              Colour(data, "color"));
    GameObject* model = root.GetWorld().CreateObject("Arrow", &root.transform());
    model->transform().SetLocalPosition({0.f, Float(data, "height"), 0.f});
    model->transform().SetLocalEulerAngles({-90.f, 0.f, 0.f});
    model->AddComponent<MeshRenderer>(std::make_shared<Mesh>(arrow.Build("Pointer")), MakeMaterial("Lit"));
    root.AddComponent<TargetPointer>()->arrowMesh = &model->transform();
}

// "PlayerUIController": "distanceText" (object with a text), "treasureDetector" (object with the detector),
// "lowDistanceColor".
void BuildPlayerUIController(GameObject& root, const Json& data) {
    auto* readout = root.AddComponent<PlayerUIController>();
    readout->distanceText = &Prefabs::Reference<Text>(root, data, "distanceText", "Text");
    readout->treasureDetector =
        &Prefabs::Reference<TreasureDetector>(root, data, "treasureDetector", "TreasureDetector");
    readout->lowDistanceColor = Colour(data, "lowDistanceColor");
}

// "ButtonAnimator": swings the button of the object named by "button" (which carries the animator).
void BuildButtonAnimator(GameObject& root, const Json& data) {
    GameObject& button = Prefabs::Reference(root, data, "button");
    if (!button.GetComponent<Button>()) {
        throw AssetError("field 'button': object '" + button.Name() + "' has no Button");
    }
    button.AddComponent<ButtonAnimator>();
}

/// The lamps named by `field`: one per level above 0 of a table of `levels`.
std::vector<Handle<Image>> Lamps(GameObject& root, const Json& data, std::string_view field, int levels) {
    std::vector<Handle<Image>> lamps;
    for (const Json& name : List(data, field)) {
        lamps.emplace_back(&Prefabs::Reference<Image>(root, Json{{field, name}}, field, "Image"));
    }
    if (static_cast<int>(lamps.size()) < levels - 1) {
        throw AssetError("field '" + std::string(field) + "': needs a lamp for each of the " +
                         std::to_string(levels - 1) + " levels above 0");
    }
    return lamps;
}

// "BungalowUpgrades": fills in the upgrade screen of the bungalow loaded before it: "backpackButton",
// "detectorButton", "backpackText", "detectorText" (object names), "backpackImages", "detectorImages" (lists of
// lamp object names, one per level above 0), "levelOnImage" (the lit lamp's sprite), "upgradeZone" (object name).
void BuildBungalowUpgrades(GameObject& root, const Json& data) {
    Bungalow* found = root.GetWorld().FindObjectOfType<Bungalow>(true);
    if (!found) throw AssetError("no Bungalow is loaded before it");
    Bungalow& bungalow = *found;
    bungalow.backpackBtn = &Prefabs::Reference<Button>(root, data, "backpackButton", "Button");
    bungalow.detectorBtn = &Prefabs::Reference<Button>(root, data, "detectorButton", "Button");
    bungalow.backpackText = &Prefabs::Reference<Text>(root, data, "backpackText", "Text");
    bungalow.detectorText = &Prefabs::Reference<Text>(root, data, "detectorText", "Text");
    const Settings& settings = Settings::Instance();
    bungalow.backpackImages = Lamps(root, data, "backpackImages", settings.BackpackCount());
    bungalow.detectorImages = Lamps(root, data, "detectorImages", settings.DetectorCount());
    bungalow.levelOnImage = String(data, "levelOnImage");
    bungalow.upgradeZone = &Prefabs::Reference(root, data, "upgradeZone");
}

}  // namespace

void RegisterProgressPrefabs() {
    TemplateRegistry::Register("WaveSegment", BuildWaveSegment);
    TemplateRegistry::Register("WaveDetector", BuildWaveDetector);
    TemplateRegistry::Register("RangeDetector", BuildRangeDetector);
    TemplateRegistry::Register("TutorialManager", BuildTutorialManager);
    TemplateRegistry::Register("TargetPointer", BuildTargetPointer);
    TemplateRegistry::Register("PlayerUIController", BuildPlayerUIController);
    TemplateRegistry::Register("ButtonAnimator", BuildButtonAnimator);
    TemplateRegistry::Register("BungalowUpgrades", BuildBungalowUpgrades);
}
