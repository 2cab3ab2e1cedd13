/*
 * Measures a spline once, at construction, as a table of running chord lengths, then uses that
 * table to turn a fraction of the length into a segment and a curve parameter. With fewer than two
 * points the table stays empty, and PointAt gives the single point, or zero when there is none.
 */
#include "engine/tween/CatmullRom.h"

#include <algorithm>

CatmullRomPath::CatmullRomPath(std::vector<Vector3> points, int resolution)
    : _points(std::move(points)), _resolution(std::max(resolution, 1)) {
    if (_points.size() < 2) return;
    const size_t samples = (_points.size() - 1) * static_cast<size_t>(_resolution);
    _lengths.reserve(samples + 1);
    _lengths.push_back(0.f);
    Vector3 previous = _points.front();
    for (size_t i = 1; i <= samples; ++i) {
        // With resolution 10, sample 13 is segment 1 at u 0.3. The last sample falls on the
        // segment after the final one, which SegmentPoint answers with the last point.
        const Vector3 point = SegmentPoint(i / _resolution, static_cast<float>(i % _resolution) / _resolution);
        _lengths.push_back(_lengths.back() + Math::Distance(previous, point));
        previous = point;
    }
}

Vector3 CatmullRomPath::SegmentPoint(size_t segment, float u) const {
    const size_t last = _points.size() - 1;
    if (segment >= last) return _points[last];
    // The ends repeat the first and last points.
    const Vector3& p0 = _points[segment == 0 ? 0 : segment - 1];
    const Vector3& p1 = _points[segment];
    const Vector3& p2 = _points[segment + 1];
    const Vector3& p3 = _points[std::min(segment + 2, last)];
    const float u2 = u * u;
    const float u3 = u2 * u;
    return 0.5f * (2.f * p1 + (p2 - p0) * u + (2.f * p0 - 5.f * p1 + 4.f * p2 - p3) * u2 +
                   (3.f * p1 - p0 - 3.f * p2 + p3) * u3);
}

Vector3 CatmullRomPath::PointAt(float fraction) const {
    if (_points.empty()) return Vector3{0.f};
    if (_lengths.empty() || Length() <= 0.f) return _points.front();
    const float distance = std::clamp(fraction, 0.f, 1.f) * Length();
    // The first sample at or beyond the distance; interpolate the curve parameter from the one before.
    const size_t sample = std::max<size_t>(
        1, std::lower_bound(_lengths.begin(), _lengths.end(), distance) - _lengths.begin());
    if (sample >= _lengths.size()) return _points.back();
    // The sample index is at least 1 even at distance 0, so the one before it exists.
    const float span = _lengths[sample] - _lengths[sample - 1];
    const float within = span > 0.f ? (distance - _lengths[sample - 1]) / span : 0.f;
    // With resolution 10, sample 14 and `within` 0.5, this gives segment 1 and u = (3 + 0.5) / 10
    // = 0.35.
    const size_t segment = (sample - 1) / _resolution;
    const float u = (static_cast<float>((sample - 1) % _resolution) + within) / _resolution;
    return SegmentPoint(segment, u);
}
