/*
 * Plays the reveal in the game's real scene, from digging up a chest to claiming or losing what it
 * gives. The fixture prepares options, which a test may still change; Start boots the runtime from
 * them, and DigFirstPoint then brings the overlay up. The tests act mainly through button clicks
 * and read much of the result from the state dump, so they also cover the scene's own wiring.
 * Clicks and dumps need a started runtime.
 */
#include <gtest/gtest.h>

#include <set>

#include "app/Runtime.h"
#include "app/StateDump.h"
#include "engine/core/Application.h"
#include "engine/services/Services.h"
#include "game/hunting/Treasure.h"
#include "game/hunting/TreasureDetector.h"
#include "game/hunting/TreasureManager.h"
#include "game/hunting/TreasurePoint.h"
#include "game/reveal/ChestOpening.h"
#include "game/reveal/OverlayHandler.h"
#include "game/trade/Backpack.h"
#include "support/RunSandscan.h"

namespace {

// The real Game scene, booted in process, with the chest next in the treasure queue.
class RevealSceneTest : public ::testing::Test {
protected:
    // Position of a chest in the scene's treasure queue, handed over as a saved preference. It has
    // to follow if that queue is reordered.
    static constexpr int kChestPosition = 3;

    RevealSceneTest() {
        Services::ResetForTests();
        options.headless = true;
        options.frames = 100000;
        options.dataDir = data.Path();
        options.prefs = {{"Tutorial", "0"}, {"Treasure", std::to_string(kChestPosition)}};
    }
    ~RevealSceneTest() override {
        // The runtime goes first, while the services and the mode it ran with are still in place.
        runtime.reset();
        Application::SetDevelopmentMode(false);
        Services::ResetForTests();
    }

    // Kept apart from the constructor so that a test can first set options such as dev; the
    // runtime is made from them here.
    void Start() {
        runtime = std::make_unique<Runtime>(options);
        Frames(6);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) runtime->Frame(0);
    }
    // Adding 0.5 before the cut rounds to the nearest frame: 0.6 s gives 36.
    void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60.f + 0.5f)); }
    RecordingAdMediation& Mediation() { return dynamic_cast<RecordingAdMediation&>(Services::Ads()); }
    // Takes a new dump at each call, so the values are those of this moment.
    nlohmann::ordered_json Overlay() { return DumpState(runtime->world())["overlay"]; }
    // An empty result means the click went through, even if the button then ignored it.
    std::string Click(const std::string& name) { return runtime->Click(name); }

    /// Walks onto the first point and digs until its treasure is revealed.
    void DigFirstPoint() {
        const Vector3 target = TreasureManager::Instance()->PointsList.front()->transform().Position();
        // The detector sits away from the player, so the player is moved by the difference: with
        // the detector 1 ahead in x and the point at 10, the player goes to 9.
        const Vector3 offset = TreasureDetector::Instance()->transform().Position() -
                               runtime->world().Find("Player")->transform().Position();
        ASSERT_EQ(runtime->Teleport(target.x - offset.x, target.z - offset.z), "");
        Frames(5);
        ASSERT_EQ(Click("DigButton"), "");
        // Stops on the frame in which the overlay opens, so a test begins at the start of the
        // scale-in. The limit of 600 frames, 10 s, ends the wait for a dig that finds nothing.
        for (int frame = 0; frame < 600 && !OverlayHandler::Instance()->IsOverlayActive(); ++frame) Frames(1);
        ASSERT_TRUE(OverlayHandler::Instance()->IsOverlayActive()) << "the dig found nothing";
    }

    /// The names of the expensive treasures' templates.
    static std::set<std::string> ExpensiveNames() {
        std::set<std::string> names;
        for (const Template& prefab : TreasureManager::Instance()->expencive) names.insert(prefab.name);
        return names;
    }

    TempDir data;
    Options options;
    std::unique_ptr<Runtime> runtime;
};

