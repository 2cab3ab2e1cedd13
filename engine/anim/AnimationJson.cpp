// The JSON forms of clips and controllers.
#include <map>
#include <utility>

#include "engine/anim/AnimatorController.h"
#include "engine/storage/AssetReader.h"

namespace {

AnimationTrack ReadTrack(const AssetReader& field) {
    AnimationTrack track;
    track.path = field["path"].String();
    track.property = field["property"].Enum<TrackProperty>(
        {{"position", TrackProperty::Position},
         {"rotation", TrackProperty::Rotation},
         {"scale", TrackProperty::Scale}});
    if (field.Has("interpolation")) {
        track.interpolation = field["interpolation"].Enum<Interpolation>(
            {{"linear", Interpolation::Linear}, {"smooth", Interpolation::Smooth}});
    }
    const AssetReader keys = field["keys"];
    // An empty track would leave FindSegment without a first or last key to return.
    if (keys.Size() == 0) keys.Fail("a track needs at least one key");
    for (size_t i = 0; i < keys.Size(); ++i) {
        const AssetReader key = keys[i];
        const Keyframe keyframe{key["time"].Float(), key["value"].Vec3()};
        // AddKey does not check the order, so it is enforced here. Equal times are refused too,
        // unlike events, which may share a time.
        if (!track.keys.empty() && keyframe.time <= track.keys.back().time) {
            key["time"].Fail("keys must be in time order");
        }
        track.AddKey(keyframe);
    }
    return track;
}

AnimationClip ReadClip(const AssetReader& field) {
    AnimationClip clip;
    clip.name = field["name"].String();
    clip.length = field["length"].Float();
    // Animator divides by the length, and a looping clip subtracts it until the time falls below
    // it, so zero cannot be allowed.
    if (clip.length <= 0) field["length"].Fail("must be greater than 0");
    clip.loop = field.Boolean("loop", false);
    field.Each("tracks", [&](const AssetReader& track) { clip.tracks.push_back(ReadTrack(track)); });
    field.Each("events", [&](const AssetReader& event) {
        const float time = event["time"].Float();
        // Both ends are included. An event exactly at the length of a looping clip fires before
        // playback wraps, and one at 0 fires just after.
        if (time < 0 || time > clip.length) event["time"].Fail("must lie within the clip's length");
        if (!clip.events.empty() && time < clip.events.back().time) event["time"].Fail("events must be in time order");
        clip.events.push_back({time, event["function"].String()});
    });
    return clip;
}

/// Runs a building step; its error is reported at `field`.
template <class Step>
void Build(const AssetReader& field, Step step) {
    try {
        step();
    } catch (const AnimationDataError& error) {
        // The controller's messages name the problem but not its place in the data; failing on the
        // field adds that. Other exception types pass through unchanged.
        field.Fail(error.what());
    }
}

}  // namespace

AnimationClip AnimationClip::FromJson(const AssetReader& data) { return ReadClip(data); }
AnimationClip AnimationClip::FromJson(const nlohmann::json& data) { return FromJson(AssetReader(data)); }

AnimatorController AnimatorController::FromJson(const nlohmann::json& data) { return FromJson(AssetReader(data)); }

// The sections are read in the order in which they depend on each other, whatever their order in
// the JSON: states look up clips by name, and the default state and the transitions look up names
// already added to the controller.
AnimatorController AnimatorController::FromJson(const AssetReader& root) {
    AnimatorController controller;

    root.Each("parameters", [&](const AssetReader& field) {
        AnimatorParameter parameter;
        parameter.name = field["name"].String();
        parameter.type = field["type"].Enum<AnimatorParameterType>({{"bool", AnimatorParameterType::Boolean},
                                                                    {"trigger", AnimatorParameterType::Trigger},
                                                                    {"float", AnimatorParameterType::Float}});
        if (field.Has("default")) {
            // Every parameter is kept as a float, so a bool default of true becomes 1. A trigger's
            // default is read as a number here, but AddParameter resets it to 0.
            parameter.defaultValue = parameter.type == AnimatorParameterType::Boolean
                                         ? static_cast<float>(field["default"].Boolean())
                                         : field["default"].Float();
        }
        // The step runs inside Build before it returns, so capturing the local parameter by
        // reference and moving from it is fine.
        Build(field, [&] { controller.AddParameter(std::move(parameter)); });
    });

    std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>> clips;
    root.Each("clips", [&](const AssetReader& field) {
        // States that name the same clip share this one object. The map is local, so a clip that
        // no state uses is released when the function returns.
        auto clip = std::make_shared<const AnimationClip>(ReadClip(field));
        if (!clips.emplace(clip->name, clip).second) field["name"].Fail("duplicate clip \"" + clip->name + "\"");
    });

    const AssetReader states = root["states"];
    if (states.Size() == 0) states.Fail("a controller needs at least one state");
    root.Each("states", [&](const AssetReader& field) {
        AnimatorState state;
        state.name = field["name"].String();
        const std::string clipName = field["clip"].String();
        const auto clip = clips.find(clipName);
        // The next lines use the iterator without another check, so this relies on Fail not
        // returning.
        if (clip == clips.end()) field["clip"].Fail("unknown clip \"" + clipName + "\"");
        state.clip = clip->second;
        state.speed = field.Float("speed", 1);
        Build(field, [&] { controller.AddState(std::move(state)); });
    });
    // Without this field the first state stays the default, as AddState chose it. It has to come
    // after the states, since SetDefaultState rejects unknown names.
    if (root.Has("defaultState")) {
        const AssetReader field = root["defaultState"];
        const std::string name = field.String();
        Build(field, [&] { controller.SetDefaultState(name); });
    }

    root.Each("transitions", [&](const AssetReader& field) {
        AnimatorTransition transition;
        if (field.Has("from")) transition.from = field["from"].String();
        transition.to = field["to"].String();
        // A condition without a mode is read as If. AddTransition accepts that for bools and
        // triggers but not for floats, so a float condition has to give its mode.
        field.Each("conditions", [&](const AssetReader& condition) {
            transition.conditions.push_back(
                {condition["parameter"].String(),
                 condition.Has("mode") ? condition["mode"].Enum<AnimatorConditionMode>(
                                             {{"if", AnimatorConditionMode::If},
                                              {"ifNot", AnimatorConditionMode::IfNot},
                                              {"greater", AnimatorConditionMode::Greater},
                                              {"less", AnimatorConditionMode::Less}})
                                       : AnimatorConditionMode::If,
                 condition.Float("threshold", 0)});
        });
        // The exit time stays empty when absent, which differs from 0: AddTransition refuses a
        // transition with neither conditions nor an exit time, while 0 counts as one. A duration
        // of 0 switches without a cross-fade.
        if (field.Has("exitTime")) transition.exitTime = field["exitTime"].Float();
        transition.duration = field.Float("duration", 0);
        transition.canTransitionToSelf = field.Boolean("canTransitionToSelf", false);
        Build(field, [&] { controller.AddTransition(std::move(transition)); });
    });
    return controller;
}
