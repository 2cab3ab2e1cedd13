// Builders of the treasure hunt: points, zones, the detector, the catalogue and its treasures, digging and the
// backpack.
#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/VirtualCamera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/hunting/DiggingHandler.h"
#include "game/hunting/SectorDetector.h"
#include "game/hunting/SpawnZone.h"
#include "game/hunting/SpawnZoneManager.h"
#include "game/hunting/Treasure.h"
#include "game/hunting/TreasureManager.h"
#include "game/hunting/TreasurePoint.h"
#include "game/hunting/TreasureWaveSegment.h"
#include "game/prefabs/Prefabs.h"
#include "game/trade/Backpack.h"

namespace {

using Json = nlohmann::json;
using namespace SceneData;

const Json& Array(const Json& data, std::string_view field) {
    const Json& value = Member(data, field);
    if (!value.is_array()) throw AssetError("field '" + std::string(field) + "': expected a list");
    return value;
}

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

// A model: [ { "shape", "position", "rotation", "size", "color", shape options }, ... ]
Mesh Model(const Json& parts, const std::string& name) {
    MeshBuilder model;
    for (const Json& part : parts) {
        const Quaternion rotation = Math::Euler(Vec3(part, "rotation", Vector3{0.f}));
        model.Add(Primitive(part), Vec3(part, "position", Vector3{0.f}), rotation, Vec3(part, "size", Vector3{1.f}),
                  Colour(part, "color"));
    }
    if (model.Empty()) throw AssetError("field 'model': needs at least one part");
    return model.Build(name);
}

// "TreasurePoint": a buried spot. "radius" of its trigger volume, "delay" between rings (x2), and "rings", at
// least one: { "radius", "width", "color" }. The rings rest at scale zero until the point pulses them.
void BuildTreasurePoint(GameObject& root, const Json& data) {
    auto* point = root.AddComponent<TreasurePoint>();
    point->delay = Float(data, "delay");
    auto* volume = root.AddComponent<SphereCollider>();
    volume->isTrigger = true;
    volume->radius = Float(data, "radius");
    const Json& rings = Array(data, "rings");
    if (rings.empty()) throw AssetError("field 'rings': a point needs at least one ring");
    World& world = root.GetWorld();
    GameObject* pull = world.CreateObject("WaveSegments", &root.transform());
    pull->transform().SetLocalPosition({0.f, 0.03f, 0.f});
    point->waveSegmentsPull = &pull->transform();
    for (size_t i = 0; i < rings.size(); ++i) {
        const Json& ring = rings[i];
        const float radius = Float(ring, "radius");
        GameObject* segment = world.CreateObject("Ring" + std::to_string(i), &pull->transform());
        auto material = MakeMaterial("Unlit", Colour(ring, "color"));
        material->blendMode = BlendMode::Transparent;
        material->cullMode = CullMode::Off;
        AddRenderer(*segment, MeshFactory::Ring(1.f - Float(ring, "width") / radius, 1.f, 40), std::move(material));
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
    for (const Json& group : Array(data, "pulls")) {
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
    treasure->scaleForShop = Float(data, "scaleForShop");
    treasure->isChest = Boolean(data, "isChest", false);
    GameObject* model = root.GetWorld().CreateObject("Model", &root.transform());
    AddRenderer(*model, Model(Array(data, "model"), root.Name()), MakeMaterial("Lit"));
    treasure->model = model;
}

std::vector<Template> Templates(const Json& data, std::string_view field) {
    std::vector<Template> templates;
    if (!data.contains(field)) return templates;
    for (const Json& name : Array(data, field)) templates.push_back(NamedTemplate(name, field));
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
    const Json& queue = Array(data, "treasureQueue");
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

// "Backpack": "capacity" (until the saved level is applied), "backpackText" (object with a text).
void BuildBackpack(GameObject& root, const Json& data) {
    auto* backpack = root.AddComponent<Backpack>();
    backpack->capacity = Int(data, "capacity");
    backpack->backpackText = &Prefabs::Reference<Text>(root, data, "backpackText", "Text");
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
    TemplateRegistry::Register("Backpack", BuildBackpack);
}

// The detector core on the player's detector model, its volume tagged "Detector".
//   "detectionDistance", "targetVisibilityDistance", "detectionAngle", "volumeRadius",
//   "cone": { "reach" (scale of the cone's unit disc at a level scale of 1), "height", "color" }
void Prefabs::SetUpDetector(GameObject& root, const Json& data, TreasureDetector& detector) {
    root.SetTag(TreasurePoint::kDetectorTag);
    auto* volume = root.AddComponent<SphereCollider>();
    volume->isTrigger = true;
    volume->radius = Float(data, "volumeRadius");
    detector.detectionDistance = Float(data, "detectionDistance");
    detector.targetVisibilityDistance = Float(data, "targetVisibilityDistance");
    detector.detectionAngle = Float(data, "detectionAngle", detector.detectionAngle);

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
