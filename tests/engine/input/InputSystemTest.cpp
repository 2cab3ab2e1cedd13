/*
 * Queues scripted touch, key and gamepad events on a source, steps the world one frame at a time,
 * and checks what the static Input calls then report. Each test repeats the same order: script
 * events, call test.Frame(), read Input. The expectations fix how events are spread over frames,
 * so that a press and release scripted together are still seen as two states on two frames. The
 * key and pad button name lookups are checked separately and need no world.
 */
#include <gtest/gtest.h>

#include "engine/core/ScreenSize.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputSource.h"
#include "support/TestWorld.h"

namespace {

class InputSystemTest : public ::testing::Test {
protected:
    // Members are initialised in declaration order, and each of these uses the one before it: the
    // input system is installed in the test's world, and the source is then set on that system.
    // Reordering them would read a member before it exists.
    TestWorld test;
    InputSystem& input = InputSystem::Install(test.world());
    ScriptedInputSource& source = input.SetSource<ScriptedInputSource>();
};

void ExpectTouch(TouchPhase phase, Vector2 position, Vector2 delta) {
    // A failed ASSERT returns from this helper only, so touch 0 is not examined when the count is
    // wrong, but the calling test carries on.
    ASSERT_EQ(Input::TouchCount(), 1);
    const Touch touch = Input::GetTouch(0);
    EXPECT_EQ(touch.fingerId, 0);
    EXPECT_EQ(touch.phase, phase);
    EXPECT_EQ(touch.position, position);
    EXPECT_EQ(touch.deltaPosition, delta);
}

TEST_F(InputSystemTest, TouchPhasesFollowTheFingerAcrossFrames) {
    source.TouchDown(100, 200);
    test.Frame();
    ExpectTouch(TouchPhase::Began, {100, 200}, {0, 0});
    // The delta is measured from the previous frame's position: (130, 180) less (100, 200) gives
    // (30, -20).
    source.TouchMove(130, 180);
    test.Frame();
    ExpectTouch(TouchPhase::Moved, {130, 180}, {30, -20});
    source.TouchMove(130, 180);  // a move to where it is is no move
    test.Frame();
    ExpectTouch(TouchPhase::Stationary, {130, 180}, {0, 0});
    // The lift carries no position, so the Ended touch reports the last one. It still counts as a
    // touch for that frame and is gone after the next.
    source.TouchUp();
    test.Frame();
    ExpectTouch(TouchPhase::Ended, {130, 180}, {0, 0});
    test.Frame();
    EXPECT_EQ(Input::TouchCount(), 0);
    // Asking for a touch past the count is allowed and yields a finger id of -1.
    EXPECT_EQ(Input::GetTouch(0).fingerId, -1);
}

TEST_F(InputSystemTest, TapWithinOneFrameLandsThenLiftsNextFrame) {
    source.TouchDown(10, 20);
    source.TouchUp();
    source.TouchDown(50, 60);  // the finger lands again: it waits until the lift has been seen
    test.Frame();
    ExpectTouch(TouchPhase::Began, {10, 20}, {0, 0});
    test.Frame();
    ExpectTouch(TouchPhase::Ended, {10, 20}, {0, 0});
    // The second landing starts a new touch, so its delta is zero and not the (40, 40) jump from
    // where the first one lifted.
    test.Frame();
    ExpectTouch(TouchPhase::Began, {50, 60}, {0, 0});
}

TEST_F(InputSystemTest, TouchThatLandsAndMovesWithinOneFrameMovesInTheNext) {
    source.TouchDown(100, 200);
    source.TouchMove(160, 200);
    test.Frame();
    ExpectTouch(TouchPhase::Began, {100, 200}, {0, 0});
    // Nothing is scripted before this frame: the move was held back so that Began could be
    // reported at the landing point, and arrives now with its full delta of 60.
    test.Frame();
    ExpectTouch(TouchPhase::Moved, {160, 200}, {60, 0});
    test.Frame();
    ExpectTouch(TouchPhase::Stationary, {160, 200}, {0, 0});
}

TEST_F(InputSystemTest, ScriptedTouchIsTheLeftMouseButton) {
    source.TouchDown(300, 400);
    test.Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButton(1));
    EXPECT_EQ(Input::MousePosition(), Vector2(300, 400));
    source.TouchMove(310, 420);
    test.Frame();
    // Down is true only on the frame of the press, even though the button is still held and
    // moving.
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::MousePosition(), Vector2(310, 420));
    source.TouchUp();
    test.Frame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    // On the release frame the button already reads as not held, whereas a touch is still listed
    // on its Ended frame.
    EXPECT_FALSE(Input::GetMouseButton(0));
    source.TouchMove(5, 6);  // hovering moves the mouse but makes no touch
    test.Frame();
    EXPECT_EQ(Input::MousePosition(), Vector2(5, 6));
    EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(InputSystemTest, KeyDownAndUpOnlyOnTheTransitionFrame) {
    struct Expected {
        bool held, down, up;
    };
    // Takes the caller's line because a failure in here would otherwise point at the lambda,
    // whichever step it came from.
    const auto expect = [](const Expected& e, int line) {
        SCOPED_TRACE(line);
        EXPECT_EQ(Input::GetKey(Key::Space), e.held);
        EXPECT_EQ(Input::GetKeyDown(Key::Space), e.down);
        EXPECT_EQ(Input::GetKeyUp(Key::Space), e.up);
        // Up is never pressed, so this catches a press of Space leaking into another key.
        EXPECT_FALSE(Input::GetKey(Key::Up));
    };
    source.KeyDown(Key::Space);
    test.Frame();
    expect({true, true, false}, __LINE__);
    source.KeyDown(Key::Space);  // a repeat is no new press
    test.Frame();
    expect({true, false, false}, __LINE__);
    source.KeyUp(Key::Space);
    test.Frame();
    expect({false, false, true}, __LINE__);
    test.Frame();
    expect({false, false, false}, __LINE__);
    // A press and release within one frame still counts: held for that frame, released in the next.
    source.KeyDown(Key::Space);
    source.KeyUp(Key::Space);
    test.Frame();
    expect({true, true, false}, __LINE__);
    test.Frame();
    expect({false, false, true}, __LINE__);
    test.Frame();
    expect({false, false, false}, __LINE__);
}

