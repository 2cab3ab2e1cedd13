/*
 * Builds the state machine that Animator plays, checking each piece as it is added. The Add
 * methods validate first and append last, so a call that throws AnimationDataError for bad data
 * leaves the lists unchanged. Names are resolved to indices on the way in, and these stay valid
 * because entries are only appended. Parameters and states therefore have to be added before the
 * transitions that name them.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>

namespace {

[[noreturn]] void Fail(const std::string& problem) { throw AnimationDataError(problem); }

std::string Quoted(std::string_view name) { return "\"" + std::string(name) + "\""; }

// If fits bools and triggers, IfNot only bools, and the two comparisons only floats.
bool ModeFits(AnimatorConditionMode mode, AnimatorParameterType type) {
    switch (mode) {
        case AnimatorConditionMode::If: return type != AnimatorParameterType::Float;
        case AnimatorConditionMode::IfNot: return type == AnimatorParameterType::Boolean;
        case AnimatorConditionMode::Greater:
        case AnimatorConditionMode::Less: return type == AnimatorParameterType::Float;
    }
    return false;
}

}  // namespace

void AnimatorController::AddParameter(AnimatorParameter parameter) {
    if (parameter.name.empty()) Fail("a parameter needs a name");
    if (FindParameter(parameter.name) >= 0) Fail("duplicate parameter " + Quoted(parameter.name));
    // A trigger starts unset, whatever default was given.
    if (parameter.type == AnimatorParameterType::Trigger) parameter.defaultValue = 0;
    _parameters.push_back(std::move(parameter));
}

void AnimatorController::AddState(AnimatorState state) {
    if (state.name.empty() || state.name == AnimatorTransition::AnyState) {
        Fail("invalid state name " + Quoted(state.name));
    }
    if (FindState(state.name) >= 0) Fail("duplicate state " + Quoted(state.name));
    // Animator uses the clip without a null check and divides by its length, so both are settled
    // here.
    if (!state.clip) Fail("state " + Quoted(state.name) + " has no clip");
    if (state.clip->length <= 0) Fail("the clip of state " + Quoted(state.name) + " has no length");
    // Advance stops at the first event that is not yet due, so an earlier one listed behind it
    // would fire late. Equal times pass.
    if (!std::is_sorted(state.clip->events.begin(), state.clip->events.end(),
                        [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; })) {
        Fail("the events of the clip of state " + Quoted(state.name) + " are not in time order");
    }
    _states.push_back(std::move(state));
    // Each state gets its own list of transitions, which AddTransition expects to find.
    _transitionsFrom.emplace_back();
    // The first state added becomes the default until SetDefaultState picks another.
    if (_defaultState < 0) _defaultState = 0;
}

void AnimatorController::SetDefaultState(std::string_view name) {
    const int index = FindState(name);
    if (index < 0) Fail("unknown state " + Quoted(name));
    _defaultState = index;
}

void AnimatorController::AddTransition(AnimatorTransition transition) {
    const bool fromAny = transition.from == AnimatorTransition::AnyState;
    const int from = fromAny ? AnyStateIndex : FindState(transition.from);
    if (from < 0 && !fromAny) Fail("unknown state " + Quoted(transition.from));
    const int to = FindState(transition.to);
    if (to < 0) Fail("unknown state " + Quoted(transition.to));
    // With neither, Holds would find nothing to refuse and the transition would start as soon as
    // it was tried.
    if (transition.conditions.empty() && !transition.exitTime) Fail("a transition needs a condition or an exit time");
    if (transition.duration < 0) Fail("a transition's duration must not be negative");

    // One index per condition, in the same order, so Animator needs no name lookup while playing.
    std::vector<int> parameters;
    for (const AnimatorCondition& condition : transition.conditions) {
        const int parameter = FindParameter(condition.parameter);
        if (parameter < 0) Fail("unknown parameter " + Quoted(condition.parameter));
        if (!ModeFits(condition.mode, _parameters[parameter].type)) {
            Fail("the condition mode does not fit parameter " + Quoted(condition.parameter));
        }
        parameters.push_back(parameter);
    }
    // The size is taken before the push below, so it is the new transition's index. The lists are
    // shifted by one: state 0 uses slot 1 and state 2 uses slot 3.
    _transitionsFrom[from + 1].push_back(static_cast<int>(_transitions.size()));
    _transitions.push_back({std::move(transition), from, to, std::move(parameters)});
}

int AnimatorController::FindParameter(std::string_view name) const {
    // A linear search that gives -1 for an unknown name; FindState does the same.
    const auto found = std::find_if(_parameters.begin(), _parameters.end(),
                                    [name](const AnimatorParameter& parameter) { return parameter.name == name; });
    return found == _parameters.end() ? -1 : static_cast<int>(found - _parameters.begin());
}

int AnimatorController::FindState(std::string_view name) const {
    const auto found = std::find_if(_states.begin(), _states.end(),
                                    [name](const AnimatorState& state) { return state.name == name; });
    return found == _states.end() ? -1 : static_cast<int>(found - _states.begin());
}
