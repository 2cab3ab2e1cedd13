#pragma once
// Small operations on 3-component vectors.
#include "engine/math/Math.h"

struct Vector3Extension {
    static Vector3 ResetX(const Vector3& vec) { return {0.f, vec.y, vec.z}; }
    static Vector3 ResetY(const Vector3& vec) { return {vec.x, 0.f, vec.z}; }
    static Vector3 ResetZ(const Vector3& vec) { return {vec.x, vec.y, 0.f}; }
    static Vector2 XY(const Vector3& vec) { return {vec.x, vec.y}; }
    static Vector2 XZ(const Vector3& vec) { return {vec.x, vec.z}; }
    /// Adds to each axis, in the order x, y, z, a random offset in [-value / 2, value / 2].
    static Vector3 Randomize(const Vector3& vec, float value);
};
