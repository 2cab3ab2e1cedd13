/*
 * Drives the on-screen joystick with simulated touches and checks the direction it reports, where
 * its base and knob sit and when it lets go. Each test builds a canvas for a given screen width,
 * then alternates input with frames, because the joystick handles a touch as the frame runs.
 * Distances are in reference units of a canvas 1536 wide, so the 180-unit radius covers fewer
 * pixels on a narrower screen. A touch must begin on free screen while the joystick is active, or
 * it is ignored until it is released.
 */
#include "game/player/CustomJoystick.h"

#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "game/ui/GameUiFixture.h"

namespace {

void ExpectNear(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// The default tolerance is wider than for directions, since positions run into the hundreds and
// carry larger rounding errors.
void ExpectNear(const Vector2& actual, const Vector2& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

class CustomJoystickTest : public GameUiFixture {
protected:
    /// A fresh canvas with a joystick on a screen `screenWidth` pixels wide.
    void Build(int screenWidth, TouchPointMode mode = TouchPointMode::Static) {
        // A test may build several screens in turn, so the previous canvas goes first. The screen
        // size is set before the new canvas is created, so that it starts out with the right
        // scale.
        if (canvas) test.world().Destroy(&canvas->gameObject());
        ScreenSize::SetSize(screenWidth, 1920);
        canvas = AddCanvas("Canvas");
        screen = AddFullRect("GameScreen", *canvas);
        joystick = AddJoystick(*screen, mode);
        test.Frame();
    }

    /// Touches at `start`, then drags by `drag` pixels.
    void Drag(Vector2 start, Vector2 drag) {
        // The touch and the move get a frame each, so the joystick sees the touch begin at the
        // start point. The finger stays down afterwards, and the caller has to lift it.
        input->TouchDown(start.x, start.y);
        test.Frame();
        input->TouchMove(start.x + drag.x, start.y + drag.y);
        test.Frame();
    }

    Vector2 Knob() const { return joystick->middle->anchoredPosition; }
    /// Where the base sits on the screen, in pixels.
    Vector2 BaseOnScreen() const {
        const auto* rect = joystick->gameObject().GetComponent<RectTransform>();
        // The base's position is local to the game screen in reference units, so it is converted
        // before it is compared with touch pixels.
        return RectTransformUtility::LocalPointToScreenPoint(*screen, rect->anchoredPosition);
    }

    RectTransform* canvas = nullptr;
    RectTransform* screen = nullptr;
    CustomJoystick* joystick = nullptr;
};

TEST_F(CustomJoystickTest, SameDragGivesTheSameVectorInReferenceUnits) {
    struct Case {
        int screenWidth;
        float direction;
    };
    // The same 90 pixels are 90 units on a screen 1536 wide, giving 90 / 180 = 0.5, but 180 units
    // on one 768 wide, giving the full 1.
    for (const Case c : {Case{1536, 0.5f}, Case{768, 1.f}}) {
        SCOPED_TRACE(c.screenWidth);
        Build(c.screenWidth);
        Drag({300.f, 500.f}, {90.f, 0.f});
        EXPECT_TRUE(joystick->IsTouched());
        ExpectNear(joystick->Direction(), {c.direction, 0.f, 0.f});
        // The ground direction is the stick turned by a quarter: (x, y) becomes (y, 0, -x). Right
        // gives -z here, and up gives +x in the static test below.
        ExpectNear(joystick->DirectionXZ(), {0.f, 0.f, -c.direction});
        EXPECT_NEAR(joystick->DirectionMagnitude(), c.direction, 1e-5f);
        ExpectNear(Knob(), {c.direction * 180.f, 0.f});
        input->TouchUp();
        // The first frame ends the touch and the second leaves the joystick idle before the next
        // screen is built.
        test.Frame();
        test.Frame();
    }
}

TEST_F(CustomJoystickTest, StaticBaseStaysWhereTheTouchBegan) {
    Build(1536, TouchPointMode::Static);
    Drag({400.f, 600.f}, {0.f, 300.f});
    ExpectNear(joystick->Direction(), {0.f, 1.f, 0.f});
    ExpectNear(joystick->DirectionXZ(), {1.f, 0.f, 0.f});
    // The drag of 300 units exceeds the radius, so the knob stops at 180 and the direction at
    // length 1.
    ExpectNear(Knob(), {0.f, 180.f});
    ExpectNear(BaseOnScreen(), {400.f, 600.f});
    test.Frame();
    ExpectNear(BaseOnScreen(), {400.f, 600.f});
}

// The base follows the finger so that it stays one radius (180 reference units) behind it, on any screen width.
TEST_F(CustomJoystickTest, DynamicBaseIsDraggedToOneRadiusBehindTheFinger) {
    struct Case {
        int screenWidth;
        float baseShift;  // pixels
    };
    // The base moves by the drag less one radius. At 1536 that is 300 - 180 = 120 pixels. At 1080
    // the radius is 126.5625 pixels, so the shift is 173.4375.
    for (const Case c : {Case{1536, 120.f}, Case{1080, 300.f - 180.f * 1080.f / 1536.f}}) {
        SCOPED_TRACE(c.screenWidth);
        Build(c.screenWidth, TouchPointMode::Dynamic);
        Drag({400.f, 600.f}, {0.f, 300.f});
        ExpectNear(BaseOnScreen(), {400.f, 600.f + c.baseShift});
        ExpectNear(joystick->Direction(), {0.f, 1.f, 0.f});
        ExpectNear(Knob(), {0.f, 180.f});
        // Next frame the finger is exactly one radius away: the base stays.
        test.Frame();
        ExpectNear(BaseOnScreen(), {400.f, 600.f + c.baseShift});
        EXPECT_NEAR(joystick->DirectionMagnitude(), 1.f, 1e-5f);
        input->TouchUp();
        test.Frame();
        test.Frame();
    }
}

TEST_F(CustomJoystickTest, UserInterfaceUnderTheFirstTouchKeepsTheJoystickIdle) {
    Build(1080);
    Image* button = AddImage("Button", *screen, {0.f, 0.f}, {200.f, 200.f});
    button->gameObject().AddComponent<Button>();
    const Vector2 onButton{540.f, 960.f};

    input->TouchDown(onButton.x, onButton.y);
    test.Frame();
    // The button is 200 units wide, about 141 pixels on this screen, so 60 pixels from its centre
    // is still on it.
    input->TouchMove(onButton.x + 60.f, onButton.y);
    test.Frame();
    EXPECT_FALSE(joystick->IsTouched()) << "a touch that begins and stays over a button";
    input->TouchUp();
    test.Frame();

    // A drag that carries the first touch onto the button releases the joystick.
    Drag({onButton.x + 400.f, onButton.y}, {-50.f, 0.f});
    EXPECT_TRUE(joystick->IsTouched());
    // The drag started 400 pixels to the right, clear of the button. Having steered already does
    // not protect the touch: reaching the button ends it.
    input->TouchMove(onButton.x, onButton.y);
    test.Frame();
    EXPECT_FALSE(joystick->IsTouched());
}

TEST_F(CustomJoystickTest, ATouchThatBeganOnAButtonThatThenWentAwayNeverSteers) {
    Build(1080);
    Image* button = AddImage("Claim", *screen, {0.f, 0.f}, {200.f, 200.f});
    button->gameObject().AddComponent<Button>();
    input->TouchDown(540.f, 960.f);
    test.Frame();
    button->gameObject().SetActive(false);  // the press closed its overlay
    // Nothing lies under the finger any more, and 700 is even outside the button's former area.
    // The joystick must therefore judge the touch by how it began, not by what is under it now.
    for (const float x : {560.f, 700.f}) {
        input->TouchMove(x, 960.f);
        test.Frame();
        EXPECT_FALSE(joystick->IsTouched()) << x;
    }
    input->TouchUp();
    test.Frame();
    EXPECT_FALSE(joystick->IsTouched()) << "nor its release";
    EXPECT_FALSE(joystick->backImage->gameObject().ActiveSelf());

    // The next touch on free screen steers at once.
    Drag({300.f, 500.f}, {-50.f, 0.f});
    EXPECT_TRUE(joystick->IsTouched());
}

TEST_F(CustomJoystickTest, ATouchHeldWhileTheJoystickWasOffWaitsForItsRelease) {
    Build(1080);
    joystick->gameObject().SetActive(false);
    input->TouchDown(300.f, 500.f);
    test.Frame();
    // The joystick comes back with the finger already down, so it never saw this touch begin and
    // must not take it for a new one.
    joystick->gameObject().SetActive(true);
    input->TouchMove(400.f, 500.f);
    test.Frame();
    EXPECT_FALSE(joystick->IsTouched());
    input->TouchUp();
    test.Frame();
    Drag({300.f, 500.f}, {60.f, 0.f});
    EXPECT_TRUE(joystick->IsTouched());
}

TEST_F(CustomJoystickTest, LiftingKeepsTheDirectionAndFadesTheImagesOut) {
    Build(1536);
    Image* base = joystick->backImage.Get();
    Image* knob = joystick->middleImage.Get();
    Drag({500.f, 500.f}, {-90.f, 0.f});
    EXPECT_TRUE(base->gameObject().ActiveSelf());
    test.Seconds(CustomJoystick::kFadeTime);
    EXPECT_EQ(base->color, Color::White());
    EXPECT_EQ(knob->color, Color::White());

    input->TouchUp();
    test.Frame();  // the touch ends this frame
    test.Frame();
    EXPECT_FALSE(joystick->IsTouched());
    // The drag of -90 units gave a stick of (-0.5, 0), which is (0, 0, 0.5) on the ground. It is
    // still reported after the lift, so callers need IsTouched to know whether to move.
    ExpectNear(joystick->DirectionXZ(), {0.f, 0.f, 0.5f});
    test.Seconds(CustomJoystick::kFadeTime);
    EXPECT_EQ(base->color, Color(1.f, 1.f, 1.f, 0.f));
    EXPECT_EQ(knob->color, Color(1.f, 1.f, 1.f, 0.f));
    EXPECT_TRUE(base->gameObject().ActiveSelf()) << "the images stay active";
}

TEST_F(CustomJoystickTest, HidingTheGameScreenMidDragLetsGo) {
    Build(1080);
    Drag({500.f, 500.f}, {0.f, 100.f});
    ASSERT_TRUE(joystick->IsTouched());
    screen->gameObject().SetActive(false);
    // No frame runs in between, so deactivating the screen must itself release the joystick.
    EXPECT_FALSE(joystick->IsTouched());
}

}  // namespace
