/*
 * Plays the tutorial together with the spawn zones, the bungalow's upgrades and the arrow. On a
 * first run only the hand-placed point is in play, until a dig ends the tutorial and fills the
 * shown group of zones; on a later run that point is removed and the group is filled one frame
 * after start. Once the tutorial is over, the arrow stands over the upgrade spot while an upgrade
 * can be paid for. Saved values have to be set between the first frame and the second, in which
 * the start-up routines read them.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "game/hunting/DiggingHandler.h"
#include "game/hunting/TargetPointer.h"
#include "game/hunting/TutorialManager.h"
#include "tests/game/building/BungalowFixture.h"

namespace {

const Vector3 kTutorialSpot{0.f, 0.f, 3.f};

class TutorialTest : public BungalowGameTest {
protected:
    TutorialTest() { MakeScene(false); }

    /// The hunt, the bungalow and the tutorial; `tutorialFirst` creates the tutorial before the bungalow, so
    /// that its start-up routine runs first.
    void MakeScene(bool tutorialFirst) {
        MakeZones(3);
        MakeBackpack();
        detector = MakeDetector("TreasureDetector");
        point = MakePoint(kTutorialSpot, false);
        pointer = test.world()
                      .Instantiate(TemplateRegistry::Make("Pointer", "TargetPointer",
                                                          {{"height", 2.0}, {"size", 1.0}, {"color", "#FFC928"},
                                                           {"ring", {{"radius", kRingRadius}, {"width", 0.1}, {"color", "#FFC928"}}}}),
                                   kTutorialSpot, Math::Identity)
                      ->GetComponent<TargetPointer>();
        if (!tutorialFirst) MakeBungalow();
        tutorial = test.Create("TutorialManager")->AddComponent<TutorialManager>();
        tutorial->point = point;
        tutorial->pointer = pointer;
        if (tutorialFirst) MakeBungalow();
    }
    /// The first frame, then the saved progress, then the start-up routines one frame after start.
    void Start(bool tutorialDone, int money = 0, int detectorLevel = 0) {
        test.Frame();
        // A first run leaves the flag untouched, and its default means that the tutorial is still
        // to be played.
        if (tutorialDone) global->SetTutorialActivity(false);
        global->ChangeMoney(money);
        global->SetDetector(detectorLevel);
        test.Frame();
    }
    // Makes the first contact and the dig, but not the second contact that would find the point,
    // so a test can look at the state in between.
    void Dig(TreasurePoint& dug) {
        dug.OnTriggerStay(*detectorVolume);
        DiggingHandler::OnDigging.Raise();
    }
    Vector3 PointerSpot() const { return pointer->transform().Position(); }
    /// The arrow's scale; the ring on the ground grows and shrinks with it.
    float ArrowScale() const {
        const float arrow = pointer->arrowMesh->LocalScale().x;
        // Checked at each reading, so a test that asks for the arrow's scale also checks the ring:
        // 0.8 across at full scale, 0 when the arrow is gone.
        EXPECT_NEAR(pointer->groundRing->LocalScale().x, arrow * kRingRadius, 1e-4f);
        EXPECT_NEAR(pointer->groundRing->Position().y, PointerSpot().y, 0.05f) << "the ring lies on the ground";
        return arrow;
    }
    static constexpr float kRingRadius = 0.8f;
    bool ZonesEmpty() const {
        // Looks at the first zone of each group only.
        for (const SpawnZonePull& pull : zones->pulls) {
            if (!pull.zones.front()->points.empty()) return false;
        }
        return true;
    }

    TreasureDetector* detector = nullptr;
    TreasurePoint* point = nullptr;
    TargetPointer* pointer = nullptr;
    TutorialManager* tutorial = nullptr;
};

TEST_F(TutorialTest, FirstRunPutsOnlyTheTutorialPointInPlayUnderTheShownArrow) {
    Start(false);
    EXPECT_TRUE(tutorial->IsActive());
    EXPECT_EQ(manager->PointsList, std::vector<TreasurePoint*>{point});
    EXPECT_EQ(tutorial->TargetPoint(), &point->transform());
    // Leaves time for a late fill or a delayed move of the arrow to show itself.
    test.Seconds(2.f);
    EXPECT_TRUE(ZonesEmpty());
    EXPECT_TRUE(pointer->IsArrowActive());
    EXPECT_EQ(PointerSpot(), kTutorialSpot);
    EXPECT_FLOAT_EQ(ArrowScale(), 1.f);
}

TEST_F(TutorialTest, DiggingUpTheTutorialPointFillsTheZonesBeforeItIsFoundAndEndsTheTutorialForGood) {
    Start(false);
    int pointsWhenFound = 0;
    // Counts the points at the moment of the find, because a count taken afterwards could not tell
    // which came first. The handler refers to a local variable, so it has to be unsubscribed
    // before the test returns.
    auto token = TreasurePoint::OnFind.Subscribe(
        [&](TreasurePoint&) { pointsWhenFound = static_cast<int>(Zone(0)->points.size()); });
    Dig(*point);
    EXPECT_FALSE(tutorial->IsActive());
    // The default of 1 makes the check fail if nothing was saved.
    EXPECT_EQ(PlayerPrefs::GetInt("Tutorial", 1), 0);
    EXPECT_EQ(global->TutorialIsActive(), 0);
    EXPECT_EQ(Zone(0)->points.size(), 3u) << "the shown group";
    EXPECT_TRUE(Zone(1)->points.empty());
    point->OnTriggerStay(*detectorVolume);
    TreasurePoint::OnFind.Unsubscribe(token);
    EXPECT_EQ(pointsWhenFound, 3);
}

TEST_F(TutorialTest, AnyPointDugDuringTheTutorialEndsIt) {
    Start(false);
    bungalow->detectorBtn->Press();  // a refill during the tutorial
    TreasurePoint* zonePoint = Zone(0)->points.front().Get();
    Dig(*zonePoint);
    EXPECT_FALSE(tutorial->IsActive());
    EXPECT_EQ(PlayerPrefs::GetInt("Tutorial", 1), 0);
}

TEST_F(TutorialTest, LaterRunRemovesTheTutorialPointAndFillsTheShownGroupOneFrameAfterStart) {
    // Follows the point through its destruction, after which `point` itself dangles.
    const Handle<TreasurePoint> tutorialPoint(point);
    test.Frame();
    global->SetTutorialActivity(false);
    EXPECT_TRUE(ZonesEmpty());
    test.Frame();
    EXPECT_EQ(Zone(0)->points.size(), 3u);
    EXPECT_FALSE(tutorialPoint) << "destroyed at the end of that frame";
    EXPECT_FALSE(pointer->IsArrowActive());
    EXPECT_FLOAT_EQ(ArrowScale(), 0.f) << "put away at once: a returning player never sees it";
    EXPECT_EQ(manager->PointsList.size(), 3u);
}

// Whichever start-up routine runs first, the saved level's group is shown before the first fill.
class TutorialOrderTest : public TutorialTest, public ::testing::WithParamInterface<bool> {
protected:
    TutorialOrderTest() {
        // The base constructor has already built a scene with the bungalow first. Its objects are
        // destroyed, and a frame passes so that they are really gone, before the scene is built
        // again in the order under test.
        test.world().Destroy(&tutorial->gameObject());
        test.world().Destroy(&bungalow->gameObject());
        test.world().Destroy(&zones->gameObject());
        test.Frame();
        MakeScene(GetParam());
    }
};

TEST_P(TutorialOrderTest, SavedDetectorLevelsGroupIsTheOneFilledAtStart) {
    Start(true, 0, 2);
    EXPECT_EQ(zones->ActivePullIndex(), 2);
    EXPECT_EQ(Zone(2)->points.size(), 3u);
    // A fill that ran before the saved level was applied would have put its points into this
    // group.
    EXPECT_TRUE(Zone(0)->points.empty());
}

INSTANTIATE_TEST_SUITE_P(Order, TutorialOrderTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& order) {
                             return order.param ? "TutorialFirst" : "BungalowFirst";
                         });

TEST_F(TutorialTest, MovingAShownArrowShrinksItThenGrowsItAtTheTargetAfterTheDelayAndTheShrink) {
    Start(false);
    GameObject* target = test.Create("Target");
    target->transform().SetPosition({5.f, 0.f, 5.f});
    // The pointer changes place only while the arrow is at scale zero, so the jump is not seen.
    // The arrow counts as inactive from the call until then: at 0.49 s it is still at the old
    // spot, at 0.54 s at the new one, and by 0.79 s it has grown to full size.
    tutorial->ChangeArrowTarget(target->transform(), 0.3f);
    EXPECT_FALSE(pointer->IsArrowActive());
    test.Seconds(0.2f);
    EXPECT_NEAR(ArrowScale(), 0.f, 1e-4f);
    test.Seconds(0.29f);  // 0.49 s: 0.3 + 0.21 not yet over
    EXPECT_EQ(PointerSpot(), kTutorialSpot);
    test.Seconds(0.05f);
    EXPECT_EQ(PointerSpot(), target->transform().Position());
    EXPECT_TRUE(pointer->IsArrowActive());
    test.Seconds(0.25f);
    EXPECT_NEAR(ArrowScale(), 1.f, 1e-4f);
}

TEST_F(TutorialTest, AfterTheTutorialTheArrowStaysOverTheUpgradeSpotWhileAnUpgradeIsAffordable) {
    // 120 is just enough for an upgrade: taking away 1 further down makes the arrow leave, and
    // giving it back brings the arrow in again.
    Start(false, 120);
    Dig(*point);
    test.Frame();
    EXPECT_TRUE(tutorial->PointsAtUpgrade());
    test.Seconds(0.2f);
    EXPECT_NEAR(ArrowScale(), 0.f, 1e-4f) << "the tutorial's arrow shrinks away first";
    test.Seconds(0.4f);
    const Vector3 spot = upgradeZone->transform().Position();
    // Watches two seconds frame by frame: a move started anew while the upgrade stays affordable
    // would show up as an inactive arrow in some frame, which a single check at the end could
    // miss.
    for (int frame = 0; frame < 120; ++frame) {
        test.Frame();
        ASSERT_TRUE(pointer->IsArrowActive()) << "frame " << frame;
        ASSERT_EQ(PointerSpot(), spot);
    }
    EXPECT_NEAR(ArrowScale(), 1.f, 1e-4f);
    global->ChangeMoney(-1);
    test.Frame();
    EXPECT_FALSE(pointer->IsArrowActive());
    test.Seconds(0.3f);
    EXPECT_NEAR(ArrowScale(), 0.f, 1e-4f);
    global->ChangeMoney(1);
    test.Seconds(0.6f);
    EXPECT_TRUE(pointer->IsArrowActive());
}

TEST_F(TutorialTest, ArrowOfAnUpgradeThatStopsBeingAffordableNeverComesBack) {
    Start(false, 120);
    Dig(*point);
    test.Frames(3);  // the move is under way
    // The money goes while the delayed move is still waiting. The 90 frames, 1.5 s, outlast the
    // delay and the shrink, so a move that was not cancelled would be caught.
    global->ChangeMoney(-120);
    for (int frame = 0; frame < 90; ++frame) {
        test.Frame();
        ASSERT_FALSE(pointer->IsArrowActive()) << "frame " << frame;
    }
    EXPECT_EQ(PointerSpot(), kTutorialSpot) << "no delayed move was left behind";
}

TEST_F(TutorialTest, ArrowSpinsAHundredDegreesASecondAndBobsHalfAUnit) {
    Start(false);
    const Transform& arrow = *pointer->arrowMesh;
    float lowest = 1e9f;
    float highest = -1e9f;
    const float yaw = arrow.LocalEulerAngles().y;
    // One second at 5 radians a second covers 5 radians of the bob. Starting near phase zero, that
    // takes in both the top at 1.57 and the bottom at 4.71, which the height checks need.
    for (int frame = 0; frame < 60; ++frame) {
        test.Frame();
        lowest = std::min(lowest, arrow.LocalPosition().y);
        highest = std::max(highest, arrow.LocalPosition().y);
        ASSERT_NEAR(arrow.LocalEulerAngles().x, 270.f, 0.1f) << "tip down";
    }
    // DeltaAngle gives the shortest signed turn, so a yaw that passes 360 on the way still
    // measures as 100.
    EXPECT_NEAR(Math::DeltaAngle(yaw, arrow.LocalEulerAngles().y), 100.f, 0.5f);
    EXPECT_NEAR(highest - lowest, 2.f * TargetPointer::SinPower, 0.02f) << "a full period is 2 pi / 5 s";
    EXPECT_NEAR((highest + lowest) * 0.5f, 2.f, 0.02f) << "around the authored height";
}

}  // namespace
