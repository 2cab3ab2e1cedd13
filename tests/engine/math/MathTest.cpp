/*
 * Pins down the conventions that rotation, interpolation and colour gradient code must keep:
 * angles in degrees, the order of Euler turns, the sign of a turn, and clamping at the ends.
 * Rotations are mostly compared by turning a vector with them, because different angles or
 * quaternions can describe the same rotation.
 */
#include <gtest/gtest.h>

#include "engine/math/ColorGradient.h"
#include "engine/math/Math.h"

namespace {

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(MathTest, PlusNinetyAboutYCarriesForwardOntoRight) {
    ExpectNear(Math::Euler(0, 90, 0) * Math::Forward, Math::Right);
    ExpectNear(Math::AngleAxis(90, Math::Up) * Math::Forward, Math::Right);
}

TEST(MathTest, EulerAppliesZThenXThenY) {
    const Quaternion combined = Math::Euler(30, 40, 50);
    // A quaternion product applies its rightmost factor first, so this turns 50 about Forward,
    // then 30 about Right, then 40 about Up.
    const Quaternion ordered = Math::AngleAxis(40, Math::Up) * Math::AngleAxis(30, Math::Right) *
                               Math::AngleAxis(50, Math::Forward);
    // The probe lies on no axis, so each of the three turns moves it and a wrong order shows.
    const Vector3 probe{0.3f, -0.7f, 1.1f};
    ExpectNear(combined * probe, ordered * probe);
}

TEST(MathTest, EulerAnglesRoundTrip) {
    const Vector3 cases[] = {{0, 0, 0}, {10, 20, 30}, {350, 5, 270}, {80, 190, 15}, {0, 270, 0}};
    for (const Vector3& angles : cases) {
        const Vector3 back = Math::EulerAngles(Math::Euler(angles));
        const Vector3 probe{0.2f, 0.5f, -0.9f};
        // The angles may come back as another triple for the same rotation, so the effect is
        // compared; only y is held to a range, from 0 up to but not including 360.
        ExpectNear(Math::Euler(back) * probe, Math::Euler(angles) * probe);
        EXPECT_GE(back.y, 0.f);
        EXPECT_LT(back.y, 360.f);
    }
}

TEST(MathTest, LookRotationPointsForwardAlongDirection) {
    ExpectNear(Math::LookRotation({1, 0, 0}) * Math::Forward, {1, 0, 0});
    ExpectNear(Math::LookRotation({1, 0, 0}) * Math::Up, {0, 1, 0});
    // Facing -x reads back as a yaw of 270, not -90. The tolerance is looser because these are
    // degrees, not unit vector components.
    ExpectNear(Math::EulerAngles(Math::LookRotation({-1, 0, 0})), {0, 270, 0}, 1e-3f);
    const Vector3 diagonal = Math::Normalized({1, -1, 2});
    ExpectNear(Math::LookRotation(diagonal) * Math::Forward, diagonal);
    // Looking straight up still gives a valid rotation.
    ExpectNear(Math::LookRotation({0, 1, 0}) * Math::Forward, {0, 1, 0});
}

TEST(MathTest, SlerpTakesTheShortWayAndClamps) {
    const Quaternion a = Math::Euler(0, 10, 0);
    const Quaternion b = Math::Euler(0, 350, 0);
    // From 10 to 350 is 20 degrees through 0 but 340 the other way, whose midpoint would be 180.
    ExpectNear(Math::EulerAngles(Math::Slerp(a, b, 0.5f)), {0, 0, 0}, 1e-3f);
    ExpectNear(Math::Slerp(a, b, 2.f) * Math::Forward, b * Math::Forward);
}

TEST(MathTest, LerpClampsItsFactor) {
    EXPECT_FLOAT_EQ(Math::Lerp(2.f, 4.f, 0.25f), 2.5f);
    EXPECT_FLOAT_EQ(Math::Lerp(2.f, 4.f, -1.f), 2.f);
    EXPECT_FLOAT_EQ(Math::Lerp(2.f, 4.f, 3.f), 4.f);
    // Only the unclamped form goes past the end: 2 + (4 - 2) * 1.5 = 5.
    EXPECT_FLOAT_EQ(Math::LerpUnclamped(2.f, 4.f, 1.5f), 5.f);
    ExpectNear(Math::Lerp(Vector3{0.f}, Vector3{10.f}, 1.5f), Vector3{10.f});
}

TEST(MathTest, DeltaAngleIsShortestSigned) {
    // 10 - 350 is -340, which wraps to 20. An exact half turn comes out as +180.
    EXPECT_FLOAT_EQ(Math::DeltaAngle(350, 10), 20);
    EXPECT_FLOAT_EQ(Math::DeltaAngle(10, 350), -20);
    EXPECT_FLOAT_EQ(Math::DeltaAngle(0, 180), 180);
}

}  // namespace

TEST(ColorGradientTest, BlendsBetweenNeighboursAndClampsAtTheEnds) {
    ColorGradient gradient;
    // The keys are given out of time order on purpose, so the results below depend on Sort()
    // having run before Evaluate().
    gradient.keys = {{1.f, Color{0.f, 0.f, 1.f, 1.f}}, {0.f, Color{1.f, 0.f, 0.f, 1.f}}, {0.5f, Color{0.f, 1.f, 0.f, 1.f}}};
    gradient.Sort();
    // Time 0.25 is halfway between red at 0 and green at 0.5, hence (0.5, 0.5, 0). Times -1 and 2
    // lie outside the keys and take the first and last colour.
    const std::pair<float, Color> cases[] = {
        {-1.f, {1.f, 0.f, 0.f, 1.f}}, {0.25f, {0.5f, 0.5f, 0.f, 1.f}}, {0.5f, {0.f, 1.f, 0.f, 1.f}},
        {0.75f, {0.f, 0.5f, 0.5f, 1.f}}, {2.f, {0.f, 0.f, 1.f, 1.f}},
    };
    for (const auto& [time, expected] : cases) {
        const Color got = gradient.Evaluate(time);
        EXPECT_NEAR(got.r, expected.r, 1e-5f) << time;
        EXPECT_NEAR(got.g, expected.g, 1e-5f) << time;
        EXPECT_NEAR(got.b, expected.b, 1e-5f) << time;
    }
    // A gradient without keys evaluates to white.
    EXPECT_EQ(ColorGradient{}.Evaluate(0.3f), Color::White());
}
