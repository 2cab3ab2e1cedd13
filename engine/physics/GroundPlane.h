#pragma once
// The ground plane of the physics world: world x maps to Box2D x, world z to Box2D y; y is up and ignored.
#include <box2d/b2_math.h>

#include <cmath>

#include "engine/math/Math.h"

namespace GroundPlane {

inline b2Vec2 ToPlane(const Vector3& v) { return {v.x, v.z}; }
inline Vector3 FromPlane(const b2Vec2& v, float y = 0) { return {v.x, y, v.y}; }

/// Box2D angle (counter-clockwise from +x towards +z) of a rotation's turn about y.
/// A turn of +90 degrees about y (carrying +z onto +x) is -pi/2 here.
inline float Angle(const Quaternion& rotation) {
    Vector3 axis = rotation * Math::Forward;
    if (axis.x * axis.x + axis.z * axis.z < 1e-6f) {
        // Forward points straight up or down: the right axis still lies in the plane.
        const Vector3 right = rotation * Math::Right;
        axis = {-right.z, 0, right.x};
    }
    return -std::atan2(axis.x, axis.z);
}

inline b2Transform ToPlane(const Vector3& position, const Quaternion& rotation) {
    return b2Transform(ToPlane(position), b2Rot(Angle(rotation)));
}

}  // namespace GroundPlane
