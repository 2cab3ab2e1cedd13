/*
 * Checks, one table row per case, how StickDirection turns a raw stick position into a direction:
 * zero near the centre, rescaled beyond that and limited to length 1 past the rim.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/player/PlayerMovement.h"
#include "support/CaseName.h"

namespace {

struct StickCase {
    std::string name;
    Vector2 stick;
    Vector3 direction;
};

class StickDirectionTest : public ::testing::TestWithParam<StickCase> {};

TEST_P(StickDirectionTest, TheStickSteersAsTheJoystickDoesPastItsDeadZone) {
    const StickCase& c = GetParam();
    const Vector3 d = PlayerMovement::StickDirection(c.stick);
    EXPECT_NEAR(d.x, c.direction.x, 1e-5f);
    EXPECT_NEAR(d.y, c.direction.y, 1e-5f);
    EXPECT_EQ(d.z, 0.f);
}

// The rows fit a dead zone of 0.2 with the rest stretched to the full range: (0.6 - 0.2) / (1 -
// 0.2) = 0.5. The drift row has length 0.192, just inside it, and the corner of length 1.41 is cut
// to 1.
INSTANTIATE_TEST_SUITE_P(
    Sticks, StickDirectionTest,
    ::testing::Values(StickCase{"at rest", {0.f, 0.f}, {0.f, 0.f, 0.f}},
                      StickCase{"drift inside the dead zone", {0.12f, -0.15f}, {0.f, 0.f, 0.f}},
                      StickCase{"just past the dead zone", {0.f, 0.6f}, {0.f, 0.5f, 0.f}},
                      StickCase{"full right", {1.f, 0.f}, {1.f, 0.f, 0.f}},
                      StickCase{"a corner beyond the rim", {1.f, 1.f}, {0.70710678f, 0.70710678f, 0.f}}),
    NamedCase());

}  // namespace
