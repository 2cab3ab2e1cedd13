/*
 * Turns a button click, Space or the gamepad's A into one dig at a time. Dig raises the camera's
 * priority, tells its listeners, notes whether a treasure point is dug up and grows a hole under
 * the detector while scoop sounds play. When the growth completes, FinishHole ends the dig,
 * schedules the hole's removal and, if nothing was found, shows a puff of sand and a text. The
 * _isDig flag ties the steps together: it blocks a second dig and ends the scoops once FinishHole
 * clears it.
 */
#include "game/hunting/DiggingHandler.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/Clock.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/VirtualCamera.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "game/core/GameAudio.h"
#include "game/hunting/ITreasureCarrier.h"
#include "game/hunting/TreasureDetector.h"
#include "game/hunting/TreasureManager.h"
#include "game/hunting/TreasurePoint.h"

void DiggingHandler::Start() {
    if (Button* button = diggingButton.Get()) _clickToken = button->onClick.Subscribe([this] { Dig(); });
}

void DiggingHandler::OnDestroy() {
    // The subscribed callback captures this, so it must not stay on a button that outlives the
    // handler.
    if (Button* button = diggingButton.Get()) button->onClick.Unsubscribe(_clickToken);
}

void DiggingHandler::Update() {
    const bool interactable = !ITreasureCarrier::IsCurrentFull();
    if (Button* button = diggingButton.Get()) button->interactable = interactable;
    // The gamepad's A is the dig button: only while the button is on screen. Nothing digs while time
    // stands still (the pause).
    const Button* button = diggingButton.Get();
    // These conditions bind the gamepad alone; Space digs even when the button is hidden or
    // absent.
    const bool padDig = Input::GetPadButtonDown(PadButton::A) && button && button->gameObject().ActiveInHierarchy();
    if (interactable && (Input::GetKeyDown(Key::Space) || padDig) && Clock::TimeScale() > 0) Dig();
}

int DiggingHandler::HoleCount() const {
    // Handles of destroyed holes test false, so only holes still in the world are counted.
    return static_cast<int>(std::ranges::count_if(_holes, [](const Handle<GameObject>& hole) { return bool(hole); }));
}

void DiggingHandler::Dig() {
    // Input during a running dig is dropped, not queued.
    if (_isDig) return;
    _isDig = true;
    SetCameraPriority(kDigPriority);
    OnDigging.Raise();
    // Read after the event, so that a point dug up by a listener already counts. The answer is
    // kept until the hole has grown, when FinishHole needs it.
    _found = AnyPointDugUp();
    SpawnHole();
    // Without a detector SpawnHole has already finished the dig and cleared the flag, so no scoops
    // are started.
    if (_isDig) StartCoroutine(ScoopSounds());
}

Routine DiggingHandler::ScoopSounds() {
    // A scoop at the start of each swing of the spade while the hole grows.
    for (float t = 0; t < kHoleGrowSeconds - kScoopSeconds && _isDig; t += kScoopSeconds) {
        // The pitch alternates: the first three scoops play at 0.9, 1.0 and 0.9.
        GameAudio::Play("Scoop", 0.9f + 0.1f * std::fmod(t, 2 * kScoopSeconds) / kScoopSeconds);
        co_await WaitSeconds(kScoopSeconds);
    }
}

void DiggingHandler::SpawnHole() {
    const TreasureDetector* detector = TreasureDetector::Instance();
    if (!detector) {
        // Nowhere to dig: the dig ends at once.
        FinishHole(nullptr);
        return;
    }
    GameObject* hole = World::Current().Instantiate(holePrefab);
    Transform& placed = hole->transform();
    const Vector3 under = detector->transform().Position();
    // Only x and z come from the detector; the height stays the prefab's own.
    placed.SetPosition({under.x, placed.Position().y, under.z});
    // The prefab's scale is the target of the growth, so it is read before the scale is set to
    // zero.
    const Vector3 scale = placed.LocalScale();
    placed.SetLocalScale(Vector3{0.f});
    // Expired handles are dropped at each dig, so the list does not grow with every hole ever
    // made.
    std::erase_if(_holes, [](const Handle<GameObject>& old) { return !old; });
    const Handle<GameObject> handle(hole);
    _holes.push_back(handle);
    // The callback uses this, hence the link to this component; the hole itself is passed as a
    // handle because it may be gone by then.
    Tween::Scale(placed, scale, kHoleGrowSeconds).SetLink(*this).OnComplete([this, handle] { FinishHole(handle); });
}

