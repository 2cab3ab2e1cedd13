/*
 * Feeds hand-made SDL events to the input source and reads the result through the static Input
 * calls, so no window or device is needed. Events go in through HandleEvent and show up in Input
 * after the next test frame, which is why each group of events is followed by Frame. Presses and
 * releases count for the one frame in which they arrive, while held buttons stay true. The fixture
 * is shared by the mouse, touch, keyboard and gamepad tests.
 */
#include "engine/platform/desktop/SdlInputSource.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/ScreenSize.h"
#include "engine/input/InputSystem.h"
#include "support/TestWorld.h"

namespace {

class InputSystemTest : public ::testing::Test {
protected:
    TestWorld test;
    // Declared after the test world, because the input system is installed into that world and
    // members are built in order.
    InputSystem& input = InputSystem::Install(test.world());
};

SDL_Event MouseButton(Uint32 type, Uint8 button, int x, int y) {
    SDL_Event event{};
    event.type = type;
    event.button.button = button;
    event.button.x = x;
    event.button.y = y;
    return event;
}

// Coordinates are fractions of the window from 0 to 1 with y growing downwards, as SDL reports
// touches, unlike the mouse's pixels.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.touchId = 7;
    event.tfinger.fingerId = finger;
    event.tfinger.x = x;
    event.tfinger.y = y;
    return event;
}

SDL_Event KeyEvent(Uint32 type, SDL_Keycode sym, Uint8 repeat = 0) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.sym = sym;
    event.key.repeat = repeat;
    return event;
}

// Without a window, window coordinates are screen pixels seen from the top-left corner.
TEST_F(InputSystemTest, SdlMouseIsFingerZeroWithTheOriginBottomLeft) {
    auto& sdl = input.SetSource<SdlInputSource>();
    EXPECT_TRUE(sdl.HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 200)));
    // The right button raises a mouse button but no touch of its own: the two touches counted
    // below are the left button and the finger.
    EXPECT_TRUE(sdl.HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 100, 200)));
    EXPECT_TRUE(sdl.HandleEvent(Finger(SDL_FINGERDOWN, 42, 0.5f, 0.25f)));
    test.Frame();
    ASSERT_EQ(Input::TouchCount(), 2);
    // The half pixel aims at the middle of the pixel, and y is turned over: 200 from the top
    // becomes height - 200.5 from the bottom.
    const Vector2 mouse(100.5f, static_cast<float>(ScreenSize::Height()) - 200.5f);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).position, mouse);
    // SDL's finger id 42 becomes 1, the first number after the mouse's 0. Its y of 0.25 from the
    // top is 0.75 from the bottom.
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(1).position, Vector2(ScreenSize::Width() * 0.5f, ScreenSize::Height() * 0.75f));
    EXPECT_EQ(Input::MousePosition(), mouse);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButtonDown(1));

    sdl.HandleEvent(MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 100, 200));
    test.Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_TRUE(Input::GetMouseButton(1));
    // An ended touch is still listed for the frame of its release and is gone one frame later. The
    // finger then moves to index 0 but keeps its id 1, so a touch has to be followed by id and not
    // by index.
    test.Frame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // False tells the caller that the event was not input and is still to be dealt with.
    EXPECT_FALSE(sdl.HandleEvent(quit));
}

TEST_F(InputSystemTest, SdlKeysMapByNameAndRepeatsAreIgnored) {
    auto& sdl = input.SetSource<SdlInputSource>();
    sdl.HandleEvent(KeyEvent(SDL_KEYDOWN, SDLK_UP));
    sdl.HandleEvent(KeyEvent(SDL_KEYDOWN, SDLK_a));
    test.Frame();
    EXPECT_TRUE(Input::GetKeyDown(Key::Up));
    EXPECT_TRUE(Input::GetKeyDown(Key::A));
    sdl.HandleEvent(KeyEvent(SDL_KEYUP, SDLK_a));
    // A key held down makes SDL send further key-down events with repeat set. Up must stay held
    // without counting as pressed again.
    sdl.HandleEvent(KeyEvent(SDL_KEYDOWN, SDLK_UP, 1));
    test.Frame();
    EXPECT_TRUE(Input::GetKey(Key::Up));
    EXPECT_FALSE(Input::GetKeyDown(Key::Up));
    EXPECT_TRUE(Input::GetKeyUp(Key::A));
}

}  // namespace

namespace {

SDL_Event PadButtonEvent(Uint32 type, Uint8 button) {
    SDL_Event event{};
    event.type = type;
    event.cbutton.button = button;
    return event;
}

SDL_Event PadAxisEvent(Uint8 axis, Sint16 value) {
    SDL_Event event{};
    event.type = SDL_CONTROLLERAXISMOTION;
    event.caxis.axis = axis;
    event.caxis.value = value;
    return event;
}

TEST_F(InputSystemTest, GameControllerButtonsAndTheLeftStickMapToThePad) {
    auto& source = input.SetSource<SdlInputSource>();
    EXPECT_TRUE(source.HandleEvent(PadButtonEvent(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_START)));
    source.HandleEvent(PadAxisEvent(SDL_CONTROLLER_AXIS_LEFTX, 32767));
    // SDL's y grows downwards, so the sign is flipped. The negative end reaches one step further
    // than the positive one, -32768 against 32767, yet both must come out as a full 1.
    source.HandleEvent(PadAxisEvent(SDL_CONTROLLER_AXIS_LEFTY, -32768));  // SDL's up
    source.HandleEvent(PadAxisEvent(SDL_CONTROLLER_AXIS_RIGHTX, 20000));  // not the steering stick
    test.Frame();
    EXPECT_TRUE(Input::GetPadButtonDown(PadButton::Start));
    EXPECT_EQ(Input::PadStick(), Vector2(1.f, 1.f));
    source.HandleEvent(PadButtonEvent(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_START));
    source.HandleEvent(PadButtonEvent(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_B));
    test.Frame();
    EXPECT_TRUE(Input::GetPadButtonUp(PadButton::Start));
    EXPECT_TRUE(Input::GetPadButton(PadButton::B));
}

}  // namespace
