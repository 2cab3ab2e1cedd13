/*
 * Steps a Swimmer and watches its transform: it turns near the end of a lap, eases round over
 * several frames, and without speed keeps both its place and its facing. The fixture turns it to
 * face +x, so a lap can be read from x alone.
 */
#include <gtest/gtest.h>

#include "game/population/Swimmer.h"
#include "support/TestWorld.h"

namespace {

class SwimmerTest : public ::testing::Test {
protected:
    Swimmer* AddSwimmer(float speed, float distance) {
        GameObject* object = test.Create("Swimmer");
        object->transform().SetEulerAngles({0.f, 90.f, 0.f});
        auto* swimmer = object->AddComponent<Swimmer>();
        swimmer->speed = speed;
        swimmer->distance = distance;
        // Speed and distance are set before this first frame, so the swimmer starts its first lap
        // with them.
        test.Frame();
        return swimmer;
    }

    TestWorld test;
};

TEST_F(SwimmerTest, SwimsLapsTurningWithinATenthOfTheEndAndSmoothly) {
    Swimmer* swimmer = AddSwimmer(0.95f, 10.f);
    Transform& t = swimmer->transform();
    float farthest = 0.f;
    bool turned = false;
    // A lap of 10 at 0.95 a second takes about 10.5 s. The frame limit makes a swimmer that does
    // not turn fail below instead of looping forever.
    for (int i = 0; i < 2000 && !turned; ++i) {
        test.Frame();
        farthest = std::max(farthest, t.Position().x);
        turned = swimmer->Direction().x < 0.f;
    }
    ASSERT_TRUE(turned);
    EXPECT_GE(farthest, 10.f - Swimmer::kTurnDistance);
    EXPECT_LE(farthest, 10.f + 1e-4f);
    EXPECT_NEAR(swimmer->Target().x, t.Position().x - 10.f, 1e-3f) << "the next lap is measured from the turn";
    // The turn takes several frames rather than snapping round.
    EXPECT_GT(t.Forward().x, 0.f);
    test.Seconds(3.f);
    EXPECT_LT(t.Forward().x, -0.9f);
}

TEST_F(SwimmerTest, WithoutSpeedItNeitherMovesNorTurns) {
    Swimmer* swimmer = AddSwimmer(0.f, 5.f);
    const Vector3 start = swimmer->transform().Position();
    const Vector3 facing = swimmer->transform().Forward();
    test.Seconds(5.f);
    EXPECT_FLOAT_EQ(Math::Distance(swimmer->transform().Position(), start), 0.f);
    EXPECT_NEAR(Math::Distance(swimmer->transform().Forward(), facing), 0.f, 1e-5f);
}

}  // namespace
