/*
 * Drives one AIMovement frame by frame and checks when its walk counts as finished: by distance,
 * by time spent near the point, or by a longest walk time. The fixture places the character by
 * hand and sends it to the origin, so its squared distance can be worked out from the coordinates
 * alone.
 */
#include <gtest/gtest.h>

#include "engine/nav/NavMeshAgent.h"
#include "game/population/AIMovement.h"
#include "support/TestWorld.h"

namespace {

// Without a navigation world the agent stays where it is put, so the arrival test sees exact distances.
class AIMovementTest : public ::testing::Test {
protected:
    AIMovementTest() {
        GameObject* object = test.Create("Visitor");
        agent = object->AddComponent<NavMeshAgent>();
        agent->stoppingDistance = 1.f;
        movement = object->AddComponent<AIMovement>();
        test.Frame();
    }

    /// Sends the character to the origin from `from`.
    void WalkFrom(const Vector3& from) {
        movement->transform().SetPosition(from);
        movement->WalkToPoint(Vector3{0.f}, nullptr);
    }

    TestWorld test;
    NavMeshAgent* agent = nullptr;
    AIMovement* movement = nullptr;
};

TEST_F(AIMovementTest, SquaredDistanceAtTheStoppingDistanceArrives) {
    WalkFrom({1.f, 0.f, 0.f});
    test.Frame();
    EXPECT_TRUE(movement->IsDestinationReached());
    EXPECT_TRUE(agent->isStopped);
    EXPECT_FLOAT_EQ(movement->Speed(), 0.f);
    EXPECT_FALSE(movement->IsMove());
}

TEST_F(AIMovementTest, TimeWithinSquaredDistanceTwoAddsUpToHalfASecond) {
    WalkFrom({1.f, 0.f, 1.f});
    test.Seconds(0.3f);
    EXPECT_FALSE(movement->IsDestinationReached());
    // The squared distance is now 1 + 1.0201 = 2.0201, just over the limit of 2, while {1, 0, 1}
    // gives exactly 2 and counts.
    movement->transform().SetPosition({1.f, 0.f, 1.01f});
    test.Seconds(1.f);
    EXPECT_FALSE(movement->IsDestinationReached()) << "farther away nothing counts";
    movement->transform().SetPosition({1.f, 0.f, 1.f});
    test.Seconds(0.15f);
    EXPECT_FALSE(movement->IsDestinationReached());
    // Time near the point adds up to 0.3 + 0.15 = 0.45 s before this step and 0.52 s after it.
    test.Seconds(0.07f);
    EXPECT_TRUE(movement->IsDestinationReached()) << "the time near the point is not cleared in between";
}

TEST_F(AIMovementTest, WalkEndsAfterItsLongestTimeWhereverItStands) {
    WalkFrom({10.f, 0.f, 0.f});
    test.Seconds(5.f);
    EXPECT_FALSE(movement->IsDestinationReached()) << "without a longest time the walk goes on";
    movement->maxWalkTime = 2.f;
    // A new walk has to start its own clock: the 5 s already walked would otherwise end it before
    // the 1.95 s check.
    WalkFrom({10.f, 0.f, 0.f});
    test.Seconds(1.95f);
    EXPECT_FALSE(movement->IsDestinationReached());
    test.Seconds(0.1f);
    EXPECT_TRUE(movement->IsDestinationReached());
}

}  // namespace
