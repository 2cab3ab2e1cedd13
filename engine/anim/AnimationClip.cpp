#include "engine/anim/AnimationClip.h"

#include <algorithm>

namespace {

struct Segment {
    const Keyframe& from;
    const Keyframe& to;
    float t;
};

Segment FindSegment(const AnimationTrack& track, float time) {
    const auto& keys = track.keys;
    const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                       [](float at, const Keyframe& key) { return at < key.time; });
    if (next == keys.begin()) return {keys.front(), keys.front(), 0};
    if (next == keys.end()) return {keys.back(), keys.back(), 0};
    const Keyframe& from = *(next - 1);
    float t = (time - from.time) / (next->time - from.time);
    if (track.interpolation == Interpolation::Smooth) t = t * t * (3 - 2 * t);
    return {from, *next, t};
}

}  // namespace

Vector3 AnimationTrack::Evaluate(float time) const {
    const Segment segment = FindSegment(*this, time);
    return Math::Lerp(segment.from.value, segment.to.value, segment.t);
}

Quaternion AnimationTrack::EvaluateRotation(float time) const {
    const Segment segment = FindSegment(*this, time);
    return Math::Slerp(segment.from.rotation, segment.to.rotation, segment.t);
}
