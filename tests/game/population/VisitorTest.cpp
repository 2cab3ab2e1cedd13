/*
 * Runs AIMovement visitors beside an AIManager and checks how long they rest, how the body is
 * posed on a sunbed and how the sunbed points are shared. The manager's list holds the free
 * points; a visitor's point leaves the list while its activity is a sunbed and comes back
 * afterwards. The tests do not choose an activity: they step the world and react to the one that
 * comes up, within a time limit.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "engine/nav/NavMeshAgent.h"
#include "engine/tween/TweenManager.h"
#include "game/population/AIManager.h"
#include "game/population/AIMovement.h"
#include "support/TestWorld.h"

namespace {

using Type = AIMovement::MovementType;

// Visitors without a navigation world stay where they are put: with the sunbed points where they stand, every
// activity arrives at once and the rests follow one another.
class VisitorTest : public ::testing::Test {
protected:
    // Gives rests of 10 / 10 = 1 s at a spot and 10 s elsewhere, far enough apart for a tolerance
    // of 0.05 s.
    static constexpr float kWaitingTime = 10.f;

    VisitorTest() {
        TweenManager::Install(test.world());
        // The manager has to exist before a sunbed is added, since `AddSunbed` writes straight
        // into its list.
        manager = test.Create("AIManager")->AddComponent<AIManager>();
    }

    /// A sunbed at `position` with its point on it.
    GameObject* AddSunbed(const char* name, const Vector3& position) {
        GameObject* sunbed = test.Create(name);
        sunbed->transform().SetPosition(position);
        GameObject* point = test.Create(std::string(name) + "Point", &sunbed->transform());
        manager->sunbeds.emplace_back(point);
        return point;
    }

    // The body is a child object of its own, so it can be posed on a sunbed apart from the
    // visitor's root. The visitor must be recorded in `visitors`, because `SunbedsAccountedFor`
    // finds the holders there.
    AIMovement* AddVisitor() {
        GameObject* object = test.Create("Visitor");
        object->AddComponent<NavMeshAgent>()->stoppingDistance = 0.1f;
        auto* visitor = object->AddComponent<AIMovement>();
        visitor->waitingTime = kWaitingTime;
        visitor->body = test.Create("Body", &object->transform());
        visitors.push_back(visitor);
        return visitor;
    }

    /// Every sunbed point is either free or held by one visitor, never both nor twice.
    ::testing::AssertionResult SunbedsAccountedFor(size_t total) const {
        std::multiset<const GameObject*> points;
        for (const Handle<GameObject>& point : manager->sunbeds) points.insert(point.Get());
        for (const AIMovement* visitor : visitors) {
            if (visitor->Type() == Type::SunbedLaying || visitor->Type() == Type::SunbedSitting) {
                points.insert(visitor->Target());
            }
        }
        // The total alone is not enough: with points A and B, A both free and held and B lost
        // still gives 2 of 2, and only the duplicate shows it.
        for (const GameObject* point : points) {
            if (points.count(point) != 1) return ::testing::AssertionFailure() << "a point is counted twice";
        }
        if (points.size() != total) return ::testing::AssertionFailure() << points.size() << " points of " << total;
        return ::testing::AssertionSuccess();
    }

    TestWorld test{7};
    AIManager* manager = nullptr;
    std::vector<AIMovement*> visitors;
};

TEST_F(VisitorTest, RestsATenthOfTheWaitingTimeAtASpotAndTheWholeOfItElsewhere) {
    AddSunbed("Sunbed", Vector3{0.f});
    AIMovement* visitor = AddVisitor();
    std::map<Type, std::vector<float>> rests;
    bool resting = false;
    float restStart = 0.f;
    Type restType = Type::RandomPoint;
    while (test.world().time().unscaledTime < 400.f) {
        test.Frame();
        const float now = test.world().time().unscaledTime;
        if (visitor->IsDestinationReached() && !resting) {
            resting = true;
            restStart = now;
            // Kept from the start of the rest, because the visitor may already have its next
            // activity, and so another type, when the flag drops.
            restType = visitor->Type();
        } else if (!visitor->IsDestinationReached() && resting) {
            resting = false;
            // Recorded only when a rest ends, so one cut short by the end of the loop does not
            // enter the comparison.
            rests[restType].push_back(now - restStart);
        }
    }
    ASSERT_EQ(rests.size(), 4u) << "every activity comes up";
    for (const auto& [type, durations] : rests) {
        const float expected = type == Type::RandomPoint ? kWaitingTime / 10.f : kWaitingTime;
        for (const float duration : durations) EXPECT_NEAR(duration, expected, 0.05f) << static_cast<int>(type);
    }
}

TEST_F(VisitorTest, SunbedPosesSitOnTheSunbedAndTheBodyComesBackOnTheWalk) {
    const Vector3 sunbedAt{0.f, 0.f, 0.f};
    AddSunbed("Sunbed", sunbedAt);
    AIMovement* visitor = AddVisitor();
    Transform& body = visitor->body->transform();
    bool sawLaying = false;
    bool sawSitting = false;
    while (test.world().time().unscaledTime < 600.f && !(sawLaying && sawSitting)) {
        test.Frame();
        if (!visitor->IsDestinationReached()) continue;
        const Type type = visitor->Type();
        if (type != Type::SunbedLaying && type != Type::SunbedSitting) continue;
        // Gives the body time to settle into its pose before it is measured.
        test.Seconds(0.5f);
        if (type == Type::SunbedLaying) {
            sawLaying = true;
            EXPECT_NEAR(body.Position().x, sunbedAt.x + AIMovement::kLayRight, 1e-3f);
            EXPECT_NEAR(body.Position().y, sunbedAt.y + AIMovement::kLayUp, 1e-3f);
        } else {
            sawSitting = true;
            // The visitor may sit on either side of the sunbed, so the signs of the offset and of
            // the facing are left open.
            EXPECT_NEAR(std::abs(body.Position().z - sunbedAt.z), AIMovement::kSitOffset, 1e-3f);
            EXPECT_NEAR(std::abs(body.Forward().x), 1.f, 1e-3f) << "sideways on the sunbed";
        }
        while (visitor->IsDestinationReached()) test.Frame();
        // The walk has only just begun, and the body needs a moment to leave its pose.
        test.Seconds(0.3f);
        // Unless the next activity is a sunbed again, the body is back at the root.
        if (visitor->Type() != Type::SunbedLaying && visitor->Type() != Type::SunbedSitting) {
            EXPECT_NEAR(Math::Magnitude(body.LocalPosition()), 0.f, 1e-3f);
        }
    }
    EXPECT_TRUE(sawLaying);
    EXPECT_TRUE(sawSitting);
}

TEST_F(VisitorTest, MoreVisitorsThanSunbedPointsNeverShareOne) {
    AddSunbed("SunbedA", Vector3{0.f});
    AddSunbed("SunbedB", Vector3{0.f});
    // With five visitors and two points, at least three must always be busy with something else.
    for (int i = 0; i < 5; ++i) AddVisitor();
    int onSunbeds = 0;
    while (test.world().time().unscaledTime < 300.f) {
        test.Frame();
        ASSERT_TRUE(SunbedsAccountedFor(2));
        for (const AIMovement* visitor : visitors) {
            onSunbeds += visitor->IsDestinationReached() && visitor->Type() == Type::SunbedLaying;
        }
    }
    // Without this the test would also pass if no visitor ever lay down, since untouched free
    // points add up too.
    EXPECT_GT(onSunbeds, 0);
}

// A visitor switched off mid-rest loses its routine: the sunbed point it held must come back.
TEST_F(VisitorTest, AVisitorSwitchedOffOnASunbedGivesItsPointBack) {
    AddSunbed("Sunbed", Vector3{0.f});
    AIMovement* visitor = AddVisitor();
    while (!(visitor->IsDestinationReached() && visitor->Type() == Type::SunbedLaying)) {
        ASSERT_LT(test.world().time().unscaledTime, 600.f);
        test.Frame();
    }
    // The only point is held by the resting visitor, so the free list must be empty before the
    // switch-off can prove anything.
    EXPECT_TRUE(manager->sunbeds.empty());
    visitor->gameObject().SetActive(false);
    test.Frame();
    EXPECT_EQ(manager->sunbeds.size(), 1u);
    EXPECT_EQ(visitor->Target(), nullptr);
    // Switched on again, it sets out on a new activity rather than standing stopped.
    visitor->gameObject().SetActive(true);
    test.Frame();
    // The visitor may pick the sunbed again at once, so the point may be either free or held here.
    EXPECT_TRUE(SunbedsAccountedFor(1));
    // A stopped agent is fine for a visitor that has arrived; one still on its way must have its
    // agent running.
    EXPECT_TRUE(visitor->IsDestinationReached() || !visitor->gameObject().GetComponent<NavMeshAgent>()->isStopped);
}

}  // namespace
