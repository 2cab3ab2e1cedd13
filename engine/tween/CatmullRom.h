#pragma once
// A Catmull-Rom spline through a list of points, walked at constant speed.
#include <vector>

#include "engine/math/Math.h"

class CatmullRomPath {
public:
    CatmullRomPath() = default;
    /// `resolution` samples per segment measure the length; more is smoother speed, not a different curve.
    CatmullRomPath(std::vector<Vector3> points, int resolution);

    /// The point at `fraction` of the path's length, clamped to [0, 1].
    Vector3 PointAt(float fraction) const;
    float Length() const { return _lengths.empty() ? 0.f : _lengths.back(); }

private:
    /// The curve between points[segment] and points[segment + 1], u in [0, 1].
    Vector3 SegmentPoint(size_t segment, float u) const;

    std::vector<Vector3> _points;
    std::vector<float> _lengths;  // arc length at each sample, `_resolution` samples per segment
    int _resolution = 1;
};
