/*
 * Checks the upgrade shop on a small built scene by pressing its buttons and reading the texts,
 * lamps, gear, zones and saved values. Saved levels reach the gear one frame after the start step,
 * so the helper Start runs a frame, sets the progress and runs another. A press completes its
 * purchase within the call, and most checks therefore follow it directly. Only the shake of the
 * money panel needs time to pass. The price and capacity tables here repeat the settings, so both
 * have to change together.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/core/Settings.h"
#include "support/CaseName.h"
#include "tests/game/building/BungalowFixture.h"

namespace {

// The level tables of assets/Data/Settings.json.
constexpr int kBackpackPrices[] = {0, 120, 350, 800, 1800};
// Both kinds of table are indexed by level. A price is what it costs to reach that level from the
// one below, so going from level 1 to 2 costs 350 and raises the capacity from 5 to 8.
constexpr int kBackpackCapacities[] = {3, 5, 8, 12, 16};
constexpr int kDetectorPrices[] = {0, 150, 450, 1000, 2200};

// Holds a complete shop with its gear. Tests call Start before they press anything, except the one
// that looks at the state between the two frames.
class BungalowTest : public BungalowGameTest {
protected:
    BungalowTest() {
        // One zone group for each detector level from 0 to 4, because the level is used as the
        // index of the shown group.
        MakeZones(5);
        MakeBackpack();
        detector = MakeDetector("TreasureDetector");
        MakeBungalow();
    }

    /// Starts the scene with this progress and lets the saved levels be applied.
    void Start(int money, int backpackLevel = 0, int detectorLevel = 0) {
        test.Frame();  // creation and start; the bungalow's routine waits a frame
        // ChangeMoney adds to the balance, so the amount given here is the balance only when Start
        // is called once on a fresh game.
        global->ChangeMoney(money);
        global->SetBackpack(backpackLevel);
        global->SetDetector(detectorLevel);
        test.Frame();
    }
    void PressBackpack() { bungalow->backpackBtn->Press(); }
    void PressDetector() { bungalow->detectorBtn->Press(); }
    /// Whether the money counter's panel shakes now; it must be back in place after the shake.
    bool Shakes() {
        // The panel must be at rest when this is called, since the position read here counts as
        // its place. Two frames are enough to see it move, and 0.2 s more lets the shake end.
        const Vector2 before = moneyPanel->anchoredPosition;
        test.Frames(2);
        const bool moved = moneyPanel->anchoredPosition != before;
        test.Seconds(0.2f);
        EXPECT_EQ(moneyPanel->anchoredPosition, before) << "a shake ends where it began";
        return moved;
    }

    TreasureDetector* detector = nullptr;
};

// Covers the single frame in which the game has started but the saved levels are not applied yet.
// The levels are set after the start step, and still the prices are those of level 1 until the
// next frame.
TEST_F(BungalowTest, UntilTheSavedLevelsTheScreenPricesTheFirstUpgradesAndGroupZeroIsShown) {
    test.Frame();  // the start step only
    global->SetDetector(3);
    global->SetBackpack(2);
    EXPECT_EQ(bungalow->backpackText->text, "120");
    EXPECT_EQ(bungalow->detectorText->text, "150");
    EXPECT_EQ(zones->ActivePullIndex(), 0);
    EXPECT_EQ(backpack->capacity, 3) << "the scene's value";
    test.Frame();
    EXPECT_EQ(zones->ActivePullIndex(), 3);
    EXPECT_EQ(backpack->capacity, kBackpackCapacities[2]);
}

// The first pair of levels is what was saved, the applied pair is what must be in force after
// limiting to the table. The texts are the prices of the level after the applied one, or "Full" at
// the top.
struct StoredLevels {
    const char* name;
    int backpack, detector;
    int appliedBackpack, appliedDetector;
    const char *backpackText, *detectorText;
};

class BungalowLoadTest : public BungalowTest, public ::testing::WithParamInterface<StoredLevels> {};

// Checks every place a level shows up in, since one that is missed would leave the screen and the
// gear disagreeing after a restart.
TEST_P(BungalowLoadTest, SavedLevelsLightTheirLampsAndSetTheGear) {
    const StoredLevels& stored = GetParam();
    Start(0, stored.backpack, stored.detector);
    EXPECT_EQ(bungalow->CurrentBackpackLevel(), stored.appliedBackpack);
    EXPECT_EQ(bungalow->CurrentDetectorLevel(), stored.appliedDetector);
    EXPECT_EQ(LampsLit(bungalow->backpackImages), stored.appliedBackpack);
    EXPECT_EQ(LampsLit(bungalow->detectorImages), stored.appliedDetector);
    EXPECT_EQ(bungalow->backpackText->text, stored.backpackText);
    EXPECT_EQ(bungalow->detectorText->text, stored.detectorText);
    EXPECT_EQ(backpack->capacity, kBackpackCapacities[stored.appliedBackpack]);
    const DetectorLevel& level = Settings::Instance().GetDetectorLevel(stored.appliedDetector);
    EXPECT_FLOAT_EQ(detector->detectionDistance, level.distance);
    EXPECT_FLOAT_EQ(detector->detectionAngle, level.angle);
    // The visibility distance comes from the level's scale and not from its detection distance.
    EXPECT_FLOAT_EQ(detector->targetVisibilityDistance, level.scale * 1.2f);
    EXPECT_EQ(zones->ActivePullIndex(), stored.appliedDetector);
    // The limited levels are written back to the progress: a saved 9 becomes 4 and a saved -2
    // becomes 0.
    EXPECT_EQ(global->BackpackLevel(), stored.appliedBackpack);
    EXPECT_EQ(PlayerPrefs::GetInt("DetectorLevel"), stored.appliedDetector);
}

// In the midway case backpack level 2 shows the price of level 3, which is 800, and detector level
// 1 shows that of level 2, which is 450.
INSTANTIATE_TEST_SUITE_P(Stored, BungalowLoadTest,
                         ::testing::Values(StoredLevels{"fresh game", 0, 0, 0, 0, "120", "150"},
                                           StoredLevels{"midway", 2, 1, 2, 1, "800", "450"},
                                           StoredLevels{"both at the top", 4, 4, 4, 4, "Full", "Full"},
                                           StoredLevels{"beyond a shortened table", 9, -2, 4, 0, "Full", "150"}),
                         NamedCase{});

// The price itself is enough: 120 buys the level for 120. The balance and the level are in the
// saved values right after the press, with no frame in between.
TEST_F(BungalowTest, MoneyEqualToThePriceBuysTheLevelAndLeavesNothing) {
    Start(kBackpackPrices[1]);
    PressBackpack();
    EXPECT_EQ(global->Money(), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("Money"), 0);
    EXPECT_EQ(bungalow->CurrentBackpackLevel(), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("BackpackLevel"), 1);
    EXPECT_EQ(backpack->capacity, kBackpackCapacities[1]);
    EXPECT_EQ(bungalow->backpackText->text, "350");
    EXPECT_EQ(LampsLit(bungalow->backpackImages), 1);
    EXPECT_FALSE(Shakes());
}

// 149 against a price of 150. The shake is the only sign of the refusal, so the balance, level,
// text, lamps and zone group are all compared with their values before.
TEST_F(BungalowTest, OneShortShakesTheMoneyPanelAndChangesNothingElse) {
    Start(kDetectorPrices[1] - 1);
    PressDetector();
    EXPECT_TRUE(Shakes());
    EXPECT_EQ(global->Money(), kDetectorPrices[1] - 1);
    EXPECT_EQ(bungalow->CurrentDetectorLevel(), 0);
    EXPECT_EQ(bungalow->detectorText->text, "150");
    EXPECT_EQ(LampsLit(bungalow->detectorImages), 0);
    EXPECT_EQ(zones->ActivePullIndex(), 0);
}

TEST_F(BungalowTest, PressesInQuickSuccessionLeaveTheMoneyPanelWhereItWas) {
    Start(0);
    const Vector2 origin = moneyPanel->anchoredPosition;
    PressBackpack();
    test.Frames(2);
    // Makes sure the first shake has really displaced the panel, as otherwise the second press
    // would start from the right place and prove nothing.
    ASSERT_NE(moneyPanel->anchoredPosition, origin);
    PressDetector();  // the second shake must not take the first one's offset for the panel's place
    test.Seconds(0.3f);
    EXPECT_EQ(moneyPanel->anchoredPosition, origin);
}

// 1805 pays for level 4 at 1800 and leaves 5, which must still be there after the press that has
// nothing to sell.
TEST_F(BungalowTest, TheLastLevelShowsFullAndTheNextPressSwitchesTheButtonOffWithoutAShake) {
    Start(kBackpackPrices[4] + 5, 3);
    PressBackpack();
    EXPECT_EQ(bungalow->CurrentBackpackLevel(), 4);
    EXPECT_EQ(bungalow->backpackText->text, "Full");
    EXPECT_EQ(LampsLit(bungalow->backpackImages), 4);
    EXPECT_TRUE(bungalow->backpackBtn->Enabled());
    // The pause keeps anything the first press set moving out of the check for a shake below.
    test.Seconds(0.3f);
    PressBackpack();
    EXPECT_FALSE(bungalow->backpackBtn->Enabled());
    EXPECT_FALSE(Shakes());
    EXPECT_EQ(global->Money(), 5);
    EXPECT_FALSE(bungalow->backpackBtn->Press()) << "it no longer reacts";
}

TEST_F(BungalowTest, DetectorPressRefillsTheShownEmptyZonesEvenWhenThePurchaseFails) {
    Start(0);
    // Starting does not fill this zone, so the 3 points found afterwards come from the press.
    ASSERT_TRUE(Zone(0)->points.empty());
    PressDetector();
    EXPECT_EQ(Zone(0)->points.size(), 3u);
    EXPECT_EQ(bungalow->CurrentDetectorLevel(), 0);
    // Zone 1 belongs to a group that is not shown, and the refill leaves it empty.
    EXPECT_TRUE(Zone(1)->points.empty());
}

// With exactly 150 the press has to switch the group and fill the new one. Filling only the group
// shown before the purchase would leave zone 1 empty.
TEST_F(BungalowTest, BoughtDetectorLevelShowsItsGroupAndFillsIt) {
    Start(kDetectorPrices[1]);
    PressDetector();
    EXPECT_EQ(bungalow->CurrentDetectorLevel(), 1);
    EXPECT_EQ(zones->ActivePullIndex(), 1);
    EXPECT_EQ(Zone(1)->points.size(), 3u);
    EXPECT_FALSE(Zone(0)->gameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(detector->detectionDistance, Settings::Instance().GetDetectorLevel(1).distance);
    EXPECT_EQ(bungalow->detectorText->text, "450");
    EXPECT_EQ(PlayerPrefs::GetInt("DetectorLevel"), 1);
}

// A balance with both levels, and whether the shop should then report that an upgrade can be
// bought.
struct Affordability {
    const char* name;
    int money, backpack, detector;
    bool allowed;
};

class BungalowAllowTest : public BungalowTest, public ::testing::WithParamInterface<Affordability> {};

// Below its top the backpack alone decides. Only at level 4 does the price of the next detector
// level count, and with both at the top no amount of money allows an upgrade.
TEST_P(BungalowAllowTest, TheDetectorIsWeighedOnlyOnceTheBackpackIsAtItsTop) {
    const Affordability& c = GetParam();
    Start(c.money, c.backpack, c.detector);
    EXPECT_EQ(bungalow->IsUpgradeAllow(), c.allowed);
}

// In the first case 349 would pay for detector level 1 at 150 but not for backpack level 2 at 350,
// so the answer is false. With the backpack at the top and the detector at 1, the limit is 450.
INSTANTIATE_TEST_SUITE_P(Levels, BungalowAllowTest,
                         // The first: the next detector level is affordable, the next backpack level not.
                         ::testing::Values(
                             Affordability{"detector affordable before the backpack is at its top", kBackpackPrices[2] - 1, 1, 0, false},
                             Affordability{"next backpack just affordable", kBackpackPrices[1], 0, 0, true},
                             Affordability{"next backpack one short", kBackpackPrices[1] - 1, 0, 0, false},
                             Affordability{"next detector one short", kDetectorPrices[2] - 1, 4, 1, false},
                             Affordability{"next detector just affordable", kDetectorPrices[2], 4, 1, true},
                             Affordability{"everything at the top", 100000, 4, 4, false}),
                         NamedCase{});

TEST_F(BungalowTest, CloseButtonRaisesTheCloseNotificationWithFalse) {
    std::vector<bool> closes;
    auto token = Bungalow::OnCloseBungalow.Subscribe([&closes](bool value) { closes.push_back(value); });
    Start(0);
    bungalow->closeBtn->Press();
    // The notification is static and outlives the test, while the subscriber holds a reference to
    // a local list. It has to be removed before that list goes away.
    Bungalow::OnCloseBungalow.Unsubscribe(token);
    EXPECT_EQ(closes, std::vector<bool>{false});
}

}  // namespace
