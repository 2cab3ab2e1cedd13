// Builders of the player, the cameras that film it and plain trigger volumes.
#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/VirtualCamera.h"
#include "engine/core/World.h"
#include "game/player/AnimationEventHandler.h"
#include "game/player/LootPile.h"
#include "game/player/MoveHint.h"
#include "game/player/PlayerAnimationController.h"
#include "game/player/PlayerMovement.h"
#include "game/prefabs/Prefabs.h"

namespace {

using Json = nlohmann::json;
using namespace SceneData;

/// The turn that carries `from` onto `to` (both non-zero).
Quaternion FromTo(const Vector3& from, const Vector3& to) {
    const Vector3 a = Math::Normalized(from);
    const Vector3 b = Math::Normalized(to);
    const Vector3 axis = glm::cross(a, b);
    if (Math::SqrMagnitude(axis) < 1e-12f) return Math::Identity;
    return Math::AngleAxis(Math::Angle(a, b), axis);
}

/// A capsule or cylinder part spanning the segment from a to b, its axis along the segment.
Matrix4 Between(const Vector3& a, const Vector3& b) {
    return Math::TRS((a + b) * 0.5f, FromTo(Math::Up, b - a), Vector3{1.f});
}

/// The character's joints, in the space of the turning model: feet at the origin, facing +z. The animator's
/// clips move the parts by these names; their tracks hold local values around these pivots.
constexpr Vector3 kHip{0.f, 0.76f, 0.f};          // "Torso"
constexpr Vector3 kNeck{0.f, 0.72f, 0.f};         // "Torso/Head", in the torso
constexpr Vector3 kShoulder{0.34f, 0.66f, 0.f};   // "Torso/ArmRight", mirrored for "Torso/ArmLeft", in the torso
constexpr Vector3 kHipJoint{0.13f, 0.74f, 0.f};   // "LegRight", mirrored for "LegLeft"
constexpr float kArmLength = 0.6f;                // shoulder to the centre of the hand
constexpr float kLimbRadius = 0.075f;
/// The hanging left arm leans out by this many degrees.
constexpr float kLeftArmSpread = -8.f;

/// A child part of `parent` at `localPosition`, drawn with `mesh`.
GameObject& AddPart(GameObject& parent, const char* name, const Vector3& localPosition, const Mesh& mesh,
                    const MaterialPtr& material) {
    GameObject* part = parent.GetWorld().CreateObject(name, &parent.transform());
    part->transform().SetLocalPosition(localPosition);
    part->AddComponent<MeshRenderer>(std::make_shared<Mesh>(mesh), material);
    return *part;
}

/// Hips, shorts and shirt, around the hip joint.
Mesh TorsoModel(const Json& palette) {
    MeshBuilder torso;
    torso.Add(MeshFactory::RoundedBox({0.5f, 0.32f, 0.3f}, 0.06f), {0.f, 0.08f, 0.f}, Math::Identity, Vector3{1.f},
              Colour(palette, "shorts"));
    torso.Add(MeshFactory::RoundedBox({0.54f, 0.56f, 0.3f}, 0.1f), {0.f, 0.46f, 0.f}, Math::Identity, Vector3{1.f},
              Colour(palette, "shirt"));
    return torso.Build("Torso");
}

/// Head, eyes and cap, around the neck.
Mesh HeadModel(const Json& palette) {
    const Color cap = Colour(palette, "cap");
    MeshBuilder head;
    head.Add(MeshFactory::Sphere(0.22f, 2), {0.f, 0.26f, 0.f}, Math::Identity, Vector3{1.f}, Colour(palette, "skin"));
    for (const float side : {-1.f, 1.f}) {
        head.Add(MeshFactory::Sphere(0.03f, 1), {side * 0.08f, 0.29f, 0.2f}, Math::Identity, Vector3{1.f},
                 Colour(palette, "eyes"));
    }
    head.Add(MeshFactory::Cylinder(0.225f, 0.12f, 14), {0.f, 0.4f, 0.f}, Math::Identity, Vector3{1.f}, cap);
    head.Add(MeshFactory::Sphere(0.225f, 1), {0.f, 0.44f, 0.f}, Math::Identity, {1.f, 0.45f, 1.f}, cap);
    head.Add(MeshFactory::RoundedBox({0.3f, 0.03f, 0.22f}, 0.01f), {0.f, 0.38f, 0.26f}, Math::Identity, Vector3{1.f},
             cap);
    return head.Build("Head");
}

/// An arm hanging from the shoulder: sleeve and arm, the hand at -kArmLength on y.
Mesh ArmModel(const Json& palette) {
    MeshBuilder arm;
    arm.Add(MeshFactory::Capsule(kLimbRadius, kArmLength + 2 * kLimbRadius, 8), {0.f, -kArmLength * 0.5f, 0.f},
            Math::Identity, Vector3{1.f}, Colour(palette, "skin"));
    arm.Add(MeshFactory::Capsule(kLimbRadius + 0.008f, 0.24f, 8), {0.f, -0.03f, 0.f}, Math::Identity, Vector3{1.f},
            Colour(palette, "shirt"));
    return arm.Build("Arm");
}

/// A leg hanging from the hip joint, the shoe's sole on the sand.
Mesh LegModel(const Json& palette) {
    const float length = kHipJoint.y;
    MeshBuilder leg;
    leg.Add(MeshFactory::Cylinder(0.085f, length - 0.12f, 8), {0.f, -(length - 0.12f) * 0.5f, 0.f}, Math::Identity,
            Vector3{1.f}, Colour(palette, "skin"));
    leg.Add(MeshFactory::RoundedBox({0.2f, 0.12f, 0.32f}, 0.04f), {0.f, 0.06f - length, 0.04f}, Math::Identity,
            Vector3{1.f}, Colour(palette, "shoes"));
    return leg.Build("Leg");
}

/// The jointed figure below the turning model `body`. The right arm reaches for `hand` (in the model's space),
/// where the detector's handle is.
void BuildFigure(GameObject& body, const Json& palette, const Vector3& hand, const MaterialPtr& material) {
    GameObject& torso = AddPart(body, "Torso", kHip, TorsoModel(palette), material);
    AddPart(torso, "Head", kNeck, HeadModel(palette), material);
    const Mesh arm = ArmModel(palette);
    GameObject& leftArm = AddPart(torso, "ArmLeft", {-kShoulder.x, kShoulder.y, kShoulder.z}, arm, material);
    leftArm.transform().SetLocalRotation(Math::AngleAxis(kLeftArmSpread, Math::Forward));
    GameObject& rightArm = AddPart(torso, "ArmRight", kShoulder, arm, material);
    rightArm.transform().SetLocalRotation(FromTo(-Math::Up, hand - (kHip + kShoulder)));
    const Mesh leg = LegModel(palette);
    AddPart(body, "LegLeft", {-kHipJoint.x, kHipJoint.y, kHipJoint.z}, leg, material);
    AddPart(body, "LegRight", kHipJoint, leg, material);
}

/// The metal detector in the space of the "Detector" object: the coil at the origin, pointing along -x,
/// the shaft rising back along +x to the handle at `handle`.
Mesh DetectorModel(const Json& palette, const Vector3& handle) {
    const Color coil = Colour(palette, "coil");
    const Color shaft = Colour(palette, "shaft");
    const Color grip = Colour(palette, "grip");
    MeshBuilder detector;
    detector.Add(MeshFactory::Cylinder(0.2f, 0.04f, 16), {0.f, 0.f, 0.f}, Math::Identity, {1.2f, 1.f, 1.f}, coil);
    detector.Add(MeshFactory::Torus(0.2f, 0.03f, 16, 6), {0.f, 0.f, 0.f}, Math::Identity, {1.2f, 1.f, 1.f}, grip);
    const Vector3 shaftStart{0.05f, 0.02f, 0.f};
    detector.Add(MeshFactory::Cylinder(0.025f, Math::Distance(shaftStart, handle), 6), Between(shaftStart, handle),
                 shaft);
    const Vector3 box = Math::Lerp(Vector3{0.f}, handle, 0.8f);
    detector.Add(MeshFactory::RoundedBox({0.12f, 0.08f, 0.1f}, 0.02f), box, Math::Identity, Vector3{1.f}, grip);
    detector.Add(MeshFactory::Cylinder(0.04f, 0.16f, 8), handle, Math::Identity, Vector3{1.f}, grip);
    return detector.Build("Detector");
}

/// The shovel: the blade's tip at the origin, its face towards +z, the shaft up along +y to the T-grip.
Mesh ShovelModel(const Json& palette) {
    const Color blade = Colour(palette, "blade");
    MeshBuilder shovel;
    shovel.Add(MeshFactory::Extrude({{0.f, 0.f}, {0.17f, 0.1f}, {0.17f, 0.36f}, {-0.17f, 0.36f}, {-0.17f, 0.1f}},
                                    0.035f),
               Vector3{0.f}, Math::Identity, Vector3{1.f}, blade);
    shovel.Add(MeshFactory::Cylinder(0.06f, 0.1f, 8), {0.f, 0.39f, 0.f}, Math::Identity, Vector3{1.f}, blade);
    shovel.Add(MeshFactory::Cylinder(0.04f, 0.72f, 8), {0.f, 0.76f, 0.f}, Math::Identity, Vector3{1.f},
               Colour(palette, "handle"));
    shovel.Add(MeshFactory::Capsule(0.045f, 0.26f, 8), {0.f, 1.13f, 0.f}, Math::AngleAxis(90.f, Math::Forward),
               Vector3{1.f}, Colour(palette, "grip"));
    return shovel.Build("Shovel");
}

/// A clump of wet sand.
Mesh SandModel(const Json& palette) {
    MeshBuilder sand;
    const Color colour = Colour(palette, "sand");
    sand.Add(MeshFactory::Sphere(0.13f, 1), {0.f, 0.f, 0.f}, Math::Identity, {1.2f, 0.7f, 1.f}, colour);
    sand.Add(MeshFactory::Sphere(0.08f, 0), {0.09f, 0.04f, 0.03f}, Math::Identity, Vector3{1.f}, colour);
    return sand.Build("Sand");
}

/// The shovel, hidden until a dig, below the model `body`: "Shovel/ShovelModel" with "BladeSand" on its face,
/// and "Shovel/SandToss", the clump thrown aside. The dig clip moves them; both clumps rest at zero scale.
GameObject& BuildShovel(GameObject& body, const Json& palette, const MaterialPtr& material) {
    GameObject* shovel = body.GetWorld().CreateObject("Shovel", &body.transform());
    GameObject& model = AddPart(*shovel, "ShovelModel", Vector3{0.f}, ShovelModel(palette), material);
    const Mesh sand = SandModel(palette);
    AddPart(model, "BladeSand", {0.f, 0.2f, 0.08f}, sand, material).transform().SetLocalScale(Vector3{0.f});
    AddPart(*shovel, "SandToss", Vector3{0.f}, sand, material).transform().SetLocalScale(Vector3{0.f});
    shovel->SetActive(false);
    return *shovel;
}

/// The animator controller asset `path`. Throws AssetError naming the file and the field.
std::shared_ptr<const AnimatorController> LoadAnimatorController(std::string_view path) {
    return std::make_shared<const AnimatorController>(AnimatorController::FromJson(Resources::Read(path)));
}

/// The loot on the back: "position" (in the model's space) and "pieces", bottom first, each
/// { "position" (in the pile), "rotation", "model" (parts, as a treasure's) }.
void BuildLootPile(GameObject& root, GameObject& body, const Json& data, const MaterialPtr& material) {
    GameObject* pile = root.GetWorld().CreateObject("LootPile", &body.transform());
    pile->transform().SetLocalPosition(Vec3(data, "position"));
    auto* loot = root.AddComponent<LootPile>();
    const Json& pieces = Prefabs::List(data, "pieces");
    for (size_t i = 0; i < pieces.size(); ++i) {
        const std::string name = "Loot" + std::to_string(i);
        GameObject& piece = AddPart(*pile, name.c_str(), Vec3(pieces[i], "position"),
                                    Prefabs::Model(Prefabs::List(pieces[i], "model"), name), material);
        piece.transform().SetLocalEulerAngles(Vec3(pieces[i], "rotation", Vector3{0.f}));
        loot->pieces.push_back(&piece.transform());
    }
}

// "Player": the walking character.
//   "rigidbody": { "mass", "linearDrag" }, "radius" (collider), "speed", "rotationSpeed",
//   "palette": { skin, shirt, shorts, shoes, cap, eyes, coil, shaft, grip, blade, handle, sand },
//   "detector": { "position" (in the model's space), "rotation", "handle" (in the detector's space) },
//   "animator" (the controller's asset path), "lootPile" (see BuildLootPile)
void BuildPlayer(GameObject& root, const Json& data) {
    const Json& rigidbody = Member(data, "rigidbody");
    auto* rb = root.AddComponent<Rigidbody>();
    // Ranges the physics library accepts.
    rb->mass = Float(rigidbody, "mass", 1e-3f, 1e6f);
    rb->linearDrag = Float(rigidbody, "linearDrag", 0.f, 1e4f);
    rb->fixedRotation = true;
    root.AddComponent<SphereCollider>()->radius = Float(data, "radius", 1e-3f, 1e3f);

    World& world = root.GetWorld();
    GameObject* body = world.CreateObject("Body", &root.transform());
    const Json& palette = Member(data, "palette");
    const MaterialPtr material = MakeMaterial("Lit");

    const Json& detectorData = Member(data, "detector");
    GameObject* detector = world.CreateObject("Detector", &body->transform());
    Transform& placed = detector->transform();
    placed.SetLocalPosition(Vec3(detectorData, "position"));
    placed.SetLocalEulerAngles(Vec3(detectorData, "rotation"));
    const Vector3 handle = Vec3(detectorData, "handle");
    GameObject& detectorModel = AddPart(*detector, "DetectorModel", Vector3{0.f}, DetectorModel(palette, handle),
                                        material);
    BuildFigure(*body, palette, placed.LocalPosition() + placed.LocalRotation() * handle, material);
    GameObject& shovel = BuildShovel(*body, palette, material);

    auto* animator = body->AddComponent<Animator>(LoadAnimatorController(String(data, "animator")));
    body->AddComponent<AnimationEventHandler>();

    auto* movement = root.AddComponent<PlayerMovement>();
    movement->body = body;
    movement->speed = Float(data, "speed", movement->speed);
    movement->rotationSpeed = Float(data, "rotationSpeed", movement->rotationSpeed);

    auto* animation = root.AddComponent<PlayerAnimationController>();
    animation->detector = &detectorModel;
    animation->shovel = &shovel;
    animation->animator = animator;

    BuildLootPile(root, *body, Member(data, "lootPile"), material);
}

// "MainCamera": the camera that renders the beach, filmed through the virtual cameras.
//   "fieldOfView", "nearClipPlane", "farClipPlane", "backgroundColor", "blendTime"
void BuildMainCamera(GameObject& root, const Json& data) {
    root.SetTag("MainCamera");
    auto* camera = root.AddComponent<Camera>();
    camera->fieldOfView = Float(data, "fieldOfView", camera->fieldOfView);
    camera->nearClipPlane = Float(data, "nearClipPlane", camera->nearClipPlane);
    camera->farClipPlane = Float(data, "farClipPlane", camera->farClipPlane);
    camera->backgroundColor = Colour(data, "backgroundColor", camera->backgroundColor);
    auto* brain = root.AddComponent<CameraBrain>();
    brain->blendTime = Float(data, "blendTime", brain->blendTime);
}

// "FollowCamera": a virtual camera that keeps its own rotation and follows a target from `distance` units
// behind that rotation, aimed at the target's position raised by `targetHeight`.
//   "follow" (object name), "distance", "targetHeight", "priority", "fieldOfView", "damping"
void BuildFollowCamera(GameObject& root, const Json& data) {
    auto* camera = root.AddComponent<VirtualCamera>();
    GameObject& target = Prefabs::Reference(root, data, "follow");
    camera->follow = &target;
    const Vector3 forward = root.transform().Rotation() * Math::Forward;
    camera->followOffset = Vector3{0.f, Float(data, "targetHeight", 0.f), 0.f} - forward * Float(data, "distance");
    camera->priority = Int(data, "priority", camera->priority);
    camera->fieldOfView = Float(data, "fieldOfView", camera->fieldOfView);
    camera->followDamping = Float(data, "damping", camera->followDamping);
    root.transform().SetPosition(target.transform().Position() + camera->followOffset);
}

// "TriggerVolume": a box that reports overlaps, tagged for whoever reacts to it. "size", "tag".
void BuildTriggerVolume(GameObject& root, const Json& data) {
    root.SetTag(String(data, "tag"));
    auto* box = root.AddComponent<BoxCollider>();
    box->isTrigger = true;
    box->size = Vec3(data, "size", 1e-3f, 1e4f);
}

// "MoveHint": the first-time hint. "hint" (the hint's object on the screen), "player" (the object that steers).
void BuildMoveHint(GameObject& root, const Json& data) {
    auto* hint = root.AddComponent<MoveHint>();
    hint->hint = &Prefabs::Reference(root, data, "hint");
    hint->player = &Prefabs::Reference<PlayerMovement>(root, data, "player", "PlayerMovement");
}

}  // namespace

void RegisterPlayerPrefabs() {
    TemplateRegistry::Register("Player", BuildPlayer);
    TemplateRegistry::Register("MainCamera", BuildMainCamera);
    TemplateRegistry::Register("FollowCamera", BuildFollowCamera);
    TemplateRegistry::Register("TriggerVolume", BuildTriggerVolume);
    TemplateRegistry::Register("MoveHint", BuildMoveHint);
}
