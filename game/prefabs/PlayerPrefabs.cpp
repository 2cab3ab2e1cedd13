// Builders of the player, the cameras that film it and plain trigger volumes.
#include <memory>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/VirtualCamera.h"
#include "engine/core/World.h"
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

void AddRenderer(GameObject& object, Mesh mesh) {
    object.AddComponent<MeshRenderer>(std::make_shared<Mesh>(std::move(mesh)), MakeMaterial("Lit"));
}

/// The walking figure in its own space: feet at the origin, facing +z.
Mesh Figure(const Json& palette) {
    const Color skin = Colour(palette, "skin");
    const Color shirt = Colour(palette, "shirt");
    const Color shorts = Colour(palette, "shorts");
    const Color shoes = Colour(palette, "shoes");
    const Color cap = Colour(palette, "cap");
    const Color eyes = Colour(palette, "eyes");
    const Vector3 rightShoulder{0.33f, 1.45f, 0.f};
    const Vector3 rightHand{0.3f, 1.1f, 0.5f};
    MeshBuilder figure;
    for (const float side : {-1.f, 1.f}) {
        figure.Add(MeshFactory::RoundedBox({0.2f, 0.12f, 0.32f}, 0.04f), {side * 0.13f, 0.06f, 0.04f},
                   Math::Identity, Vector3{1.f}, shoes);
        figure.Add(MeshFactory::Cylinder(0.085f, 0.62f, 8), {side * 0.13f, 0.42f, 0.f}, Math::Identity,
                   Vector3{1.f}, skin);
    }
    figure.Add(MeshFactory::RoundedBox({0.5f, 0.32f, 0.3f}, 0.06f), {0.f, 0.84f, 0.f}, Math::Identity, Vector3{1.f},
               shorts);
    figure.Add(MeshFactory::RoundedBox({0.54f, 0.56f, 0.3f}, 0.1f), {0.f, 1.22f, 0.f}, Math::Identity, Vector3{1.f},
               shirt);
    // The left arm hangs; the right one reaches forward to the detector's handle.
    figure.Add(MeshFactory::Capsule(0.075f, 0.62f, 8), {-0.35f, 1.2f, 0.f}, Math::AngleAxis(8.f, Math::Forward),
               Vector3{1.f}, skin);
    figure.Add(MeshFactory::Capsule(0.075f, 0.2f, 8), {-0.34f, 1.38f, 0.f}, Math::Identity, Vector3{1.f}, shirt);
    figure.Add(MeshFactory::Capsule(0.075f, Math::Distance(rightShoulder, rightHand) + 0.15f, 8),
               Between(rightShoulder, rightHand), skin);
    figure.Add(MeshFactory::Sphere(0.22f, 2), {0.f, 1.74f, 0.f}, Math::Identity, Vector3{1.f}, skin);
    for (const float side : {-1.f, 1.f}) {
        figure.Add(MeshFactory::Sphere(0.03f, 1), {side * 0.08f, 1.77f, 0.2f}, Math::Identity, Vector3{1.f}, eyes);
    }
    figure.Add(MeshFactory::Cylinder(0.225f, 0.12f, 14), {0.f, 1.88f, 0.f}, Math::Identity, Vector3{1.f}, cap);
    figure.Add(MeshFactory::Sphere(0.225f, 1), {0.f, 1.92f, 0.f}, Math::Identity, {1.f, 0.45f, 1.f}, cap);
    figure.Add(MeshFactory::RoundedBox({0.3f, 0.03f, 0.22f}, 0.01f), {0.f, 1.86f, 0.26f}, Math::Identity,
               Vector3{1.f}, cap);
    return figure.Build("Player");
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

// "Player": the walking character.
//   "rigidbody": { "mass", "linearDrag" }, "radius" (collider), "speed", "rotationSpeed",
//   "palette": { skin, shirt, shorts, shoes, cap, eyes, coil, shaft, grip },
//   "detector": { "position" (in the model's space), "rotation", "handle" (in the detector's space) }
void BuildPlayer(GameObject& root, const Json& data) {
    const Json& rigidbody = Member(data, "rigidbody");
    auto* rb = root.AddComponent<Rigidbody>();
    rb->mass = Float(rigidbody, "mass");
    rb->linearDrag = Float(rigidbody, "linearDrag");
    rb->fixedRotation = true;
    root.AddComponent<SphereCollider>()->radius = Float(data, "radius");

    World& world = root.GetWorld();
    GameObject* body = world.CreateObject("Body", &root.transform());
    const Json& palette = Member(data, "palette");
    AddRenderer(*body, Figure(palette));

    const Json& detectorData = Member(data, "detector");
    GameObject* detector = world.CreateObject("Detector", &body->transform());
    detector->transform().SetLocalPosition(Vec3(detectorData, "position"));
    detector->transform().SetLocalEulerAngles(Vec3(detectorData, "rotation"));
    GameObject* model = world.CreateObject("DetectorModel", &detector->transform());
    AddRenderer(*model, DetectorModel(palette, Vec3(detectorData, "handle")));

    auto* movement = root.AddComponent<PlayerMovement>();
    movement->body = body;
    movement->speed = Float(data, "speed", movement->speed);
    movement->rotationSpeed = Float(data, "rotationSpeed", movement->rotationSpeed);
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
    box->size = Vec3(data, "size");
}

}  // namespace

void RegisterPlayerPrefabs() {
    TemplateRegistry::Register("Player", BuildPlayer);
    TemplateRegistry::Register("MainCamera", BuildMainCamera);
    TemplateRegistry::Register("FollowCamera", BuildFollowCamera);
    TemplateRegistry::Register("TriggerVolume", BuildTriggerVolume);
}
