// Purchasing areas in the real Game scene, driven through the headless runner: what is paid in stays paid in
// across restarts, and a broken saved text costs nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/storage/KeyValueStore.h"
#include "tests/game/scenes/ScenarioFixture.h"

namespace {

using AreasScenarioTest = ScenarioTest;

/// The dump's record of the area `name`.
nlohmann::json AreaOf(const nlohmann::json& dump, const std::string& name) {
    // The search goes by the area's name, not by its position in the dump, so the order of the
    // records does not matter.
    for (const nlohmann::json& area : dump["areas"]) {
        if (area["name"] == name) return area;
    }
    // A missing area is recorded as a failure that does not stop the test, because a function that
    // returns a value cannot use the fatal ASSERT macros. The caller then gets a null record.
    ADD_FAILURE() << "no area " << name << " in " << dump["areas"];
    return {};
}

// The ice-cream stand costs 600; its pad is at (-16, -2).
const std::string kStandOnIceCream = "frames 5\nteleport -16 -2\n";
// The half second after leaving lets a payment that was already under way finish before the dump
// is taken.
const std::string kStepOff = "teleport 0 0\nwait 0.5\n";

// Four runs share one save directory: pay a part, restart, pay the rest, restart again. Only the
// first run sets Money, so each later balance comes from what the run before it stored.
TEST_F(AreasScenarioTest, PaidMoneyAndBuiltAreasSurviveRestarts) {
    Run(kStandOnIceCream + "wait 1\n" + kStepOff + DumpTo("paying.json"), {"Money=5000", "Tutorial=0"});
    const Json paying = Dumped("paying.json");
    // The exact number of payments in a second depends on the frame times, so the bank is read
    // from the dump and later checks are worked out from it.
    const int bank = AreaOf(paying, "IceCreamArea")["currentBank"];
    EXPECT_GT(bank, 0);
    EXPECT_LT(bank, 600);
    EXPECT_EQ(paying["progress"]["money"], 5000 - bank) << "the money paid in is the money taken";
    EXPECT_EQ(paying["stack"]["cash"], 5000 - bank);

    Run("frames 5\n" + DumpTo("restarted.json"));
    const Json restarted = Dumped("restarted.json");
    const Json area = AreaOf(restarted, "IceCreamArea");
    EXPECT_EQ(area["currentBank"], bank);
    // The label shows what is still missing: a bank of 400 would read "200$".
    EXPECT_EQ(area["text"], std::to_string(600 - bank) + "$");
    EXPECT_EQ(area["active"], true);
    EXPECT_EQ(restarted["progress"]["money"], 5000 - bank);

    Run(kStandOnIceCream + "wait 3\n" + kStepOff + DumpTo("built.json"));
    EXPECT_EQ(AreaOf(Dumped("built.json"), "IceCreamArea")["isBuilt"], true);
    Run("frames 5\n" + DumpTo("again.json"));
    const Json again = Dumped("again.json");
    EXPECT_EQ(AreaOf(again, "IceCreamArea")["isBuilt"], true);
    EXPECT_EQ(AreaOf(again, "IceCreamArea")["active"], false) << "a built area stays hidden";
    EXPECT_EQ(AreaOf(again, "BeachBarArea")["currentBank"], 0);
    // The whole price is gone exactly once over all four runs: 5000 - 600 = 4400.
    EXPECT_EQ(again["progress"]["money"], 4400);
}

TEST_F(AreasScenarioTest, AnUnreadableSavedTextIsReportedAndKeptUntilTheFirstPayment) {
    // The text stops before its closing brackets, so it cannot be parsed, although the 300 is
    // readable in it.
    const std::string broken = R"([{"name":"IceCreamArea","currentBank":300)";
    const RunResult start = RunHeadless({"--data-dir", save.Path().string(), "--frames", "5", "--dump-state", "-",
                                         "--prefs", "Areas=" + broken, "--prefs", "Tutorial=0"});
    ASSERT_EQ(start.exitCode, 0) << start.err;
    EXPECT_NE(start.err.find("\"Areas\""), std::string::npos) << start.err;
    // Nothing is rescued from the broken text: the bank starts at 0, not at 300.
    EXPECT_EQ(AreaOf(start.Dump(), "IceCreamArea")["currentBank"], 0);
    EXPECT_EQ(KeyValueStore::Open(save.Path())->GetString("Areas"), broken);

    Run(kStandOnIceCream + "wait 0.5\n" + kStepOff, {"Money=100"});
    const std::string saved = KeyValueStore::Open(save.Path())->GetString("Areas");
    // Searching backwards from position 0 makes this a test for the beginning of the text. The
    // ice-cream stand's amount is left open, and the untouched beach bar is written along with it.
    EXPECT_EQ(saved.rfind(R"([{"name":"BeachBarArea","currentBank":0,"isBuilt":false},{"name":"IceCreamArea",)", 0), 0u)
        << saved;
}

}  // namespace
