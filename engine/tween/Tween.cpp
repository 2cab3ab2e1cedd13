/*
 * Builds the tweens: each creating function wraps its target in a driver and hands it to the
 * current TweenManager with a duration, an owner and a key. A driver reads its starting value in
 * Begin and afterwards maps progress to a value in Apply, so Begin has to come first. Transform
 * tweens share one helper that sets owner and key alike, which is what lets Kill find them by
 * transform. Sequences and kills are passed on to the manager.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/tween/CatmullRom.h"
#include "engine/tween/TweenManager.h"

namespace {

float Interpolate(float a, float b, float t) { return a + (b - a) * t; }
Vector2 Interpolate(const Vector2& a, const Vector2& b, float t) { return a + (b - a) * t; }
Vector3 Interpolate(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * t; }
Color Interpolate(const Color& a, const Color& b, float t) { return Math::LerpUnclamped(a, b, t); }
// A quaternion and its negative are the same rotation; a negative dot product means the long way
// round, so the end is flipped. Normalizing takes out rounding error.
Quaternion Interpolate(const Quaternion& a, const Quaternion& b, float t) {
    // The shortest way; overshooting easings turn on past the end.
    return glm::normalize(glm::slerp(a, glm::dot(a, b) < 0.f ? -b : b, t));
}

float Offset(float start, float offset) { return start + offset; }
Vector2 Offset(const Vector2& start, const Vector2& offset) { return start + offset; }
Vector3 Offset(const Vector3& start, const Vector3& offset) { return start + offset; }
Color Offset(const Color& start, const Color& offset) {
    return {start.r + offset.r, start.g + offset.g, start.b + offset.b, start.a + offset.a};
}
// The offset is multiplied on the right, so a relative turn happens about the start's own axes.
// Swapping the operands would turn about the outer axes.
Quaternion Offset(const Quaternion& start, const Quaternion& offset) { return start * offset; }

Vector3 Round(const Vector3& v) { return {std::round(v.x), std::round(v.y), std::round(v.z)}; }
Vector2 Round(const Vector2& v) { return {std::round(v.x), std::round(v.y)}; }

// Moves one value from where it stands when the tween begins to a fixed end. Each Apply computes
// from start and end rather than from the last value, so steps add no error and progress may also
// run backwards.
template <class T>
class ValueDriver : public TweenDriver {
public:
    ValueDriver(std::function<T()> getter, std::function<void(T)> setter, const T& end)
        : _getter(std::move(getter)), _setter(std::move(setter)), _end(end) {}

    void Begin(bool relative) override {
        _start = _getter();
        // The end is turned from an offset into an absolute value in place, so a second relative
        // Begin would add the start again.
        if (relative) _end = Offset(_start, _end);
    }
    void Apply(float progress) override { _setter(Interpolate(_start, _end, progress)); }

private:
    std::function<T()> _getter;
    std::function<void(T)> _setter;
    T _start{};
    T _end;
};

// A position or scale of a transform, read and written as a whole.
struct VectorProperty {
    // Plain function pointers, filled from lambdas without captures, keep the pair constexpr and
    // cheap to copy into each tween. Both must use the same space, or a tween would read one value
    // and write another.
    Vector3 (*get)(const Transform&);
    void (*set)(Transform&, const Vector3&);
};

constexpr VectorProperty WorldPosition{[](const Transform& t) { return t.Position(); },
                                       [](Transform& t, const Vector3& v) { t.SetPosition(v); }};
constexpr VectorProperty LocalPosition{[](const Transform& t) { return t.LocalPosition(); },
                                       [](Transform& t, const Vector3& v) { t.SetLocalPosition(v); }};
constexpr VectorProperty LocalScale{[](const Transform& t) { return t.LocalScale(); },
                                    [](Transform& t, const Vector3& v) { t.SetLocalScale(v); }};

// The game object is the owner and the transform's address is the key. Kill for a transform passes
// that same address, and so does the one for a rectangle.
Tweener Start(Transform& target, std::unique_ptr<TweenDriver> driver, float duration) {
    return TweenManager::Current().Add(std::move(driver), duration, &target.gameObject(), &target);
}

Tweener VectorTween(Transform& target, VectorProperty property, const Vector3& end, float duration) {
    Transform* t = &target;
    // The lambdas copy the pointer and the property, since both locals are gone when the tween
    // runs.
    return Start(target,
                 std::make_unique<ValueDriver<Vector3>>([t, property] { return property.get(*t); },
                                                        [t, property](Vector3 v) { property.set(*t, v); }, end),
                 duration);
}

Tweener AxisTween(Transform& target, VectorProperty property, int axis, float end, float duration) {
    Transform* t = &target;
    auto get = [t, property, axis] { return property.get(*t)[axis]; };
    // The whole vector is read again on each write and only one component replaced, so changes
    // made meanwhile to the other axes stay. Writing x = 5 into (1, 2, 3) gives (5, 2, 3).
    auto set = [t, property, axis](float value) {
        Vector3 v = property.get(*t);
        v[axis] = value;
        property.set(*t, v);
    };
    return Start(target, std::make_unique<ValueDriver<float>>(get, set, end), duration);
}

Tweener RotationTween(Transform& target, bool local, const Quaternion& end, float duration) {
    Transform* t = &target;
    auto get = [t, local] { return local ? t->LocalRotation() : t->Rotation(); };
    auto set = [t, local](Quaternion q) { local ? t->SetLocalRotation(q) : t->SetRotation(q); };
    return Start(target, std::make_unique<ValueDriver<Quaternion>>(get, set, end), duration);
}

// Moves along a straight line and adds height in equal hops. The start is read in Begin, and the
// height depends on progress alone.
class JumpDriver : public TweenDriver {
public:
    JumpDriver(Transform& target, VectorProperty property, const Vector3& end, float power, int jumps, bool snapping)
        : _target(&target), _property(property), _end(end), _power(power), _jumps(std::max(jumps, 1)),
          _snapping(snapping) {}

    void Begin(bool relative) override {
        _start = _property.get(*_target);
        if (relative) _end += _start;
    }
    void Apply(float progress) override {
        // The straight part follows unclamped progress, so an overshooting easing passes the end,
        // while the hops below use clamped progress and add no extra one.
        Vector3 position = Interpolate(_start, _end, progress);
        // One parabola per jump, peaking at `power` above the straight line.
        const float along = std::clamp(progress, 0.f, 1.f) * static_cast<float>(_jumps);
        // `arc` is the position within the current hop. With 2 jumps, progress 0.25 gives along
        // 0.5 and arc 0.5, so the height is 4 * 0.5 * 0.5 = 1 times the power. At progress 1,
        // along is 2 and arc 0, so the target lands at the end.
        const float arc = along - std::floor(along);
        position.y += _power * 4.f * arc * (1.f - arc);
        // Only the written value is rounded; start and end keep their fractions, so snapping does
        // not build up.
        _property.set(*_target, _snapping ? Round(position) : position);
    }

private:
    Transform* _target;
    VectorProperty _property;
    Vector3 _start{0.f};
    Vector3 _end;
    float _power;
    int _jumps;
    bool _snapping;
};

// Follows a spline from the target's position through the given points. The spline cannot be built
// before Begin, because its first point is the position at that time.
class PathDriver : public TweenDriver {
public:
    PathDriver(Transform& target, VectorProperty property, std::vector<Vector3> points, int resolution)
        : _target(&target), _property(property), _points(std::move(points)), _resolution(resolution) {}

    void Begin(bool relative) override {
        const Vector3 start = _property.get(*_target);
        if (relative) {
            for (Vector3& point : _points) point += start;
        }
        // The start goes in after the relative shift, so it is not shifted itself, and callers
        // need not list it.
        _points.insert(_points.begin(), start);
        // The points are moved into the path and `_points` is left empty, so Begin can build the
        // path only once per driver.
        _path = CatmullRomPath(std::move(_points), _resolution);
    }
    // PointAt clamps, so back and elastic easings stop at the path's ends instead of passing them.
    void Apply(float progress) override { _property.set(*_target, _path.PointAt(progress)); }

private:
    Transform* _target;
    VectorProperty _property;
    std::vector<Vector3> _points;
    int _resolution;
    CatmullRomPath _path;
};

// Swings a value around its start through a list of offsets drawn at random when the tween is
// created. Playing the same driver again therefore repeats the same shake.
class ShakeDriver : public TweenDriver {
public:
    ShakeDriver(std::function<Vector2()> getter, std::function<void(Vector2)> setter, float duration, float strength,
                int vibrato, float randomness, bool snapping, bool fadeOut)
        : _getter(std::move(getter)), _setter(std::move(setter)), _snapping(snapping) {
        // Offsets from the start: zero, the shakes, zero again.
        const int shakes = std::max(2, static_cast<int>(static_cast<float>(vibrato) * duration));
        // Vibrato counts shakes per second: 10 over 0.5 seconds makes 5 shakes, and the zero at
        // each end brings the list to 7. There are at least 2 shakes however short the duration.
        _offsets.reserve(static_cast<size_t>(shakes) + 2);
        _offsets.emplace_back(0.f);
        float angle = Random::Range(0.f, 360.f);
        for (int i = 0; i < shakes; ++i) {
            // Fading shrinks the shakes in equal steps: strength 10 with 5 shakes gives 10, 8, 6,
            // 4 and 2.
            const float size = fadeOut ? strength * static_cast<float>(shakes - i) / static_cast<float>(shakes)
                                       : strength;
            _offsets.push_back(size * Vector2{std::cos(angle * Math::Deg2Rad), std::sin(angle * Math::Deg2Rad)});
            // Each shake points roughly opposite the one before. A randomness of 0 keeps them all
            // on one line; 90 lets each stray up to a quarter turn.
            angle += 180.f + Random::Range(-randomness, randomness);
        }
        _offsets.emplace_back(0.f);
    }

    // The offsets already count from the start, so a relative tween needs nothing more.
    void Begin(bool /*relative*/) override { _start = _getter(); }
    void Apply(float progress) override {
        // With 7 offsets, progress 0.75 gives along 4.5, halfway between offsets 4 and 5.
        const float along = std::clamp(progress, 0.f, 1.f) * static_cast<float>(_offsets.size() - 1);
        // At progress 1 the index would be the last offset, with none after it. Held one lower,
        // the blend reaches the closing zero in full and the value returns to its start.
        const size_t from = std::min(static_cast<size_t>(along), _offsets.size() - 2);
        const Vector2 value =
            _start + Interpolate(_offsets[from], _offsets[from + 1], along - static_cast<float>(from));
        _setter(_snapping ? Round(value) : value);
    }

