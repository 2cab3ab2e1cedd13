/*
 * Drives an Animator frame by frame in a small test world and checks three visible results: the
 * current state's name, the transforms it poses and the frames in which clip events arrive. Most
 * tests build a controller from states, clips and transitions, or parse one from JSON, hand it to
 * MakeCharacter, then change parameters and step frames. A parameter change shows up in the state
 * or pose only after the next frame, so the checks on those follow a step. Time is counted in
 * frames of 1/60 s, which is why expected moments appear as frame numbers. The last test needs no
 * world: it feeds faulty JSON to the controller reader and compares the complete error text.
 */
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/storage/AssetReader.h"
#include "support/TestWorld.h"

namespace {

/// Records the frame of every animation event it receives.
class EventLog : public Component, public IAnimationEventReceiver {
public:
    // Stores the frame count at the moment of the call, so a test can check both how often and
    // exactly when an event fired. Returning true marks the event as handled, whatever its name.
    bool OnAnimationEvent(const std::string& function) override {
        frames[function].push_back(Clock::FrameCount());
        return true;
    }
    // Keyed by event function name. Reading a name that was not received creates an empty list, so
    // a missing event shows up as a failed comparison and not as a lookup error.
    std::map<std::string, std::vector<int>> frames;
};

// Without tracks and events this gives a clip that only takes up time, which is enough for states
// whose pose does not matter. The arguments are taken by value and moved into the shared,
// immutable clip.
std::shared_ptr<const AnimationClip> Clip(std::string name, float length, bool loop,
                                          std::vector<AnimationTrack> tracks = {},
                                          std::vector<AnimationEvent> events = {}) {
    return std::make_shared<const AnimationClip>(
        AnimationClip{std::move(name), length, loop, std::move(tracks), std::move(events)});
}

// A single key at time 0 gives the track the same value over the whole clip, so a test can expect
// one exact number in whichever frame it looks.
AnimationTrack Hold(std::string path, TrackProperty property, Vector3 value) {
    return {std::move(path), property, Interpolation::Linear, {{0, value}}};
}

// Comparing by the angle between two rotations allows one tolerance for the whole orientation,
// where comparing Euler angles would need a check for each axis.
float DegreesBetween(const Quaternion& a, const Vector3& euler) { return Math::Angle(a, Math::Euler(euler)); }

class AnimatorTest : public ::testing::Test {
protected:
    /// Character -> Body -> ArmLeft, with an animator and an event log on the character.
    Animator& MakeCharacter(std::shared_ptr<const AnimatorController> controller) {
        // The object names are part of the test data: track paths such as "Body/ArmLeft" start
        // below the character and are matched against these children.
        character = test.Create("Character");
        body = test.Create("Body", &character->transform());
        arm = test.Create("ArmLeft", &body->transform());
        // The log accepts every event, so a character made here has no unhandled ones; a test
        // about missing receivers has to build its own object.
        log = character->AddComponent<EventLog>();
        return *character->AddComponent<Animator>(std::move(controller));
    }