void DiggingHandler::FinishHole(const Handle<GameObject>& hole) {
    _isDig = false;
    if (hole) {
        GameAudio::Play("Hole");
        StartCoroutine(DestroyHole(hole));
        if (!_found) ShowNothingHere(hole->transform().Position());
    }
    SetCameraPriority(0);
}

bool DiggingHandler::AnyPointDugUp() {
    const TreasureManager* manager = TreasureManager::Instance();
    // The list may hold null or inactive points; neither counts as a find.
    return manager && std::ranges::any_of(manager->PointsList, [](const TreasurePoint* point) {
               return point && point->gameObject().ActiveInHierarchy() && point->IsDugUp();
           });
}

void DiggingHandler::ShowNothingHere(const Vector3& at) {
    // A puff of sand thrown out of the hole...
    World& world = World::Current();
    // The mesh and the material are made at the first puff and shared by all later ones.
    static const MeshPtr grain = std::make_shared<Mesh>(MeshFactory::Sphere(kPuffGrainRadius, 1));
    static const MaterialPtr sand = MakeMaterial("Unlit", kPuffColor);
    for (int i = 0; i < kPuffGrains; ++i) {
        GameObject* piece = world.CreateObject("SandPuff");
        Transform& transform = piece->transform();
        transform.SetPosition(at + Vector3{0.f, 0.05f, 0.f});
        piece->AddComponent<MeshRenderer>(grain, sand);
        // Odd grains are turned half a step further and land nearer: grain 1 at 1.5 steps and 0.45
        // out, grain 2 at 2 steps and 0.65 out.
        const float angle = 6.2831853f * (static_cast<float>(i) + 0.5f * static_cast<float>(i % 2)) / kPuffGrains;
        const float reach = i % 2 ? 0.45f : 0.65f;
        const Vector3 end = at + Vector3{std::cos(angle) * reach, 0.f, std::sin(angle) * reach};
        Tween::Jump(transform, end, 0.35f, 1, kPuffSeconds);
        const Handle<GameObject> handle(piece);
        Tween::Scale(transform, 0.f, kPuffSeconds).SetEase(Ease::InQuad).OnComplete([handle] {
            if (GameObject* done = handle.Get()) World::Current().Destroy(done);
        });
    }
    // ...and a short word over it that rises and fades.
    GameObject* label = world.CreateObject("NothingHere");
    label->transform().SetPosition(at + Vector3{0.f, kNothingHereHeight, 0.f});
    auto* text = label->AddComponent<TextMesh>();
    text->text = kNothingHereText;
    text->fontSize = 0.5f;
    text->bold = true;
    text->outline = 0.12f;
    text->overScenery = true;
    Tween::MoveY(label->transform(), at.y + kNothingHereHeight + 0.5f, kNothingHereSeconds);
    const Handle<GameObject> handle(label);
    // The getter supplies the starting alpha, and both functions go through the handle because the
    // label can vanish before the fade ends.
    Tween::To<float>(
        [handle] { return handle ? handle->GetComponent<TextMesh>()->color.a : 0.f; },
        [handle](float alpha) {
            if (!handle) return;
            TextMesh* mesh = handle->GetComponent<TextMesh>();
            mesh->color.a = alpha;
            // The outline fades in step with the text at 0.85 of its alpha: 0.425 when the text is
            // at 0.5.
            mesh->outlineColor.a = 0.85f * alpha;
        },
        0.f, kNothingHereSeconds)
        .SetEase(Ease::InQuad)
        .OnComplete([handle] {
            if (GameObject* done = handle.Get()) World::Current().Destroy(done);
        });
}

// The handle is taken by value: a reference parameter could dangle once the coroutine has been
// suspended.
Routine DiggingHandler::DestroyHole(Handle<GameObject> hole) {
    co_await WaitSeconds(kHoleLifeSeconds);
    if (!hole) co_return;
    Tween::ScaleZ(hole->transform(), 0.f, kHoleFlattenSeconds).OnComplete([hole] {
        if (GameObject* flattened = hole.Get()) World::Current().Destroy(flattened);
    });
}

void DiggingHandler::SetCameraPriority(int priority) const {
    if (VirtualCamera* camera = digCamera.Get()) camera->priority = priority;
}
