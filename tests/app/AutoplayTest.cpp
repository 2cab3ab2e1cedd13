// The autoplay bot through the runner: it plays a fresh game, the same seed plays the same game, and a player
// that cannot get anywhere is reported as stuck.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "support/RunSandscan.h"

namespace {

// Runs the bot without a window and asks for a state dump, which the tests read through Dump().
// `extra` is added after the shared arguments. Time and seed are texts because they go straight
// onto the command line.
RunResult Autoplay(const TempDir& data, const std::string& seconds, const std::string& seed,
                   std::vector<std::string> extra = {}) {
    std::vector<std::string> args{"--autoplay", "--seed", seed, "--seconds", seconds,
                                  "--data-dir", data.Path().string(), "--dump-state", "-"};
    args.insert(args.end(), extra.begin(), extra.end());
    return RunHeadless(args);
}

TEST(AutoplayTest, PlaysAFreshGameFromTheHuntToTheTill) {
    TempDir data;
    const RunResult run = Autoplay(data, "130", "1");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const nlohmann::json dump = run.Dump();
    const std::set<std::string> goals{"hunt", "dig", "claim", "shop", "collect", "upgrade", "area"};
    // Which goal the bot has after 130 seconds depends on the play, so the test only asks for one
    // of the known names.
    EXPECT_TRUE(goals.contains(dump["autoplay"]["goal"].get<std::string>())) << dump["autoplay"];
    // The bound matches the 60 seconds that the stuck test below expects as a minimum.
    EXPECT_LT(dump["autoplay"]["stuckSeconds"].get<double>(), 60.0);
    // Treasures were sold and the money spent or kept: something was earned.
    int earned = dump["progress"]["money"].get<int>() + dump["progress"]["backpackLevel"].get<int>();
    // Money put into an area no longer shows in the player's total, so the banks are added to it.
    for (const auto& area : dump["areas"]) earned += area["currentBank"].get<int>();
    EXPECT_GT(earned, 0) << dump["progress"] << dump["areas"];
    // Either number is enough: a backpack just emptied at the shop must not fail the test.
    EXPECT_GT(dump["treasureQueuePosition"].get<int>() + dump["backpack"]["count"].get<int>(), 0);
}

TEST(AutoplayTest, TheSameSeedPlaysTheSameGame) {
    // Two directories, so the second run cannot start from what the first one saved.
    TempDir first, second;
    const RunResult a = Autoplay(first, "30", "5");
    const RunResult b = Autoplay(second, "30", "5");
    ASSERT_EQ(a.exitCode, 0) << a.err;
    ASSERT_EQ(b.exitCode, 0) << b.err;
    for (const char* section : {"player", "progress", "backpack", "points", "autoplay"})
        EXPECT_EQ(a.Dump()[section], b.Dump()[section]) << section;
    // Two null sections would also compare equal above; this makes sure that a bot was really
    // there.
    EXPECT_EQ(a.Dump()["autoplay"].is_object(), true);
}

// Two frames are enough, since only the form of the dump matters: its autoplay entry is null when
// no bot plays.
TEST(AutoplayTest, WithoutAutoplayTheDumpHasNoBot) {
    TempDir data;
    const RunResult run = RunHeadless({"--frames", "2", "--data-dir", data.Path().string(), "--dump-state", "-"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(run.Dump()["autoplay"].is_null());
}

// A script moves the player away after a second, and the bot has to give up by itself. The run
// must then end with exit code 3, name the reason and the state on standard error, and still
// deliver its dump.
TEST(AutoplayTest, APlayerLeftOutsideTheBeachIsReportedStuck) {
    TempDir data;
    // Beyond the beach's edge the way back is walled off.
    const auto script = data.Write("out.txt", "wait 1\nteleport 200 10\n");
    const RunResult run = Autoplay(data, "200", "1", {"--script", script.string()});
    EXPECT_EQ(run.exitCode, 3) << run.err;
    EXPECT_NE(run.err.find("autoplay stuck"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("\"player\""), std::string::npos) << "the state is reported";
    const nlohmann::json dump = run.Dump();
    EXPECT_GE(dump["autoplay"]["stuckSeconds"].get<double>(), 60.0);
    // The run would stop at 200 seconds anyway; an earlier end shows that being stuck stopped it.
    EXPECT_LT(dump["time"].get<double>(), 200.0) << "the run ends when stuck";
}

}  // namespace