    TestWorld test;
    // These pointers stay null until MakeCharacter has run, so a test must call it before it
    // touches them.
    GameObject* character = nullptr;
    GameObject* body = nullptr;
    GameObject* arm = nullptr;
    EventLog* log = nullptr;
};

TEST_F(AnimatorTest, BoolParameterSwitchesIdleAndWalk) {
    auto controller = std::make_shared<AnimatorController>();
    controller->AddParameter({"IsRunning", AnimatorParameterType::Boolean});
    controller->AddState({"Idle", Clip("Idle", 1, true)});
    controller->AddState({"Walk", Clip("Walk", 1, true, {Hold("Body", TrackProperty::Position, {0, 0.2f, 0})})});
    // With no duration given, the switch is complete within one frame, so the checks below can
    // expect the full Walk pose right after a single step. A condition with only a name asks for
    // the bool to be true.
    controller->AddTransition({.from = "Idle", .to = "Walk", .conditions = {{"IsRunning"}}});
    controller->AddTransition(
        {.from = "Walk", .to = "Idle", .conditions = {{"IsRunning", AnimatorConditionMode::IfNot}}});
    Animator& animator = MakeCharacter(controller);

    test.Frames(3);
    EXPECT_EQ(animator.CurrentStateName(), "Idle");
    animator.SetBool("IsRunning", true);
    test.Frame();
    EXPECT_EQ(animator.CurrentStateName(), "Walk");
    EXPECT_FLOAT_EQ(body->transform().LocalPosition().y, 0.2f);
    // Half a second with the bool still set: Walk has to stay current, because its only way out
    // needs IsRunning to be false.
    test.Frames(30);
    EXPECT_EQ(animator.CurrentStateName(), "Walk");
    animator.SetBool("IsRunning", false);
    test.Frame();
    EXPECT_EQ(animator.CurrentStateName(), "Idle");
    // Idle has no track for Body, so nothing in that clip writes the 0 back. The value can return
    // only if the animator restores properties the new state does not animate.
    EXPECT_FLOAT_EQ(body->transform().LocalPosition().y, 0.f) << "the rest pose returns";
}

// A bool set through AnimatorBool keeps finding its parameter when the controller is replaced by one that
// has it at another place, of another type, or not at all.
TEST_F(AnimatorTest, AnimatorBoolFollowsAReplacedController) {
    // Builds a fresh controller on each call, with the given parameters in the given order and one
    // state. The order matters here, because the test moves the same name to another position.
    auto make = [](std::vector<AnimatorParameter> parameters) {
        auto controller = std::make_shared<AnimatorController>();
        for (AnimatorParameter& parameter : parameters) controller->AddParameter(std::move(parameter));
        controller->AddState({"Idle", Clip("Idle", 1, true)});
        return controller;
    };
    Animator& animator = MakeCharacter(make({{"IsWalking", AnimatorParameterType::Boolean}}));
    // This one object is used with all the controllers below, so anything it remembers about the
    // parameter's place must be renewed when the controller changes.
    AnimatorBool walking("IsWalking");
    walking.Set(animator, true);
    EXPECT_TRUE(animator.GetBool("IsWalking"));

    animator.SetController(
        make({{"Speed", AnimatorParameterType::Float}, {"IsWalking", AnimatorParameterType::Boolean}}));
    walking.Set(animator, true);
    EXPECT_TRUE(animator.GetBool("IsWalking")) << "moved to the second place";
    // Speed now sits at the position IsWalking had before. A remembered position would write to
    // this float, so its untouched 0 shows that the name was looked up again.
    EXPECT_EQ(animator.GetFloat("Speed"), 0.f);

    // The name exists again, at the first position, but as a float. Name and position both match
    // here, so only a check of the type keeps the bool from being written.
    animator.SetController(make({{"IsWalking", AnimatorParameterType::Float}}));
    walking.Set(animator, true);
    EXPECT_EQ(animator.GetFloat("IsWalking"), 0.f) << "a float of that name is left alone";

    animator.SetController(nullptr);
    walking.Set(animator, true);  // without a controller: ignored
    EXPECT_FALSE(animator.GetBool("IsWalking"));
}

TEST_F(AnimatorTest, FloatConditionsCompareWithTheThreshold) {
    auto controller = std::make_shared<AnimatorController>();
    controller->AddParameter({"Speed", AnimatorParameterType::Float});
    controller->AddState({"Idle", Clip("Idle", 1, true)});
    controller->AddState({"Run", Clip("Run", 1, true)});
    controller->AddTransition(
        {.from = "Idle", .to = "Run", .conditions = {{"Speed", AnimatorConditionMode::Greater, 0.5f}}});
    controller->AddTransition(
        {.from = "Run", .to = "Idle", .conditions = {{"Speed", AnimatorConditionMode::Less, 0.5f}}});
    Animator& animator = MakeCharacter(controller);

    // Both comparisons are strict, and the order of the steps shows it: 0.5 is not greater than
    // 0.5, so Idle stays; 0.6 enters Run; back at 0.5, which is not less than 0.5, Run stays; 0.4
    // returns to Idle. The same speed of 0.5 thus gives a different state depending on where the
    // animator came from.
    const std::pair<float, const char*> steps[] = {{0.5f, "Idle"}, {0.6f, "Run"}, {0.5f, "Run"}, {0.4f, "Idle"}};
    for (const auto& [speed, state] : steps) {
        animator.SetFloat("Speed", speed);
        test.Frame();
        EXPECT_EQ(animator.CurrentStateName(), state) << "speed " << speed;
    }
}

// The player's dig: a trigger from any state, an event at the clip's end, an exit-time return to idle.
constexpr const char* kPlayerController = R"({
  "parameters": [ { "name": "IsRunning", "type": "bool" }, { "name": "Digging", "type": "trigger" } ],
  "clips": [
    { "name": "Idle", "length": 1, "loop": true },
    { "name": "Dig", "length": 1.5,
      "tracks": [ { "path": "Body/ArmLeft", "property": "rotation", "interpolation": "smooth",
                    "keys": [ { "time": 0, "value": [0, 0, 0] }, { "time": 0.75, "value": [-60, 0, 0] },
                              { "time": 1.5, "value": [0, 0, 0] } ] } ],
      "events": [ { "time": 1.5, "function": "FinishDigging" } ] }
  ],
  "states": [ { "name": "Idle", "clip": "Idle" }, { "name": "Dig", "clip": "Dig" } ],
  "defaultState": "Idle",
  "transitions": [
    { "to": "Dig", "conditions": [ { "parameter": "Digging" } ] },
    { "from": "Dig", "to": "Idle", "exitTime": 1 }
  ]
})";

