#pragma once
// Plays an AnimatorController on an object's hierarchy.
//
// Each frame, in LateUpdate (so parameters set in any Update count the same frame):
//   the playing states advance by deltaTime x state speed, and the events they reach fire (once per loop;
//   every receiver on the animator's object gets each one)
//   -> unless a cross-fade is running, the first transition that holds starts (any-state transitions first,
//      then those of the current state, each in the order added) and consumes the triggers it tested
//   -> the pose is applied: the current state's clip, blended during a cross-fade with the state it leaves.
// A property that some state animates but the playing one does not returns to its rest value, the local value
// it had when the animator bound its tracks (at its first step). Track paths that match no object are ignored.
// After set-up a step allocates nothing, except to list the receivers when an event fires. In a world with
// UnseenPoses the pose is left out: nothing there shows or reads it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/Notification.h"
#include "engine/core/World.h"

class GameObject;

/// A component that answers the animation events of the animator on its object.
class IAnimationEventReceiver {
public:
    virtual ~IAnimationEventReceiver() = default;
    /// True when this receiver has a method `function` and ran it.
    virtual bool OnAnimationEvent(const std::string& function) = 0;
};

/// Installed on a world whose animated poses nothing draws or reads (the headless runner): the animators made
/// there afterwards play their states, transitions and events as usual but leave the hierarchy as it is.
class UnseenPoses : public Subsystem {
public:
    /// Installing twice keeps the first.
    static void Install(World& world);
};

class Animator : public Component {
public:
    friend class AnimatorBool;

    /// Raised for an event that no receiver on the animator's object handled.
    static inline Notification<Animator&, const std::string&> OnUnhandledEvent;

    explicit Animator(std::shared_ptr<const AnimatorController> controller = nullptr);

    /// Resets the parameters to their defaults and enters the default state.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& Controller() const { return _controller; }
    /// Resolves the track paths again at the next step (after the hierarchy changed), taking the local values
    /// then as the rest pose.
    void Rebind() { _bindingDirty = true; }

    // Parameters; an unknown name or one of another type is ignored (and reads as false or 0).
    void SetBool(std::string_view name, bool value);
    /// A bool's value, or whether a trigger is waiting.
    bool GetBool(std::string_view name) const;
    /// Stays set until a transition that tests it starts, or ResetTrigger.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;

    /// Jumps to the start of the state, ending any cross-fade; an unknown name is ignored.
    void Play(std::string_view stateName);
    /// The state playing, or the one a running cross-fade leads to; empty without a controller.
    const std::string& CurrentStateName() const;
    /// Seconds played in the current state over its clip's length: 1 at the first end, 2.5 halfway the third loop.
    float NormalizedTime() const;
    bool IsInTransition() const { return _previous.state >= 0; }

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    struct Playback {
        int state = -1;
        int loops = 0;          // completed loops of a looping clip
        float time = 0;         // seconds into the current loop, speed applied; runs on past the end without a loop
        size_t nextEvent = 0;   // the first event of this loop that has not fired
    };
    struct Value {
        Vector3 vector{0.f};
        Quaternion rotation{1, 0, 0, 0};
    };
    /// One animated property of one object, shared by every track that drives it.
    struct Channel {
        Handle<GameObject> target;
        TrackProperty property;
        Value rest;
    };

    void Step(float deltaTime);
    void Advance(Playback& playback, float deltaTime, const AnimatorController& controller, uint32_t generation);
    void Dispatch(const std::string& function);
    bool TryTransitions(bool fromAnyState);
    bool Holds(const AnimatorController::Transition& transition) const;
    void Enter(int state, float duration);
    void Bind();
    void Sample(const Playback& playback, std::vector<Value>& pose) const;
    void ApplyPose();
    int Parameter(std::string_view name, AnimatorParameterType type) const;
    /// By index in the current controller; one out of range or of another type is ignored.
    void SetBoolAt(int index, bool value);

    std::shared_ptr<const AnimatorController> _controller;
    std::vector<float> _values;  // per parameter; bools and triggers are 0 or 1
    Playback _current;
    Playback _previous;          // the state a cross-fade leaves; state -1 without one
    float _fadeElapsed = 0;
    float _fadeDuration = 0;
    uint32_t _generation = 0;    // changes whenever another state is entered or the controller is replaced

    bool _posesShown = true;
    bool _bindingDirty = true;
    std::vector<Channel> _channels;
    std::vector<std::vector<int>> _trackChannels;  // per state, per track of its clip: channel or -1
    std::vector<Value> _pose;
    std::vector<Value> _fadingPose;
};

/// A bool parameter set every frame: its name is looked up once per controller instead of at each set.
class AnimatorBool {
public:
    explicit AnimatorBool(std::string name) : _name(std::move(name)) {}
    /// As Animator::SetBool with the name.
    void Set(Animator& animator, bool value);

private:
    std::string _name;
    std::shared_ptr<const AnimatorController> _indexedFor;  // the controller _index belongs to
    int _index = -1;
};