private:
    std::function<Vector2()> _getter;
    std::function<void(Vector2)> _setter;
    std::vector<Vector2> _offsets;
    Vector2 _start{0.f};
    bool _snapping;
};

}  // namespace

namespace Tween {

// Neither owner nor key is given, so no object's address finds this tween in KillTarget. Whatever
// the getter and setter touch must live as long as the tween runs.
template <class T>
Tweener To(Getter<T> getter, Setter<T> setter, const T& end, float duration) {
    return To<T>(nullptr, nullptr, std::move(getter), std::move(setter), end, duration);
}

template <class T>
Tweener To(const Lifetime* owner, const void* key, Getter<T> getter, Setter<T> setter, const T& end, float duration) {
    return TweenManager::Current().Add(
        std::make_unique<ValueDriver<T>>(std::move(getter), std::move(setter), end), duration, owner, key);
}

// The templates are defined in this source file, so other files can link only the types
// instantiated here. A new type needs Interpolate and Offset overloads as well as a line below.
#define SANDSCAN_TWEEN_TO(T)                                                                                    \
    template Tweener To<T>(Getter<T>, Setter<T>, const T&, float);                                           \
    template Tweener To<T>(const Lifetime*, const void*, Getter<T>, Setter<T>, const T&, float);
SANDSCAN_TWEEN_TO(float)
SANDSCAN_TWEEN_TO(Vector2)
SANDSCAN_TWEEN_TO(Vector3)
SANDSCAN_TWEEN_TO(Color)
SANDSCAN_TWEEN_TO(Quaternion)
#undef SANDSCAN_TWEEN_TO

Tweener Move(Transform& target, const Vector3& end, float duration) {
    return VectorTween(target, WorldPosition, end, duration);
}
Tweener MoveX(Transform& target, float end, float duration) { return AxisTween(target, WorldPosition, 0, end, duration); }
Tweener MoveY(Transform& target, float end, float duration) { return AxisTween(target, WorldPosition, 1, end, duration); }
Tweener MoveZ(Transform& target, float end, float duration) { return AxisTween(target, WorldPosition, 2, end, duration); }

Tweener LocalMove(Transform& target, const Vector3& end, float duration) {
    return VectorTween(target, LocalPosition, end, duration);
}
Tweener LocalMoveX(Transform& target, float end, float duration) {
    return AxisTween(target, LocalPosition, 0, end, duration);
}
Tweener LocalMoveY(Transform& target, float end, float duration) {
    return AxisTween(target, LocalPosition, 1, end, duration);
}
Tweener LocalMoveZ(Transform& target, float end, float duration) {
    return AxisTween(target, LocalPosition, 2, end, duration);
}

Tweener Scale(Transform& target, const Vector3& end, float duration) {
    return VectorTween(target, LocalScale, end, duration);
}
Tweener Scale(Transform& target, float end, float duration) { return Scale(target, Vector3{end}, duration); }
Tweener ScaleX(Transform& target, float end, float duration) { return AxisTween(target, LocalScale, 0, end, duration); }
Tweener ScaleY(Transform& target, float end, float duration) { return AxisTween(target, LocalScale, 1, end, duration); }
Tweener ScaleZ(Transform& target, float end, float duration) { return AxisTween(target, LocalScale, 2, end, duration); }

Tweener Rotate(Transform& target, const Quaternion& end, float duration) {
    return RotationTween(target, false, end, duration);
}
// The angles become a quaternion before the tween starts, so the turn takes the shortest way: from
// no rotation, three quarters of a turn about one axis plays as a quarter turn the other way, and
// a full turn does not move.
Tweener Rotate(Transform& target, const Vector3& endEuler, float duration) {
    return RotationTween(target, false, Math::Euler(endEuler), duration);
}
Tweener LocalRotate(Transform& target, const Quaternion& end, float duration) {
    return RotationTween(target, true, end, duration);
}
Tweener LocalRotate(Transform& target, const Vector3& endEuler, float duration) {
    return RotationTween(target, true, Math::Euler(endEuler), duration);
}

Tweener Jump(Transform& target, const Vector3& end, float power, int jumps, float duration, bool snapping) {
    return Start(target, std::make_unique<JumpDriver>(target, WorldPosition, end, power, jumps, snapping), duration);
}
// The height is added to the local y, so hops rise along the parent's y axis rather than the
// world's.
Tweener LocalJump(Transform& target, const Vector3& end, float power, int jumps, float duration, bool snapping) {
    return Start(target, std::make_unique<JumpDriver>(target, LocalPosition, end, power, jumps, snapping), duration);
}

Tweener Path(Transform& target, std::vector<Vector3> points, float duration, int resolution) {
    return Start(target, std::make_unique<PathDriver>(target, WorldPosition, std::move(points), resolution), duration);
}
Tweener LocalPath(Transform& target, std::vector<Vector3> points, float duration, int resolution) {
    return Start(target, std::make_unique<PathDriver>(target, LocalPosition, std::move(points), resolution), duration);
}

Tweener Shake(const Lifetime* owner, const void* key, Getter<Vector2> getter, Setter<Vector2> setter, float duration,
              float strength, int vibrato, float randomness, bool snapping, bool fadeOut) {
    // The duration is used twice: the driver needs it to count the shakes, the manager to time
    // them. Different values would change the shakes per second.
    return TweenManager::Current().Add(std::make_unique<ShakeDriver>(std::move(getter), std::move(setter), duration,
                                                                     strength, vibrato, randomness, snapping, fadeOut),
                                       duration, owner, key);
}

// A tween without a driver changes no value and serves only as a timer. It has no owner and no
// key, so killing a target does not cancel it, and what the callback captures must still be alive
// when it fires.
Tweener Delay(float seconds, std::function<void()> callback) {
    return TweenManager::Current().Add(nullptr, seconds, nullptr, nullptr).OnComplete(std::move(callback));
}

TweenSequence Sequence() { return TweenManager::Current().AddSequence(); }

void Kill(const Transform& target, bool complete) { KillTarget(&target, complete); }

// Find may give null, unlike the Current used when creating tweens; with no manager there is
// nothing to stop and the call does nothing.
void KillTarget(const void* key, bool complete) {
    if (TweenManager* manager = TweenManager::Find()) manager->KillTarget(key, complete);
}

void KillAll(bool complete) {
    if (TweenManager* manager = TweenManager::Find()) manager->KillAll(complete);
}

}  // namespace Tween
