/*
 * Offers stateless helpers for numbers, vectors, colours and rotations on top of glm. The clamped
 * interpolations limit the factor with Clamp01 and hand over to the unclamped forms. Rotation
 * builders rely on Normalized, whose exact zero for tiny vectors lets LookRotation recognise a
 * missing direction. Angles are passed in and returned in degrees, with radians kept inside.
 */
#include "engine/math/Math.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace Math {

float Clamp01(float t) { return std::clamp(t, 0.f, 1.f); }

float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * t; }
Color LerpUnclamped(const Color& a, const Color& b, float t) {
    return {LerpUnclamped(a.r, b.r, t), LerpUnclamped(a.g, b.g, t), LerpUnclamped(a.b, b.b, t),
            LerpUnclamped(a.a, b.a, t)};
}
float Lerp(float a, float b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }
Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }
Color Lerp(const Color& a, const Color& b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }

float InverseLerp(float a, float b, float value) {
    // Equal ends would divide by zero. Reversed ends work: InverseLerp(10, 0, 4) is -6 / -10 =
    // 0.6.
    if (a == b) return 0.f;
    return Clamp01((value - a) / (b - a));
}

float DeltaAngle(float from, float to) {
    // fmod keeps the sign and stays within one turn, so a single correction is enough: from 350 to
    // 10 gives -340, then 20.
    float delta = std::fmod(to - from, 360.f);
    if (delta > 180.f) delta -= 360.f;
    if (delta <= -180.f) delta += 360.f;
    return delta;
}

Quaternion AngleAxis(float degrees, const Vector3& axis) {
    return glm::angleAxis(degrees * Deg2Rad, Normalized(axis));
}

Quaternion Euler(const Vector3& degrees) {
    return AngleAxis(degrees.y, Up) * AngleAxis(degrees.x, Right) * AngleAxis(degrees.z, Forward);
}

namespace {
float Wrap360(float degrees) {
    float wrapped = std::fmod(degrees, 360.f);
    if (wrapped < 0) wrapped += 360.f;
    // A tiny negative angle such as -1e-6 rounds to exactly 360 after the addition, which would
    // break the half-open range.
    return wrapped >= 360.f ? 0.f : wrapped;
}
}  // namespace

Vector3 EulerAngles(const Quaternion& q) {
    // R = Ry * Rx * Rz; read the angles back from its matrix.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // glm is column-major: m[col][row].
    const float sinX = std::clamp(-m[2][1], -1.f, 1.f);
    float x = std::asin(sinX);
    float y = 0, z = 0;
    // Near a pitch of 90 degrees both atan2 arguments shrink towards zero, so yaw and roll can't
    // be told apart; z then stays 0.
    if (std::abs(sinX) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: fold the whole yaw into y.
        y = std::atan2(-m[0][2], m[0][0]);
    }
    return {Wrap360(x * Rad2Deg), Wrap360(y * Rad2Deg), Wrap360(z * Rad2Deg)};
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
    const Vector3 z = Normalized(forward);
    if (z == Vector3{0.f}) return Identity;
    Vector3 x = glm::cross(up, z);
    if (SqrMagnitude(x) < 1e-12f) {
        // Forward parallel to up: any perpendicular right axis will do.
        x = glm::cross(std::abs(z.y) < 0.99f ? Up : Forward, z);
    }
    x = glm::normalize(x);
    // The order z, x keeps the basis right-handed, which quat_cast needs; both are perpendicular
    // unit vectors, so y has unit length too.
    const Vector3 y = glm::cross(z, x);
    return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
    Quaternion target = b;
    if (glm::dot(a, b) < 0.f) target = -b;  // the shortest way
    return glm::normalize(glm::slerp(a, target, Clamp01(t)));
}

float Angle(const Quaternion& a, const Quaternion& b) {
    // The dot product is the cosine of half the angle: 0.7071 gives 45, doubled to 90 degrees. The
    // absolute value treats q and -q as the same rotation.
    const float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.f);
    return 2.f * std::acos(d) * Rad2Deg;
}

Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
    const float angle = Angle(from, to);
    if (angle <= 1e-4f) return to;
    // With 90 degrees to go and a limit of 30, t is 1/3. A negative limit is clamped to 0 in
    // Slerp, so the rotation stays at from.
    return Slerp(from, to, std::min(1.f, maxDegrees / angle));
}

float Distance(const Vector3& a, const Vector3& b) { return glm::length(a - b); }
float Magnitude(const Vector3& v) { return glm::length(v); }
float SqrMagnitude(const Vector3& v) { return glm::dot(v, v); }

Vector3 Normalized(const Vector3& v) {
    const float length = glm::length(v);
    return length > 1e-5f ? v / length : Vector3{0.f};
}
Vector2 Normalized(const Vector2& v) {
    const float length = glm::length(v);
    return length > 1e-5f ? v / length : Vector2{0.f};
}

float Angle(const Vector3& from, const Vector3& to) {
    const float denominator = std::sqrt(SqrMagnitude(from) * SqrMagnitude(to));
    if (denominator < 1e-15f) return 0.f;
    return std::acos(std::clamp(glm::dot(from, to) / denominator, -1.f, 1.f)) * Rad2Deg;
}

Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDelta) {
    const Vector3 delta = target - current;
    const float distance = glm::length(delta);
    // The zero test matters for a negative maxDelta, which would otherwise reach the division with
    // no distance.
    if (distance <= maxDelta || distance == 0.f) return target;
    return current + delta / distance * maxDelta;
}

Matrix4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
    Matrix4 m = glm::mat4_cast(rotation);
    // Scaling the rotation's columns applies the scale along the object's own axes, before the
    // turn.
    m[0] *= scale.x;
    m[1] *= scale.y;
    m[2] *= scale.z;
    m[3] = Vector4(position, 1.f);
    return m;
}

}  // namespace Math