TEST(KeyNameTest, LooksUpSdlNamesIgnoringCase) {
    const std::pair<const char*, Key> cases[] = {
        {"Up", Key::Up},       {"down", Key::Down},     {"LEFT", Key::Left},    {"Right", Key::Right},
        {"Space", Key::Space}, {"Escape", Key::Escape}, {"return", Key::Return}, {"F3", Key::F3},
        {"f12", Key::F12},     {"A", Key::A},           {"w", Key::W},          {"0", Key::Alpha0},
        {"left shift", Key::LeftShift},
    };
    for (const auto& [name, key] : cases) {
        EXPECT_EQ(KeyFromName(name), key) << name;
    }
    // Round trip over every key. It relies on Key values running from 0 to KeyCount - 1 without
    // gaps, and fails if two keys share a name, since one would come back as the other.
    for (int i = 0; i < KeyCount; ++i) {
        EXPECT_EQ(KeyFromName(KeyName(static_cast<Key>(i))), static_cast<Key>(i)) << KeyName(static_cast<Key>(i));
    }
    // The whole name has to match: beginning with "Up" is not enough.
    EXPECT_EQ(KeyFromName("Upp"), std::nullopt);
    EXPECT_EQ(KeyFromName(""), std::nullopt);
}

}  // namespace

namespace {

TEST_F(InputSystemTest, GamepadButtonsAndStickFollowTheSourceAcrossFrames) {
    source.PadDown(PadButton::A);
    source.PadStick(0.5f, -2.f);  // out of range: clamped
    test.Frame();
    EXPECT_TRUE(Input::GetPadButtonDown(PadButton::A));
    EXPECT_TRUE(Input::GetPadButton(PadButton::A));
    EXPECT_FALSE(Input::GetPadButton(PadButton::B));
    // Each axis is clamped by itself: y goes from -2 to -1 while x keeps 0.5. Scaling the stick to
    // unit length would have given about (0.24, -0.97).
    EXPECT_EQ(Input::PadStick(), Vector2(0.5f, -1.f));
    // No event is scripted here, so the button stays held but its down state ends.
    test.Frame();
    EXPECT_FALSE(Input::GetPadButtonDown(PadButton::A));
    EXPECT_TRUE(Input::GetPadButton(PadButton::A));
    EXPECT_EQ(Input::PadStick(), Vector2(0.5f, -1.f));  // the stick stays where it was left
    source.PadUp(PadButton::A);
    source.PadUp(PadButton::Start);  // a button never pressed: nothing
    test.Frame();
    EXPECT_TRUE(Input::GetPadButtonUp(PadButton::A));
    EXPECT_FALSE(Input::GetPadButtonUp(PadButton::Start));
}

TEST(PadButtonTest, NamesAreSdlsAndReadIgnoringCase) {
    EXPECT_EQ(PadButtonFromName("start"), PadButton::Start);
    EXPECT_EQ(PadButtonFromName("A"), PadButton::A);
    EXPECT_EQ(PadButtonFromName("dpright"), PadButton::DpadRight);
    EXPECT_EQ(PadButtonName(PadButton::LeftShoulder), "leftshoulder");
    // Unknown and empty names both give a result that tests false, not some default button.
    EXPECT_FALSE(PadButtonFromName("select"));
    EXPECT_FALSE(PadButtonFromName(""));
}

}  // namespace
