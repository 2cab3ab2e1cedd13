// Builders of the treasure hunt: points, zones, the detector and its variants with their rings and indicator,
// the catalogue and its treasures, digging, the tutorial and its pointer arrow, and the detector's readout.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RadialImageMesh.h"
#include "engine/render/VirtualCamera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/Settings.h"
#include "game/hunting/DiggingHandler.h"
#include "game/hunting/PlayerUIController.h"
#include "game/hunting/RangeDetector.h"
#include "game/hunting/SectorDetector.h"
#include "game/hunting/SpawnZone.h"
#include "game/hunting/SpawnZoneManager.h"
#include "game/hunting/TargetPointer.h"
#include "game/hunting/Treasure.h"
#include "game/hunting/TreasureManager.h"
#include "game/hunting/TreasurePoint.h"
#include "game/hunting/TreasureWaveSegment.h"
#include "game/hunting/TutorialManager.h"
#include "game/hunting/WaveDetector.h"
#include "game/hunting/WaveSegment.h"
#include "game/prefabs/Prefabs.h"

namespace {

using Json = nlohmann::json;
using namespace SceneData;
using Prefabs::List;

/// The template named by a text of the scene file, which must define it.
const Template& NamedTemplate(const Json& name, std::string_view field) {
    if (!name.is_string()) throw AssetError("field '" + std::string(field) + "': expected a template name");
    const std::string text = name.get<std::string>();
    if (!TemplateLibrary::Has(text)) throw AssetError("field '" + std::string(field) + "': no template '" + text + "'");
    return TemplateLibrary::Get(text);
}

MeshRenderer& AddRenderer(GameObject& object, Mesh mesh, MaterialPtr material) {
    return *object.AddComponent<MeshRenderer>(std::make_shared<Mesh>(std::move(mesh)), std::move(material));
}

/// An unlit, see-through material drawn from both sides: rings and indicators on the sand.
MaterialPtr SeeThrough(const Color& color) {
    MaterialPtr material = MakeMaterial("Unlit", color);
    material->blendMode = BlendMode::Transparent;
    material->cullMode = CullMode::Off;
    return material;
}

/// One part of a low-poly model: a unit primitive placed, turned, scaled and tinted.
Mesh Primitive(const Json& part) {
    const std::string shape = String(part, "shape");
    const int segments = Int(part, "segments", 14);
    if (shape == "box") return MeshFactory::Box();
    if (shape == "roundedBox") return MeshFactory::RoundedBox(Vector3{1.f}, Float(part, "radius", 0.1f));
    if (shape == "cylinder") return MeshFactory::Cylinder(0.5f, 1.f, segments);
    if (shape == "cone") return MeshFactory::Cone(0.5f, 1.f, segments);
    if (shape == "sphere") return MeshFactory::Sphere(0.5f, Int(part, "subdivisions", 1));
    if (shape == "capsule") return MeshFactory::Capsule(0.25f, 1.f, segments);
    if (shape == "torus") {
        return MeshFactory::Torus(Float(part, "radius", 0.5f), Float(part, "thickness", 0.1f),
                                  Int(part, "segments", 20));
    }
    throw AssetError("field 'shape': unknown shape '" + shape + "'");
}

}  // namespace

Mesh Prefabs::Model(const Json& parts, const std::string& name) {
    MeshBuilder model;
    for (const Json& part : parts) {
        const Quaternion rotation = Math::Euler(Vec3(part, "rotation", Vector3{0.f}));
        model.Add(Primitive(part), Vec3(part, "position", Vector3{0.f}), rotation, Vec3(part, "size", Vector3{1.f}),
                  Colour(part, "color"));
    }
    if (model.Empty()) throw AssetError("field 'model': needs at least one part");
    return model.Build(name);
}