TEST_F(AnimatorTest, DigTriggerPlaysOnceAndItsEndEventFiresOnce) {
    Animator& animator = MakeCharacter(std::make_shared<const AnimatorController>(
        AnimatorController::FromJson(nlohmann::json::parse(kPlayerController))));
    test.Frames(10);

    animator.SetTrigger("Digging");
    // GetBool reads triggers as well as bools, which lets the test see the trigger pending here
    // and used up after the next frame.
    EXPECT_TRUE(animator.GetBool("Digging"));
    test.Frame();
    // The frame in which Dig was entered stands for clip time 0, and all later frame numbers are
    // counted from it. It also bounds the waiting loop below, so an animator stuck in Dig fails
    // the test instead of hanging it.
    const int digStart = Clock::FrameCount();
    EXPECT_EQ(animator.CurrentStateName(), "Dig");
    EXPECT_FALSE(animator.GetBool("Digging")) << "the transition consumes its trigger";

    // 45 frames of 1/60 s are 0.75 s, the time of the middle key, where the arm must stand at
    // exactly -60 degrees whatever the smoothing does between keys.
    test.Frames(45);
    EXPECT_NEAR(DegreesBetween(arm->transform().LocalRotation(), {-60, 0, 0}), 0, 0.01f);

    // 1.5 s at 1/60 s: the 90th frame after entering reaches the end.
    while (animator.CurrentStateName() == "Dig" && Clock::FrameCount() < digStart + 200) test.Frame();
    EXPECT_EQ(Clock::FrameCount(), digStart + 90);
    // The event lies at 1.5 s, the same moment at which exit time 1 leaves the state. Both fall in
    // frame digStart + 90, so the event must still be sent although the state ends in that frame.
    EXPECT_EQ(log->frames["FinishDigging"], std::vector<int>{digStart + 90});

    // Two more seconds are longer than the whole clip, so a trigger that had not been used up
    // would have time to start a second dig and send a second event.
    test.Frames(120);
    EXPECT_EQ(animator.CurrentStateName(), "Idle");
    EXPECT_EQ(log->frames["FinishDigging"].size(), 1u);
}

