#pragma once
// Clips: keyframed tracks that move the parts of a character, and events at clip times.
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

class AssetReader;

#include "engine/math/Math.h"

/// Malformed clip or controller data. The message names the field, e.g. "field 'clips[0].length': missing".
class AnimationDataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The local transform value a track drives.
enum class TrackProperty { Position, Rotation, Scale };
enum class Interpolation { Linear, Smooth };

/// The way from one rotation key to the next along the shorter arc, worked out once rather than at every sample.
struct KeyArc {
    Quaternion to{1, 0, 0, 0};  // the next key, negated when that is the shorter way
    bool straight = true;       // the keys are so close that a straight blend is taken
    float angle = 0;
    float sinAngle = 0;
};

struct Keyframe {
    Keyframe(float at, const Vector3& keyValue) : time(at), value(keyValue), rotation(Math::Euler(keyValue)) {}

    float time;
    Vector3 value;        // a rotation key holds Euler degrees
    Quaternion rotation;  // the value as a rotation
    KeyArc arc;           // to the next key, for rotation tracks
};

/// Drives one property of the transform at `path` below the animator's object ("" is the object itself).
struct AnimationTrack {
    std::string path;
    TrackProperty property = TrackProperty::Position;
    Interpolation interpolation = Interpolation::Linear;
    std::vector<Keyframe> keys;  // at least one, in time order; added with AddKey

    /// Appends a key later than the last one.
    void AddKey(const Keyframe& key);
    /// The value at `time`: the first key holds before it, the last one after it.
    Vector3 Evaluate(float time) const;
    /// The rotation at `time`, keys interpolated as quaternions along the shortest arc.
    Quaternion EvaluateRotation(float time) const;
};

/// Calls the receivers' method `function` when playback crosses `time` (seconds into the clip).
struct AnimationEvent {
    float time = 0;
    std::string function;
};

struct AnimationClip {
    std::string name;
    float length = 1;  // seconds
    bool loop = false;
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events;  // in time order

    /// {"name", "length", "loop"?, "tracks"?: [{"path", "property": "position"|"rotation"|"scale",
    ///  "interpolation"?: "linear"|"smooth", "keys": [{"time", "value": [x, y, z]}]}],
    ///  "events"?: [{"time", "function"}]}. Throws AssetError naming the field.
    static AnimationClip FromJson(const nlohmann::json& data);
    static AnimationClip FromJson(const AssetReader& data);
};
