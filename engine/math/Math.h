#pragma once
// Vectors, quaternions and colours with the engine's conventions:
// y up, +z forward, +x right; +90 degrees about y carries +z onto +x;
// Euler angles in degrees, applied z, then x, then y.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

struct Color {
    float r = 0, g = 0, b = 0, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.f) : r(r_), g(g_), b(b_), a(a_) {}
    bool operator==(const Color&) const = default;

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    /// From 8-bit channels, e.g. FromBytes(255, 200, 0).
    static constexpr Color FromBytes(int r, int g, int b, int a = 255) {
        return {r / 255.f, g / 255.f, b / 255.f, a / 255.f};
    }
};

namespace Math {

inline constexpr float Deg2Rad = 0.017453292519943295f;
inline constexpr float Rad2Deg = 57.29577951308232f;

inline constexpr Vector3 Up{0, 1, 0};
inline constexpr Vector3 Forward{0, 0, 1};
inline constexpr Vector3 Right{1, 0, 0};

inline const Quaternion Identity{1, 0, 0, 0};

float Clamp01(float t);
/// Linear interpolation with the factor clamped to [0, 1].
float Lerp(float a, float b, float t);
Vector3 Lerp(const Vector3& a, const Vector3& b, float t);
Color Lerp(const Color& a, const Color& b, float t);
/// The unclamped form, for easings that overshoot.
float LerpUnclamped(float a, float b, float t);
Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t);
Color LerpUnclamped(const Color& a, const Color& b, float t);
float InverseLerp(float a, float b, float value);
/// Shortest signed difference between two angles in degrees, in (-180, 180].
float DeltaAngle(float from, float to);

/// Rotation from Euler angles in degrees (z applied first, then x, then y).
Quaternion Euler(const Vector3& degrees);
inline Quaternion Euler(float x, float y, float z) { return Euler(Vector3{x, y, z}); }
/// Euler angles in degrees, each in [0, 360), such that Euler(EulerAngles(q)) == q.
Vector3 EulerAngles(const Quaternion& q);
Quaternion AngleAxis(float degrees, const Vector3& axis);
/// Rotation whose +z looks along forward and whose +y is as close to up as possible.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Up);
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
float Angle(const Quaternion& a, const Quaternion& b);
/// Rotates from `from` towards `to` by at most maxDegrees.
Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);

float Distance(const Vector3& a, const Vector3& b);
float Magnitude(const Vector3& v);
float SqrMagnitude(const Vector3& v);
/// Unit vector, or zero for a (near) zero vector.
Vector3 Normalized(const Vector3& v);
Vector2 Normalized(const Vector2& v);
/// Unsigned angle in degrees between two directions.
float Angle(const Vector3& from, const Vector3& to);
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDelta);

Matrix4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale);

}  // namespace Math
