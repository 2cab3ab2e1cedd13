/*
 * Plays the states of a controller: it moves playback time on, fires clip events, starts
 * transitions and writes the blended pose to the hierarchy. Step drives this once per LateUpdate.
 * Parameters are floats in _values, indexed as in the controller; the setters write them and Holds
 * reads them. Entering a state or replacing the controller raises _generation, which Step and
 * Advance compare after event code has run, so that they stop working on playback that was
 * replaced under them. Track targets are resolved lazily, by the first ApplyPose after the binding
 * became dirty.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Clock.h"

namespace {

// Frame times summed in float land a hair short of a time authored on a frame boundary (90 x 1/60 s
// against 1.5 s); events and exit times count as reached this much early.
constexpr float kTimeTolerance = 1e-4f;

// CurrentStateName returns a reference, so its answer without a state needs an object that
// outlives the call.
const std::string kNoState;

}  // namespace

void UnseenPoses::Install(World& world) {
    if (!world.GetSubsystem<UnseenPoses>()) world.AddSubsystem<UnseenPoses>();
}

Animator::Animator(std::shared_ptr<const AnimatorController> controller) { SetController(std::move(controller)); }

// The world is asked only once, here, so installing UnseenPoses later does not change an animator
// that is already awake.
void Animator::Awake() { _posesShown = !gameObject().GetWorld().GetSubsystem<UnseenPoses>(); }

// Parameter values, state indices and channels all belong to one controller, so all are reset
// together. With a null controller the state is -1 and Step returns at once. Raising the
// generation stops a Step that is in progress when an event receiver makes this call.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    _controller = std::move(controller);
    _values.clear();
    if (_controller) {
        for (const AnimatorParameter& parameter : _controller->Parameters()) _values.push_back(parameter.defaultValue);
    }
    _previous.state = -1;
    _current = {.state = _controller ? _controller->DefaultState() : -1};
    ++_generation;
    _bindingDirty = true;
}

// ---------------------------------------------------------------- parameters

int Animator::Parameter(std::string_view name, AnimatorParameterType type) const {
    if (!_controller) return -1;
    const int index = _controller->FindParameter(name);
    // A name that exists with another type gives -1, just like an unknown name, so callers need
    // one check only.
    return index >= 0 && _controller->Parameters()[index].type == type ? index : -1;
}

void Animator::SetBool(std::string_view name, bool value) {
    SetBoolAt(Parameter(name, AnimatorParameterType::Boolean), value);
}

void Animator::SetBoolAt(int index, bool value) {
    // The index may come from AnimatorBool's cache. Without a controller _values is empty, so this
    // check also keeps the next line from using a null controller.
    if (index < 0 || static_cast<size_t>(index) >= _values.size()) return;
    if (_controller->Parameters()[index].type == AnimatorParameterType::Boolean) _values[index] = value ? 1.f : 0.f;
}

void AnimatorBool::Set(Animator& animator, bool value) {
    // Holding the controller as a shared pointer keeps its address from being reused, so an equal
    // pointer does mean the same parameter list. Before any lookup both may be null; the index is
    // then -1 and the set is ignored.
    if (animator.Controller() != _indexedFor) {
        _indexedFor = animator.Controller();
        _index = animator.Parameter(_name, AnimatorParameterType::Boolean);
    }
    animator.SetBoolAt(_index, value);
}

bool Animator::GetBool(std::string_view name) const {
    int index = Parameter(name, AnimatorParameterType::Boolean);
    if (index < 0) index = Parameter(name, AnimatorParameterType::Trigger);
    return index >= 0 && _values[index] != 0;
}

void Animator::SetTrigger(std::string_view name) {
    if (const int index = Parameter(name, AnimatorParameterType::Trigger); index >= 0) _values[index] = 1;
}

void Animator::ResetTrigger(std::string_view name) {
    if (const int index = Parameter(name, AnimatorParameterType::Trigger); index >= 0) _values[index] = 0;
}

void Animator::SetFloat(std::string_view name, float value) {
    if (const int index = Parameter(name, AnimatorParameterType::Float); index >= 0) _values[index] = value;
}

float Animator::GetFloat(std::string_view name) const {
    const int index = Parameter(name, AnimatorParameterType::Float);
    return index >= 0 ? _values[index] : 0.f;
}

// ---------------------------------------------------------------- states

void Animator::Play(std::string_view stateName) {
    const int state = _controller ? _controller->FindState(stateName) : -1;
    // A duration of 0 restarts the state from its beginning even when it is already the one
    // playing.
    if (state >= 0) Enter(state, 0);
}

const std::string& Animator::CurrentStateName() const {
    return _current.state >= 0 ? _controller->States()[_current.state].name : kNoState;
}

float Animator::NormalizedTime() const {
    if (_current.state < 0) return 0;
    // A clip that does not loop keeps counting past its end: 5 seconds into a clip of length 2
    // reads as 2.5 with no completed loops.
    return static_cast<float>(_current.loops) + _current.time / _controller->States()[_current.state].clip->length;
}

void Animator::Enter(int state, float duration) {
    // The whole playback is copied, so the state being left goes on from its time and still fires
    // its remaining events during the fade. Play passes 0 and Step tries transitions only outside
    // a fade, so one fade never replaces another.
    if (duration > 0 && _current.state >= 0) {
        _previous = _current;
        _fadeElapsed = 0;
        _fadeDuration = duration;
    } else {
        _previous.state = -1;
    }
    _current = {.state = state};
    ++_generation;
}

// ---------------------------------------------------------------- the frame step

void Animator::LateUpdate() { Step(Clock::DeltaTime()); }

void Animator::Step(float deltaTime) {
    if (_current.state < 0) return;
    // Event receivers run game code, which may play another state or replace the controller:
    // keep this controller's clips alive and stop firing once that happens.
    const std::shared_ptr<const AnimatorController> controller = _controller;
    const uint32_t generation = _generation;
    if (_previous.state >= 0) {
        // The fade runs on unscaled time, whereas Advance multiplies the same delta by each
        // state's speed.
        _fadeElapsed += deltaTime;
        Advance(_previous, deltaTime, *controller, generation);
        // Ending the fade before the transitions are tried lets a new one start in the same step.
        if (generation == _generation && _fadeElapsed >= _fadeDuration) _previous.state = -1;
    }
    if (generation == _generation) Advance(_current, deltaTime, *controller, generation);
    if (generation == _generation && !IsInTransition() && !TryTransitions(true)) TryTransitions(false);
    // The state is checked again because a receiver may have set a null controller. If it played
    // another state instead, that state's pose is applied in this same step.
    if (_current.state >= 0 && _posesShown) ApplyPose();
}

void Animator::Advance(Playback& playback, float deltaTime, const AnimatorController& controller,
                       uint32_t generation) {
    const AnimatorState& state = controller.States()[playback.state];
    const AnimationClip& clip = *state.clip;
    playback.time += deltaTime * state.speed;
    // Each event of a loop fires once, in time order, when playback reaches it; a looping clip then starts over.
    while (true) {
        // With the tolerance, an event at 1.5 fires when the summed time is only 1.49995.
        while (playback.nextEvent < clip.events.size() &&
               clip.events[playback.nextEvent].time <= playback.time + kTimeTolerance) {
            // nextEvent moves on before the receivers run. They may call Play, which resets the
            // playback, and a later increment would then skip an event of the new state.
            Dispatch(clip.events[playback.nextEvent++].function);
            if (generation != _generation) return;
        }
        // A clip that does not loop leaves here with its time still growing; Sample clamps it, so
        // the last pose holds.
        if (!clip.loop || playback.time + kTimeTolerance < clip.length) return;
        // Subtracting is exact here; only a step of countless loops could lose it, and lands in the last loop.
        const float wrapped = playback.time - clip.length;
        playback.time = wrapped < playback.time ? wrapped : std::fmod(playback.time, clip.length);
        ++playback.loops;
        playback.nextEvent = 0;
    }
}

void Animator::Dispatch(const std::string& function) {
    // A copy of the list: a receiver may add components.
    bool handled = false;
    // The loop does not stop at the first receiver that handles the event, so the others still get
    // it.
    for (IAnimationEventReceiver* receiver : gameObject().GetComponents<IAnimationEventReceiver>()) {
        if (receiver->OnAnimationEvent(function)) handled = true;
    }
    if (!handled) OnUnhandledEvent.Raise(*this, function);
}

bool Animator::TryTransitions(bool fromAnyState) {
    for (const int index : _controller->TransitionsFrom(fromAnyState ? AnimatorController::AnyStateIndex
                                                                     : _current.state)) {
        const AnimatorController::Transition& transition = _controller->Transitions()[index];
        // While its conditions hold, an any-state transition would otherwise restart its own
        // target at every step. A transition listed under the current state may lead back to it
        // without the flag.
        const bool applies = !fromAnyState || transition.to != _current.state || transition.authored.canTransitionToSelf;
        if (!applies || !Holds(transition)) continue;
        // Triggers are cleared only for the transition that starts; those tested by a rejected one
        // stay waiting.
        for (const int parameter : transition.conditionParameters) {
            if (_controller->Parameters()[parameter].type == AnimatorParameterType::Trigger) _values[parameter] = 0;
        }
        Enter(transition.to, transition.authored.duration);
        return true;
    }
    return false;
}

bool Animator::Holds(const AnimatorController::Transition& transition) const {
    const AnimatorTransition& authored = transition.authored;
    if (authored.exitTime) {
        const float length = _controller->States()[_current.state].clip->length;
        // Completed loops count, so an exit time is a threshold and not a point in each loop: 0.75
        // on a clip of length 2 is reached at 1.5 seconds and still holds in later loops.
        if (static_cast<float>(_current.loops) + (_current.time + kTimeTolerance) / length < *authored.exitTime) {
            return false;
        }
    }
    for (size_t i = 0; i < authored.conditions.size(); ++i) {
        const AnimatorCondition& condition = authored.conditions[i];
        // conditionParameters runs parallel to the conditions; AddTransition fills it in the same
        // order.
        const float value = _values[transition.conditionParameters[i]];
        bool holds = false;
        switch (condition.mode) {
            case AnimatorConditionMode::If: holds = value != 0; break;
            case AnimatorConditionMode::IfNot: holds = value == 0; break;
            case AnimatorConditionMode::Greater: holds = value > condition.threshold; break;
            case AnimatorConditionMode::Less: holds = value < condition.threshold; break;
        }
        if (!holds) return false;
    }
    return true;
}

// ---------------------------------------------------------------- pose

void Animator::Bind() {
    // Gives each pair of object and property one channel across all states, so a state that lacks
    // a track can still put the property back to rest. The rest values are the local ones at this
    // moment, which is why ApplyPose binds before it writes anything.
    _bindingDirty = false;
    _channels.clear();
    _trackChannels.assign(_controller->States().size(), {});
    for (size_t state = 0; state < _controller->States().size(); ++state) {
        for (const AnimationTrack& track : _controller->States()[state].clip->tracks) {
            Transform* target = track.path.empty() ? &transform() : transform().Find(track.path);
            int channel = -1;
            if (target && !track.keys.empty()) {
                GameObject* object = &target->gameObject();
                const auto found = std::find_if(_channels.begin(), _channels.end(), [&](const Channel& existing) {
                    return existing.target.Get() == object && existing.property == track.property;
                });
                // When nothing was found this equals the current size, which is the index the new
                // channel gets below.
                channel = static_cast<int>(found - _channels.begin());
                if (found == _channels.end()) {
                    Value rest;
                    rest.rotation = target->LocalRotation();
                    rest.vector =
                        track.property == TrackProperty::Scale ? target->LocalScale() : target->LocalPosition();
                    _channels.push_back({object, track.property, rest});
                }
            }
            // Ignored tracks are recorded as -1, so that positions here match those in
            // clip.tracks.
            _trackChannels[state].push_back(channel);
        }
    }
    _pose.resize(_channels.size());
    _fadingPose.resize(_channels.size());
}

void Animator::Sample(const Playback& playback, std::vector<Value>& pose) const {
    // Starting from rest covers the channels this clip does not drive. If two tracks of the clip
    // share a channel, the later one wins.
    for (size_t i = 0; i < _channels.size(); ++i) pose[i] = _channels[i].rest;
    const AnimationClip& clip = *_controller->States()[playback.state].clip;
    const float time = std::clamp(playback.time, 0.f, clip.length);
    const std::vector<int>& channels = _trackChannels[playback.state];
    for (size_t i = 0; i < clip.tracks.size(); ++i) {
        if (channels[i] < 0) continue;
        const AnimationTrack& track = clip.tracks[i];
        Value& value = pose[channels[i]];
        if (track.property == TrackProperty::Rotation) {
            value.rotation = track.EvaluateRotation(time);
        } else {
            value.vector = track.Evaluate(time);
        }
    }
}

void Animator::ApplyPose() {
    if (_bindingDirty) Bind();
    Sample(_current, _pose);
    // Enter starts a fade only with a duration above 0, so the division is sound. 0.1 seconds into
    // a fade of 0.4 gives 0.25; in the step that starts a fade the weight is 0 and the pose is
    // still that of the state being left.
    const float weight = IsInTransition() ? Math::Clamp01(_fadeElapsed / _fadeDuration) : 1.f;
    if (weight < 1) Sample(_previous, _fadingPose);
    for (size_t i = 0; i < _channels.size(); ++i) {
        GameObject* object = _channels[i].target.Get();
        // A channel whose handle yields no object is skipped, and the rest of the pose is still
        // written.
        if (!object) continue;
        Transform& target = object->transform();
        const Value& to = _pose[i];
        switch (_channels[i].property) {
            case TrackProperty::Position:
                target.SetLocalPosition(weight < 1 ? Math::Lerp(_fadingPose[i].vector, to.vector, weight) : to.vector);
                break;
            case TrackProperty::Rotation:
                target.SetLocalRotation(weight < 1 ? Math::Slerp(_fadingPose[i].rotation, to.rotation, weight)
                                                   : to.rotation);
                break;
            case TrackProperty::Scale:
                target.SetLocalScale(weight < 1 ? Math::Lerp(_fadingPose[i].vector, to.vector, weight) : to.vector);
                break;
        }
    }
}
