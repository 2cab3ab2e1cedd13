#pragma once
// A perspective camera. Looks along its object's +z with +y up and +x to the right of the picture
// (a left-handed view). Screen points are pixels with the origin at the bottom-left; their z is the
// depth along the camera's forward axis, negative behind the camera.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

struct Ray {
    Vector3 origin{0.f};
    Vector3 direction{0, 0, 1};  // unit length
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

enum class CameraClear {
    SolidColor,  // colour and depth
    Depth,       // depth only: draws over the cameras before it
    Nothing,
};

class Camera : public Component {
public:
    /// Vertical field of view in degrees.
    float fieldOfView = 60.f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 500.f;
    /// Cameras draw in increasing depth order.
    float depth = 0.f;
    /// Bit n set: objects on layer n are drawn.
    uint32_t cullingMask = ~0u;
    CameraClear clearFlags = CameraClear::SolidColor;
    Color backgroundColor{0.75f, 0.87f, 0.95f};
    /// Drawn after the screen-space canvases, so its objects show in front of the user interface
    /// (give it clearFlags Depth).
    bool drawOverUserInterface = false;

    /// Width over height of the screen.
    static float Aspect();

    Matrix4 ViewMatrix() const;
    Matrix4 ProjectionMatrix() const;
    Matrix4 ViewProjectionMatrix() const { return ProjectionMatrix() * ViewMatrix(); }

    Vector3 WorldToScreenPoint(const Vector3& world) const;
    /// The world point at the screen point's pixel position and depth (its z).
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    /// From the near plane through the pixel.
    Ray ScreenPointToRay(const Vector2& screen) const;
    /// x, y in 0..1 over the screen, z the depth.
    Vector3 WorldToViewportPoint(const Vector3& world) const;

    /// The first enabled camera tagged "MainCamera", else the enabled camera of lowest depth; nullptr if none.
    static Camera* Main();
    /// Every enabled camera whose object is active, by increasing depth (ties in enable order).
    static std::vector<Camera*> AllCameras();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    static inline std::vector<Camera*> _enabled;
};
