/*
 * Checks the geometry of the interface: canvas scale factors, rectangles derived from anchors and
 * pivots, and conversion between screen and local points. Screen rectangles combine the parent
 * chain, local scales and the canvas scale, so expected values are worked out in canvas units and
 * then scaled. Tests change the global screen size freely because the fixture's destructor puts
 * the old one back. Fields are changed directly and results read straight afterwards, without
 * running a frame.
 */
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include "UiFixture.h"

namespace {

using CanvasTest = EngineUiFixture;
using RectTransformTest = EngineUiFixture;

void ExpectNear(Vector2 actual, Vector2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

// Compares the minimum corner and the size, so a failure tells a shift from a wrong extent.
void ExpectRect(const Rect& actual, const Rect& expected) {
    ExpectNear(actual.Min(), expected.Min());
    ExpectNear(actual.Size(), expected.Size());
}

TEST_F(CanvasTest, ScaleMatchesWidthHeightOrBetween) {
    struct Case {
        int width, height;
        float match, scale;
    };
    // Against a 1080 x 1920 reference, match 0 uses the width ratio and match 1 the height ratio.
    // For 1536 x 2048 these are 1.4222 and 1.0667. Match 0.5 gives their geometric mean, the
    // square root of 1.5170 = 1.2317, and not the average 1.2444.
    const Case cases[] = {
        {1080, 1920, 0.f, 1.f},        {1080, 1920, 0.5f, 1.f},       {540, 960, 0.f, 0.5f},
        {540, 960, 0.5f, 0.5f},        {1536, 2048, 0.f, 1.422222f},  {1536, 2048, 0.5f, 1.231681f},
        {1536, 2048, 1.f, 1.066667f},  {768, 1024, 0.f, 0.711111f},   {768, 1024, 0.5f, 0.615840f},
    };
    Canvas* canvas = AddCanvas("Canvas");
    for (const Case& c : cases) {
        ScreenSize::SetSize(c.width, c.height);
        canvas->matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas->ScaleFactor(), c.scale, 1e-5f) << c.width << "x" << c.height << " match " << c.match;
        // The canvas covers the screen in canvas units.
        ExpectNear(canvas->gameObject().GetComponent<RectTransform>()->Size(),
                   Vector2(c.width, c.height) / c.scale);
    }
}

TEST_F(CanvasTest, ExpandFitsTheWholeReferenceOnScreen) {
    struct Case {
        int width, height;
        float scale;
    };
    // The smaller of the two ratios wins: 1280 x 720 gives 1.185 by width and 0.375 by height, so
    // 0.375 keeps the full reference height visible.
    const Case cases[] = {
        {540, 960, 0.5f}, {1080, 2400, 1.f}, {1280, 720, 0.375f}, {1536, 2048, 1.066667f},
    };
    Canvas* canvas = AddCanvas("Canvas");
    canvas->expand = true;
    for (const Case& c : cases) {
        ScreenSize::SetSize(c.width, c.height);
        EXPECT_NEAR(canvas->ScaleFactor(), c.scale, 1e-5f) << c.width << "x" << c.height;
    }
}

// A bottom bar stretched across a half-size screen, and a scaled badge in its top-right corner.
TEST_F(RectTransformTest, ChildRectsFollowAnchorsPivotAndParentChain) {
    ScreenSize::SetSize(540, 960);  // canvas scale 0.5: the canvas is 1080 x 1920 units
    Canvas* canvas = AddCanvas("Canvas");
    RectTransform* bar = AddRect("Bar", canvas, {0, 100}, {-80, 200});
    bar->anchorMin = {0, 0};
    bar->anchorMax = {1, 0};
    bar->pivot = {0.5f, 0};
    // The anchors span the canvas width, so the width is 1080 - 80 = 1000, while the height is
    // sizeDelta's 200 alone. The pivot at the middle of the bottom edge puts the origin there.
    ExpectRect(bar->LocalRect(), {-500, 0, 1000, 200});
    // The left edge is at 540 - 500 = 40 canvas units and the bottom at 100; halving gives (20,
    // 50).
    ExpectRect(bar->ScreenRect(), {20, 50, 500, 100});

    RectTransform* badge = AddRect("Badge", bar, {-10, -10}, {100, 50});
    badge->anchorMin = badge->anchorMax = badge->pivot = {1, 1};
    badge->transform().SetLocalScale({2, 2, 1});
    ExpectRect(badge->LocalRect(), {-100, -50, 100, 50});
    // The bar's top-right corner is at screen (520, 150), and the offset of -10 units moves the
    // badge's corner to (515, 145). Its own scale of 2 and the canvas scale of 0.5 cancel, so the
    // size stays 100 x 50.
    ExpectRect(badge->ScreenRect(), {415, 95, 100, 50});

    bar->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 600);
    EXPECT_FLOAT_EQ(bar->Size().x, 600);
    // The size delta is relative to the anchored span: 600 - 1080 = -480.
    EXPECT_FLOAT_EQ(bar->sizeDelta.x, -480);
    ExpectRect(bar->ScreenRect(), {120, 50, 300, 100});
}