namespace {

// "TreasurePoint": a buried spot. "radius" of its trigger volume, "delay" between rings (x2), and "rings", at
// least one: { "radius", "width", "color" }. The rings rest at scale zero until the point pulses them.
void BuildTreasurePoint(GameObject& root, const Json& data) {
    auto* point = root.AddComponent<TreasurePoint>();
    point->delay = Float(data, "delay");
    auto* volume = root.AddComponent<SphereCollider>();
    volume->isTrigger = true;
    volume->radius = Float(data, "radius", 1e-3f, 1e3f);
    const Json& rings = List(data, "rings");
    if (rings.empty()) throw AssetError("field 'rings': a point needs at least one ring");
    World& world = root.GetWorld();
    GameObject* pull = world.CreateObject("WaveSegments", &root.transform());
    pull->transform().SetLocalPosition({0.f, 0.03f, 0.f});
    point->waveSegmentsPull = &pull->transform();
    for (size_t i = 0; i < rings.size(); ++i) {
        const Json& ring = rings[i];
        const float radius = Float(ring, "radius");
        GameObject* segment = world.CreateObject("Ring" + std::to_string(i), &pull->transform());
        AddRenderer(*segment, MeshFactory::Ring(1.f - Float(ring, "width") / radius, 1.f, 40),
                    SeeThrough(Colour(ring, "color")));
        segment->transform().SetLocalScale(Vector3{radius});
        segment->AddComponent<TreasureWaveSegment>();
    }
}

// "SpawnZone": "pointPrefab" (template name), "size" [x, y, z], "treasureSpacing", "pointCount".
void BuildSpawnZone(GameObject& root, const Json& data) {
    auto* zone = root.AddComponent<SpawnZone>();
    zone->pointPrefab = NamedTemplate(Member(data, "pointPrefab"), "pointPrefab");
    zone->size = Vec3(data, "size");
    zone->treasureSpacing = Float(data, "treasureSpacing");
    zone->pointCount = Int(data, "pointCount");
}

// "SpawnZoneManager": "pulls", one list of zone object names per detector level, loaded before the manager.
void BuildSpawnZoneManager(GameObject& root, const Json& data) {
    auto* manager = root.AddComponent<SpawnZoneManager>();
    for (const Json& group : List(data, "pulls")) {
        if (!group.is_array()) throw AssetError("field 'pulls': expected a list of zone names per group");
        SpawnZonePull& pull = manager->pulls.emplace_back();
        for (const Json& name : group) {
            const std::string zoneName = name.is_string() ? name.get<std::string>() : name.dump();
            GameObject* object = FindSceneObject(root.GetWorld(), zoneName);
            SpawnZone* zone = object ? object->GetComponent<SpawnZone>() : nullptr;
            if (!zone) throw AssetError("field 'pulls': no zone '" + zoneName + "' is loaded before the manager");
            pull.zones.emplace_back(zone);
        }
    }
}

// "TreasureDetector": the plain detector, set up by Prefabs::SetUpDetector.
void BuildTreasureDetector(GameObject& root, const Json& data) {
    Prefabs::SetUpDetector(root, data, *root.AddComponent<SectorDetector>());
}

// "Treasure": "visibleName", "price", "scaleForShop", "isChest", "model" (parts, see Model).
void BuildTreasure(GameObject& root, const Json& data) {
    auto* treasure = root.AddComponent<Treasure>();
    treasure->visibleName = String(data, "visibleName", "");
    treasure->price = Int(data, "price");
    if (treasure->price < 0) throw AssetError("field 'price': must not be negative");
    treasure->scaleForShop = Float(data, "scaleForShop");
    treasure->isChest = Boolean(data, "isChest", false);
    GameObject* model = root.GetWorld().CreateObject("Model", &root.transform());
    AddRenderer(*model, Prefabs::Model(List(data, "model"), root.Name()), MakeMaterial("Lit"));
    treasure->model = model;
}

std::vector<Template> Templates(const Json& data, std::string_view field) {
    std::vector<Template> templates;
    if (!data.contains(field)) return templates;
    for (const Json& name : List(data, field)) templates.push_back(NamedTemplate(name, field));
    return templates;
}

// "TreasureManager": the catalogue. "trash", "precious", "expencive", "custom1", "custom2", "custom3",
// "secretChest": lists of treasure template names; "treasureQueue": kind names ("Trash", "SecretChest", ...),
// each of a kind with a template; "testTreasurePrefab" (optional): one template for every find.
void BuildTreasureManager(GameObject& root, const Json& data) {
    auto* manager = root.AddComponent<TreasureManager>();
    manager->trash = Templates(data, "trash");
    manager->precious = Templates(data, "precious");
    manager->expencive = Templates(data, "expencive");
    manager->custom1 = Templates(data, "custom1");
    manager->custom2 = Templates(data, "custom2");
    manager->custom3 = Templates(data, "custom3");
    manager->secretChest = Templates(data, "secretChest");
    if (data.contains("testTreasurePrefab")) {
        manager->testTreasurePrefab = NamedTemplate(data["testTreasurePrefab"], "testTreasurePrefab");
    }
    const Json& queue = List(data, "treasureQueue");
    if (queue.empty()) throw AssetError("field 'treasureQueue': needs at least one entry");
    for (const Json& entry : queue) {
        const std::string name = entry.is_string() ? entry.get<std::string>() : std::string();
        const std::optional<TreasureType> kind = TreasureTypeFromName(name);
        if (!kind) throw AssetError("field 'treasureQueue': unknown treasure kind '" + entry.dump() + "'");
        if (!manager->GetTreasure(*kind)) {
            throw AssetError("field 'treasureQueue': kind '" + name + "' has no template");
        }
        manager->treasureQueue.push_back(*kind);
    }
    if (!manager->GetTreasure(TreasureType::Expencive)) {
        throw AssetError("field 'expencive': an opened chest needs an expensive treasure");
    }
}

// "Hole": a dug hole. "height" (its place above the sand), "radius", "color" (the pit), "rim" (the heaped sand).
void BuildHole(GameObject& root, const Json& data) {
    root.transform().SetLocalPosition({0.f, Float(data, "height"), 0.f});
    const float radius = Float(data, "radius");
    MeshBuilder hole;
    hole.Add(MeshFactory::Ring(0.f, radius, 20), Vector3{0.f}, Math::Identity, Vector3{1.f}, Colour(data, "color"));
    hole.Add(MeshFactory::Torus(radius, radius * 0.18f, 20, 5), Vector3{0.f}, Math::Identity, {1.f, 0.5f, 1.f},
             Colour(data, "rim"));
    AddRenderer(root, hole.Build("Hole"), MakeMaterial("Lit")).castShadows = false;
}

// "DiggingHandler": "digCamera" (object with a virtual camera), "holePrefab" (template name), "diggingButton"
// (object with a button).
void BuildDiggingHandler(GameObject& root, const Json& data) {
    auto* handler = root.AddComponent<DiggingHandler>();
    handler->digCamera = &Prefabs::Reference<VirtualCamera>(root, data, "digCamera", "VirtualCamera");
    handler->holePrefab = NamedTemplate(Member(data, "holePrefab"), "holePrefab");
    handler->diggingButton = &Prefabs::Reference<Button>(root, data, "diggingButton", "Button");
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

// "TargetPointer": a flat arrow pointing down, "height" above the object, "size" (its length), "color", over a
// "ring" on the ground { "radius", "width", "color" }.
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
    const Json& ringData = Member(data, "ring");
    const float radius = Float(ringData, "radius", 1e-3f, 1e3f);
    GameObject* ring = root.GetWorld().CreateObject("GroundRing", &root.transform());
    AddRenderer(*ring, MeshFactory::Ring(1.f - Float(ringData, "width", 0.f, radius) / radius, 1.f, 48),
                SeeThrough(Colour(ringData, "color")));
    ring->transform().SetLocalPosition({0.f, 0.04f, 0.f});
    ring->transform().SetLocalScale(Vector3{radius});
    auto* pointer = root.AddComponent<TargetPointer>();
    pointer->arrowMesh = &model->transform();
    pointer->groundRing = &ring->transform();
}

// "PlayerUIController": "distanceText" (object with a text), "treasureDetector" (object with the detector),
// "lowDistanceColor", "keepClearOf" (optional: a control the readout moves aside from).
void BuildPlayerUIController(GameObject& root, const Json& data) {
    auto* readout = root.AddComponent<PlayerUIController>();
    readout->distanceText = &Prefabs::Reference<Text>(root, data, "distanceText", "Text");
    readout->treasureDetector =
        &Prefabs::Reference<TreasureDetector>(root, data, "treasureDetector", "TreasureDetector");
    readout->lowDistanceColor = Colour(data, "lowDistanceColor");
    if (data.contains("keepClearOf")) {
        readout->keepClearOf = &Prefabs::Reference<RectTransform>(root, data, "keepClearOf", "RectTransform");
    }
}

}  // namespace

