#pragma once
// The shared data of an animation state machine: parameters, states playing clips, and transitions.
// Complete a controller before handing it to animators; they resolve its tracks once.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

class AssetReader;

#include "engine/anim/AnimationClip.h"

enum class AnimatorParameterType { Boolean, Trigger, Float };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Boolean;
    float defaultValue = 0;  // a bool is 0 or 1; a trigger always starts unset
};

/// If: a bool is true or a trigger is set. IfNot: a bool is false. Greater / Less: a float against the threshold.
enum class AnimatorConditionMode { If, IfNot, Greater, Less };

struct AnimatorCondition {
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0;
};

struct AnimatorState {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;
    float speed = 1;
};

struct AnimatorTransition {
    static constexpr std::string_view AnyState = "Any State";

    std::string from{AnyState};
    std::string to;
    std::vector<AnimatorCondition> conditions;  // all must hold
    /// Normalized time of the `from` state from which on the transition may start; none: at any time.
    std::optional<float> exitTime{};
    float duration = 0;                // cross-fade, seconds
    bool canTransitionToSelf = false;  // an any-state transition may restart the state it leads to
};

class AnimatorController {
public:
    static constexpr int AnyStateIndex = -1;

    /// A transition with its state and parameter names resolved.
    struct Transition {
        AnimatorTransition authored;
        int from;                            // AnyStateIndex for any state
        int to;
        std::vector<int> conditionParameters;  // per condition
    };

    // Building; each throws AnimationDataError on an unknown, duplicate or mismatched name.
    void AddParameter(AnimatorParameter parameter);
    /// The first state added is the default state.
    void AddState(AnimatorState state);
    void SetDefaultState(std::string_view name);
    /// Needs at least one condition or an exit time.
    void AddTransition(AnimatorTransition transition);

    /// {"parameters"?: [{"name", "type": "bool"|"trigger"|"float", "default"?}], "clips"?: [clip],
    ///  "states": [{"name", "clip", "speed"?}], "defaultState"?, "transitions"?: [{"from"? (any state),
    ///  "to", "conditions"?: [{"parameter", "mode"?: "if"|"ifNot"|"greater"|"less", "threshold"?}],
    ///  "exitTime"?, "duration"?, "canTransitionToSelf"?}]}; clips as AnimationClip::FromJson, named by states.
    /// Throws AssetError naming the field.
    static AnimatorController FromJson(const nlohmann::json& data);
    static AnimatorController FromJson(const AssetReader& data);

    /// Index or -1.
    int FindParameter(std::string_view name) const;
    int FindState(std::string_view name) const;

    const std::vector<AnimatorParameter>& Parameters() const { return _parameters; }
    const std::vector<AnimatorState>& States() const { return _states; }
    const std::vector<Transition>& Transitions() const { return _transitions; }
    /// Indices into Transitions() of those leaving the state (AnyStateIndex: any state), in the order added.
    const std::vector<int>& TransitionsFrom(int state) const { return _transitionsFrom[state + 1]; }
    /// -1 while there are no states.
    int DefaultState() const { return _defaultState; }

private:
    std::vector<AnimatorParameter> _parameters;
    std::vector<AnimatorState> _states;
    std::vector<Transition> _transitions;
    std::vector<std::vector<int>> _transitionsFrom = std::vector<std::vector<int>>(1);  // any state first, then per state
    int _defaultState = -1;
};
