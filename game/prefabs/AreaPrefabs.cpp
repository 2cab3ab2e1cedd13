// Builders of the purchasing areas: the areas with their pads and price texts, the money stack the player
// carries and its money items, the burst shown when a building is bought, and the manager that saves the areas.
// The buildings themselves are "Model" templates of the scene file.
#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"
#include "game/building/PurchasingArea.h"
#include "game/building/Stack.h"
#include "game/core/SaveManager.h"
#include "game/prefabs/Prefabs.h"

namespace {

using Json = nlohmann::json;
using namespace SceneData;

/// The golden angle: pieces laid out by it spread evenly without drawing on the game's random generator.
constexpr float kGoldenDegrees = 137.50776f;

/// The template named by the text `field`, defined by a scene file loaded before. Throws AssetError naming it.
const Template& NamedTemplate(const Json& data, std::string_view field) {
    const std::string name = String(data, field);
    if (!TemplateLibrary::Has(name)) {
        throw AssetError("field '" + std::string(field) + "': no template '" + name + "' is loaded before it");
    }
    return TemplateLibrary::Get(name);
}

/// One shared white Lit material for the money items and the burst while anything draws with it.
MaterialPtr SharedMaterial() {
    static std::weak_ptr<Material> shared;
    if (MaterialPtr material = shared.lock()) return material;
    MaterialPtr material = MakeMaterial("Lit");
    shared = material;
    return material;
}

// "SaveManager": keeps the areas' banks and built flags under "Areas".
void BuildSaveManager(GameObject& root, const Json&) { root.AddComponent<SaveManager>(); }

// "PurchasingArea": a spot where a building is bought; the area's object name is its save key.
//   "price" (above 0), "prefab" (template of the building), "fx" (optional template of the effect),
//   "volume" [x, z] (the trigger volume), "spawnPoint" (optional { "position", "rotation" } of the building,
//   local to the area), "pad" (optional template marking the spot, built under the area so it hides with it),
//   "text": { "position", "rotation", "size", "color" } (the missing money, lying in its xy plane)
void BuildPurchasingArea(GameObject& root, const Json& data) {
    auto* area = root.AddComponent<PurchasingArea>();
    area->price = Int(data, "price");
    if (area->price <= 0) throw AssetError("field 'price': must be above 0");
    area->prefab = NamedTemplate(data, "prefab");
    if (data.contains("fx")) area->fx = NamedTemplate(data, "fx");

    const Vector2 size = Vec2(data, "volume", Vector2{0.f});
    if (size.x <= 0.f || size.y <= 0.f) throw AssetError("field 'volume': needs a positive size [x, z]");
    auto* volume = root.AddComponent<BoxCollider>();
    volume->isTrigger = true;
    volume->size = {size.x, 2.f, size.y};

    if (data.contains("pad")) {
        const Template& pad = NamedTemplate(data, "pad");
        GameObject* marking = root.GetWorld().CreateObject("Pad", &root.transform());
        if (pad.build) pad.build(*marking, pad.Data());
    }

    GameObject* spawn = root.GetWorld().CreateObject("SpawnPoint", &root.transform());
    const Json none = Json::object();
    const Json& spawnData = data.contains("spawnPoint") ? data["spawnPoint"] : none;
    spawn->transform().SetLocalPosition(Vec3(spawnData, "position", Vector3{0.f}));
    spawn->transform().SetLocalEulerAngles(Vec3(spawnData, "rotation", Vector3{0.f}));
    area->spawnPoint = spawn;

    const Json& textData = Member(data, "text");
    GameObject* label = root.GetWorld().CreateObject("Price", &root.transform());
    label->transform().SetLocalPosition(Vec3(textData, "position", Vector3{0.f}));
    label->transform().SetLocalEulerAngles(Vec3(textData, "rotation", Vector3{0.f}));
    auto* text = label->AddComponent<TextMesh>();
    text->fontSize = Float(textData, "size", text->fontSize);
    text->color = Colour(textData, "color", text->color);
    text->bold = true;
    text->faceCamera = false;
    text->outline = 0.08f;
    area->text = text;
}

// "MoneyStack": the money the player carries, as a stack of money items. "priceForOne" (above 0), "item"
// (template of one money item), "text" (optional object with a UI text that shows the money), "follow"
// (optional child of the object's parent to ride on instead, e.g. the model that turns, keeping the placement).
void BuildMoneyStack(GameObject& root, const Json& data) {
    auto* stack = root.AddComponent<Stack>();
    stack->priceForOne = Int(data, "priceForOne");
    if (stack->priceForOne <= 0) throw AssetError("field 'priceForOne': must be above 0");
    stack->moneyItemPrefab = NamedTemplate(data, "item");
    if (data.contains("text")) stack->text = &Prefabs::Reference<Text>(root, data, "text", "Text");
    if (data.contains("follow")) {
        const std::string path = String(data, "follow");
        Transform* parent = root.transform().Parent();
        Transform* rider = parent ? parent->Find(path) : nullptr;
        if (!rider) throw AssetError("field 'follow': the parent has no child '" + path + "'");
        root.transform().SetParent(rider, false);
    }
}

// "MoneyItem": a bundle of bills. "size" [x, y, z] (as it looks), "color", "bandColor". Its height scale is three
// times its height, so that a stack raising each item by a third of that scale lays them edge to edge.
void BuildMoneyItem(GameObject& root, const Json& data) {
    const Vector3 size = Vec3(data, "size");
    if (size.x <= 0.f || size.y <= 0.f || size.z <= 0.f) throw AssetError("field 'size': must be positive");
    const Color bills = Colour(data, "color");
    const Color band = Colour(data, "bandColor", Color::White());
    static std::weak_ptr<Mesh> cache;
    static Json cachedFor;
    MeshPtr mesh = cache.lock();
    const Json key{{"color", data["color"]}, {"bandColor", data.value("bandColor", Json())}};
    if (!mesh || cachedFor != key) {
        constexpr float kThird = 1.f / 3.f;
        MeshBuilder bundle;
        bundle.Add(MeshFactory::RoundedBox({1.f, kThird * 0.9f, 1.f}, 0.04f, 1), Vector3{0.f}, Math::Identity,
                   Vector3{1.f}, bills);
        bundle.Add(MeshFactory::Box({0.24f, kThird, 1.02f}), Vector3{0.f}, Math::Identity, Vector3{1.f}, band);
        mesh = std::make_shared<Mesh>(bundle.Build("MoneyItem"));
        cache = mesh;
        cachedFor = key;
    }
    root.AddComponent<MeshRenderer>(std::move(mesh), SharedMaterial())->castShadows = false;
    root.transform().SetLocalScale({size.x, size.y * 3.f, size.z});
}

// "Burst": confetti thrown up and out from the object's position, shrinking away. "count", "radius" (how far the
// pieces land), "power" (the height of their hop), "seconds", "size" (of a piece), "colors" (cycled).
void BuildBurst(GameObject& root, const Json& data) {
    const int count = std::max(Int(data, "count"), 1);
    const float radius = Float(data, "radius");
    const float power = Float(data, "power", 1.f);
    const float seconds = Float(data, "seconds", 0.5f);
    const float size = Float(data, "size", 0.15f);
    const Json& colors = Prefabs::List(data, "colors");
    if (colors.empty()) throw AssetError("field 'colors': needs at least one colour");
    std::vector<MeshPtr> pieces;
    for (const Json& color : colors) {
        pieces.push_back(std::make_shared<Mesh>(
            MeshBuilder().Add(MeshFactory::Box(Vector3{1.f}), Matrix4{1.f}, ToColour(color, "colors")).Build("Piece")));
    }
    for (int i = 0; i < count; ++i) {
        GameObject* bit = root.GetWorld().CreateObject("Piece" + std::to_string(i), &root.transform());
        Transform& t = bit->transform();
        const float angle = static_cast<float>(i) * kGoldenDegrees * Math::Deg2Rad;
        const float reach = radius * (0.55f + 0.45f * static_cast<float>(i % 3) / 2.f);
        t.SetLocalPosition({0.f, 0.4f, 0.f});
        t.SetLocalEulerAngles({static_cast<float>(i * 37 % 90), static_cast<float>(i * 53 % 360), 0.f});
        t.SetLocalScale(Vector3{size});
        bit->AddComponent<MeshRenderer>(pieces[static_cast<size_t>(i) % pieces.size()], SharedMaterial())
            ->castShadows = false;
        Tween::LocalJump(t, {std::cos(angle) * reach, 0.05f, std::sin(angle) * reach}, power, 1, seconds);
        Tween::Scale(t, 0.f, seconds).SetEase(Ease::InQuad);
        Tween::LocalRotate(t, Vector3{0.f, static_cast<float>(i * 53 % 360) + 270.f, 180.f}, seconds);
    }
}

}  // namespace

void RegisterAreaPrefabs() {
    TemplateRegistry::Register("SaveManager", BuildSaveManager);
    TemplateRegistry::Register("PurchasingArea", BuildPurchasingArea);
    TemplateRegistry::Register("MoneyStack", BuildMoneyStack);
    TemplateRegistry::Register("MoneyItem", BuildMoneyItem);
    TemplateRegistry::Register("Burst", BuildBurst);
}