TEST_F(AnimatorTest, UnseenPosesPlayTheSameStatesAndEventsButLeaveThePose) {
    // Installed before the character is made and before any frame runs, so no frame of this test
    // is played with poses being written.
    UnseenPoses::Install(test.world());
    Animator& animator = MakeCharacter(std::make_shared<const AnimatorController>(
        AnimatorController::FromJson(nlohmann::json::parse(kPlayerController))));
    // Taken before the first frame, while no animation can have touched the arm.
    const Quaternion rest = arm->transform().LocalRotation();
    test.Frames(10);
    animator.SetTrigger("Digging");
    test.Frame();
    const int digStart = Clock::FrameCount();
    EXPECT_EQ(animator.CurrentStateName(), "Dig");
    test.Frames(45);
    // The seen version of this test finds the arm at -60 degrees in this very frame, so exact
    // equality with the rest rotation shows that the pose was skipped and not merely small.
    EXPECT_EQ(arm->transform().LocalRotation(), rest);
    // 45 and 60 frames make 105, which is past the clip's end at 90; the event must carry the same
    // frame number as when the pose is written.
    test.Frames(60);
    EXPECT_EQ(animator.CurrentStateName(), "Idle");
    EXPECT_EQ(log->frames["FinishDigging"], std::vector<int>{digStart + 90});
}

TEST_F(AnimatorTest, LoopingClipFiresEachEventOncePerLoop) {
    auto controller = std::make_shared<AnimatorController>();
    // The events at 0 and 1 sit on the two ends of the loop, where an implementation could easily
    // drop one or send it twice.
    controller->AddState({"Walk", Clip("Walk", 1, true, {}, {{0, "Start"}, {0.5f, "Step"}, {1, "End"}})});
    MakeCharacter(controller);

    test.Frames(180);  // frame n ends at n/60 s
    // Frame 60 reaches 1 s, which is the end of the first loop and the start of the second, so End
    // and Start both fire in it. Frame 180 again starts a new loop, giving four starts for three
    // ends.
    EXPECT_EQ(log->frames["Start"], (std::vector<int>{1, 60, 120, 180}));
    EXPECT_EQ(log->frames["Step"], (std::vector<int>{30, 90, 150}));
    EXPECT_EQ(log->frames["End"], (std::vector<int>{60, 120, 180}));
}

/// Plays a state when it receives an event.
class PlayOnEvent : public Component, public IAnimationEventReceiver {
public:
    PlayOnEvent(std::string function, std::string state) : _function(std::move(function)), _state(std::move(state)) {}
    // Any other event is declined with false, so this component does not count as the handler of
    // events it ignores.
    bool OnAnimationEvent(const std::string& function) override {
        if (function != _function) return false;
        // Changes the state while the animator is still sending events, which is the situation the
        // next test needs. The result of GetComponent is used unchecked, so the object must carry
        // an Animator.
        gameObject().GetComponent<Animator>()->Play(_state);
        return true;
    }

private:
    std::string _function;
    std::string _state;
};

TEST_F(AnimatorTest, StateEnteredByAnEventStopsTheEventsOfTheOldOne) {
    auto controller = std::make_shared<AnimatorController>();
    controller->AddState({"Walk", Clip("Walk", 1, true, {}, {{0, "Start"}, {1, "End"}})});
    controller->AddState({"Idle", Clip("Idle", 1, true)});
    Animator& animator = MakeCharacter(controller);
    // The log on the same object accepts End too, yet this component has to receive it as well:
    // one receiver returning true must not keep the event from the others.
    character->AddComponent<PlayOnEvent>("End", "Idle");

    // In frame 60 the loop end makes both End and the next Start due. End switches to Idle first,
    // so Start must be dropped; otherwise frame 60 would appear in its list. The 30 frames after
    // that would show events of a Walk that kept running.
    test.Frames(90);
    EXPECT_EQ(animator.CurrentStateName(), "Idle");
    EXPECT_EQ(log->frames["End"], std::vector<int>{60});
    EXPECT_EQ(log->frames["Start"], std::vector<int>{1}) << "the next loop of Walk never starts";
}

