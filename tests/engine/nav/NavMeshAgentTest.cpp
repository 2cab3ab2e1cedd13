#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavigationWorld.h"
#include "engine/physics/Collider.h"
#include "NavFixture.h"

namespace {

constexpr float kDt = TestWorld::kFrameTime;

class NavMeshAgentTest : public NavFixture {};

struct StopCase {
    const char* name;
    float stoppingDistance;
};

class NavMeshAgentStopTest : public NavFixture, public ::testing::WithParamInterface<StopCase> {};

TEST_P(NavMeshAgentStopTest, WalksToDestinationAndStopsWithinStoppingDistance) {
    Ground({30, 10});
    NavMeshAgent* agent = Agent({-10, 0.5f, 0});
    agent->stoppingDistance = GetParam().stoppingDistance;
    const Vector3 goal{10, 0, 0};
    test.Frame();
    ASSERT_TRUE(agent->SetDestination(goal));
    EXPECT_TRUE(agent->PathPending() || agent->HasPath());

    float fastest = 0;
    float hardestChange = 0;  // of velocity in one frame
    float seconds = 0;
    Vector3 last = At(agent);
    Vector3 velocity = agent->Velocity();
    while (!Arrived(agent) && seconds < 15) {
        test.Frame();
        seconds += kDt;
        fastest = std::max(fastest, PlanarDistance(At(agent), last) / kDt);
        hardestChange = std::max(hardestChange, Math::Distance(agent->Velocity(), velocity));
        last = At(agent);
        velocity = agent->Velocity();
    }
    ASSERT_TRUE(Arrived(agent));
    const float gap = PlanarDistance(At(agent), goal);
    EXPECT_LE(gap, std::max(agent->stoppingDistance, 0.05f) + 1e-3f);
    EXPECT_GE(gap, agent->stoppingDistance - 0.1f);  // brakes to stop there, not at the goal
    EXPECT_LE(fastest, agent->speed * 1.01f);
    // Brakes in time rather than halting at once: no frame changes the velocity by much more than the
    // acceleration allows.
    EXPECT_LE(hardestChange, agent->acceleration * kDt * 2.f);
    EXPECT_GE(seconds, (20.f - agent->stoppingDistance) / agent->speed);
    EXPECT_EQ(At(agent).y, 0.5f);  // the object's height is its own
    EXPECT_GT(agent->transform().Forward().x, 0.99f);

    const Vector3 stopped = At(agent);
    test.Seconds(2);
    EXPECT_EQ(At(agent), stopped);
    EXPECT_TRUE(agent->HasPath());
}

INSTANTIATE_TEST_SUITE_P(NavStops, NavMeshAgentStopTest,
                         ::testing::Values(StopCase{"AtTheGoal", 0}, StopCase{"OneShort", 1},
                                           StopCase{"FarShort", 4}),
                         [](const auto& param) { return std::string(param.param.name); });

struct ObstacleCase {
    const char* name;
    bool sphere;
    Vector2 size;  // box size, or the sphere's radius in x
    float yaw;
};

class NavMeshAgentObstacleTest : public NavFixture, public ::testing::WithParamInterface<ObstacleCase> {};

TEST_P(NavMeshAgentObstacleTest, WalksAroundSolidColliderBetweenStartAndGoal) {
    const ObstacleCase& obstacle = GetParam();
    Ground({30, 24});
    if (obstacle.sphere) {
        test.Create("Rock")->AddComponent<SphereCollider>()->radius = obstacle.size.x;
    } else {
        Box(Vector3{0.f}, obstacle.size, obstacle.yaw);
    }
    NavMeshAgent* agent = Agent({-9, 0, 0});
    const Vector3 goal{9, 0, 0};
    const auto clearance = [&](const Vector3& p) {
        return obstacle.sphere ? Math::Magnitude(Vector3{p.x, 0, p.z}) - obstacle.size.x
                               : DistanceToBox(p, Vector3{0.f}, obstacle.size, obstacle.yaw);
    };
    test.Frame();
    ASSERT_TRUE(agent->SetDestination(goal));
    float tightest = std::numeric_limits<float>::max();
    float firstRemaining = 0;
    for (float t = 0; t < 20 && !Arrived(agent); t += kDt) {
        test.Frame();
        tightest = std::min(tightest, clearance(At(agent)));
        if (firstRemaining == 0 && agent->HasPath()) firstRemaining = agent->RemainingDistance();
    }
    ASSERT_TRUE(Arrived(agent));
    EXPECT_LT(PlanarDistance(At(agent), goal), 0.06f);
    // The centre keeps about the agent radius (0.5) clear, less the grid's rounding.
    EXPECT_GT(tightest, 0.3f);
    // Measured along the way round, not straight through.
    EXPECT_GT(firstRemaining, 18.f + 0.5f);
    EXPECT_LT(firstRemaining, 30.f);
}

INSTANTIATE_TEST_SUITE_P(NavObstacles, NavMeshAgentObstacleTest,
                         ::testing::Values(ObstacleCase{"Wall", false, {2, 12}, 0},
                                           ObstacleCase{"TurnedWall", false, {1, 14}, 30},
                                           ObstacleCase{"Rock", true, {4, 0}, 0}),
                         [](const auto& param) { return std::string(param.param.name); });

struct OffMeshCase {
    const char* name;
    Vector3 target;
    Vector3 expected;  // where the agent ends
};

class NavMeshAgentOffMeshTest : public NavFixture, public ::testing::WithParamInterface<OffMeshCase> {};

TEST_P(NavMeshAgentOffMeshTest, DestinationOffTheMeshGoesToNearestReachablePoint) {
    Ground({24, 24});        // walkable to +-11.5, the radius kept from the edges
    Box({5, 0, 0}, {4, 4});  // a crate: with the radius kept round it, its hole reaches x 2.25 to 7.75
    for (const float side : {-1.f, 1.f}) {
        Box({-5, 0, 4 + side * 3}, {7, 1});  // a closed pen round (-5, 4): its inside is mesh of its own
        Box({-5 + side * 3, 0, 4}, {1, 7});
    }
    NavMeshAgent* agent = Agent({0, 0, -8});
    test.Frame();
    const OffMeshCase& destination = GetParam();
    ASSERT_TRUE(agent->SetDestination(destination.target));
    ASSERT_TRUE(WalkUntilArrived(agent));
    EXPECT_NEAR(At(agent).x, destination.expected.x, 0.35f);
    EXPECT_NEAR(At(agent).z, destination.expected.z, 0.35f);
}

INSTANTIATE_TEST_SUITE_P(NavOffMesh, NavMeshAgentOffMeshTest,
                         ::testing::Values(OffMeshCase{"BeyondTheEdge", {40, 0, -3}, {11.5f, 0, -3}},
                                           OffMeshCase{"BeyondTheCorner", {30, 0, -30}, {11.5f, 0, -11.5f}},
                                           OffMeshCase{"InsideACrate", {6.5f, 0, 0.5f}, {7.75f, 0, 0.5f}},
                                           // Unreachable: the agent stops outside the wall nearest to it.
                                           OffMeshCase{"InsideAClosedPen", {-5, 0, 2.5f}, {-5, 0, -0.25f}}),
                         [](const auto& param) { return std::string(param.param.name); });

struct CrossingCase {
    const char* name;
    Vector3 startA, goalA, startB, goalB;
};

class NavMeshAgentCrossingTest : public NavFixture, public ::testing::WithParamInterface<CrossingCase> {};

TEST_P(NavMeshAgentCrossingTest, CrossingAgentsDoNotOverlap) {
    const CrossingCase& crossing = GetParam();
    Ground({30, 30});
    NavMeshAgent* a = Agent(crossing.startA, "A");
    NavMeshAgent* b = Agent(crossing.startB, "B");
    test.Frame();
    ASSERT_TRUE(a->SetDestination(crossing.goalA));
    ASSERT_TRUE(b->SetDestination(crossing.goalB));
    float closest = std::numeric_limits<float>::max();
    for (float t = 0; t < 15 && !(Arrived(a) && Arrived(b)); t += kDt) {
        test.Frame();
        closest = std::min(closest, PlanarDistance(At(a), At(b)));
    }
    EXPECT_TRUE(Arrived(a) && Arrived(b));
    EXPECT_LT(PlanarDistance(At(a), crossing.goalA), 0.06f);
    EXPECT_LT(PlanarDistance(At(b), crossing.goalB), 0.06f);
    EXPECT_GT(closest, (a->radius + b->radius) * 0.95f);
}

INSTANTIATE_TEST_SUITE_P(NavCrossings, NavMeshAgentCrossingTest,
                         ::testing::Values(CrossingCase{"HeadOn", {-8, 0, 0}, {8, 0, 0}, {8, 0, 0}, {-8, 0, 0}},
                                           CrossingCase{"RightAngle", {-8, 0, 0}, {8, 0, 0}, {0, 0, -8}, {0, 0, 8}},
                                           CrossingCase{"Diagonals", {-8, 0, -8}, {8, 0, 8}, {8, 0, -8}, {-8, 0, 8}}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(NavMeshAgentTest, IsStoppedHoldsTheAgentOnItsPathUntilReleased) {
    Ground({30, 10});
    NavMeshAgent* agent = Agent({-10, 0, 0});
    test.Frame();
    ASSERT_TRUE(agent->SetDestination({10, 0, 0}));
    test.Seconds(1);
    ASSERT_GT(Math::Magnitude(agent->Velocity()), 3.f);

    agent->isStopped = true;
    test.Frame();
    const Vector3 held = At(agent);
    test.Seconds(1);
    EXPECT_EQ(At(agent), held);
    EXPECT_EQ(agent->Velocity(), Vector3{0.f});
    EXPECT_TRUE(agent->HasPath());
    EXPECT_NEAR(agent->RemainingDistance(), 10.f - held.x, 0.05f);

    agent->isStopped = false;
    ASSERT_TRUE(WalkUntilArrived(agent));
    EXPECT_LT(PlanarDistance(At(agent), {10, 0, 0}), 0.06f);
}

TEST_F(NavMeshAgentTest, ZeroVelocityStopsCurrentMotionThenTheAgentWalksOn) {
    Ground({30, 10});
    NavMeshAgent* agent = Agent({-10, 0, 0});
    test.Frame();
    ASSERT_TRUE(agent->SetDestination({10, 0, 0}));
    test.Seconds(1);
    const float cruising = agent->Velocity().x;
    ASSERT_NEAR(cruising, agent->speed, 0.05f);

    agent->SetVelocity(Vector3{0.f});
    EXPECT_EQ(agent->Velocity(), Vector3{0.f});
    const Vector3 before = At(agent);
    test.Frame();
    // One frame of acceleration from rest instead of a frame at full speed.
    EXPECT_LE(PlanarDistance(At(agent), before), agent->acceleration * kDt * kDt + 1e-4f);
    EXPECT_TRUE(WalkUntilArrived(agent));
}

TEST_F(NavMeshAgentTest, ResetPathBrakesToAHaltAndForgetsTheDestination) {
    Ground({30, 10});
    NavMeshAgent* agent = Agent({-10, 0, 0});
    test.Frame();
    ASSERT_TRUE(agent->SetDestination({10, 0, 0}));
    test.Seconds(1);
    agent->ResetPath();
    EXPECT_FALSE(agent->HasPath());
    EXPECT_EQ(agent->RemainingDistance(), std::numeric_limits<float>::infinity());
    const Vector3 at = At(agent);
    test.Seconds(2);
    // Braking from 3.5 at 8 takes 3.5^2 / 16 = 0.77.
    EXPECT_NEAR(At(agent).x - at.x, 0.77f, 0.1f);
    EXPECT_EQ(agent->Velocity(), Vector3{0.f});
}

TEST_F(NavMeshAgentTest, PooledAgentLeavesTheCrowdWhenDeactivatedAndWorksWhenBack) {
    Ground({30, 10});
    NavMeshAgent* agent = Agent({-10, 0, 0});
    test.Frame();
    ASSERT_TRUE(agent->SetDestination({10, 0, 0}));
    test.Seconds(1);
    // More round trips than the crowd has places: a place left behind each time would fill it.
    for (int i = 0; i < NavigationWorld::kMaxAgents + 6; ++i) {
        agent->gameObject().SetActive(false);
        test.Frame();
        agent->gameObject().SetActive(true);
        test.Frame();
        ASSERT_TRUE(agent->IsOnNavMesh()) << i;
    }
    EXPECT_FALSE(agent->HasPath());  // the destination went with the deactivation

    // Placed at the start again, as a pool does.
    agent->gameObject().SetActive(false);
    EXPECT_FALSE(agent->Warp({-10, 0, 2}));  // not on a mesh while inactive; the transform still moves
    agent->gameObject().SetActive(true);
    test.Frame();
    EXPECT_EQ(At(agent), (Vector3{-10, 0, 2}));
    ASSERT_TRUE(agent->SetDestination({10, 0, 2}));
    ASSERT_TRUE(WalkUntilArrived(agent));
    EXPECT_LT(PlanarDistance(At(agent), {10, 0, 2}), 0.06f);
}

// An agent at rest sits the crowd's steps out while nothing moves near it; one walking up must still meet it.
TEST_F(NavMeshAgentTest, RestingAgentIsMetByOneWalkingUpAfterLongAlone) {
    Ground({30, 10});
    NavMeshAgent* resting = Agent({0, 0, 0}, "Resting");
    NavMeshAgent* walker = Agent({-12, 0, 0.1f}, "Walker");
    test.Seconds(2);
    ASSERT_TRUE(walker->SetDestination({12, 0, 0.1f}));
    float closest = std::numeric_limits<float>::infinity();
    for (int frame = 0; frame < 1200 && !Arrived(walker); ++frame) {
        test.Frame();
        closest = std::min(closest, PlanarDistance(At(resting), At(walker)));
    }
    EXPECT_TRUE(Arrived(walker));
    // Steered round it or pushed it aside, never through it.
    EXPECT_GT(closest, resting->radius + walker->radius - 0.2f);
}

// A new agent joins while others rest out of the crowd's steps: each keeps its own place and path.
TEST_F(NavMeshAgentTest, AgentJoiningWhileOthersRestTakesAPlaceOfItsOwn) {
    Ground({30, 10});
    NavMeshAgent* held = Agent({-10, 0, 0}, "Held");
    test.Frame();
    ASSERT_TRUE(held->SetDestination({10, 0, 0}));
    test.Seconds(1);
    held->isStopped = true;
    test.Seconds(1);
    const Vector3 heldAt = At(held);

    NavMeshAgent* late = Agent({0, 0, -4}, "Late");
    test.Frame();
    EXPECT_EQ(At(held), heldAt);
    EXPECT_NEAR(held->RemainingDistance(), 10.f - heldAt.x, 0.05f);
    ASSERT_TRUE(late->SetDestination({0, 0, 4}));
    held->isStopped = false;
    ASSERT_TRUE(WalkUntilArrived(held));
    EXPECT_LT(PlanarDistance(At(held), {10, 0, 0}), 0.06f);
    EXPECT_TRUE(WalkUntilArrived(late));
    EXPECT_LT(PlanarDistance(At(late), {0, 0, 4}), 0.06f);
}

TEST_F(NavMeshAgentTest, WarpAndTransformMovesPlaceTheAgent) {
    Ground({30, 10});
    NavMeshAgent* agent = Agent({-10, 0, 0});
    test.Frame();
    // Off the mesh's edge: placed on the nearest point, at rest, without a path.
    ASSERT_TRUE(agent->SetDestination({10, 0, 0}));
    test.Seconds(1);
    EXPECT_TRUE(agent->Warp({0, 0, 5.2f}));
    EXPECT_NEAR(At(agent).z, 4.5f, 0.3f);
    EXPECT_FALSE(agent->HasPath());
    EXPECT_EQ(agent->Velocity(), Vector3{0.f});

    // Moving the transform from code keeps the destination.
    ASSERT_TRUE(agent->SetDestination({10, 0, 0}));
    test.Seconds(0.5f);
    agent->transform().SetPosition({-12, 0, -2});
    test.Frame();
    EXPECT_LT(At(agent).x, -11.5f);
    ASSERT_TRUE(WalkUntilArrived(agent));
    EXPECT_LT(PlanarDistance(At(agent), {10, 0, 0}), 0.06f);
}

TEST_F(NavMeshAgentTest, AgentsBeyondTheCrowdsPlacesWaitForOne) {
    Ground({40, 40});
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < NavigationWorld::kMaxAgents + 1; ++i) {
        agents.push_back(Agent({-18.f + (i % 12) * 3.f, 0, -18.f + (i / 12) * 3.f}));
    }
    test.Frame();
    EXPECT_TRUE(agents.front()->IsOnNavMesh());
    EXPECT_FALSE(agents.back()->IsOnNavMesh());
    EXPECT_FALSE(agents.back()->SetDestination({0, 0, 0}));
    Destroy(&agents.front()->gameObject());
    test.Frame();
    test.Frame();
    EXPECT_TRUE(agents.back()->IsOnNavMesh());
    EXPECT_TRUE(agents.back()->SetDestination({0, 0, 0}));
}

TEST_F(NavMeshAgentTest, WalksAcrossAdjoiningSurfaces) {
    // Sand and grass as on the beach: two grounds meeting, the grass a little lower.
    Ground({20, 10}, {0, 0, 5}, "Sand");
    Ground({20, 10.5f}, {0, -0.02f, -4.75f}, "Grass");
    NavMeshAgent* agent = Agent({0, 0, 8});
    test.Frame();
    ASSERT_TRUE(agent->SetDestination({0, 0, -8}));
    ASSERT_TRUE(WalkUntilArrived(agent));
    EXPECT_LT(PlanarDistance(At(agent), {0, 0, -8}), 0.06f);
}

}  // namespace
