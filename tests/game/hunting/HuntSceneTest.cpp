/*
 * Boots the app without a window and follows the hunt through the real scene: saved levels applied
 * at the start, and a dig whose find passes through the reveal into the backpack. Fixture tests
 * must fill in the options before Start, because the runtime is built from them there. The last
 * test instead makes two complete command-line runs and compares their state dumps.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/Runtime.h"
#include "engine/services/Services.h"
#include "engine/storage/KeyValueStore.h"
#include "game/hunting/SpawnZone.h"
#include "game/hunting/SpawnZoneManager.h"
#include "game/hunting/TreasureDetector.h"
#include "game/hunting/TreasureManager.h"
#include "game/hunting/TreasurePoint.h"
#include "game/trade/Backpack.h"
#include "support/RunSandscan.h"

namespace {

// The real Game scene, booted in process.
class HuntSceneTest : public ::testing::Test {
protected:
    HuntSceneTest() {
        Services::ResetForTests();
        options.headless = true;
        // The longest fixture test steps 6 + 5 + 5 + 90 + 60 + 90 = 256 frames, so this limit
        // stays far out of reach.
        options.frames = 100000;
        options.dataDir = data.Path();
    }
    void Start() {
        runtime = std::make_unique<Runtime>(options);
        Frames(6);  // boot, load the game scene, and the hunt's set-up one frame after its start
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) runtime->Frame(0);
    }
    /// Zone names of the shown group.
    std::set<std::string> ShownZones() const {
        std::set<std::string> names;
        for (const Handle<SpawnZone>& zone : SpawnZoneManager::Instance()->ActivePull()->zones) {
            names.insert(zone->gameObject().Name());
        }
        return names;
    }

    // Declared before the runtime, and members are destroyed in reverse order, so the directory
    // outlives the runtime that uses it.
    TempDir data;
    Options options;
    std::unique_ptr<Runtime> runtime;
};

TEST_F(HuntSceneTest, StartsWithTheSavedLevelsGroupFilledAndItsGearApplied) {
    // Detector level 2 leads to group 2 and a reach of 11, and backpack level 1 to a capacity of
    // 5. The two levels differ so that a mix-up would show.
    options.prefs = {{"DetectorLevel", "2"}, {"BackpackLevel", "1"}, {"Tutorial", "0"}};
    Start();
    ASSERT_NE(SpawnZoneManager::Instance(), nullptr);
    EXPECT_EQ(SpawnZoneManager::Instance()->ActivePullIndex(), 2);
    const std::set<std::string> shown = ShownZones();
    const auto& points = TreasureManager::Instance()->PointsList;
    // Without this check the loop below would pass on an empty list and prove nothing.
    ASSERT_FALSE(points.empty());
    for (const TreasurePoint* point : points) {
        EXPECT_TRUE(shown.contains(point->zone->gameObject().Name())) << point->zone->gameObject().Name();
    }
    EXPECT_FLOAT_EQ(TreasureDetector::Instance()->detectionDistance, 11.f);
    EXPECT_FLOAT_EQ(TreasureDetector::Instance()->targetVisibilityDistance, 3.f);
    EXPECT_EQ(Backpack::Instance()->capacity, 5);
}

TEST_F(HuntSceneTest, DigOverAPointPutsItsTreasureInTheBackpackAndSavesTheQueue) {
    options.prefs = {{"Tutorial", "0"}};
    Start();
    const TreasurePoint& point = *TreasureManager::Instance()->PointsList.front();
    const Vector3 target = point.transform().Position();
    // The detector's coil sits ahead of the player, which faces +z at the start.
    const Vector3 offset = TreasureDetector::Instance()->transform().Position() -
                           runtime->world().Find("Player")->transform().Position();
    // Teleport places the player, so the offset is subtracted to bring the coil over the point.
    // With the coil 1 unit ahead in z and a point at z 5, the player would go to z 4.
    ASSERT_EQ(runtime->Teleport(target.x - offset.x, target.z - offset.z), "");
    Frames(5);
    EXPECT_TRUE(TreasureDetector::Instance()->OnTreasure());
    const size_t before = TreasureManager::Instance()->PointsList.size();
    ASSERT_EQ(runtime->Click("DigButton"), "");
    Frames(5);
    EXPECT_EQ(Backpack::Instance()->Count(), 0) << "the detector is put away for the dig animation";
    // The point disappears once the animation has reached the dig, but its treasure still has to
    // be revealed and claimed before the backpack counts it.
    Frames(90);
    EXPECT_EQ(TreasureManager::Instance()->PointsList.size(), before - 1);
    Frames(60);  // the claim button shows a moment after the treasure
    EXPECT_EQ(Backpack::Instance()->Count(), 0) << "the find waits in the reveal until it is claimed";
    ASSERT_EQ(runtime->Click("ClaimButton"), "");
    Frames(90);
    EXPECT_EQ(Backpack::Instance()->Count(), 1);
    EXPECT_EQ(TreasureManager::Instance()->CurrentPosition(), 1);
    // The queue position must also be in the prefs, since that is what a later start can resume
    // from.
    EXPECT_EQ(PlayerPrefs::GetInt("Treasure"), 1);
}

TEST(HuntRunTest, SameSeedAndScriptGiveTheSameDump) {
    TempDir dir;
    const auto script = dir.Write("dig.txt", "frames 10\nteleport -0.447 -3.454\nframes 10\nkey tap Space\nwait 2\n");
    std::string dumps[2];
    for (std::string& dump : dumps) {
        // A new directory for each run keeps the first run's saved progress from changing the
        // second.
        TempDir save;
        const RunResult run = RunHeadless(
            {"--seed", "5", "--script", script.string(), "--data-dir", save.Path().string(), "--dump-state", "-"});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        dump = run.out;
    }
    EXPECT_EQ(dumps[0], dumps[1]);
    const nlohmann::json dump = nlohmann::json::parse(dumps[0]);
    EXPECT_GT(dump["points"]["count"].get<int>(), 0);
    EXPECT_EQ(dump["holes"], 1);
}

}  // namespace