void RegisterHuntPrefabs() {
    TemplateRegistry::Register("TreasurePoint", BuildTreasurePoint);
    TemplateRegistry::Register("SpawnZone", BuildSpawnZone);
    TemplateRegistry::Register("SpawnZoneManager", BuildSpawnZoneManager);
    TemplateRegistry::Register("TreasureDetector", BuildTreasureDetector);
    TemplateRegistry::Register("Treasure", BuildTreasure);
    TemplateRegistry::Register("TreasureManager", BuildTreasureManager);
    TemplateRegistry::Register("Hole", BuildHole);
    TemplateRegistry::Register("DiggingHandler", BuildDiggingHandler);
    TemplateRegistry::Register("WaveSegment", BuildWaveSegment);
    TemplateRegistry::Register("WaveDetector", BuildWaveDetector);
    TemplateRegistry::Register("RangeDetector", BuildRangeDetector);
    TemplateRegistry::Register("TutorialManager", BuildTutorialManager);
    TemplateRegistry::Register("TargetPointer", BuildTargetPointer);
    TemplateRegistry::Register("PlayerUIController", BuildPlayerUIController);
}

// The detector core on the player's detector model, its volume tagged "Detector". The reach and the sector come
// from the detector level table (asset "Data/Settings"), its first level until the saved level is applied one
// frame after start; the visibility distance keeps the component's default until then.
//   "volumeRadius", "cone": { "reach" (scale of the cone's unit disc at a level scale of 1), "height", "color" }
void Prefabs::SetUpDetector(GameObject& root, const Json& data, TreasureDetector& detector) {
    root.SetTag(TreasurePoint::kDetectorTag);
    auto* volume = root.AddComponent<SphereCollider>();
    volume->isTrigger = true;
    volume->radius = Float(data, "volumeRadius", 1e-3f, 1e3f);
    const DetectorLevel& first = Settings::Instance().GetDetectorLevel(0);
    detector.detectionDistance = first.distance;
    detector.detectionAngle = first.angle;

    const Json& coneData = Member(data, "cone");
    World& world = root.GetWorld();
    GameObject* holder = world.CreateObject("Range", &root.transform());
    holder->transform().SetLocalPosition({0.f, Float(coneData, "height"), 0.f});
    holder->transform().SetLocalScale(Vector3{Float(coneData, "reach")});
    GameObject* cone = world.CreateObject("Cone", &holder->transform());
    auto material = std::make_shared<Material>("DetectorCone");
    material->SetColor("_Color", Colour(coneData, "color"));
    material->SetFloat("_Angle", detector.detectionAngle);
    MeshRenderer& renderer = AddRenderer(*cone, MeshFactory::Ring(0.f, 0.5f, 48), std::move(material));
    renderer.castShadows = false;
    detector.mesh = &renderer;
}
