/*
 * Samples keyframed tracks at a given time. Both evaluators first find the pair of keys around
 * that time and the fraction between them, then blend the pair: plain values by Lerp, rotations
 * along an arc that AddKey stored in the earlier key when the later one arrived. Rotation sampling
 * therefore depends on keys being appended through AddKey, in rising time order.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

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
    // Outside the keys, and exactly on the last one, both ends are the same key, which
    // EvaluateRotation recognises by address.
    if (next == keys.begin()) return {keys.front(), keys.front(), 0};
    if (next == keys.end()) return {keys.back(), keys.back(), 0};
    const Keyframe& from = *(next - 1);
    // The divisor is above zero because next is later than `time` and from is not. Keys at 1 and 3
    // sampled at 1.5 give 0.25, which Smooth eases to 0.15625.
    float t = (time - from.time) / (next->time - from.time);
    if (track.interpolation == Interpolation::Smooth) t = t * t * (3 - 2 * t);
    return {from, *next, t};
}

/// What Math::Slerp works out from its two ends alone, the same way and so to the same bits.
KeyArc ArcBetween(const Quaternion& from, const Quaternion& to) {
    KeyArc arc;
    arc.to = glm::dot(from, to) < 0.f ? -to : to;
    const float cosTheta = glm::dot(from, arc.to);
    arc.straight = cosTheta > 1.f - glm::epsilon<float>();
    // EvaluateRotation divides by sinAngle, which is close to zero for nearly equal ends, so those
    // take the straight branch instead.
    if (!arc.straight) {
        arc.angle = std::acos(cosTheta);
        arc.sinAngle = std::sin(arc.angle);
    }
    return arc;
}

}  // namespace

void AnimationTrack::AddKey(const Keyframe& key) {
    if (!keys.empty()) keys.back().arc = ArcBetween(keys.back().rotation, key.rotation);
    keys.push_back(key);
}

Vector3 AnimationTrack::Evaluate(float time) const {
    const Segment segment = FindSegment(*this, time);
    return Math::Lerp(segment.from.value, segment.to.value, segment.t);
}

Quaternion AnimationTrack::EvaluateRotation(float time) const {
    const Segment segment = FindSegment(*this, time);
    if (&segment.from == &segment.to) return Math::Slerp(segment.from.rotation, segment.to.rotation, segment.t);
    // Math::Slerp along the key's arc, with its angle already known.
    const KeyArc& arc = segment.from.arc;
    const float t = Math::Clamp01(segment.t);
    if (arc.straight) return glm::normalize(glm::slerp(segment.from.rotation, arc.to, t));
    return glm::normalize(
        (std::sin((1.f - t) * arc.angle) * segment.from.rotation + std::sin(t * arc.angle) * arc.to) / arc.sinAngle);
}
