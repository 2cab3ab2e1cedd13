/*
 * Drives the sector detector through scans of the manager's points list and reads back the target,
 * the reported distance, the haptic pulses and the cone's material. Tests that call Detecting look
 * at the result of one scan; tests that step frames let the detector scan by itself and keep its
 * pulse running. The points list is the shared state: clearing it and adding points replaces what
 * the detector can see.
 */
#include <gtest/gtest.h>

#include "game/core/Settings.h"
#include "tests/game/hunting/HuntFixture.h"

namespace {

// The detector stands at the origin, its head (-X) pointing along -x; reach 7, visibility 1.8, angle 45
// (a sector of 60 degrees to either side of -x).
class TreasureDetectorTest : public HuntTest {
protected:
    TreasureDetectorTest() {
        detector = MakeDetector({0, 1, 0});
        GameObject* coneObject = test.Create("Cone", &detector->transform());
        cone = coneObject->AddComponent<MeshRenderer>(nullptr, MakeMaterial("DetectorCone"));
        detector->mesh = cone;
        // The first frame passes before a test body adds its points.
        test.Frame();
    }
    const Material& ConeMaterial() { return *cone->MaterialInstance(); }

    SectorDetector* detector = nullptr;
    MeshRenderer* cone = nullptr;
};

/// 3 units away, `degrees` off the head's direction.
Vector3 AtAngle(float degrees) {
    // At 0 degrees the result is (-3, 0, 0), straight ahead; at 60 degrees it is about (-1.5, 0,
    // 2.6), on the sector's edge.
    const float radians = degrees * Math::Deg2Rad;
    return {-std::cos(radians) * 3, 0, std::sin(radians) * 3};
}

struct ScanCase {
    const char* what;
    Vector3 point;
    float angle;
    bool target;
    // Independent of `target`: the point 0.9 units behind sets only this one, the point at the
    // edge of reach only the target.
    bool onTreasure;
};

TEST_F(TreasureDetectorTest, PicksTargetsBySectorAndReach) {
    const float edge = 7.f;
    // The expected results fit a cosine compared with angle / 90. At 45 the threshold is 0.5: cos
    // 59 is 0.515 and passes, cos 61 is 0.485 and fails. A point straight below has no direction
    // and counts as cosine 0, which passes only at angle 0. At 91 the threshold exceeds 1, which
    // no cosine reaches.
    const ScanCase cases[] = {
        {"straight ahead, at the edge of reach", {-edge, 0, 0}, 45, true, false},
        {"just beyond reach", {-7.01f, 0, 0}, 45, false, false},
        {"height does not count", {-3, 40, 0}, 45, true, false},
        {"inside the sector's edge (59 degrees)", AtAngle(59), 45, true, false},
        {"outside the sector's edge (61 degrees)", AtAngle(61), 45, false, false},
        {"straight below has no direction", {0, 0, 0}, 45, false, true},
        {"straight below, with the whole half-plane", {0, 0, 0}, 0, true, true},
        {"behind, within one unit", {0.9f, 0, 0}, 45, false, true},
        {"beside, with the whole half-plane", {0, 0, 3}, 0, true, false},
        {"an angle above 90 admits nothing", {-3, 0, 0}, 91, false, false},
    };
    for (const ScanCase& c : cases) {
        // Leaves only this row's point in the list; a nearer one from an earlier row would win the
        // scan.
        manager->PointsList.clear();
        TreasurePoint* point = MakePoint(c.point);
        detector->detectionAngle = c.angle;
        detector->Detecting();
        EXPECT_EQ(detector->HasTarget(), c.target) << c.what;
        EXPECT_EQ(detector->TargetPoint() == point, c.target) << c.what;
        EXPECT_EQ(detector->OnTreasure(), c.onTreasure) << c.what;
        // Without a target the distance reads as the full reach, 7.
        EXPECT_FLOAT_EQ(detector->Distance(), c.target ? detector->GetDistance(point->transform()) : 7.f) << c.what;
    }
}

TEST_F(TreasureDetectorTest, NearestWinsAndTheEarlierOfTwoEquallyNearPoints) {
    // The farthest point is first in the list, so taking the first one in reach would fail. The
    // other two mirror each other at sqrt(9 + 1), about 3.16 units, and the tie stays with the
    // earlier.
    MakePoint({-5, 0, 0});
    TreasurePoint* first = MakePoint({-3, 0, 1});
    MakePoint({-3, 0, -1});
    detector->Detecting();
    EXPECT_EQ(detector->TargetPoint(), first);
    EXPECT_FLOAT_EQ(detector->Distance(), std::sqrt(10.f));
}

TEST_F(TreasureDetectorTest, CatchesOnlyTargetsNearerThanTheVisibilityDistance) {
    TreasurePoint* point = MakePoint({-1.8f, 0, 0});
    detector->Detecting();
    EXPECT_TRUE(detector->HasTarget());
    // The timer tells whether the scan caught the point: it is still 0 at 1.8 units and becomes 1
    // at 1.79, so the comparison is strict.
    EXPECT_FLOAT_EQ(point->InRangeTimer(), 0.f) << "exactly at the visibility distance";
    point->transform().SetPosition({-1.79f, 0, 0});
    detector->Detecting();
    EXPECT_FLOAT_EQ(point->InRangeTimer(), 1.f);
}

TEST_F(TreasureDetectorTest, HiddenPointsCountForNothing) {
    // An active point at this spot is both a target and underfoot, as the next test shows, so both
    // flags staying false comes from the hiding.
    TreasurePoint* point = MakePoint({-0.5f, 0, 0});
    point->gameObject().SetActive(false);
    detector->Detecting();
    EXPECT_FALSE(detector->HasTarget());
    EXPECT_FALSE(detector->OnTreasure());
}

TEST_F(TreasureDetectorTest, EmptyListDropsTheTargetAndKeepsOnTreasure) {
    MakePoint({-0.5f, 0, 0});
    detector->Detecting();
    ASSERT_TRUE(detector->HasTarget());
    manager->PointsList.clear();
    detector->Detecting();
    EXPECT_FALSE(detector->HasTarget());
    EXPECT_EQ(detector->Target(), nullptr);
    // A scan of an empty list leaves this flag as the last scan set it, so it can be true while
    // there is no target.
    EXPECT_TRUE(detector->OnTreasure());
}

struct PulseCase {
    float distance;
    int pulses;  // in 0.9 s
};

TEST_F(TreasureDetectorTest, PulsesFasterTheCloserTheTarget) {
    // Reach 7: every 0.075 s underfoot (whole frames: 5), 0.2375 s at 3.5 units (15), 0.4 s at the edge (24).
    for (const PulseCase c : {PulseCase{0.f, 10}, PulseCase{3.5f, 3}, PulseCase{7.f, 2}}) {
        manager->PointsList.clear();
        detector->detectionAngle = 0.f;  // the whole half-plane, so that a point underfoot is a target too
        test.Seconds(0.5f);  // the pulse of the last case ends
        MakePoint({-c.distance, 0, 0});
        test.Frame();  // the scan takes the target and starts the pulse
        Haptics().Clear();
        test.Seconds(0.9f);
        // The intervals fit 0.075 + 0.325 * distance / 7 seconds. The 0.9 s are 54 frames, and
        // whole intervals count: 54 / 5 gives 10, 54 / 15 gives 3, 54 / 24 gives 2.
        EXPECT_EQ(Haptics().Count(HapticPreset::LightImpact), c.pulses) << c.distance;
    }
    manager->PointsList.clear();
    test.Seconds(0.5f);
    Haptics().Clear();
    test.Seconds(1.f);
    EXPECT_EQ(Haptics().Count(HapticPreset::LightImpact), 0) << "the pulse ends once the target is lost";
}

TEST_F(TreasureDetectorTest, ShownAgainWithATargetHeldItPulsesOn) {
    MakePoint({-3.5f, 0, 0});
    test.Frame();
    detector->gameObject().SetActive(false);
    test.Seconds(1.f);
    Haptics().Clear();
    // The target was kept while hidden, so no newly taken target starts the pulse here; being
    // shown has to start it. The count of 3 is the usual rate at 3.5 units.
    detector->gameObject().SetActive(true);
    test.Seconds(0.9f);
    EXPECT_EQ(Haptics().Count(HapticPreset::LightImpact), 3);
}

TEST_F(TreasureDetectorTest, LevelSetsSectorReachConeAndVisibility) {
    DetectorLevel level;
    level.distance = 11.f;
    level.angle = 35.f;
    level.scale = 2.5f;
    // One call has to change both the values the scan uses and the look of the cone, or the cone
    // would show a different sector from the one searched.
    detector->UpgradeDetector(level);
    EXPECT_FLOAT_EQ(detector->detectionAngle, 35.f);
    EXPECT_FLOAT_EQ(detector->DetectonDistance(), 11.f);
    EXPECT_FLOAT_EQ(detector->targetVisibilityDistance, 3.f);
    EXPECT_EQ(cone->transform().LocalScale(), Vector3{2.5f});
    EXPECT_FLOAT_EQ(ConeMaterial().GetFloat("_Angle"), 35.f);
}

TEST_F(TreasureDetectorTest, ConeRunsFasterAsTheTargetNears) {
    EXPECT_FLOAT_EQ(ConeMaterial().GetFloat("_Amplitude"), 1.f);
    MakePoint({-3.5f, 0, 0});
    test.Frame();
    // The value fits 1 + (7 - 3.5): the resting amplitude of 1 plus how far the target is inside
    // the reach.
    EXPECT_FLOAT_EQ(ConeMaterial().GetFloat("_Amplitude"), 4.5f);
}

}  // namespace
