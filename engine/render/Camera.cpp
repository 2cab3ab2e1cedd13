/*
 * Maps points between world, viewport and pixels for a perspective camera, and keeps the shared
 * list of enabled cameras. World to screen goes through the view and projection matrices and the
 * divide by w; the way back scales a camera-space direction by depth and applies the transform,
 * with no matrix inverse. OnEnable and OnDisable maintain the list that Main and AllCameras read.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/ScreenSize.h"

namespace {

/// Camera-space direction (not normalised) through a screen pixel, with z = 1.
Vector3 ViewDirection(const Camera& camera, const Vector2& screen) {
    // Half the picture's height at depth 1: a 60 degree view gives 0.577, so a point on the top
    // edge yields y = 0.577.
    const float tanHalf = std::tan(camera.fieldOfView * 0.5f * Math::Deg2Rad);
    const float ndcX = screen.x / static_cast<float>(std::max(ScreenSize::Width(), 1)) * 2.f - 1.f;
    const float ndcY = screen.y / static_cast<float>(std::max(ScreenSize::Height(), 1)) * 2.f - 1.f;
    return {ndcX * tanHalf * Camera::Aspect(), ndcY * tanHalf, 1.f};
}

}  // namespace

float Camera::Aspect() {
    return ScreenSize::Height() > 0 ? static_cast<float>(ScreenSize::Width()) / static_cast<float>(ScreenSize::Height()) : 1.f;
}

Matrix4 Camera::ViewMatrix() const {
    // The conjugate of a unit quaternion is its inverse. The translation below acts on the point
    // first, then this rotation.
    const Matrix4 rotation = glm::mat4_cast(glm::conjugate(transform().Rotation()));
    return glm::translate(rotation, -transform().Position());
}

Matrix4 Camera::ProjectionMatrix() const {
    return glm::perspectiveLH_NO(fieldOfView * Math::Deg2Rad, Aspect(), nearClipPlane, farClipPlane);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    const Vector3 viewport = WorldToViewportPoint(world);
    return {viewport.x * static_cast<float>(ScreenSize::Width()), viewport.y * static_cast<float>(ScreenSize::Height()),
            viewport.z};
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    const Vector4 view = ViewMatrix() * Vector4(world, 1.f);
    const Vector4 clip = ProjectionMatrix() * view;
    // w is the depth; keep its sign so points behind the camera come out mirrored, with negative z.
    const float w = std::abs(clip.w) < 1e-7f ? std::copysign(1e-7f, clip.w) : clip.w;
    // z is the view depth, not the projected one, so ScreenToWorldPoint can take the result back.
    return {(clip.x / w) * 0.5f + 0.5f, (clip.y / w) * 0.5f + 0.5f, view.z};
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    // The direction has z = 1, so the product lies at depth screen.z along the forward axis, not
    // at that distance from the eye.
    const Vector3 view = ViewDirection(*this, Vector2{screen}) * screen.z;
    return transform().Position() + transform().Rotation() * view;
}

Ray Camera::ScreenPointToRay(const Vector2& screen) const {
    const Vector3 view = ViewDirection(*this, screen);
    const Vector3 direction = glm::normalize(transform().Rotation() * view);
    // Uses the direction before normalising: only with z = 1 does nearClipPlane put the origin on
    // the near plane.
    return {transform().Position() + transform().Rotation() * (view * nearClipPlane), direction};
}

Camera* Camera::Main() {
    // This search runs in enable order; depth decides only when no enabled camera has the tag.
    for (Camera* camera : _enabled) {
        if (camera->gameObject().CompareTag("MainCamera")) return camera;
    }
    const auto all = AllCameras();
    return all.empty() ? nullptr : all.front();
}

std::vector<Camera*> Camera::AllCameras() {
    std::vector<Camera*> cameras = _enabled;
    std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return cameras;
}

void Camera::OnEnable() { _enabled.push_back(this); }

void Camera::OnDisable() { std::erase(_enabled, this); }