TEST_F(RevealSceneTest, InDevelopmentModeAnOpenedChestGivesAnExpensiveTreasureToClaim) {
    options.dev = true;
    Start();
    DigFirstPoint();
    // The whole object is compared, so a key added to the dump, or a new order of its keys, has to
    // be matched here.
    EXPECT_EQ(Overlay(), (nlohmann::ordered_json{{"active", true},
                                                 {"header", "Secret Chest"},
                                                 {"price", "???"},
                                                 {"claimVisible", false},
                                                 {"chestView", true},
                                                 {"openChestInteractable", true}}));
    // Past the half-second scale-in, so a missing claim button is not merely late.
    Seconds(0.6f);
    EXPECT_EQ(Overlay()["claimVisible"], false) << "a chest is opened or given up, not claimed";

    ::testing::internal::CaptureStderr();
    ASSERT_EQ(Click("OpenChestButton"), "");
    // Development mode writes this line in place of showing an ad, and the reward is there as soon
    // as the click returns.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "AdsManager: InEditor Rewarded SecretChest\n");
    const Treasure* reward = OverlayHandler::Instance()->ShownTreasure();
    ASSERT_NE(reward, nullptr);
    // Which expensive treasure is picked is left open, so the test asks only that it is one of
    // them.
    EXPECT_TRUE(ExpensiveNames().contains(reward->gameObject().Name())) << reward->gameObject().Name();
    EXPECT_EQ(Overlay()["chestView"], false);
    EXPECT_EQ(Overlay()["price"], std::to_string(reward->Price()) + " $");
    const ChestOpening* opening = OverlayHandler::Instance()->chestOpening.Get();
    ASSERT_NE(opening, nullptr);
    EXPECT_TRUE(opening->IsPlaying()) << "the opened chest shows while the reward grows in";

    Seconds(0.6f);
    ASSERT_EQ(Click("ClaimButton"), "");
    EXPECT_EQ(Overlay()["active"], false);
    EXPECT_EQ(DumpState(runtime->world())["ui"]["gameScreen"], true);
    // The backpack counts the treasure when its flight ends, not at the claim.
    Seconds(OverlayHandler::Instance()->duration + 0.1f);
    EXPECT_EQ(Backpack::Instance()->Count(), 1);
    const auto dump = DumpState(runtime->world());
    EXPECT_EQ(dump["haptics"]["HeavyImpact"], 2) << "one per reveal";
    EXPECT_EQ(dump["ads"]["timer"].get<float>() < 0.f, true) << "the rewarded request pushed the clock back";
    EXPECT_EQ(dump["ads"]["limit"], 120.f);
}

TEST_F(RevealSceneTest, WithoutARewardedAdTheChestCanOnlyBeGivenUp) {
    Start();
    // Set before the dig, since the button's state is decided once, at the reveal.
    Mediation().SetRewardedAvailable(false);
    DigFirstPoint();
    EXPECT_EQ(Overlay()["openChestInteractable"], false);
    const Treasure* chest = OverlayHandler::Instance()->ShownTreasure();
    ASSERT_EQ(Click("OpenChestButton"), "") << "pressed, and ignored";
    EXPECT_EQ(OverlayHandler::Instance()->ShownTreasure(), chest);
    ASSERT_EQ(Click("LoseChestButton"), "");
    EXPECT_EQ(Overlay()["active"], false);
    Seconds(1.f);
    EXPECT_EQ(Backpack::Instance()->Count(), 0);
    EXPECT_EQ(OverlayHandler::Instance()->ShownTreasure(), nullptr);
    EXPECT_EQ(DumpState(runtime->world())["ui"]["overlayCanvas"], false);
}

TEST_F(RevealSceneTest, WatchedAdOnADeviceIsReportedWithTheChestPlacement) {
    // Without options.dev the request goes to the mediation, and the chest waits until the ad is
    // completed.
    Start();
    DigFirstPoint();
    ASSERT_EQ(Click("OpenChestButton"), "");
    // Read while the ad is still open. This name for the placement is the game's own and differs
    // from the one the mediation completes with.
    EXPECT_EQ(DumpState(runtime->world())["ads"]["rewardedPlacement"], "SecretChest");
    Mediation().CompleteRewarded("DefaultRewardedVideo");
    EXPECT_TRUE(ExpensiveNames().contains(OverlayHandler::Instance()->ShownTreasure()->gameObject().Name()));
    const auto& analytics = dynamic_cast<RecordingAnalytics&>(Services::Analytics()).Calls();
    // Counted rather than compared as a whole list, as a booted game may record other calls too.
    EXPECT_EQ(std::ranges::count(analytics, "AdEvent(RewardReceived, RewardedVideo, LocalMediation, SecretChest)"), 1);
}

}  // namespace
