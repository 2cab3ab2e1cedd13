/*
 * Ties a footprint trail to the nearest walker above it in the hierarchy and replaces the trail
 * when it has grown old. While live, it ages in Update and scrolls its texture in LateUpdate;
 * RespawnMesh, called from the ageing check or the backpack's respawn event, switches it to the
 * cut-off phase, in which it only counts down to its own destruction.
 */
#include "game/player/TrailGenerator.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/TrailRenderer.h"
#include "game/player/IMovable.h"
#include "game/trade/Backpack.h"

void TrailGenerator::Start() {
    _trail = gameObject().GetComponent<TrailRenderer>();
    if (TrailRenderer* trail = _trail.Get()) _material = trail->material;
    // Searches this object first, then each parent, and stops at the first component that
    // implements IMovable.
    for (const Transform* at = &transform(); at && !_movement; at = at->Parent()) {
        for (const auto& component : at->gameObject().Components()) {
            if (const auto* movable = dynamic_cast<const IMovable*>(component.get())) {
                _movement = movable;
                // The interface pointer cannot tell when its object dies, so a handle to the same
                // component is kept beside it; Update clears the pointer once the handle is empty.
                _movementComponent = component.get();
                break;
            }
        }
    }
}

void TrailGenerator::OnEnable() {
    _enabled.push_back(this);
    _respawnToken = Backpack::OnRespawnTrail.Subscribe([this] {
        if (_isActive && FollowsBackpack()) RespawnMesh();
    });
}

void TrailGenerator::OnDisable() {
    std::erase(_enabled, this);
    Backpack::OnRespawnTrail.Unsubscribe(_respawnToken);
}

bool TrailGenerator::FollowsBackpack() const {
    const Backpack* backpack = Backpack::Instance();
    // Sharing a root means belonging to the same character. A cut-off trail has no parent and so
    // no longer matches.
    return backpack && &backpack->transform().Root() == &const_cast<Transform&>(transform()).Root();
}

void TrailGenerator::Update() {
    const float deltaTime = gameObject().GetWorld().time().deltaTime;
    if (!_isActive) {
        // Cut off: gone once its last footprint has faded.
        _detachedTime += deltaTime;
        const TrailRenderer* trail = _trail.Get();
        if (!trail || _detachedTime >= trail->time) gameObject().GetWorld().Destroy(&gameObject());
        return;
    }
    if (!_movementComponent) _movement = nullptr;
    if (_movement) CleaningLoop(deltaTime);
}

void TrailGenerator::CleaningLoop(float deltaTime) {
    _time += deltaTime;
    // Age alone is not enough: a walker on the move keeps its trail past `clearTime` until it
    // stops.
    if (_time >= clearTime && !_movement->IsMove()) RespawnMesh();
}

void TrailGenerator::LateUpdate() {
    if (!_isActive || !_movementComponent || !_movement || !_material) return;
    _material->mainTextureOffset.x -= gameObject().GetWorld().time().deltaTime * _movement->Speed();
}

void TrailGenerator::RespawnMesh() {
    if (clearTime <= kMinClearTime || !_isActive) return;
    // Cleared first, so that a further call returns above and cannot spawn a second successor.
    _isActive = false;
    _detachedTime = 0.f;
    if (TrailRenderer* trail = _trail.Get()) trail->emitting = false;
    Transform* parent = transform().Parent();
    if (parent && generatorPrefab) {
        GameObject* fresh = gameObject().GetWorld().Instantiate(generatorPrefab, parent);
        fresh->SetName("Trail");
    }
    transform().SetParent(nullptr, true);
}
