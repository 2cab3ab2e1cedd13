// The JSON forms of clips and controllers.
#include <initializer_list>
#include <map>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimatorController.h"

namespace {

using Json = nlohmann::json;

/// A position in the document; every failure names the field it happened at.
class Field {
public:
    Field(const Json& node, std::string path) : _node(node), _path(std::move(path)) {}

    [[noreturn]] void Fail(std::string_view problem) const {
        throw AnimationDataError("field '" + _path + "': " + std::string(problem));
    }

    bool Has(const char* name) const { return _node.is_object() && _node.contains(name); }
    Field operator[](const char* name) const {
        Expect(_node.is_object(), "an object");
        if (!Has(name)) Field(Missing(), Join(name)).Fail("missing");
        return {_node.at(name), Join(name)};
    }
    size_t Size() const {
        Expect(_node.is_array(), "an array");
        return _node.size();
    }
    Field At(size_t index) const { return {_node.at(index), _path + "[" + std::to_string(index) + "]"}; }

    float Float() const {
        Expect(_node.is_number(), "a number");
        return _node.get<float>();
    }
    bool Bool() const {
        Expect(_node.is_boolean(), "true or false");
        return _node.get<bool>();
    }
    std::string String() const {
        Expect(_node.is_string(), "a text");
        return _node.get<std::string>();
    }
    Vector3 Vector() const {
        Expect(_node.is_array() && _node.size() == 3, "[x, y, z]");
        return {At(0).Float(), At(1).Float(), At(2).Float()};
    }
    template <class E>
    E Enum(std::initializer_list<std::pair<const char*, E>> names) const {
        const std::string text = String();
        std::string expected;
        for (const auto& [name, value] : names) {
            if (text == name) return value;
            expected += (expected.empty() ? "" : ", ") + std::string(name);
        }
        Fail("expected one of " + expected + ", found \"" + text + "\"");
    }

    float FloatOr(const char* name, float fallback) const { return Has(name) ? (*this)[name].Float() : fallback; }
    bool BoolOr(const char* name, bool fallback) const { return Has(name) ? (*this)[name].Bool() : fallback; }
    /// The elements of the optional array `name`.
    template <class Visit>
    void Each(const char* name, Visit visit) const {
        if (!Has(name)) return;
        const Field list = (*this)[name];
        for (size_t i = 0; i < list.Size(); ++i) visit(list.At(i));
    }

private:
    static const Json& Missing() {
        static const Json none;
        return none;
    }
    std::string Join(const char* name) const { return _path.empty() ? name : _path + "." + name; }
    void Expect(bool holds, std::string_view expected) const {
        if (!holds) Fail("expected " + std::string(expected) + ", found " + _node.type_name());
    }

    const Json& _node;
    std::string _path;
};

AnimationTrack ReadTrack(const Field& field) {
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
    const Field keys = field["keys"];
    if (keys.Size() == 0) keys.Fail("a track needs at least one key");
    for (size_t i = 0; i < keys.Size(); ++i) {
        const Field key = keys.At(i);
        const Keyframe keyframe{key["time"].Float(), key["value"].Vector()};
        if (!track.keys.empty() && keyframe.time <= track.keys.back().time) {
            key["time"].Fail("keys must be in time order");
        }
        track.keys.push_back(keyframe);
    }
    return track;
}

AnimationClip ReadClip(const Field& field) {
    AnimationClip clip;
    clip.name = field["name"].String();
    clip.length = field["length"].Float();
    if (clip.length <= 0) field["length"].Fail("must be greater than 0");
    clip.loop = field.BoolOr("loop", false);
    field.Each("tracks", [&](const Field& track) { clip.tracks.push_back(ReadTrack(track)); });
    field.Each("events", [&](const Field& event) {
        const float time = event["time"].Float();
        if (time < 0 || time > clip.length) event["time"].Fail("must lie within the clip's length");
        if (!clip.events.empty() && time < clip.events.back().time) event["time"].Fail("events must be in time order");
        clip.events.push_back({time, event["function"].String()});
    });
    return clip;
}

/// Runs a building step; its error is reported at `field`.
template <class Step>
void Build(const Field& field, Step step) {
    try {
        step();
    } catch (const AnimationDataError& error) {
        field.Fail(error.what());
    }
}

}  // namespace

AnimationClip AnimationClip::FromJson(const nlohmann::json& data) { return ReadClip(Field(data, "")); }

AnimatorController AnimatorController::FromJson(const nlohmann::json& data) {
    const Field root(data, "");
    AnimatorController controller;

    root.Each("parameters", [&](const Field& field) {
        AnimatorParameter parameter;
        parameter.name = field["name"].String();
        parameter.type = field["type"].Enum<AnimatorParameterType>({{"bool", AnimatorParameterType::Boolean},
                                                                    {"trigger", AnimatorParameterType::Trigger},
                                                                    {"float", AnimatorParameterType::Float}});
        if (field.Has("default")) {
            parameter.defaultValue = parameter.type == AnimatorParameterType::Boolean
                                         ? static_cast<float>(field["default"].Bool())
                                         : field["default"].Float();
        }
        Build(field, [&] { controller.AddParameter(std::move(parameter)); });
    });

    std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>> clips;
    root.Each("clips", [&](const Field& field) {
        auto clip = std::make_shared<const AnimationClip>(ReadClip(field));
        if (!clips.emplace(clip->name, clip).second) field["name"].Fail("duplicate clip \"" + clip->name + "\"");
    });

    const Field states = root["states"];
    if (states.Size() == 0) states.Fail("a controller needs at least one state");
    root.Each("states", [&](const Field& field) {
        AnimatorState state;
        state.name = field["name"].String();
        const std::string clipName = field["clip"].String();
        const auto clip = clips.find(clipName);
        if (clip == clips.end()) field["clip"].Fail("unknown clip \"" + clipName + "\"");
        state.clip = clip->second;
        state.speed = field.FloatOr("speed", 1);
        Build(field, [&] { controller.AddState(std::move(state)); });
    });
    if (root.Has("defaultState")) {
        const Field field = root["defaultState"];
        const std::string name = field.String();
        Build(field, [&] { controller.SetDefaultState(name); });
    }

    root.Each("transitions", [&](const Field& field) {
        AnimatorTransition transition;
        if (field.Has("from")) transition.from = field["from"].String();
        transition.to = field["to"].String();
        field.Each("conditions", [&](const Field& condition) {
            transition.conditions.push_back(
                {condition["parameter"].String(),
                 condition.Has("mode") ? condition["mode"].Enum<AnimatorConditionMode>(
                                             {{"if", AnimatorConditionMode::If},
                                              {"ifNot", AnimatorConditionMode::IfNot},
                                              {"greater", AnimatorConditionMode::Greater},
                                              {"less", AnimatorConditionMode::Less}})
                                       : AnimatorConditionMode::If,
                 condition.FloatOr("threshold", 0)});
        });
        if (field.Has("exitTime")) transition.exitTime = field["exitTime"].Float();
        transition.duration = field.FloatOr("duration", 0);
        transition.canTransitionToSelf = field.BoolOr("canTransitionToSelf", false);
        Build(field, [&] { controller.AddTransition(std::move(transition)); });
    });
    return controller;
}
