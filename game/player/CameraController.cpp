/*
 * Each frame moves the field of view part of the way to its target, then casts a ray towards the
 * player to choose the see-through palm. `_currentPalm` remembers the palm switched last, so
 * ChangeMaterial is called when the choice changes and not on every frame. The ray needs the
 * transform that Start stores.
 */
#include "game/player/CameraController.h"

#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/VirtualCamera.h"
#include "game/player/PalmMaterialController.h"
#include "game/trade/Backpack.h"

void CameraController::Start() {
    _cam = gameObject().GetComponent<VirtualCamera>();
    _transform = &transform();
}

float CameraController::TargetFov() const { return Backpack::IsInstanceFull() ? targetFOV : startFOV; }

float CameraController::Fov() const {
    const VirtualCamera* camera = _cam.Get();
    return camera ? camera->fieldOfView : 0.f;
}

void CameraController::Update() {
    if (VirtualCamera* camera = _cam.Get()) {
        // At a rate of 0.5 a frame of 0.02 seconds closes 1% of the difference: from 55 towards 60
        // the first step gives 55.05.
        const float fraction = gameObject().GetWorld().time().deltaTime * kFovRate;
        camera->fieldOfView = Math::Lerp(camera->fieldOfView, TargetFov(), fraction);
    }
    PalmRaycast();
}

void CameraController::PalmRaycast() {
    const GameObject* target = player.Get();
    const PhysicsWorld* physics = PhysicsWorld::Get();
    if (!target || !physics || !_transform) return;
    const Vector3 origin = _transform->Position();
    const Vector3 direction = target->transform().Position() - origin;
    RaycastHit hit;
    // A camera exactly at the player's position gives a zero direction, which cannot be cast along
    // and counts as no hit.
    const bool found = Math::SqrMagnitude(direction) > 0.f &&
                       physics->Raycast(origin, direction, std::numeric_limits<float>::infinity(), hit, mask);
    if (found && hit.collider) {
        // Null when the ray meets something other than a palm; the previous palm is then restored
        // and none is remembered.
        PalmMaterialController* palm = hit.collider->gameObject().GetComponent<PalmMaterialController>();
        if (palm == _currentPalm.Get()) return;
        if (PalmMaterialController* previous = _currentPalm.Get()) previous->ChangeMaterial(false);
        _currentPalm = palm;
        if (palm) palm->ChangeMaterial(true);
        return;
    }
    if (PalmMaterialController* previous = _currentPalm.Get()) previous->ChangeMaterial(false);
    _currentPalm = nullptr;
}
