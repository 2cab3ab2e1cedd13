/*
 * Steps a physics world in exact fixed steps and checks trigger callbacks, forces, collisions and
 * queries against values worked out by hand. Tests place objects by transform or drive them
 * through a Rigidbody, step, and then read the callbacks logged on each object or the resulting
 * position and velocity. Two objects get an enter in the first step that finds them overlapping, a
 * stay in each later step and an exit once they part. Because a frame equals one step, the
 * expected counts and distances follow directly from the number of steps.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "support/TestWorld.h"

namespace {

// At this length 50 steps make one second, which is why speeds and distances after Steps(50) can
// be read as the same number.
constexpr float kStep = 0.02f;

/// Records trigger callbacks as "enter:Other" / "exit:Other" and counts stays.
class TriggerLog : public Component {
public:
    // Kept in order of arrival and compared as a whole list, so an extra, missing or swapped
    // callback fails the test.
    std::vector<std::string> events;
    int stays = 0;

    void OnTriggerEnter(Collider& other) override { events.push_back("enter:" + other.gameObject().Name()); }
    void OnTriggerStay(Collider&) override { ++stays; }
    void OnTriggerExit(Collider& other) override { events.push_back("exit:" + other.gameObject().Name()); }
};

using Events = std::vector<std::string>;

class PhysicsWorldTest : public ::testing::Test {
protected:
    TestWorld test;
    // Declared after the test world because it is installed into that world while the fixture is
    // being constructed.
    PhysicsWorld& physics = PhysicsWorld::Install(test.world());

    // The position is local: for an object with a parent it is an offset from the parent, not a
    // world position.
    GameObject* Make(const std::string& name, const Vector3& position, Transform* parent = nullptr) {
        GameObject* object = test.Create(name, parent);
        object->transform().SetLocalPosition(position);
        return object;
    }
    // Returns the concrete collider type so that a test can set size or radius on the result
    // before the first step. A box left at its default size is 1 wide, which the ray test relies
    // on when it expects a face at 2.5 on a box at 3.
    template <class Shape = BoxCollider>
    Shape* AddCollider(GameObject* object, bool trigger) {
        auto* collider = object->AddComponent<Shape>();
        collider->isTrigger = trigger;
        return collider;
    }
    TriggerLog* Log(GameObject* object) { return object->AddComponent<TriggerLog>(); }
    /// One frame of exactly one fixed step.
    void Steps(int count = 1) {
        for (int i = 0; i < count; ++i) test.Frame(kStep);
    }
};

TEST_F(PhysicsWorldTest, TriggerMovedByTransformEntersStaysAndExits) {
    GameObject* zone = Make("Zone", {0, 0, 0});
    AddCollider(zone, true)->size = {2, 1, 2};
    TriggerLog* zoneLog = Log(zone);
    GameObject* probe = Make("Probe", {3, 0, 0});
    AddCollider<SphereCollider>(probe, true)->radius = 0.5f;
    TriggerLog* probeLog = Log(probe);

    // The probe's edge is at 2.5 here, well clear of the zone's edge at 1, so nothing may be
    // logged yet.
    Steps(2);
    EXPECT_TRUE(zoneLog->events.empty());
    probe->transform().SetPosition({1.2f, 0, 0});  // edge at 0.7, inside the zone's edge at 1
    Steps();
    EXPECT_EQ(zoneLog->events, Events{"enter:Probe"});
    EXPECT_EQ(probeLog->events, Events{"enter:Zone"});
    // The step that brings the enter brings no stay; stays begin with the next step.
    EXPECT_EQ(zoneLog->stays, 0);
    // Moving by transform every step keeps the pair and its stays going.
    for (int i = 0; i < 5; ++i) {
        // Five moves of 0.1 take the probe from 1.2 to 0.7, overlapping all the way, so each of
        // the five steps adds one stay and no second enter.
        probe->transform().Translate({-0.1f, 0, 0});
        Steps();
    }
    EXPECT_EQ(zoneLog->stays, 5);
    EXPECT_EQ(probeLog->stays, 5);
    probe->transform().SetPosition({1.6f, 0, 0});  // edge at 1.1: apart
    // Three steps apart still give a single exit, and the stay count remains at 5 because the exit
    // step brings no stay.
    Steps(3);
    EXPECT_EQ(zoneLog->events, (Events{"enter:Probe", "exit:Probe"}));
    EXPECT_EQ(probeLog->events, (Events{"enter:Zone", "exit:Zone"}));
    EXPECT_EQ(zoneLog->stays, 5);
}

// Points are created at their zone's centre and then put in place, as spawn zones do: the jump must not leave
// their broad-phase bounds stretched over their neighbours, and a placement that follows a moving parent counts.
TEST_F(PhysicsWorldTest, PlacedTriggersKeepTightBoundsAndFollowTheirParent) {
    GameObject* zone = Make("Zone", {0, 0, 0});
    std::vector<GameObject*> points;
    for (int i = 0; i < 20; ++i) {
        GameObject* point = Make("Point", {0, 0, 0}, &zone->transform());
        AddCollider<SphereCollider>(point, true)->radius = 0.55f;
        // The points form four rows of five. Point 7, for example, gets x = 2 * 3 - 6 = 0 and z =
        // 3. Neighbours are 3 apart with a radius of 0.55, which leaves gaps of 1.9.
        point->transform().SetLocalPosition({static_cast<float>(i % 5) * 3.f - 6.f, 0, static_cast<float>(i / 5) * 3.f});
        points.push_back(point);
    }
    Steps();
    EXPECT_EQ(physics.PairCount(), 0u) << "points 3 apart share no broad-phase pair";

    GameObject* probe = Make("Probe", {40, 0, 0});
    AddCollider<SphereCollider>(probe, true)->radius = 0.5f;
    TriggerLog* probeLog = Log(probe);
    Steps();
    // The zone moves under the probe: its first point now overlaps it, though the point's own values never changed.
    zone->transform().SetPosition({46, 0, 0});
    // With the zone at 46 the first point, at local x = -6, lands on the probe at 40. The next one
    // is at 43 and stays clear, so exactly one enter is expected.
    Steps();
    EXPECT_EQ(probeLog->events, Events{"enter:Point"});
    zone->transform().SetPosition({0, 0, 0});
    Steps();
    EXPECT_EQ(probeLog->events, (Events{"enter:Point", "exit:Point"}));
    // The pairs must be gone again after the jump back from 46, so that long move may not leave
    // stretched bounds behind either.
    EXPECT_EQ(physics.PairCount(), 0u);
}

TEST(PhysicsInstallTest, PicksUpCollidersEnabledBeforeIt) {
    TestWorld test;
    GameObject* zone = test.Create("Zone");
    zone->AddComponent<BoxCollider>()->isTrigger = true;
    TriggerLog* log = zone->AddComponent<TriggerLog>();
    test.Create("Visitor")->AddComponent<SphereCollider>();
    // Both objects lie at the origin, but this step runs before there is a physics world. The
    // overlap must be reported as a new enter in the first step after Install.
    test.Frame(kStep);
    PhysicsWorld& physics = PhysicsWorld::Install(test.world());
    EXPECT_EQ(&PhysicsWorld::Install(test.world()), &physics);
    EXPECT_EQ(PhysicsWorld::Get(), &physics);
    test.Frame(kStep);
    EXPECT_EQ(log->events, Events{"enter:Visitor"});
}

// In the rows below, fires equals firstTrigger or secondTrigger; the kinematic body never changes
// the outcome.
struct PairCase {
    const char* name;
    bool firstTrigger;
    bool secondTrigger;
    bool secondKinematic;  // the second carries a kinematic Rigidbody, else both are static
    bool fires;
};

class PhysicsPairTest : public PhysicsWorldTest, public ::testing::WithParamInterface<PairCase> {};

TEST_P(PhysicsPairTest, OverlapFiresWhenOneSideIsATrigger) {
    const PairCase& pair = GetParam();
    GameObject* first = Make("First", {0, 0, 0});
    AddCollider(first, pair.firstTrigger);
    TriggerLog* firstLog = Log(first);
    // The sphere's centre sits on the corner of the unit box, so the two overlap from the first
    // step and stay that way.
    GameObject* second = Make("Second", {0.5f, 0, 0.5f});
    AddCollider<SphereCollider>(second, pair.secondTrigger);
    if (pair.secondKinematic) second->AddComponent<Rigidbody>()->isKinematic = true;
    Steps(3);
    EXPECT_EQ(firstLog->events, pair.fires ? Events{"enter:Second"} : Events{});
    // Of the three steps the first delivers the enter and the other two a stay each.
    EXPECT_EQ(firstLog->stays, pair.fires ? 2 : 0);
}

INSTANTIATE_TEST_SUITE_P(PhysicsPairs, PhysicsPairTest,
                         ::testing::Values(PairCase{"StaticTriggers", true, true, false, true},
                                           PairCase{"StaticTriggerAndSolid", false, true, false, true},
                                           PairCase{"KinematicTriggerAndStaticSolid", false, true, true, true},
                                           PairCase{"StaticSolids", false, false, false, false},
                                           PairCase{"KinematicSolidAndStaticSolid", false, false, true, false}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(PhysicsWorldTest, ChildColliderMovesWithParentBodyAndReportsToBoth) {
    GameObject* player = Make("Player", {0, 0, 0});
    // The body's own object has no collider. The sphere on the child belongs to this body, which
    // is why the player hears the child's triggers as well.
    auto* body = player->AddComponent<Rigidbody>();
    TriggerLog* playerLog = Log(player);
    GameObject* detector = Make("Detector", {2, 0, 0}, &player->transform());
    auto* volume = AddCollider<SphereCollider>(detector, true);
    TriggerLog* detectorLog = Log(detector);
    GameObject* point = Make("Point", {2, 0, 5});
    AddCollider(point, true);
    TriggerLog* pointLog = Log(point);

    Steps();
    EXPECT_EQ(volume->AttachedRigidbody(), body);
    // At 10 units a second, 50 steps of 0.02 s cover 10 units, so the detector passes the point at
    // z = 5 about halfway.
    body->SetVelocity({0, 0, 10});
    Steps(50);  // passes through the point and beyond
    EXPECT_NEAR(player->transform().Position().z, 10.f, 1e-3f);
    EXPECT_NEAR(detector->transform().Position().x, 2.f, 1e-4f);
    EXPECT_EQ(detectorLog->events, (Events{"enter:Point", "exit:Point"}));
    EXPECT_EQ(playerLog->events, (Events{"enter:Point", "exit:Point"}));
    // The other side is told about the collider's object, Detector, and not about the player that
    // carries the body.
    EXPECT_EQ(pointLog->events, (Events{"enter:Detector", "exit:Detector"}));

    // Teleporting the parent by transform carries the child collider along.
    body->SetVelocity({0, 0, 0});
    // The velocity was cleared first, so the step leaves the player where the transform put it,
    // with the detector right on the point.
    player->transform().SetPosition({0, 0, 5});
    Steps();
    EXPECT_EQ(pointLog->events.back(), "enter:Detector");
}

TEST_F(PhysicsWorldTest, DeactivatedObjectIsForgottenAndReturnsWithFreshEnter) {
    GameObject* zone = Make("Zone", {0, 0, 0});
    AddCollider(zone, true);
    TriggerLog* zoneLog = Log(zone);
    GameObject* visitor = Make("Visitor", {0.5f, 0, 0});
    AddCollider<SphereCollider>(visitor, true);
    TriggerLog* visitorLog = Log(visitor);
    Steps(2);
    ASSERT_EQ(zoneLog->events, Events{"enter:Visitor"});

    // Switching an object off drops its pairs silently. Code that tracks who is inside a trigger
    // can't count on an exit in this case.
    visitor->SetActive(false);
    Steps(3);
    EXPECT_EQ(zoneLog->events, Events{"enter:Visitor"});  // no exit on either side
    EXPECT_EQ(visitorLog->events, Events{"enter:Zone"});
    // The one stay comes from the second step before the deactivation; the three steps after it
    // add none.
    EXPECT_EQ(zoneLog->stays, 1);
    // The circle spans x = 0.85 to 0.95, beyond the zone's edge at 0.5, so the zone, which is
    // still active, can't answer in the visitor's place.
    EXPECT_TRUE(physics.OverlapCircle({0.9f, 0, 0}, 0.05f).empty());

    visitor->SetActive(true);
    Steps();
    EXPECT_EQ(zoneLog->events, (Events{"enter:Visitor", "enter:Visitor"}));
    EXPECT_EQ(visitorLog->events, (Events{"enter:Zone", "enter:Zone"}));

    // A disabled collider is forgotten the same way.
    visitor->GetComponent<SphereCollider>()->SetEnabled(false);
    // A step passes with the collider off, and the return then counts as a new overlap.
    Steps();
    visitor->GetComponent<SphereCollider>()->SetEnabled(true);
    Steps();
    EXPECT_EQ(zoneLog->events, (Events{"enter:Visitor", "enter:Visitor", "enter:Visitor"}));
}

/// Counts every trigger callback it gets.
class CallCounter : public Component {
public:
    // The counter lives outside the component, so it can still be read after the victims and their
    // components have been destroyed.
    explicit CallCounter(int& calls) : _calls(calls) {}
    void OnTriggerEnter(Collider&) override { ++_calls; }
    void OnTriggerStay(Collider&) override { ++_calls; }
    void OnTriggerExit(Collider&) override { ++_calls; }

private:
    int& _calls;
};

/// Destroys whatever it touches, and disables the collider of anything tagged "Fragile".
class Destroyer : public Component {
public:
    int enters = 0;
    // Both branches change the world while trigger callbacks are being delivered, which is what
    // the test below puts to the test. Destroying removes the whole object, while disabling leaves
    // the object and switches off just its collider.
    void OnTriggerEnter(Collider& other) override {
        ++enters;
        if (other.gameObject().CompareTag("Fragile")) {
            other.SetEnabled(false);
        } else {
            Destroy(&other.gameObject());
        }
    }
};

TEST_F(PhysicsWorldTest, CallbacksMayDestroyObjectsAndDisableColliders) {
    GameObject* hole = Make("Hole", {0, 0, 0});
    // The hole reaches from -2 to 2, so the victims at -1, 0 and 1 are all inside from the first
    // step and their callbacks fall into the same step.
    AddCollider(hole, true)->size = {4, 1, 4};
    auto* destroyer = hole->AddComponent<Destroyer>();
    int victimCalls = 0;
    for (int i = 0; i < 3; ++i) {
        GameObject* victim = Make("Victim" + std::to_string(i), {-1.f + i, 0, 0});
        AddCollider<SphereCollider>(victim, true);
        victim->AddComponent<Rigidbody>();
        victim->AddComponent<CallCounter>(victimCalls);
        if (i == 2) victim->SetTag("Fragile");
    }
    Steps(3);
    // Three enters after three steps mean one per victim: the fragile one, which still exists, is
    // not reported again.
    EXPECT_EQ(destroyer->enters, 3);
    EXPECT_EQ(test.world().Find("Victim0"), nullptr);
    EXPECT_EQ(test.world().Find("Victim1"), nullptr);
    ASSERT_NE(test.world().Find("Victim2"), nullptr);
    // No victim heard anything once the hole had dealt with it, and the disabled one is not entered again.
    EXPECT_EQ(victimCalls, 0);
}

// The expected speed is measured along x after a single step.
struct ForceCase {
    ForceMode mode;
    Vector3 force;
    float expectedSpeed;
};

TEST_F(PhysicsWorldTest, ForcesChangeVelocityByModeAndMass) {
    const ForceCase cases[] = {
        {ForceMode::Impulse, {4, 0, 0}, 2},         // 4 / mass 2
        {ForceMode::VelocityChange, {4, 0, 0}, 4},  // ignores mass
        {ForceMode::Force, {100, 0, 0}, 1},         // 100 / 2 over one 0.02 s step
    };
    for (const ForceCase& force : cases) {
        GameObject* object = Make("Body", {0, 0, 0});
        auto* body = object->AddComponent<Rigidbody>();
        body->mass = 2;
        body->fixedRotation = true;
        // The body goes through one step before it is pushed, and its velocity is read after
        // exactly one more.
        Steps();
        body->AddForce(force.force, force.mode);
        Steps();
        EXPECT_NEAR(body->Velocity().x, force.expectedSpeed, 1e-4f) << static_cast<int>(force.mode);
        EXPECT_EQ(body->Velocity().y, 0.f);
        // The bodies share one place, so each is switched off before the next case begins.
        object->SetActive(false);
    }
}

TEST_F(PhysicsWorldTest, ImpulseMovesBodyAndDragSlowsIt) {
    GameObject* free = Make("Free", {0, 0, 0});
    auto* freeBody = free->AddComponent<Rigidbody>();
    GameObject* damped = Make("Damped", {0, 0, 5});
    auto* dampedBody = damped->AddComponent<Rigidbody>();
    dampedBody->linearDrag = 1;
    Steps();
    freeBody->AddForce({0, 0, 3}, ForceMode::Impulse);
    dampedBody->AddForce({0, 0, 3}, ForceMode::Impulse);
    Steps(50);
    // An impulse of 3 gives a speed of 3 at the default mass, and one second at that speed covers
    // 3 units.
    EXPECT_NEAR(freeBody->Velocity().z, 3.f, 1e-4f);
    EXPECT_NEAR(free->transform().Position().z, 3.f, 1e-3f);
    // With a drag of 1 each step divides the speed by 1 + 1 * 0.02 = 1.02, which leaves about 1.11
    // after 50 steps. The distance covered is then about 1.9, below the bound of 2.1.
    EXPECT_NEAR(dampedBody->Velocity().z, 3.f / std::pow(1.02f, 50.f), 1e-3f);
    EXPECT_LT(damped->transform().Position().z - 5.f, 3.f * 0.7f);
}

TEST_F(PhysicsWorldTest, FixedRotationKeepsBodyFromTurningOnOffCentreHit) {
    // The free crate serves as the control: it shows that this hit does turn a body, so the
    // unchanged heading with fixedRotation means something.
    for (const bool fixed : {false, true}) {
        // The crate's front spans z = -0.5 to 0.5, so the post at z = 0.4 catches it near one
        // corner.
        GameObject* post = Make("Post", {3, 0, 0.4f});
        AddCollider<SphereCollider>(post, false)->radius = 0.2f;
        GameObject* crate = Make("Crate", {0, 0, 0});
        AddCollider(crate, false);
        auto* body = crate->AddComponent<Rigidbody>();
        body->fixedRotation = fixed;
        Steps();
        body->SetVelocity({5, 0, 0});
        // The face starts at 0.5 and meets the post at 2.8, which takes 2.3 units or 23 steps at
        // 0.1 each. The remaining steps let the turn develop.
        Steps(40);
        const float yaw = Math::Angle(crate->transform().Rotation(), Math::Identity);
        if (fixed) {
            EXPECT_NEAR(yaw, 0.f, 1e-3f);
        } else {
            EXPECT_GT(yaw, 5.f);
            // The corner on the +z side is held back, so the heading (+x) swings towards +z.
            EXPECT_GT(crate->transform().Right().z, 0.05f);
        }
        EXPECT_NEAR(crate->transform().Up().y, 1.f, 1e-5f);  // turns about y only
        // Both objects leave the scene so that the second pass starts with a clear path.
        post->SetActive(false);
        crate->SetActive(false);
    }
}

TEST_F(PhysicsWorldTest, RaycastReturnsNearestHitInLayerMask) {
    // The boxes stand at x = 3, 6 and 9. The nearest is a trigger on layer 1, so layer masks and
    // the trigger flag can each be shown to skip it.
    const int layers[] = {1, 2, 0};
    for (int i = 0; i < 3; ++i) {
        GameObject* box = Make("Box" + std::to_string(i), {3.f * (i + 1), 0, 0});
        AddCollider(box, i == 0);
        box->SetLayer(layers[i]);
    }
    GameObject* scaled = Make("Scaled", {0, 0, 6});
    scaled->transform().SetLocalScale({2, 1, 2});
    AddCollider(scaled, false);
    Steps();

    RaycastHit hit;
    ASSERT_TRUE(physics.Raycast({0, 1, 0}, {1, 0, 0}, 100, hit));
    EXPECT_EQ(hit.collider->gameObject().Name(), "Box0");
    EXPECT_NEAR(hit.distance, 2.5f, 1e-4f);
    EXPECT_NEAR(hit.point.x, 2.5f, 1e-4f);
    EXPECT_EQ(hit.point.y, 1.f);
    EXPECT_NEAR(hit.normal.x, -1.f, 1e-4f);

    // Layer masks are bit sets: bit 2 admits layer 2, so the ray passes Box0 and hits the box
    // behind it.
    ASSERT_TRUE(physics.Raycast({0, 0, 0}, {1, 0, 0}, 100, hit, 1u << 2));
    EXPECT_EQ(hit.collider->gameObject().Name(), "Box1");
    // All layers are admitted here, but the last argument leaves out triggers, so Box0 is passed
    // over for another reason.
    ASSERT_TRUE(physics.Raycast({0, 0, 0}, {1, 0, 0}, 100, hit, ~0u, false));
    EXPECT_EQ(hit.collider->gameObject().Name(), "Box1");
    EXPECT_FALSE(physics.Raycast({0, 0, 0}, {1, 0, 0}, 100, hit, 1u << 5));
    // The first face is at 2.5, just past the ray's length of 2.4.
    EXPECT_FALSE(physics.Raycast({0, 0, 0}, {1, 0, 0}, 2.4f, hit));
    EXPECT_FALSE(physics.Raycast({0, 0, 0}, {0, -1, 0}, 100, hit));

    // A ray going down as well: distance along the ray, point on it; the scale doubles the box.
    ASSERT_TRUE(physics.Raycast({0, 4, 0}, {0, -3, 4}, 100, hit));
    EXPECT_EQ(hit.collider->gameObject().Name(), "Scaled");
    // The direction need not have length 1: (0, -3, 4) has length 5 and becomes (0, -0.6, 0.8).
    // Reaching z = 5 takes 5 / 0.8 = 6.25, and by then y = 4 - 0.6 * 6.25 = 0.25.
    EXPECT_NEAR(hit.distance, 6.25f, 1e-3f);  // the plane reaches z = 5 after 5 of 4/5 per unit
    EXPECT_NEAR(hit.point.y, 0.25f, 1e-3f);

    // Triggers are included by default, and the hits come back nearest first.
    const std::vector<RaycastHit> all = physics.RaycastAll({0, 0, 0}, {1, 0, 0}, 100);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_LT(all[0].distance, all[1].distance);
    EXPECT_LT(all[1].distance, all[2].distance);

    // Box0 ends at 3.5 and Box1 begins at 5.5. The first circle spans 3.7 to 4.7 and fits between
    // them; the second spans 3.4 to 5.6 and reaches both, and the mask then leaves just Box1.
    EXPECT_EQ(physics.OverlapCircle({4.2f, 0, 0}, 0.5f).size(), 0u);
    EXPECT_EQ(physics.OverlapCircle({4.5f, 0, 0}, 1.1f).size(), 2u);
    EXPECT_EQ(physics.OverlapCircle({4.5f, 0, 0}, 1.1f, 1u << 2).size(), 1u);
}

TEST_F(PhysicsWorldTest, SolidBodyIsStoppedByStaticWall) {
    GameObject* wall = Make("Wall", {3, 0, 0});
    AddCollider(wall, false)->size = {1, 1, 10};
    TriggerLog* wallLog = Log(wall);
    GameObject* player = Make("Player", {0, 0, 0});
    AddCollider<SphereCollider>(player, false)->radius = 0.5f;
    auto* body = player->AddComponent<Rigidbody>();
    body->fixedRotation = true;
    Steps();
    for (int i = 0; i < 100; ++i) {
        // The push is repeated every step, so the wall has to hold against a body that keeps being
        // driven into it, while the small z part lets it slide.
        body->AddForce({0.2f, 0, 0.02f}, ForceMode::Impulse);
        Steps();
    }
    const Vector3 position = player->transform().Position();
    EXPECT_GT(position.x, 1.9f);
    // The wall's face is at 2.5 and the radius is 0.5, so the centre should come to rest at 2; the
    // extra 0.01 allows for solver tolerance.
    EXPECT_LT(position.x, 2.01f);
    EXPECT_GT(position.z, 1.f);  // slides along the wall
    EXPECT_TRUE(wallLog->events.empty());

    // MovePosition sweeps and is stopped too.
    body->SetVelocity({0, 0, 0});
    // The target lies on the far side of the wall. The velocity is cleared first, so this call
    // alone moves the body, and a plain jump would end at x = 5.
    body->MovePosition({5, 0, position.z});
    Steps();
    EXPECT_LT(player->transform().Position().x, 2.01f);
}

}  // namespace