TEST_F(AnimatorTest, EventWithoutReceiverIsReported) {
    auto controller = std::make_shared<AnimatorController>();
    controller->AddState({"Wave", Clip("Wave", 0.5f, false, {}, {{0.25f, "Nobody"}})});
    // Made without MakeCharacter on purpose of the check: the event log added there would accept
    // the event and nothing would be reported.
    GameObject* object = test.Create("Waver");
    object->AddComponent<Animator>(controller);
    std::vector<std::string> unhandled;
    // The notification is a static member shared by all animators, and the callback refers to a
    // local list. It must be unsubscribed before the test returns, or a later report would write
    // to a list that no longer exists.
    auto token = Animator::OnUnhandledEvent.Subscribe(
        [&](Animator&, const std::string& function) { unhandled.push_back(function); });

    // One second covers the whole 0.5 s clip and as much time again, so an event repeated after
    // the end of a clip without loop would show as a second entry.
    test.Frames(60);
    Animator::OnUnhandledEvent.Unsubscribe(token);
    EXPECT_EQ(unhandled, std::vector<std::string>{"Nobody"});
}

TEST_F(AnimatorTest, CrossFadeBlendsFromTheRestPose) {
    auto controller = std::make_shared<AnimatorController>();
    controller->AddParameter({"Wave", AnimatorParameterType::Boolean});
    controller->AddState({"Idle", Clip("Idle", 1, true)});
    controller->AddState({"Wave", Clip("Wave", 1, true, {Hold("Body/ArmLeft", TrackProperty::Rotation, {0, 0, 90})})});
    controller->AddTransition({.from = "Idle", .to = "Wave", .conditions = {{"Wave"}}, .duration = 0.5f});
    Animator& animator = MakeCharacter(controller);
    arm->transform().SetLocalEulerAngles({0, 0, 10});  // the rest pose, taken at the first step

    // This frame must come before the transition: it is the step in which the arm's 10 degrees are
    // taken as the rest pose.
    test.Frame();
    animator.SetBool("Wave", true);
    test.Frame();
    EXPECT_EQ(animator.CurrentStateName(), "Wave");
    EXPECT_TRUE(animator.IsInTransition());
    // In the frame that starts the fade the new state has no weight yet, so the arm still shows
    // the 10 degrees of the rest pose although Wave is already the current state.
    EXPECT_NEAR(DegreesBetween(arm->transform().LocalRotation(), {0, 0, 10}), 0, 0.01f);

    test.Frames(15);  // 0.25 s of 0.5 s
    // Half of the fade has passed: 10 + 0.5 * (90 - 10) = 50 degrees. Idle does not animate the
    // arm, so the rest pose takes the place of the old state's value.
    EXPECT_NEAR(DegreesBetween(arm->transform().LocalRotation(), {0, 0, 50}), 0, 0.05f);

    test.Frames(15);
    EXPECT_FALSE(animator.IsInTransition());
    EXPECT_NEAR(DegreesBetween(arm->transform().LocalRotation(), {0, 0, 90}), 0, 0.01f);

    // The bool has to be cleared before Play, because Idle's transition would otherwise find its
    // condition true and lead back to Wave.
    animator.SetBool("Wave", false);
    animator.Play("Idle");
    test.Frame();
    EXPECT_EQ(animator.CurrentStateName(), "Idle");
    EXPECT_NEAR(DegreesBetween(arm->transform().LocalRotation(), {0, 0, 10}), 0, 0.01f);
}

