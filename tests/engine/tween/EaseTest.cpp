/*
 * Pins easing curves to known values and shared properties, calling the evaluator directly, then
 * checks through a running tween which curve applies when none is chosen.
 */
#include <gtest/gtest.h>

#include "engine/tween/Ease.h"
#include "TweenFixture.h"

namespace {

struct EaseCase {
    Ease ease;
    float t;
    float expected;
};

TEST(TweenEaseTest, KnownValues) {
    // Values follow from the curve formulas: OutQuart at 0.5 is 1 - 0.5^4 = 0.9375, and InBounce
    // at 0.5 is 1 minus OutBounce, 0.234375. The Back and Elastic entries leave the range 0 to 1
    // on purpose.
    const EaseCase cases[] = {
        {Ease::Linear, 0.5f, 0.5f},        {Ease::InSine, 0.5f, 0.2928932f},  {Ease::OutSine, 0.5f, 0.7071068f},
        {Ease::InQuad, 0.5f, 0.25f},       {Ease::OutQuad, 0.5f, 0.75f},      {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InCubic, 0.5f, 0.125f},     {Ease::OutQuart, 0.5f, 0.9375f},   {Ease::InQuint, 0.5f, 0.03125f},
        {Ease::OutExpo, 0.5f, 0.96875f},   {Ease::OutCirc, 0.5f, 0.8660254f}, {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::OutBack, 0.5f, 1.0876975f}, {Ease::OutElastic, 0.5f, 1.015625f}, {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InBounce, 0.5f, 0.234375f},
    };
    for (const EaseCase& c : cases) {
        EXPECT_NEAR(Easing::Evaluate(c.ease, c.t), c.expected, 1e-5f) << static_cast<int>(c.ease) << " at " << c.t;
    }
}

TEST(TweenEaseTest, EveryEaseRunsFromZeroToOneAndInOutPassesHalfway) {
    for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
        const auto ease = static_cast<Ease>(i);
        // The ends are compared exactly, since a rounding error here would leave a finished tween
        // slightly off its target.
        EXPECT_EQ(Easing::Evaluate(ease, 0.f), 0.f) << i;
        EXPECT_EQ(Easing::Evaluate(ease, 1.f), 1.f) << i;
        // Every third entry after Linear is an in-out curve, symmetric about the middle.
        if (i > 0 && i % 3 == 0) {
            EXPECT_NEAR(Easing::Evaluate(ease, 0.5f), 0.5f, 1e-5f) << i;
        }
    }
}

class TweenDefaultEaseTest : public TweenFixture {};

// Halfway through, OutQuad gives 1 - 0.5^2 = 0.75, where a linear tween would give 0.5.
TEST_F(TweenDefaultEaseTest, TweensWithoutAnEaseUseOutQuad) {
    Tween::LocalMoveX(transform, 1.f, 1.f);
    test.Seconds(0.5f);
    EXPECT_NEAR(X(), 0.75f, 1e-4f);
}

}  // namespace
