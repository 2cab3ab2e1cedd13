/*
 * Checks the upgrade screen's slide, the backdrop's fade, the drawing order of the money panel,
 * the money text and pointer blocking, then the conversions between world and canvas positions.
 * Both fixtures build their scene in the constructor and run one frame, so each fixture test
 * starts from a world that has already been through its start-up. After that a test calls the
 * manager, advances a chosen number of frames and reads positions, colours and active flags. The
 * frame counts matter, since several expectations hold only partway through a tween.
 */
#include "game/ui/UIManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "game/ui/GameUiFixture.h"
#include "game/ui/ScreenTools.h"

namespace {

class UIManagerTest : public GameUiFixture {
protected:
    UIManagerTest() {
        ui = AddUIManager();
        test.Frame();
    }

    float UpgradeY() const { return ui->upgradeScreen->anchoredPosition.y; }
    Image& BlackBack() const { return *ui->blackBack; }

    UIManager* ui = nullptr;
};

TEST_F(UIManagerTest, PointsOnTheCanvasEdgeAreOnScreen) {
    ASSERT_EQ(ui->ScreenSize(), Vector2(1080.f, 1920.f));
    struct Case {
        Vector2 point;
        bool off;
    };
    // The canvas origin is its centre, so the edges lie at 1080 / 2 = 540 and 1920 / 2 = 960. A
    // point exactly on an edge or corner is still on screen; half a unit further is off.
    const Case cases[] = {
        {{540.f, 0.f}, false},   {{540.5f, 0.f}, true},  {{-540.f, 0.f}, false}, {{-540.5f, 0.f}, true},
        {{0.f, 960.f}, false},   {{0.f, 960.5f}, true},  {{0.f, -960.f}, false}, {{0.f, -960.5f}, true},
        {{540.f, -960.f}, false}, {{0.f, 0.f}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(ui->IsPointOffScreen(c.point), c.off) << c.point.x << ", " << c.point.y;
}

TEST_F(UIManagerTest, UpgradeScreenSlidesInThenLeavesDownwardsAndParksAbove) {
    ui->ToggleOverlay(true, true);
    float lowest = UpgradeY();
    // Twelve frames are 0.2 s. The lowest height is tracked on the way because the overshoot is
    // gone again by the last frame.
    for (int i = 0; i < 12; ++i) {
        test.Frame();
        lowest = std::min(lowest, UpgradeY());
    }
    EXPECT_FLOAT_EQ(UpgradeY(), UIManager::kUpgradeShownY);
    EXPECT_LT(lowest, UIManager::kUpgradeShownY) << "the back ease overshoots below the shown position";

    ui->ToggleOverlay(false, true);
    // Six frames are half of the slide: the screen must be below the centre by now, and the next
    // six must end with it back at the parked position above.
    test.Frames(6);
    EXPECT_LT(UpgradeY(), 0.f) << "leaving downwards";
    test.Frames(6);
    EXPECT_EQ(ui->upgradeScreen->anchoredPosition, UIManager::kUpgradeParked);

    // Closing while parked slides from above through the screen and parks again.
    ui->ToggleOverlay(false, true);
    test.Frames(6);
    EXPECT_LT(UpgradeY(), UIManager::kUpgradeShownY);
    test.Frames(6);
    EXPECT_EQ(ui->upgradeScreen->anchoredPosition, UIManager::kUpgradeParked);
}

TEST_F(UIManagerTest, BackdropFadesInFromClearAndSwitchesOffAfterFadingOut) {
    EXPECT_FALSE(BlackBack().gameObject().ActiveSelf()) << "off from the start";
    ui->ToggleOverlay(true, true);
    EXPECT_TRUE(BlackBack().gameObject().ActiveSelf());
    EXPECT_EQ(BlackBack().color.a, 0.f);
    // One whole fade must end on the configured colour exactly, including its alpha.
    test.Seconds(UIManager::kBlackBackFade);
    EXPECT_EQ(BlackBack().color, ui->blackBackColor);

    // Opening again restarts the fade from clear.
    ui->ToggleOverlay(true, true);
    EXPECT_EQ(BlackBack().color.a, 0.f);
    test.Frame();
    EXPECT_LT(BlackBack().color.a, ui->blackBackColor.a);

    ui->ToggleOverlay(false, true);
    // The object has to stay active while the fade-out runs, or the backdrop would vanish at once;
    // it is switched off only when the fade has ended.
    test.Frames(6);
    EXPECT_TRUE(BlackBack().gameObject().ActiveSelf());
    test.Seconds(UIManager::kBlackBackFade);
    EXPECT_FALSE(BlackBack().gameObject().ActiveSelf());
    EXPECT_EQ(BlackBack().color.a, 0.f);
}

TEST_F(UIManagerTest, MoneyPanelIsDrawnOverTheBackdropOnlyWhileTheUpgradeScreenIsUp) {
    RectTransform* panel = AddRect("MoneyPanel", *ui->gameScreen, {0.f, 800.f}, {380.f, 120.f});
    // A second child after the panel makes the sibling index meaningful: a panel put back at the
    // end of the list would get index 1, not 0.
    AddImage("Other", *ui->gameScreen, {0.f, 0.f}, {10.f, 10.f});
    ui->moneyCounter = AddFullRect("MoneyCounter", *panel);
    Image* counter = ui->moneyCounter->gameObject().AddComponent<Image>();
    BlackBack().gameObject().SetActive(true);
    // Gives the counter's place in the drawing order minus the backdrop's, so a positive result
    // means the counter is drawn on top. A graphic missing from the list would get the list's size
    // as its place and seem to be drawn last, which is why the backdrop is switched on before each
    // use.
    auto order = [&] {
        const std::vector<Graphic*> drawn = Canvas::GraphicsInDrawOrder(test.world());
        auto at = [&](const Graphic* g) { return std::find(drawn.begin(), drawn.end(), g) - drawn.begin(); };
        return at(counter) - at(&BlackBack());
    };
    EXPECT_LT(order(), 0) << "under the backdrop in the game screen";
    // Opening twice without closing must not replace the remembered home with the temporary one,
    // or the single close below would leave the panel outside the game screen.
    for (int twice = 0; twice < 2; ++twice) {
        ui->ToggleOverlay(true, true);
        BlackBack().gameObject().SetActive(true);
        EXPECT_GT(order(), 0);
        EXPECT_EQ(panel->anchoredPosition, Vector2(0.f, 800.f)) << "same place on the screen";
    }
    ui->ToggleOverlay(false, true);
    EXPECT_EQ(panel->transform().Parent(), &ui->gameScreen->transform());
    EXPECT_EQ(panel->transform().SiblingIndex(), 0) << "back in its old place";
    EXPECT_LT(order(), 0);
}

TEST(UIManagerMoneyText, SixDigitsInFullThenAbbreviatedWithoutRoundingUp) {
    // Digits are cut, not rounded: 1,999,999 gives 1.9M and 99,990,000 gives 99.9M. A zero decimal
    // is dropped, as in 1M, and from 100 units on there is none, as in 123M. The last case is the
    // smallest int, written as a subtraction because 2147483648 does not fit an int; its sign
    // cannot simply be flipped within that type.
    const std::pair<int, const char*> cases[] = {
        {0, "0"},           {999'999, "999999"},  {1'000'000, "1M"},     {1'250'000, "1.2M"},
        {1'999'999, "1.9M"}, {34'000'000, "34M"}, {99'990'000, "99.9M"}, {123'456'789, "123M"},
        {999'999'999, "999M"}, {1'000'000'000, "1B"}, {2'147'483'647, "2.1B"}, {-1'500'000, "-1.5M"},
        {-2'147'483'647 - 1, "-2.1B"},
    };
    for (const auto& [money, text] : cases) EXPECT_EQ(UIManager::MoneyText(money), text) << money;
}

TEST_F(UIManagerTest, OverlayAndGameScreenAreNeverShownTogether) {
    GameObject& overlay = ui->OverlayCanvasRect()->gameObject();
    GameObject& game = ui->gameScreen->gameObject();
    // The sequence covers both directions of the switch and a return to the overlay after the game
    // screen was shown.
    for (const bool active : {true, false, true}) {
        ui->ToggleOverlay(active, false);
        EXPECT_EQ(overlay.ActiveSelf(), active);
        EXPECT_EQ(game.ActiveSelf(), !active);
    }
}

TEST_F(UIManagerTest, OnlyTheBlockingLayerBlocks) {
    AddImage("DigButton", *ui->gameScreen, {-300.f, -700.f}, {200.f, 200.f}, UIManager::kBlockingLayer);
    AddImage("Counter", *ui->gameScreen, {300.f, -700.f}, {200.f, 200.f});
    struct Case {
        Vector2 pointer;
        bool touch;
        bool blocked;
    };
    // Pointer positions count from the lower left corner, the images from the canvas centre. The
    // blocking image at (-300, -700) is therefore hit at 540 - 300 = 240 and 960 - 700 = 260, and
    // the other one at 840, 260.
    const Case cases[] = {
        {{240.f, 260.f}, true, true},   // a touch on the blocking layer
        {{240.f, 260.f}, false, false},  // a mouse hovering without its button down
        {{840.f, 260.f}, true, false},  // another layer
        {{540.f, 960.f}, true, false},  // nothing
    };
    for (const Case& c : cases) {
        if (c.touch) {
            input->TouchDown(c.pointer.x, c.pointer.y);
        } else {
            input->TouchMove(c.pointer.x, c.pointer.y);
        }
        test.Frame();
        EXPECT_EQ(UIManager::IsPointerOverUIObject(), c.blocked) << c.pointer.x << ", " << c.pointer.y;
        input->TouchUp();
        // The release is given two frames to pass through, so that one case's touch does not carry
        // over into the next.
        test.Frames(2);
    }
}

// A camera at the origin looking along +z, on a 1080 x 1920 screen whose canvas has the same size.
class ScreenToolsTest : public GameUiFixture {
protected:
    ScreenToolsTest() {
        canvas = AddCanvas("Canvas");
        camera = test.Create("Camera")->AddComponent<Camera>();
        test.Frame();
    }

    // Canvas and screen have the same size here, so the conversion is only a shift of the origin
    // from the corner to the centre, half of each dimension.
    Vector2 ExpectedCanvasPosition(const Vector3& world) const {
        const Vector3 screen = camera->WorldToScreenPoint(world);
        return {screen.x - 540.f, screen.y - 960.f};
    }

    RectTransform* canvas = nullptr;
    Camera* camera = nullptr;
};

TEST_F(ScreenToolsTest, PointsBehindTheCameraArePushedJustInFrontOfIt) {
    const Vector3 ahead{3.f, 1.f, 5.f};
    const Vector2 front = ScreenTools::WorldToCanvasPosition(*camera, ahead, *canvas, true);
    EXPECT_NEAR(front.x, ExpectedCanvasPosition(ahead).x, 1e-2f);
    EXPECT_NEAR(front.y, ExpectedCanvasPosition(ahead).y, 1e-2f);

    // Behind: depth -5 becomes +0.05, so the point lands far out on its own side, not mirrored.
    const Vector2 behind = ScreenTools::WorldToCanvasPosition(*camera, {3.f, 1.f, -5.f}, *canvas, true);
    const Vector2 expected = ExpectedCanvasPosition({3.f, 1.f, 0.05f});
    // Depth 0.05 is a hundredth of the depth 5 used above, which makes the coordinates a hundred
    // times larger. The comparison is therefore by ratio, since a fixed tolerance would be too
    // strict at that scale.
    EXPECT_NEAR(behind.x / expected.x, 1.f, 1e-3f);
    EXPECT_NEAR(behind.y / expected.y, 1.f, 1e-3f);
    EXPECT_GT(behind.x, 540.f);
    EXPECT_GT(behind.y, 960.f);
}

TEST_F(ScreenToolsTest, CanvasToWorldInvertsWorldToCanvas) {
    camera->transform().SetPosition({2.f, 8.f, -6.f});
    camera->transform().SetEulerAngles({50.f, 30.f, 0.f});
    // The point lies 10 units ahead of the turned camera and 1.5 to its right, so it is in front
    // and off centre, and a mix-up of axes would show.
    const Vector3 world = camera->transform().Position() + camera->transform().Forward() * 10.f +
                          camera->transform().Right() * 1.5f;
    const Vector2 onCanvas = ScreenTools::WorldToCanvasPosition(*camera, world, *canvas, true);
    // A canvas position has no depth, so the way back needs the distance taken from the forward
    // projection.
    const float depth = camera->WorldToScreenPoint(world).z;
    const Vector3 back = ScreenTools::CanvasToWorldPosition(*camera, onCanvas, *canvas, depth);
    EXPECT_NEAR(Math::Distance(back, world), 0.f, 1e-3f);
}

TEST_F(ScreenToolsTest, AdaptedSizeKeepsTheWidthAndFollowsTheAspect) {
    // The height follows from the screen's aspect: 1080 * 2000 / 1000 = 2160, whatever the
    // reference height of 1920 says. The fixture's destructor restores the screen size changed
    // here.
    ScreenSize::SetSize(1000, 2000);
    EXPECT_EQ(ScreenTools::AdaptedScreenSize({1080.f, 1920.f}), Vector2(1080.f, 2160.f));
}

}  // namespace
