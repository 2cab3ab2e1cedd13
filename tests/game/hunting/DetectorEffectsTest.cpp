/*
 * Checks what the player sees while detecting: the rings of treasure points and of the wave
 * detector, the arc indicator and the range detector's cone. Each test places a point at a known
 * distance, steps the world and reads back the scales, colours and material values. That distance
 * drives the ring opacity, the pace of the rings, the arc's width and the cone's colour. New
 * components start in the next frame, so a frame is stepped before their state is read.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/MeshRenderer.h"
#include "game/hunting/RangeDetector.h"
#include "game/hunting/TreasureWaveSegment.h"
#include "game/hunting/WaveDetector.h"
#include "game/hunting/WaveSegment.h"
#include "tests/game/hunting/BuiltHuntFixture.h"

namespace {

using Json = nlohmann::json;

// Shared by the wave detector tests, while the single-ring tests use only its "segment" part. The
// radius 3 becomes the ring's target scale.
const Json kWave{{"segmentCount", 3},
                 {"segment", {{"radius", 3.0}, {"width", 0.1}, {"color", "#FFFFFFC0"}}},
                 {"indicator", {{"radius", 1.5}, {"innerRadius", 1.2}, {"height", 0.0}, {"color", "#FFE14D"}}}};

using DetectorEffectsTest = BuiltHuntTest;

// A ring that has merely faded out does not count: its scale must be back at zero and its colour
// back at the base colour.
bool AtRest(const WaveSegment& ring) {
    return ring.transform().LocalScale() == Vector3{0.f} && ring.RingMaterial()->MainColor() == ring.BaseColor();
}

// ---------------------------------------------------------------- rings

TEST_F(DetectorEffectsTest, RingGrowsAndFadesForOneSecondThenRestsAgain) {
    GameObject* object = test.world().Instantiate(TemplateRegistry::Make("Ring", "WaveSegment", kWave["segment"]));
    test.Frame();
    auto& ring = *object->GetComponent<WaveSegment>();
    EXPECT_TRUE(AtRest(ring));
    EXPECT_EQ(ring.TargetScale(), Vector3{3.f});
    ring.StartAnimation(42.f);  // the argument is not used
    test.Seconds(0.5f);
    EXPECT_GT(ring.transform().LocalScale().x, 1.5f);
    EXPECT_LT(ring.RingMaterial()->MainColor().a, ring.BaseColor().a);
    // Brings the total to 1.05 s, just past the one second a ring takes.
    test.Seconds(0.55f);
    EXPECT_TRUE(AtRest(ring));
}

TEST_F(DetectorEffectsTest, RingRestartedMidwayIsResetWhenItsFirstFadeEnds) {
    GameObject* object = test.world().Instantiate(TemplateRegistry::Make("Ring", "WaveSegment", kWave["segment"]));
    test.Frame();
    auto& ring = *object->GetComponent<WaveSegment>();
    ring.StartAnimation(1.f);
    test.Seconds(0.6f);
    ring.StartAnimation(1.f);
    // 0.6 + 0.45 = 1.05 s after the first start, but only 0.45 s after the second. The ring is at
    // rest because the first fade's end also ends the second run; the wait below passes the second
    // run's own end at 1.6 s.
    test.Seconds(0.45f);
    EXPECT_TRUE(AtRest(ring)) << "the first fade's end resets the ring, new tweens and all";
    test.Seconds(0.6f);
    EXPECT_TRUE(AtRest(ring));
}

TEST_F(DetectorEffectsTest, TreasureRingStartsItsNextFadeMoreOpaqueTheNearerTheDetector) {
    // Never caught here: only this test starts the ring.
    auto* detector = MakeDetector("TreasureDetector");
    // The long reach keeps the point a target at 15 units, and a visibility distance of 0 keeps it
    // from being caught, which would start the ring by itself.
    detector->detectionDistance = 30.f;
    detector->targetVisibilityDistance = 0.f;
    TreasurePoint* point = MakePoint({0.f, 0.f, 5.f});
    test.Frame();
    TreasureWaveSegment& ring = *point->WaveSegments().front();
    const Color authored = ring.BaseColor();
    ring.StartAnimation(1.f);
    // The alpha is 1 - distance / 10 and is not clamped: 5 gives 0.5, 0.01 gives 0.999 and 15
    // gives -0.5. Only alpha follows the distance; red stays as authored. All three steps fall
    // within the ring's one second.
    for (const auto& [distance, alpha] : {std::pair{5.f, 0.5f}, {0.01f, 0.999f}, {15.f, -0.5f}}) {
        point->transform().SetPosition({0.f, 0.f, distance});
        test.Frame();
        EXPECT_NEAR(ring.BaseColor().a, alpha, 1e-4f) << distance;
        EXPECT_EQ(ring.BaseColor().r, authored.r);
    }
    test.Seconds(1.1f);
    EXPECT_FALSE(ring.IsAnimating());
    const float restingAlpha = ring.BaseColor().a;
    point->transform().SetPosition({0.f, 0.f, 2.f});
    test.Frame();
    EXPECT_EQ(ring.BaseColor().a, restingAlpha) << "at rest the ring follows nobody";
    // The detector still has a distance to its target, so the alpha stood still because the ring
    // rests, not because the target was lost.
    EXPECT_GT(detector->Distance(), 0.f);
}

// ---------------------------------------------------------------- the points' rings

TEST_F(DetectorEffectsTest, CaughtPointPulsesItsRingsUntilASecondAfterTheDetectorLeaves) {
    MakeDetector("TreasureDetector");
    TreasurePoint* point = MakePoint({0.f, 0.f, 1.f});
    test.Frame();
    EXPECT_TRUE(point->IsWaveActive());
    test.Frames(5);
    TreasureWaveSegment& ring = *point->WaveSegments().front();
    EXPECT_TRUE(ring.IsAnimating());
    point->transform().SetPosition({0.f, 0.f, 30.f});  // out of reach: no longer caught
    test.Seconds(1.f + 0.5f + 0.1f);  // the timer runs out, the pass in progress ends
    EXPECT_FALSE(point->IsWaveActive());
}

TEST_F(DetectorEffectsTest, FullBackpackRenewsTheCaughtWindowWithoutRings) {
    MakeDetector("TreasureDetector");
    // Capacity 0 makes the backpack full from the start.
    MakeBackpack(0);
    TreasurePoint* point = MakePoint({0.f, 0.f, 1.f});
    test.Frames(3);
    // The timer covers the second after the last catch, so a value this high means the point still
    // counts as caught although no ring runs.
    EXPECT_GT(point->InRangeTimer(), 0.9f);
    EXPECT_FALSE(point->IsWaveActive());
}

TEST_F(DetectorEffectsTest, PointWithoutRingsIsCaughtWithoutEnteringTheRingRoutine) {
    MakeDetector("TreasureDetector");
    // Built without the template, so it has no rings, and it has to be listed by hand for the
    // detector to find it.
    auto* point = test.Create("Bare")->AddComponent<TreasurePoint>();
    point->transform().SetPosition({0.f, 0.f, 1.f});
    manager->PointsList.push_back(point);
    test.Frames(3);  // would hang in a routine that never waits
    EXPECT_GT(point->InRangeTimer(), 0.9f);
    EXPECT_FALSE(point->IsWaveActive());
}

TEST_F(DetectorEffectsTest, PointHiddenMidPulseStartsPulsingAgainOnceShown) {
    MakeDetector("TreasureDetector");
    TreasurePoint* point = MakePoint({0.f, 0.f, 1.f});
    test.Frames(3);
    ASSERT_TRUE(point->IsWaveActive());
    point->gameObject().SetActive(false);
    test.Frame();
    // The flag has to drop when the object is hidden, or it would report a pulse that no longer
    // runs.
    EXPECT_FALSE(point->IsWaveActive());
    point->gameObject().SetActive(true);
    test.Frames(3);
    EXPECT_TRUE(point->IsWaveActive());
}

// ---------------------------------------------------------------- the wave detector

class WaveDetectorTest : public BuiltHuntTest {
protected:
    WaveDetector* Make(const Vector3& position = Vector3{0.f}) {
        // kWave is merged over the fixture's cone and volume data, so this detector has a pool of
        // three rings and an indicator.
        detector = MakeDetector<WaveDetector>("WaveDetector", position, kWave);
        return detector;
    }
    /// Seconds between the next two rings leaving.
    float RingInterval() {
        // A resting ring has scale zero, so any other scale means it is under way.
        const auto moving = [](const WaveSegment& ring) { return ring.transform().LocalScale() != Vector3{0.f}; };
        std::vector<bool> wasMoving;
        // Rings already growing when the measurement begins are noted, so they are not mistaken
        // for new departures.
        for (const Handle<WaveSegment>& ring : detector->SegmentPull()) wasMoving.push_back(moving(*ring));
        float now = 0.f;
        float lastStart = -1.f;
        for (int frame = 0; frame < 1200; ++frame) {
            test.Frame();
            now += TestWorld::kFrameTime;
            for (size_t i = 0; i < wasMoving.size(); ++i) {
                const bool isMoving = moving(*detector->SegmentPull()[i]);
                // A departure is the change from resting to moving. The first one sets the mark
                // and the second returns the difference.
                if (isMoving && !wasMoving[i]) {
                    if (lastStart >= 0.f) return now - lastStart;
                    lastStart = now;
                }
                wasMoving[i] = isMoving;
            }
        }
        // Fewer than two departures in 1200 frames; the negative value fails every interval check.
        return -1.f;
    }
    const Image& Sprite() const { return *detector->rangeSprite; }
    bool IndicatorShown() const { return detector->rangeObject->ActiveInHierarchy(); }

    WaveDetector* detector = nullptr;
};

TEST_F(WaveDetectorTest, PoolHoldsTheSceneCountOfRingsBelowTheDetector) {
    Make();
    test.Frame();
    ASSERT_EQ(detector->SegmentPull().size(), 3u);
    // As children of the detector the rings move along with it.
    for (const Handle<WaveSegment>& ring : detector->SegmentPull()) {
        EXPECT_EQ(ring->transform().Parent(), &detector->transform());
    }
    EXPECT_TRUE(detector->IsWaveRunning());
}

TEST_F(WaveDetectorTest, RingsLeaveEveryQuarterOfTheTargetsDistance) {
    Make();
    TreasurePoint* point = MakePoint({0.f, 0.f, 2.f});
    test.Frame();
    // A quarter of the distance, in seconds: 2 / 4 = 0.5, and 6 / 4 = 1.5 further down. The
    // tolerance allows for departures falling on whole frames.
    EXPECT_NEAR(RingInterval(), 0.5f, 0.04f);
    point->transform().SetPosition({0.f, 0.f, 6.f});
    RingInterval();  // the wait under way was timed at the old distance
    EXPECT_NEAR(RingInterval(), 1.5f, 0.04f);
}

TEST_F(WaveDetectorTest, WithoutATargetOrWithItAtDistanceZeroRingsKeepTheReachsPace) {
    Make();
    test.Frame();
    // 7 is the detection reach, giving 1.75 s. At distance zero a quarter of the distance would be
    // no wait at all, so the reach sets the pace there too.
    EXPECT_NEAR(RingInterval(), 7.f / 4.f, 0.04f);
    detector->detectionAngle = 0.f;  // the whole half-plane, edge included: a point right below is a target
    MakePoint(detector->transform().Position());
    test.Frame();
    ASSERT_TRUE(detector->HasTarget());
    ASSERT_EQ(detector->Distance(), 0.f);
    EXPECT_NEAR(RingInterval(), 7.f / 4.f, 0.04f);
}

TEST_F(WaveDetectorTest, HidingTheDetectorEndsTheRingsAndShowingItStartsThemAgain) {
    Make();
    test.Frames(3);
    detector->gameObject().SetActive(false);
    test.Frame();
    EXPECT_FALSE(detector->IsWaveRunning());
    detector->gameObject().SetActive(true);
    // Checked before any frame has run: showing the detector restarts the routine at once.
    EXPECT_TRUE(detector->IsWaveRunning());
    // Had the old routine survived beside the new one, rings would leave more often than every
    // 1.75 s.
    EXPECT_NEAR(RingInterval(), 7.f / 4.f, 0.04f) << "a single routine again";
}

TEST_F(WaveDetectorTest, EmptyPoolNeverEntersTheRingRoutine) {
    Json none = kWave;
    none["segmentCount"] = 0;
    // build is called directly below, without the fixture's MakeDetector, so the data it normally
    // adds is given here.
    none["volumeRadius"] = 0.45;
    none["cone"] = {{"reach", 2}, {"height", 0}, {"color", "#FFFFFF80"}};
    GameObject* refused = test.Create("Refused");
    EXPECT_THROW(TemplateRegistry::Make("Refused", "WaveDetector", none).build(*refused, none), AssetError)
        << "the scene must give the pool a ring";
    test.world().Destroy(refused);
    test.Frame();
    GameObject* object = test.Create("Bare");
    auto* bare = object->AddComponent<WaveDetector>();
    // Adding the component by hand bypasses the builder's check, so the detector itself has to
    // cope with an empty pool.
    bare->segmentCount = 0;
    test.Frames(3);  // would hang in a routine that never waits
    EXPECT_FALSE(bare->IsWaveRunning());
}

TEST_F(WaveDetectorTest, IndicatorFadesAndWidensWithTheTargetsDistance) {
    Make();
    TreasurePoint* point = MakePoint({0.f, 0.f, 1.f});
    struct Case {
        float distance, alpha, fill;
    };
    // Alpha is the absolute value of 1 - distance / 10, so it falls to 0 at 10 and rises again to
    // 0.5 at 15. Fill is distance / 20, capped at 0.45: 5 gives 0.25, while 10 would give 0.5 and
    // is held at 0.45.
    for (const Case c : {Case{1.f, 0.9f, 0.05f}, {5.f, 0.5f, 0.25f}, {9.f, 0.1f, 0.45f}, {10.f, 0.f, 0.45f},
                         {15.f, 0.5f, 0.45f}}) {
        // Raised so that the point is still a target at 15 units, beyond the usual reach of 7.
        detector->detectionDistance = 20.f;
        point->transform().SetPosition({0.f, 0.f, c.distance});
        test.Frame();
        ASSERT_TRUE(IndicatorShown()) << c.distance;
        EXPECT_NEAR(Sprite().color.a, c.alpha, 1e-4f) << c.distance;
        EXPECT_NEAR(Sprite().fillAmount, c.fill, 1e-4f) << c.distance;
        // The arc is turned back as it widens, which keeps its middle on the target: fill 0.05
        // gives 171 degrees, 0.25 gives 135 and 0.45 gives 99.
        const float angle = (c.fill * -360.f + 180.f) * 0.5f + 90.f;
        EXPECT_NEAR(Math::Angle(Sprite().transform().LocalRotation(), Math::Euler(0.f, 0.f, angle)), 0.f, 0.1f);
    }
}

TEST_F(WaveDetectorTest, IndicatorIsHiddenWithoutATargetAndUnderOneUnit) {
    Make();
    TreasurePoint* point = MakePoint({0.f, 0.f, 3.f});
    test.Frame();
    EXPECT_TRUE(IndicatorShown());
    point->transform().SetPosition({0.f, 0.f, 0.9f});
    test.Frame();
    EXPECT_FALSE(IndicatorShown());
    point->transform().SetPosition({0.f, 0.f, 3.f});
    test.Frame();
    EXPECT_TRUE(IndicatorShown());
    // Past the reach there is no target, which hides the indicator as the short distance did
    // above.
    point->transform().SetPosition({0.f, 0.f, 30.f});
    test.Frame();
    EXPECT_FALSE(IndicatorShown());
}

// The drawn arc lies on the sand and is centred on the direction to the target, whatever its width.
TEST_F(WaveDetectorTest, DrawnIndicatorPointsAtTheTarget) {
    Make();
    TreasurePoint* point = MakePoint({0.f, 0.f, 0.f});
    // About 5.4, 4.2 and 1.5 units away: more than the one unit below which the arc is hidden, and
    // within the reach of 7. The directions lie left of, right of and straight along the
    // detector's heading.
    for (const Vector3 offset : {Vector3{-2.f, 0.f, 5.f}, Vector3{3.f, 0.f, 3.f}, Vector3{0.f, 0.f, 1.5f}}) {
        point->transform().SetPosition(offset);
        test.Frames(2);  // a newly shown indicator is drawn from its next frame on
        const auto* renderer = detector->rangeSprite->gameObject().GetComponent<MeshRenderer>();
        const std::vector<Vertex>& vertices = renderer->mesh->Vertices();
        // Keeps the mean below from dividing by zero when nothing was drawn.
        ASSERT_GT(vertices.size(), 2u);
        const Transform& drawn = renderer->transform();
        // A symmetric arc: the mean of its vertices lies on its middle direction.
        const Vector3 centre = drawn.Position();
        Vector3 middle{0.f};
        for (const Vertex& vertex : vertices) middle += drawn.TransformPoint(vertex.position);
        middle /= static_cast<float>(vertices.size());
        EXPECT_NEAR(middle.y, centre.y, 1e-4f) << "flat on the sand";
        const Vector3 towards = Math::Normalized(offset);
        // A dot product above 0.99 allows the arc's middle to be about 8 degrees off.
        EXPECT_GT(glm::dot(Math::Normalized(middle - centre), towards), 0.99f) << offset.x << " " << offset.z;
        EXPECT_EQ(renderer->material->MainColor(), detector->rangeSprite->color);
    }
}

// ---------------------------------------------------------------- the range detector

TEST_F(DetectorEffectsTest, RangeConeRunsAlongItsGradientAndAmplitudeAsTheTargetNears) {
    const Json gradient{{"gradient", {{0, "#0000FF"}, {1, "#FF0000"}}}};
    auto* detector = MakeDetector<RangeDetector>("RangeDetector", Vector3{0.f}, gradient);
    // Out of reach, so the cone shows the start of its gradient, pure blue, and its lowest
    // amplitude, 1.
    TreasurePoint* point = MakePoint({0.f, 0.f, 30.f});
    test.Frame();
    const MaterialPtr& cone = detector->mesh->material;
    EXPECT_FLOAT_EQ(cone->GetFloat("_Amplitude"), 1.f);
    EXPECT_EQ(cone->GetColor("_Color"), Color(0.f, 0.f, 1.f));
    // Half the reach of 7, so the cone is halfway: amplitude 1 + 7 * 0.5 = 4.5 and red 0.5.
    point->transform().SetPosition({0.f, 0.f, 3.5f});
    test.Frame();
    EXPECT_FLOAT_EQ(cone->GetFloat("_Amplitude"), 4.5f);
    EXPECT_NEAR(cone->GetColor("_Color").r, 0.5f, 1e-5f);
    // Almost at the detector, which brings the cone to the far end of its gradient, red, with an
    // amplitude close to 1 + 7 = 8.
    point->transform().SetPosition(detector->transform().Position() + Vector3{0.f, 0.f, 1e-3f});
    test.Frame();
    EXPECT_NEAR(cone->GetFloat("_Amplitude"), 8.f, 1e-2f);
    EXPECT_NEAR(cone->GetColor("_Color").r, 1.f, 1e-3f);
    EXPECT_EQ(cone, detector->mesh->MaterialInstance()) << "the cone draws the detector's own material";
}

}  // namespace