TEST_F(RectTransformTest, ScreenAndLocalPointsRoundTripThroughATurnedScaledRect) {
    ScreenSize::SetSize(540, 960);
    Canvas* canvas = AddCanvas("Canvas");
    RectTransform* panel = AddRect("Panel", canvas, {100, -200}, {300, 100});
    panel->pivot = {0, 0};
    panel->transform().SetLocalEulerAngles({0, 0, 90});
    panel->transform().SetLocalScale({2, 1, 1});

    // The pivot sits at canvas (100, -200): screen (270 + 50, 480 - 100).
    ExpectNear(RectTransformUtility::LocalPointToScreenPoint(*panel, {0, 0}), {320, 380});
    // Local +x is turned onto screen +y and doubled, then halved by the canvas.
    ExpectNear(RectTransformUtility::LocalPointToScreenPoint(*panel, {10, 0}), {320, 390});
    // The first point lies outside the panel; conversion works on the whole plane and is not
    // limited to the rectangle.
    for (const Vector2 screen : {Vector2(0, 0), Vector2(320, 380), Vector2(123.5f, 777.25f)}) {
        Vector2 local;
        ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*panel, screen, local));
        ExpectNear(RectTransformUtility::LocalPointToScreenPoint(*panel, local), screen);
    }
    // Ten pixels left of the pivot and twenty above is local (20, 20), inside 300 x 100. The point
    // to the right of the pivot has local y -20 and falls outside.
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(*panel, {310, 400}));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(*panel, {330, 400}));

    // A zero scale cannot be inverted, so both queries must report failure, even at the pivot
    // itself.
    panel->transform().SetLocalScale({0, 0, 1});
    Vector2 local(7, 7);
    EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*panel, {320, 380}, local));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(*panel, {320, 380}));
}

// Layouts are kept between reads: each change they are made from must show in the next read.
TEST_F(RectTransformTest, KeptLayoutFollowsEveryChangeItIsMadeFrom) {
    ScreenSize::SetSize(540, 960);
    Canvas* canvas = AddCanvas("Canvas");
    RectTransform* panel = AddRect("Panel", canvas, {0, 0}, {200, 100});
    RectTransform* child = AddRect("Child", panel, {10, 0}, {20, 20});
    auto expectSquare = [&](Vector2 center, float size, const char* after) {
        SCOPED_TRACE(after);
        ExpectRect(child->ScreenRect(), {center.x - size / 2, center.y - size / 2, size, size});
    };
    // The canvas centre is (270, 480), and 10 units at scale 0.5 add 5. This read also creates the
    // layout that the later changes must renew.
    expectSquare({275, 480}, 10, "start");
    panel->anchoredPosition = {100, 0};
    expectSquare({325, 480}, 10, "the parent moved");
    // The panel's scale doubles the child's offset as well as its size: 270 + 50 + 10 = 330.
    panel->transform().SetLocalScale({2, 2, 1});
    expectSquare({330, 480}, 20, "the parent scaled");
    ScreenSize::SetSize(1080, 1920);
    expectSquare({660, 960}, 40, "the screen grew");
    // The reference is now half the screen, so the canvas scale becomes 2: 540 + 200 + 40 = 780.
    canvas->referenceResolution = {540, 960};
    expectSquare({780, 960}, 80, "the canvas scale changed");
    // The local position of 10 is kept but the panel's shift and scale drop out: 540 + 20 = 560.
    child->transform().SetParent(&canvas->transform(), false);
    expectSquare({560, 960}, 40, "re-parented onto the canvas");
    child->sizeDelta = {30, 30};
    expectSquare({560, 960}, 60, "resized");
}

}  // namespace
