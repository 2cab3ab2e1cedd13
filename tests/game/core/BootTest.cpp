/*
 * Drives start-up from the waiting boot scene to the loaded game, then checks the game state that
 * came out of the stored preferences. The runtime tests fill in options, call Start() and step
 * frames, because the Game scene becomes active only in the second frame. The publisher tests use
 * a bare World instead and set the static OnInitialized callback by hand, so they can pin down
 * when it runs. The last test reads the level tables without any world.
 */
#include <gtest/gtest.h>

#include "engine/storage/KeyValueStore.h"
#include "engine/storage/Resources.h"
#include "engine/tween/Tween.h"
#include "game/core/GlobalManager.h"
#include "game/core/Settings.h"
#include "game/monetisation/Venmarro.h"
#include "support/RuntimeFixture.h"

namespace {

using BootTest = RuntimeTest;

TEST_F(BootTest, BootWaitsForThePublisherLayerThenLoadsTheGame) {
    Start();
    EXPECT_EQ(runtime->world().ActiveSceneName(), "Boot");
    Frames(1);  // Venmarro starts its routine and initialises the services
    EXPECT_EQ(runtime->world().ActiveSceneName(), "Boot");
    Frames(1);  // one frame later: OnInitialized -> Init -> LoadScene("Game") at the end of the frame
    EXPECT_EQ(runtime->world().ActiveSceneName(), "Game");
    ASSERT_NE(GlobalManager::Instance(), nullptr);
    EXPECT_EQ(runtime->world().Find("GlobalManager"), &GlobalManager::Instance()->gameObject());
    EXPECT_NE(runtime->world().Find("Venmarro"), nullptr);
}

TEST_F(BootTest, StoredTutorialZeroAndStoredProgressAreRead) {
    // Filled in before Start(). The values are text but come back as integers, and a negative
    // balance is loaded as it stands: "-40" gives -40.
    options.prefs = {{"Tutorial", "0"}, {"Money", "-40"}, {"DetectorLevel", "3"}, {"Treasure", "7"}};
    Start();
    Frames(3);
    const GlobalManager& global = *GlobalManager::Instance();
    EXPECT_EQ(global.TutorialIsActive(), 0);
    EXPECT_EQ(global.Money(), -40);
    EXPECT_EQ(global.DetectorLevel(), 3);
    EXPECT_EQ(global.CurrentTreasure(), 7);
}

TEST_F(BootTest, SettersWriteThroughWithoutRangeChecks) {
    Start();
    Frames(3);
    GlobalManager& global = *GlobalManager::Instance();
    // The amounts are added to a balance that starts at 0 here, as nothing is stored: 0 + 200 -
    // 500 = -300, with no floor at zero. Each setter is checked in the store as well as in memory.
    global.ChangeMoney(200);
    global.ChangeMoney(-500);
    EXPECT_EQ(global.Money(), -300);
    EXPECT_EQ(PlayerPrefs::GetInt("Money"), -300);
    global.SetTutorialActivity(false);
    EXPECT_EQ(PlayerPrefs::GetInt("Tutorial"), 0);
    global.SetTutorialActivity(true);
    EXPECT_EQ(PlayerPrefs::GetInt("Tutorial"), 1);
    global.SetBackpack(2);
    global.SetDetector(1);
    global.SetTreasure(9);
    EXPECT_EQ(PlayerPrefs::GetInt("BackpackLevel"), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("DetectorLevel"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("Treasure"), 9);
}

TEST_F(BootTest, SecondGlobalManagerDestroysItsOwnObject) {
    Start();
    Frames(3);
    GlobalManager* first = GlobalManager::Instance();
    GameObject* intruder = runtime->world().CreateObject("SecondGlobal");
    intruder->AddComponent<GlobalManager>();
    // After this frame the whole object is gone, not just the surplus component, and the instance
    // still points at the first one.
    Frames(1);
    EXPECT_EQ(GlobalManager::Instance(), first);
    EXPECT_EQ(runtime->world().Find("SecondGlobal"), nullptr);
}

// A second game state made while the boot scene waits must not take the start-up callback with it.
TEST_F(BootTest, SecondGlobalManagerDuringBootLeavesTheCallbackToTheFirst) {
    options.prefs = {{"Money", "40"}};
    Start();
    // The instance exists right after Start(), before any frame, so the second component arrives
    // while the callback is still pending.
    GlobalManager* first = GlobalManager::Instance();
    ASSERT_NE(first, nullptr);
    runtime->world().CreateObject("SecondGlobal")->AddComponent<GlobalManager>();
    // The same two frames as an undisturbed boot. Had the second component cleared or taken over
    // the callback, the scene would still be "Boot".
    Frames(2);
    EXPECT_EQ(runtime->world().ActiveSceneName(), "Game");
    EXPECT_EQ(GlobalManager::Instance(), first);
    EXPECT_EQ(first->Money(), 40);
}

TEST_F(BootTest, LoadSceneStopsTweensWithoutCompletingThem) {
    Start();
    Frames(3);
    float value = 0;
    bool completed = false;
    // The lambdas hold references to value and completed, so both must outlive the tween, which
    // takes one second to reach 10.
    Tween::To([&] { return value; }, [&](float v) { value = v; }, 10.f, 1.f).OnComplete([&] { completed = true; });
    Frames(30);
    const float halfway = value;
    EXPECT_GT(halfway, 0.f);
    GlobalManager::Instance()->LoadScene("Game");
    Frames(60);
    // A single further tween step would move the value off halfway, so the load has to stop tweens
    // before they are next updated.
    EXPECT_FLOAT_EQ(value, halfway);
    EXPECT_FALSE(completed);
}

TEST_F(BootTest, PublisherLayerSetsUpTheServicesInOrder) {
    Start();
    Frames(2);
    const auto& ads = dynamic_cast<RecordingAdMediation&>(Services::Ads());
    const std::vector<std::string>& calls = ads.Calls();
    // Guards the indexing up to calls[12]; later calls are allowed. The positions matter: consent
    // comes first, the network metadata next, and only then Init and the first interstitial.
    ASSERT_GE(calls.size(), 13u);
    EXPECT_EQ(calls[0], "SetConsent(true)");
    EXPECT_EQ(calls[1], "SetMetaData(AdColony_COPPA=false)");
    EXPECT_EQ(calls[8], "SetMetaData(Facebook_IS_CacheFlag=VIDEO)");
    EXPECT_TRUE(calls[9].ends_with("_coppa=false)")) << calls[9];
    EXPECT_EQ(calls[10], "SetMetaData(Vungle_coppa=false)");
    EXPECT_TRUE(calls[11].starts_with("Init(")) << calls[11];
    EXPECT_EQ(calls[12], "LoadInterstitial()");
}

class VenmarroTest : public ::testing::Test {
protected:
    // The callback is static and outlives each World. It is cleared before and after every test
    // because the lambdas assigned here capture locals by reference and must not be run later.
    void SetUp() override {
        Resources::SetRoot(SANDSCAN_ASSETS_DIR);
        Services::ResetForTests();
        VenmarroSDK::Venmarro::OnInitialized = nullptr;
    }
    void TearDown() override { VenmarroSDK::Venmarro::OnInitialized = nullptr; }
};

TEST_F(VenmarroTest, CallbackRunsOnceOneFrameAfterStartAndOnlyTheLastAssignment) {
    World world;
    world.CreateObject("Venmarro")->AddComponent<VenmarroSDK::Venmarro>();
    std::vector<std::string> calls;
    VenmarroSDK::Venmarro::OnInitialized = [&] { calls.push_back("first"); };
    // Assignment replaces the earlier callback; there is no list of listeners.
    VenmarroSDK::Venmarro::OnInitialized = [&] { calls.push_back("second"); };
    world.Step(1.f / 60.f);
    EXPECT_TRUE(calls.empty());
    world.Step(1.f / 60.f);
    EXPECT_EQ(calls, std::vector<std::string>{"second"});
    for (int i = 0; i < 10; ++i) world.Step(1.f / 60.f);
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(VenmarroTest, NothingAssignedIsFine) {
    World world;
    world.CreateObject("Venmarro")->AddComponent<VenmarroSDK::Venmarro>();
    for (int i = 0; i < 3; ++i) world.Step(1.f / 60.f);
    // With a null callback the routine must skip the call and still run to its end, leaving
    // nothing behind.
    EXPECT_EQ(world.RoutineCount(), 0u);
}

TEST(SettingsTest, TablesHaveLevelsAndOutOfRangeIndicesAreClamped) {
    Resources::SetRoot(SANDSCAN_ASSETS_DIR);
    const Settings& settings = Settings::Instance();
    EXPECT_EQ(&settings, &Settings::Instance());
    ASSERT_GE(settings.BackpackCount(), 4);
    ASSERT_GE(settings.DetectorCount(), 4);
    // Addresses are compared, so the getters must return the table entries themselves. Index 99
    // lands on the last entry and -3 on the first.
    EXPECT_EQ(&settings.GetBackpackLevel(0), &settings.backpackLevels.front());
    EXPECT_EQ(&settings.GetBackpackLevel(99), &settings.backpackLevels.back());
    EXPECT_EQ(&settings.GetDetectorLevel(-3), &settings.detectorLevels.front());
    DetectorLevel level;
    level.price = 1500;
    EXPECT_EQ(level.ToString(), "1500");
}

}  // namespace
