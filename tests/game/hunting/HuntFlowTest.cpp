/*
 * Follows a dig from physical contact to reveal: the detector's volume marks the points it
 * touches, the dig notification turns those into treasures, and the reveal reports them in queue
 * order. Tests change the world and then step several frames, since contacts and finds are read
 * only after the world has run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/PhysicsWorld.h"
#include "game/hunting/DiggingHandler.h"
#include "tests/game/hunting/HuntFixture.h"

namespace {

// Real trigger contacts: the detector's volume over two points, a third point out of reach of the dig.
class HuntFlowTest : public HuntTest {
protected:
    HuntFlowTest() {
        PhysicsWorld::Install(test.world());
        manager->trash = {TreasureTemplate("Can", 3)};
        manager->precious = {TreasureTemplate("Ring", 20)};
        manager->treasureQueue = {TreasureType::Trash, TreasureType::Precious};
        MakeDetector({0, 0, 0});
        backpack = MakeBackpack(3);
        near = MakePoint({0.4f, 0, 0});
        // About 0.58 units from the detector, within the 1 unit at which the two volumes touch;
        // the third point is 3 units away.
        beside = MakePoint({-0.3f, 0, 0.5f});
        far = MakePoint({-3, 0, 0});
        revealToken = TreasureManager::OnReveal.Subscribe(
            [this](Treasure& treasure) { revealed.push_back(treasure.gameObject().Name()); });
        test.Frames(6);
    }
    ~HuntFlowTest() override { TreasureManager::OnReveal.Unsubscribe(revealToken); }

    Backpack* backpack = nullptr;
    // Handles instead of raw pointers, because a dig removes points and the test must be able to
    // ask whether they still exist.
    Handle<TreasurePoint> near, beside, far;
    /// The treasures presented to the reveal, in order.
    std::vector<std::string> revealed;
    Notification<Treasure&>::Token revealToken = 0;
};

TEST_F(HuntFlowTest, DigFindsEveryPointUnderTheDetectorInQueueOrder) {
    EXPECT_TRUE(near->IsDetected());
    EXPECT_TRUE(beside->IsDetected());
    EXPECT_FALSE(far->IsDetected());
    // Raised directly: no DiggingHandler exists here, so no dig time has to pass.
    DiggingHandler::OnDigging.Raise();
    test.Frames(3);
    EXPECT_FALSE(near);
    EXPECT_FALSE(beside);
    EXPECT_TRUE(far);
    EXPECT_EQ(manager->PointsList.size(), 1u);
    EXPECT_EQ(revealed, (std::vector<std::string>{"Can", "Ring"}));
}

TEST_F(HuntFlowTest, DetectorLeavingAPointClearsItsDetection) {
    TreasureDetector::Instance()->transform().SetPosition({-3, 0, 0.2f});
    test.Frames(3);
    EXPECT_FALSE(near->IsDetected());
    EXPECT_TRUE(far->IsDetected());
}

}  // namespace
