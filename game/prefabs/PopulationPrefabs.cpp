// Builders of the beach's population: the walkable ground for navigation, the customer and the population
// manager with its bus, and the palette textures that colour the characters.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavigationWorld.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "game/population/AIAnimationController.h"
#include "game/population/AICustomer.h"
#include "game/population/AIManager.h"
#include "game/population/AIMovement.h"
#include "game/population/Swimmer.h"
#include "game/prefabs/Prefabs.h"
#include "game/trade/Shop.h"

namespace {

using Json = nlohmann::json;
using namespace SceneData;

// ---------------------------------------------------------------- palette textures

/// The cells of a character's palette texture, one colour each, in a row.
enum PaletteCell { kSkin, kShirt, kShorts, kHair, kShoes, kEyes, kPaletteCells };
constexpr const char* kPaletteNames[kPaletteCells] = {"skin", "shirt", "shorts", "hair", "shoes", "eyes"};

/// Registers the palette texture `name` from the colours of `palette` (every cell is required).
void RegisterPalette(const std::string& name, const Json& palette) {
    std::vector<Color> colours;
    for (const char* cell : kPaletteNames) colours.push_back(Colour(palette, cell));
    TextureLibrary::Register(name, [colours] {
        Texture texture(kPaletteCells, 1);
        for (int i = 0; i < kPaletteCells; ++i) texture.SetPixel(i, 0, colours[static_cast<size_t>(i)]);
        texture.repeat = false;
        texture.smooth = false;
        return texture;
    });
}

/// "botTextures" and the like: [ { "name", skin, shirt, shorts, hair, shoes, eyes }, ... ], each registered.
std::vector<std::string> Palettes(const Json& data, std::string_view field) {
    std::vector<std::string> names;
    if (!data.contains(field)) return names;
    const Json& list = data[std::string(field)];
    if (!list.is_array()) throw AssetError("field '" + std::string(field) + "': expected a list of palettes");
    for (const Json& palette : list) {
        const std::string name = String(palette, "name");
        RegisterPalette(name, palette);
        names.push_back(name);
    }
    return names;
}

// ---------------------------------------------------------------- the character

/// The mesh with every vertex sampling one palette cell; vertex colours stay white.
Mesh Painted(const Mesh& mesh, PaletteCell cell) {
    std::vector<Vertex> vertices = mesh.Vertices();
    const Vector2 uv{(static_cast<float>(cell) + 0.5f) / static_cast<float>(kPaletteCells), 0.5f};
    for (Vertex& vertex : vertices) vertex.uv = uv;
    Mesh painted(std::move(vertices), mesh.Indices());
    return painted;
}

/// Joints of the figure, as the animator's clips expect them: feet at the origin, facing +z.
constexpr Vector3 kHip{0.f, 0.76f, 0.f};         // "Torso"
constexpr Vector3 kNeck{0.f, 0.7f, 0.f};         // "Torso/Head", in the torso
constexpr Vector3 kShoulder{0.31f, 0.62f, 0.f};  // "Torso/ArmRight", mirrored for "Torso/ArmLeft"
constexpr Vector3 kHipJoint{0.12f, 0.74f, 0.f};  // "LegRight", mirrored for "LegLeft"
constexpr float kArmLength = 0.56f;
constexpr float kLimbRadius = 0.07f;
/// Feet to the middle of the figure, which a swimmer lies along.
constexpr float kSwimmerCentre = 0.9f;

Mesh TorsoModel() {
    MeshBuilder torso;
    torso.Add(Painted(MeshFactory::RoundedBox({0.46f, 0.3f, 0.28f}, 0.06f, 1), kShorts), {0.f, 0.08f, 0.f});
    torso.Add(Painted(MeshFactory::RoundedBox({0.5f, 0.52f, 0.29f}, 0.1f, 1), kShirt), {0.f, 0.44f, 0.f});
    return torso.Build("Torso");
}

Mesh HeadModel() {
    MeshBuilder head;
    head.Add(Painted(MeshFactory::Sphere(0.21f, 1), kSkin), {0.f, 0.25f, 0.f});
    for (const float side : {-1.f, 1.f}) {
        head.Add(Painted(MeshFactory::Sphere(0.028f, 1), kEyes), {side * 0.075f, 0.28f, 0.19f});
    }
    // Hair: a cap of the skull and a fringe at the back.
    head.Add(Painted(MeshFactory::Sphere(0.225f, 1), kHair), {0.f, 0.33f, -0.02f}, Math::Identity,
             {1.f, 0.62f, 1.f});
    head.Add(Painted(MeshFactory::RoundedBox({0.36f, 0.2f, 0.12f}, 0.05f, 1), kHair), {0.f, 0.26f, -0.15f});
    return head.Build("Head");
}

Mesh ArmModel() {
    MeshBuilder arm;
    arm.Add(Painted(MeshFactory::Capsule(kLimbRadius, kArmLength + 2 * kLimbRadius, 8), kSkin),
            {0.f, -kArmLength * 0.5f, 0.f});
    arm.Add(Painted(MeshFactory::Capsule(kLimbRadius + 0.01f, 0.22f, 8), kShirt), {0.f, -0.03f, 0.f});
    return arm.Build("Arm");
}

Mesh LegModel() {
    const float length = kHipJoint.y;
    MeshBuilder leg;
    leg.Add(Painted(MeshFactory::Cylinder(0.08f, length - 0.1f, 8), kSkin), {0.f, -(length - 0.1f) * 0.5f, 0.f});
    leg.Add(Painted(MeshFactory::Cylinder(0.095f, 0.24f, 8), kShorts), {0.f, -0.1f, 0.f});
    leg.Add(Painted(MeshFactory::RoundedBox({0.18f, 0.1f, 0.3f}, 0.04f, 1), kShoes), {0.f, 0.05f - length, 0.04f});
    return leg.Build("Leg");
}

GameObject& AddPart(GameObject& parent, const char* name, const Vector3& localPosition,
                    const std::shared_ptr<Mesh>& mesh, const MaterialPtr& material) {
    GameObject* part = parent.GetWorld().CreateObject(name, &parent.transform());
    part->transform().SetLocalPosition(localPosition);
    part->AddComponent<MeshRenderer>(mesh, material);
    return *part;
}

/// The figure's meshes, made once and shared by every character.
struct FigureMeshes {
    std::shared_ptr<Mesh> torso = std::make_shared<Mesh>(TorsoModel());
    std::shared_ptr<Mesh> head = std::make_shared<Mesh>(HeadModel());
    std::shared_ptr<Mesh> arm = std::make_shared<Mesh>(ArmModel());
    std::shared_ptr<Mesh> leg = std::make_shared<Mesh>(LegModel());
};

const FigureMeshes& Figure() {
    static const FigureMeshes meshes;
    return meshes;
}

/// The jointed figure below `body`, every part drawn with `material`.
void BuildFigure(GameObject& body, const MaterialPtr& material) {
    const FigureMeshes& meshes = Figure();
    GameObject& torso = AddPart(body, "Torso", kHip, meshes.torso, material);
    AddPart(torso, "Head", kNeck, meshes.head, material);
    AddPart(torso, "ArmLeft", {-kShoulder.x, kShoulder.y, kShoulder.z}, meshes.arm, material)
        .transform()
        .SetLocalEulerAngles({0.f, 0.f, -6.f});
    AddPart(torso, "ArmRight", kShoulder, meshes.arm, material).transform().SetLocalEulerAngles({0.f, 0.f, 6.f});
    AddPart(body, "LegLeft", {-kHipJoint.x, kHipJoint.y, kHipJoint.z}, meshes.leg, material);
    AddPart(body, "LegRight", kHipJoint, meshes.leg, material);
}

std::shared_ptr<const AnimatorController> LoadAnimatorController(std::string_view path) {
    return std::make_shared<const AnimatorController>(AnimatorController::FromJson(Resources::Read(path)));
}

/// The footprint trail named by "trail" (a template), under the character's root.
void AddTrail(GameObject& root, const Json& data) {
    if (!data.contains("trail")) return;
    const std::string name = String(data, "trail");
    if (!TemplateLibrary::Has(name)) throw AssetError("field 'trail': no template '" + name + "'");
    GameObject* trail = root.GetWorld().Instantiate(TemplateLibrary::Get(name), &root.transform());
    trail->SetName("Trail");
}

/// The figure's object "Body" under `root`, in the colours of the data's "palette" (registered once by name).
GameObject& BuildBody(GameObject& root, const Json& data) {
    const Json& palette = Member(data, "palette");
    const std::string texture = String(palette, "name");
    if (!TextureLibrary::Has(texture)) RegisterPalette(texture, palette);
    MaterialPtr material = MakeMaterial("Lit");
    material->mainTexture = texture;
    GameObject* body = root.GetWorld().CreateObject("Body", &root.transform());
    BuildFigure(*body, material);
    return *body;
}

/// The walking character shared by visitors and customers: agent, movement `T`, figure and animator.
//   "speed", "animator" (asset path), "agent": { "radius", "acceleration", "angularSpeed", "stoppingDistance" },
//   "palette": { "name", skin, shirt, shorts, hair, shoes, eyes } (the look until the manager gives another),
//   "height" and "rotation" (Euler degrees) of the copies, "trail" (optional footprint trail template).
template <class T>
T& BuildWalker(GameObject& root, const Json& data) {
    root.transform().SetPosition({0.f, Float(data, "height", 0.f), 0.f});
    root.transform().SetEulerAngles(Vec3(data, "rotation", Vector3{0.f}));
    // The agent first: it must be on the mesh when the character sets out.
    auto* agent = root.AddComponent<NavMeshAgent>();
    const Json& agentData = Member(data, "agent");
    agent->radius = Float(agentData, "radius", agent->radius);
    agent->acceleration = Float(agentData, "acceleration", agent->acceleration);
    agent->angularSpeed = Float(agentData, "angularSpeed", agent->angularSpeed);
    agent->stoppingDistance = Float(agentData, "stoppingDistance", agent->stoppingDistance);

    auto* walker = root.AddComponent<T>();
    walker->speed = Float(data, "speed");
    if (walker->speed <= 0.f) throw AssetError("field 'speed': must be above 0");

    GameObject* body = &BuildBody(root, data);
    walker->body = body;
    auto* animation = root.AddComponent<AIAnimationController>();
    animation->animator = body->AddComponent<Animator>(LoadAnimatorController(String(data, "animator")));
    AddTrail(root, data);
    return *walker;
}

// "Customer": a customer of the shop, walking on the navigation mesh. The walker's fields (see BuildWalker) and
//   "maxWalkTime" (a walk that lasts longer ends where the customer stands).
void BuildCustomer(GameObject& root, const Json& data) {
    auto& customer = BuildWalker<AICustomer>(root, data);
    customer.maxWalkTime = Float(data, "maxWalkTime");
    if (customer.maxWalkTime <= 0.f) throw AssetError("field 'maxWalkTime': must be above 0");
}

// "Visitor": an ambient visitor of the beach. The walker's fields (see BuildWalker), "waitingTime" (seconds a
//   pose is held) and "maxWalkTime" (optional: a longer walk ends where the visitor stands).
void BuildVisitor(GameObject& root, const Json& data) {
    auto& visitor = BuildWalker<AIMovement>(root, data);
    visitor.waitingTime = Float(data, "waitingTime");
    if (visitor.waitingTime < 0.f) throw AssetError("field 'waitingTime': must not be negative");
    visitor.maxWalkTime = Float(data, "maxWalkTime", 0.f);
    if (visitor.maxWalkTime < 0.f) throw AssetError("field 'maxWalkTime': must not be negative");
}

// "Swimmer": a swimmer in the sea, swimming laps along the way it faces. "speed", "distance", "animator",
//   "palette" (as a walker's). The population manager, with its swimmer palettes, must be loaded before it.
void BuildSwimmer(GameObject& root, const Json& data) {
    const AIManager* manager = root.GetWorld().FindObjectOfType<AIManager>(true);
    if (!manager) throw AssetError("swimmers need the population manager, but no AIManager is loaded before it");
    if (manager->swimmerTextures.empty()) {
        throw AssetError("swimmers need swimmer palettes, but the manager '" + manager->gameObject().Name() +
                         "' has no 'swimmerTextures'");
    }
    auto* swimmer = root.AddComponent<Swimmer>();
    swimmer->speed = Float(data, "speed");
    swimmer->distance = Float(data, "distance");
    if (swimmer->speed < 0.f) throw AssetError("field 'speed': must not be negative");
    if (swimmer->distance < 0.f) throw AssetError("field 'distance': must not be negative");
    GameObject* body = &BuildBody(root, data);
    // Face down, head first along the way it swims, centred on its object.
    body->transform().SetLocalEulerAngles({90.f, 0.f, 0.f});
    body->transform().SetLocalPosition({0.f, 0.f, -kSwimmerCentre});
    body->AddComponent<Animator>(LoadAnimatorController(String(data, "animator")));
}

// ---------------------------------------------------------------- navigation

// "NavMeshSurface": walkable ground centred on the object. "size" [x, z], "agentRadius", "cellSize".
void BuildNavMeshSurface(GameObject& root, const Json& data) {
    auto* surface = root.AddComponent<NavMeshSurface>();
    surface->size = Vec2(data, "size", surface->size);
    surface->agentRadius = Float(data, "agentRadius", surface->agentRadius);
    surface->cellSize = Float(data, "cellSize", surface->cellSize);
    if (!(surface->size.x > 0.f && surface->size.y > 0.f)) throw AssetError("field 'size': must be above 0");
    if (!(surface->cellSize > 0.f)) throw AssetError("field 'cellSize': must be above 0");
    if (surface->agentRadius < 0.f) throw AssetError("field 'agentRadius': must not be negative");
}

/// Throws when the walkable ground and the scenery loaded so far make no navigation mesh.
void CheckBakeable(const World& world) {
    const std::string problem = NavigationWorld::BakeProblem(world);
    if (problem.empty()) return;
    throw AssetError("customers walk on a navigation mesh, but " + problem);
}

// ---------------------------------------------------------------- the manager

/// The template named by the text `field` of `data`, which the scene files must define.
const Template& NamedTemplate(const Json& data, std::string_view field) {
    const std::string name = String(data, field);
    if (!TemplateLibrary::Has(name)) throw AssetError("field '" + std::string(field) + "': no template '" + name + "'");
    return TemplateLibrary::Get(name);
}

bool BuiltBy(const Template& source, void (*builder)(GameObject&, const Json&)) {
    const auto* target = source.build.target<void (*)(GameObject&, const Json&)>();
    return target && *target == builder;
}

// "AIManager": the population. "bus" and "doors" (objects; the bus waits switched off where it is placed),
//   "customerPrefab" (a "Customer" template), "customerCount", "botPrefab" (optional visitor template),
//   "botCount", "generateRadius", "botTextures" and "swimmerTextures" (palettes, see Palettes), "sunbeds"
//   (optional object names). A shop and the walkable ground must be loaded before it.
void BuildAIManager(GameObject& root, const Json& data) {
    World& world = root.GetWorld();
    const Shop* shop = world.FindObjectOfType<Shop>(true);
    if (!shop) throw AssetError("customers need a shop, but no Shop is loaded before the manager");
    if (!shop->customerPoint || !shop->shopPoint || !shop->cashContainer) {
        throw AssetError("the shop '" + shop->gameObject().Name() +
                         "' needs its customer point, shop point and cash container");
    }
    CheckBakeable(world);

    auto* manager = root.AddComponent<AIManager>();
    manager->bus = &Prefabs::Reference(root, data, "bus");
    manager->doors = &Prefabs::Reference(root, data, "doors");
    if (!manager->doors->transform().IsChildOf(manager->bus->transform())) {
        throw AssetError("field 'doors': '" + manager->doors->Name() + "' must be a part of the bus");
    }
    manager->customerPrefab = NamedTemplate(data, "customerPrefab");
    if (!BuiltBy(manager->customerPrefab, BuildCustomer)) {
        throw AssetError("field 'customerPrefab': template '" + manager->customerPrefab.name + "' is no Customer");
    }
    manager->customerCount = Int(data, "customerCount");
    if (manager->customerCount < 0) throw AssetError("field 'customerCount': must not be negative");
    if (data.contains("botPrefab")) {
        manager->botPrefab = NamedTemplate(data, "botPrefab");
        if (!BuiltBy(manager->botPrefab, BuildVisitor)) {
            throw AssetError("field 'botPrefab': template '" + manager->botPrefab.name + "' is no Visitor");
        }
    }
    manager->botCount = Int(data, "botCount", 0);
    if (manager->botCount < 0) throw AssetError("field 'botCount': must not be negative");
    if (manager->botCount > 0 && !manager->botPrefab) {
        throw AssetError("field 'botPrefab': " + std::to_string(manager->botCount) +
                         " visitors are asked for, but no visitor template is given");
    }
    manager->generateRadius = Float(data, "generateRadius", 0.f);
    manager->botTextures = Palettes(data, "botTextures");
    manager->swimmerTextures = Palettes(data, "swimmerTextures");
    if (manager->botTextures.empty()) throw AssetError("field 'botTextures': needs at least one palette");
    if (data.contains("sunbeds")) {
        for (const Json& name : data["sunbeds"]) {
            GameObject* point = name.is_string() ? FindSceneObject(world, name.get<std::string>()) : nullptr;
            if (!point) throw AssetError("field 'sunbeds': no object " + name.dump() + " is loaded before it");
            // The poses are laid out on the sunbed the point belongs to.
            if (!point->transform().Parent()) {
                throw AssetError("field 'sunbeds': the sunbed point '" + point->Name() + "' has no sunbed parent");
            }
            for (const Handle<GameObject>& held : manager->sunbeds) {
                if (held.Get() == point) {
                    throw AssetError("field 'sunbeds': the sunbed point '" + point->Name() + "' is listed twice");
                }
            }
            manager->sunbeds.emplace_back(point);
        }
    }
}

}  // namespace

void RegisterPopulationPrefabs() {
    TemplateRegistry::Register("Customer", BuildCustomer);
    TemplateRegistry::Register("Visitor", BuildVisitor);
    TemplateRegistry::Register("Swimmer", BuildSwimmer);
    TemplateRegistry::Register("NavMeshSurface", BuildNavMeshSurface);
    TemplateRegistry::Register("AIManager", BuildAIManager);
}
