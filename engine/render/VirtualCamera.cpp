/*
 * Each LateUpdate lets the enabled virtual cameras move themselves, picks the winner and writes
 * its pose, or a mix of two poses, to the brain's own object. A virtual camera writes its own
 * transform alone and meets the brain through the static list that OnEnable and OnDisable keep.
 * That list holds raw pointers, so a camera has to be disabled before it is destroyed.
 */
#include "engine/render/VirtualCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Clock.h"
#include "engine/render/Camera.h"

void VirtualCamera::UpdatePose(float deltaTime) {
    if (follow) {
        const Vector3 target = follow->transform().Position() + followOffset;
        Vector3 position = target;
        // The first update after enabling jumps straight to the target. Later, with followDamping
        // 0.5 and a frame of 1/60 s, closed is 1 - e^-0.1, about 0.095 of the remaining gap.
        if (followDamping > 0.f && _hasPose) {
            // 95 % of the gap closes in followDamping seconds.
            const float closed = 1.f - std::exp(-3.f * deltaTime / followDamping);
            position = Math::Lerp(transform().Position(), target, closed);
        }
        transform().SetPosition(position);
    }
    if (lookAt) {
        // Measured from the position set just above, so the follow step has to come first.
        const Vector3 direction = lookAt->transform().Position() + lookAtOffset - transform().Position();
        // A target at the camera's own position gives no direction, so the old rotation stays.
        if (Math::SqrMagnitude(direction) > 1e-10f) transform().SetRotation(Math::LookRotation(direction));
    }
    _hasPose = true;
}

void VirtualCamera::OnEnable() {
    _enableOrder = ++_enableCounter;
    _hasPose = false;
    _enabled.push_back(this);
}

void VirtualCamera::OnDisable() { std::erase(_enabled, this); }

VirtualCamera* CameraBrain::HighestPriority() {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* camera : VirtualCamera::All()) {
        if (!best || camera->priority > best->priority ||
            (camera->priority == best->priority && camera->EnableOrder() > best->EnableOrder())) {
            best = camera;
        }
    }
    return best;
}

CameraBrain::Pose CameraBrain::PoseOf(const VirtualCamera& camera) {
    return {camera.transform().Position(), camera.transform().Rotation(), camera.fieldOfView};
}

CameraBrain::Pose CameraBrain::Current() const {
    const Camera* camera = gameObject().GetComponent<Camera>();
    return {transform().Position(), transform().Rotation(), camera ? camera->fieldOfView : 60.f};
}

void CameraBrain::Apply(const Pose& pose) {
    transform().SetPosition(pose.position);
    transform().SetRotation(pose.rotation);
    if (Camera* camera = gameObject().GetComponent<Camera>()) camera->fieldOfView = pose.fieldOfView;
}

void CameraBrain::LateUpdate() {
    const float deltaTime = Clock::DeltaTime();
    for (VirtualCamera* camera : VirtualCamera::All()) camera->UpdatePose(deltaTime);

    VirtualCamera* best = HighestPriority();
    if (!best) {
        _live = nullptr;
        _blending = false;
        return;
    }
    if (best != _live.Get()) {
        // The first camera filmed cuts in at once. _hasView stays set when no camera is left, so a
        // later one blends from where the view stopped.
        if (_hasView && blendTime > 0.f) {
            // From the old camera as it keeps moving; from where the view is when a blend is cut short.
            _from = _blending ? nullptr : _live;
            // Taken before Apply moves this object. It also serves if the old camera is destroyed
            // during the blend.
            _fromPose = Current();
            _blending = true;
            _blendElapsed = 0;
        }
        _live = best;
    }
    const Pose target = PoseOf(*best);
    _hasView = true;
    if (!_blending) {
        Apply(target);
        return;
    }
    _blendElapsed += deltaTime;
    const float t = std::clamp(_blendElapsed / blendTime, 0.f, 1.f);
    // At 0.15 s of a 0.6 s blend, t is 0.25 and eased about 0.156.
    const float eased = t * t * (3.f - 2.f * t);
    const Pose from = _from ? PoseOf(*_from) : _fromPose;
    Apply({Math::LerpUnclamped(from.position, target.position, eased),
           Math::Slerp(from.rotation, target.rotation, eased),
           Math::LerpUnclamped(from.fieldOfView, target.fieldOfView, eased)});
    if (t >= 1.f) _blending = false;
}
