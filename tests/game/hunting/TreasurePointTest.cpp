/*
 * Follows a point on its way to being found: contact with the detector's volume marks it detected,
 * a dig while detected marks it dug up, and the next contact raises OnFind if the backpack has
 * room. The tests call the trigger callbacks and raise the dig event by hand, so each step can be
 * checked by itself. Finds are collected in a list, which shows a repeated find as well as a
 * missing one.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/hunting/DiggingHandler.h"
#include "tests/game/hunting/HuntFixture.h"

namespace {

class TreasurePointTest : public HuntTest {
protected:
    TreasurePointTest() {
        detector = MakeDetector({0, 0, 0});
        point = MakePoint({0, 0, 0});
        GameObject* other = test.Create("Player");
        playerVolume = other->AddComponent<SphereCollider>();
        test.Frame();
        findToken = TreasurePoint::OnFind.Subscribe([this](TreasurePoint& found) { finds.push_back(&found); });
        // Only the points speak in these tests.
        manager->SetEnabled(false);
    }
    ~TreasurePointTest() override { TreasurePoint::OnFind.Unsubscribe(findToken); }

    SectorDetector* detector = nullptr;
    TreasurePoint* point = nullptr;
    SphereCollider* playerVolume = nullptr;
    std::vector<TreasurePoint*> finds;
    Notification<TreasurePoint&>::Token findToken = 0;
};

TEST_F(TreasurePointTest, DigWithoutTheDetectorOverItChangesNothing) {
    point->OnTriggerStay(*playerVolume);  // another volume is no detector
    DiggingHandler::OnDigging.Raise();
    EXPECT_FALSE(point->IsDugUp());
    // The dig before this contact is not remembered, so the detector arriving afterwards finds
    // nothing.
    point->OnTriggerStay(*detectorVolume);
    EXPECT_TRUE(finds.empty());
}

TEST_F(TreasurePointTest, FoundAtTheNextContactUpdateAfterTheDig) {
    point->OnTriggerStay(*detectorVolume);
    DiggingHandler::OnDigging.Raise();
    EXPECT_TRUE(point->IsDugUp());
    EXPECT_TRUE(finds.empty()) << "the press itself finds nothing";
    point->OnTriggerStay(*detectorVolume);
    EXPECT_EQ(finds, std::vector<TreasurePoint*>{point});
    EXPECT_FALSE(point->IsDugUp());
    // The find has cleared the dug-up mark, so staying in contact does not report the point twice.
    point->OnTriggerStay(*detectorVolume);
    EXPECT_EQ(finds.size(), 1u);
}

TEST_F(TreasurePointTest, DugUpPointLeftBeforeTheContactUpdateIsFoundOnTheNextVisitWithoutAnotherDig) {
    point->OnTriggerStay(*detectorVolume);
    DiggingHandler::OnDigging.Raise();
    // Leaving clears the detected mark but not the dug-up one, which is why the contact below
    // completes the find.
    point->OnTriggerExit(*detectorVolume);
    EXPECT_FALSE(point->IsDetected());
    EXPECT_TRUE(point->IsDugUp());
    point->OnTriggerStay(*detectorVolume);
    EXPECT_EQ(finds.size(), 1u);
}

TEST_F(TreasurePointTest, FullBackpackHoldsTheFindBackUntilThereIsRoom) {
    // Capacity 0 makes the backpack full from the start. The refused find keeps its dug-up mark,
    // so one free place is enough for the next contact to finish it.
    Backpack* backpack = MakeBackpack(0);
    test.Frame();
    point->OnTriggerStay(*detectorVolume);
    DiggingHandler::OnDigging.Raise();
    point->OnTriggerStay(*detectorVolume);
    EXPECT_TRUE(finds.empty());
    EXPECT_TRUE(point->IsDugUp());
    backpack->SetCapacity(1);
    point->OnTriggerStay(*detectorVolume);
    EXPECT_EQ(finds.size(), 1u);
}

TEST_F(TreasurePointTest, CaughtWindowLastsOneSecondAndRunsBelowZero) {
    point->OnCaught();
    EXPECT_FLOAT_EQ(point->InRangeTimer(), 1.f);
    // 90 frames are 1.5 s, and 1 - 1.5 = -0.5: the timer does not stop at zero.
    test.Frames(90);
    EXPECT_NEAR(point->InRangeTimer(), -0.5f, 1e-3f);
}

TEST_F(TreasurePointTest, HiddenPointNoLongerHearsTheDig) {
    point->OnTriggerStay(*detectorVolume);
    // The point is already detected, so a dig it still heard would mark it dug up.
    point->gameObject().SetActive(false);
    DiggingHandler::OnDigging.Raise();
    EXPECT_FALSE(point->IsDugUp());
}

}  // namespace