TEST_F(AnimatorTest, UnboundTrackIsIgnoredUntilRebound) {
    auto controller = std::make_shared<AnimatorController>();
    controller->AddState({"Hold", Clip("Hold", 1, true,
                                       {Hold("Body/Tool", TrackProperty::Scale, {2, 2, 2}),
                                        Hold("Body", TrackProperty::Position, {0, 1, 0})})});
    Animator& animator = MakeCharacter(controller);

    // One track names an object that does not exist yet. The check on Body shows that this does
    // not keep the other track of the same clip from being applied.
    test.Frames(2);
    EXPECT_FLOAT_EQ(body->transform().LocalPosition().y, 1.f);

    GameObject* tool = test.Create("Tool", &body->transform());
    test.Frame();
    // The tool now exists under the right path but keeps its scale, because paths are not searched
    // again each frame. Whoever adds animated children later has to call Rebind.
    EXPECT_FLOAT_EQ(tool->transform().LocalScale().x, 1.f);
    animator.Rebind();
    test.Frame();
    EXPECT_FLOAT_EQ(tool->transform().LocalScale().x, 2.f);
}

TEST(AnimatorControllerJson, ErrorsNameTheField) {
    // Completes a valid beginning with one bool, one clip and one state, so that the appended part
    // holds the only fault. The extra text has to bring its own leading comma; the closing brace
    // is added here.
    const auto withStates = [](const char* extra) {
        return std::string(R"({"parameters": [{"name": "Go", "type": "bool"}],
            "clips": [{"name": "A", "length": 1}], "states": [{"name": "A", "clip": "A"}])") + extra + "}";
    };
    // Each pair holds an input and its complete message. Several inputs also lack usable states
    // but expect a clip error, so the table fixes the order too: clips are checked before states.
    const std::pair<std::string, std::string> cases[] = {
        {R"({"states": []})", "field 'states': a controller needs at least one state"},
        {R"({"clips": [{"name": "A"}], "states": []})", "field 'clips[0].length': missing"},
        {R"({"clips": [{"name": "A", "length": 1, "tracks": [{"path": "B", "property": "size", "keys": []}]}]})",
         "field 'clips[0].tracks[0].property': expected one of position, rotation, scale, found \"size\""},
        {R"({"clips": [{"name": "A", "length": 1, "tracks": [{"path": "B", "property": "scale",
             "keys": [{"time": 0.5, "value": [1, 1, 1]}, {"time": 0.2, "value": [1, 1, 1]}]}]}]})",
         "field 'clips[0].tracks[0].keys[1].time': keys must be in time order"},
        {R"({"clips": [{"name": "A", "length": 1, "events": [{"time": 2, "function": "F"}]}]})",
         "field 'clips[0].events[0].time': must lie within the clip's length"},
        {R"({"clips": [{"name": "A", "length": 1,
             "events": [{"time": 0.5, "function": "F"}, {"time": 0.2, "function": "G"}]}]})",
         "field 'clips[0].events[1].time': events must be in time order"},
        {R"({"states": [{"name": "A", "clip": "Missing"}]})", "field 'states[0].clip': unknown clip \"Missing\""},
        {withStates(R"(, "transitions": [{"from": "A", "to": "B", "conditions": [{"parameter": "Go"}]}])"),
         "field 'transitions[0]': unknown state \"B\""},
        {withStates(R"(, "transitions": [{"to": "A", "conditions": [{"parameter": "Go", "mode": "greater"}]}])"),
         "field 'transitions[0]': the condition mode does not fit parameter \"Go\""},
        {withStates(R"(, "transitions": [{"to": "A"}])"),
         "field 'transitions[0]': a transition needs a condition or an exit time"},
        {withStates(R"(, "defaultState": 3)"), "field 'defaultState': expected a text, found an integer"},
    };
    for (const auto& [text, message] : cases) {
        try {
            AnimatorController::FromJson(nlohmann::json::parse(text));
            // Reached only when the faulty input was accepted. It records a failure without ending
            // the test, so the remaining cases still run.
            ADD_FAILURE() << "accepted: " << text;
        } catch (const AssetError& error) {
            // One side is a std::string, so the texts are compared and not the pointers.
            EXPECT_EQ(error.what(), message);
        }
    }
}

}  // namespace
