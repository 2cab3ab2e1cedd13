#include "game/hunting/DiggingHandler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Clock.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/VirtualCamera.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "game/core/GameAudio.h"
#include "game/hunting/ITreasureCarrier.h"
#include "game/hunting/TreasureDetector.h"

void DiggingHandler::Start() {
    if (Button* button = diggingButton.Get()) _clickToken = button->onClick.Subscribe([this] { Dig(); });
}

void DiggingHandler::OnDestroy() {
    if (Button* button = diggingButton.Get()) button->onClick.Unsubscribe(_clickToken);
}

void DiggingHandler::Update() {
    const bool interactable = !ITreasureCarrier::IsCurrentFull();
    if (Button* button = diggingButton.Get()) button->interactable = interactable;
    // The gamepad's A is the dig button: only while the button is on screen. Nothing digs while time
    // stands still (the pause).
    const Button* button = diggingButton.Get();
    const bool padDig = Input::GetPadButtonDown(PadButton::A) && button && button->gameObject().ActiveInHierarchy();
    if (interactable && (Input::GetKeyDown(Key::Space) || padDig) && Clock::TimeScale() > 0) Dig();
}

int DiggingHandler::HoleCount() const {
    return static_cast<int>(std::ranges::count_if(_holes, [](const Handle<GameObject>& hole) { return bool(hole); }));
}

void DiggingHandler::Dig() {
    if (_isDig) return;
    _isDig = true;
    SetCameraPriority(kDigPriority);
    OnDigging.Raise();
    SpawnHole();
    if (_isDig) StartCoroutine(ScoopSounds());
}

Routine DiggingHandler::ScoopSounds() {
    // A scoop at the start of each swing of the spade while the hole grows.
    for (float t = 0; t < kHoleGrowSeconds - kScoopSeconds && _isDig; t += kScoopSeconds) {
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
    placed.SetPosition({under.x, placed.Position().y, under.z});
    const Vector3 scale = placed.LocalScale();
    placed.SetLocalScale(Vector3{0.f});
    std::erase_if(_holes, [](const Handle<GameObject>& old) { return !old; });
    const Handle<GameObject> handle(hole);
    _holes.push_back(handle);
    Tween::Scale(placed, scale, kHoleGrowSeconds).SetLink(*this).OnComplete([this, handle] { FinishHole(handle); });
}

void DiggingHandler::FinishHole(const Handle<GameObject>& hole) {
    _isDig = false;
    if (hole) {
        GameAudio::Play("Hole");
        StartCoroutine(DestroyHole(hole));
    }
    SetCameraPriority(0);
}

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
