// The pause, the settings and the gamepad in the real Game scene, driven through the headless runner.
#include <gtest/gtest.h>

#include <string>

#include "tests/game/scenes/ScenarioFixture.h"

namespace {

using Json = nlohmann::json;

class PauseScenarioTest : public ScenarioTest {
protected:
    PauseScenarioTest() { options = {"--scene", "Game"}; }
};

// Counts the entries of the dump's played list that carry this name; each comparison adds 1 or 0.
// The list covers the run up to the dump, so a sound played early still counts in a later dump.
int Played(const Json& dump, const std::string& name) {
    int count = 0;
    for (const Json& p : dump["audio"]["played"]) count += p["name"] == name;
    return count;
}

TEST_F(PauseScenarioTest, SettingsSwitchOffAtOnceAndStayOffOnTheNextStart) {
    // The toggles are clicked between the settings button and the resume button, while the panel
    // is open. The second of waiting after the resume gives the game time to run with both
    // settings off before the dump.
    Run("wait 1\nclick SettingsButton\nclick SoundToggle\nclick VibrationToggle\nclick ResumeButton\nwait 1\ndump " +
        At("first.json") + "\n");
    const Json first = Dumped("first.json");
    EXPECT_EQ(first["settings"], (Json{{"sound", false}, {"vibration", false}}));
    EXPECT_FALSE(first["audio"]["enabled"]);
    EXPECT_FALSE(first["paused"]);
    EXPECT_GT(Played(first, "Beep"), 0);  // the detector beeped while sound was on
    EXPECT_GT(Played(first, "Click"), 0);

    // This run is given no settings of its own, so the two false values must come from what the
    // first run stored.
    Run("wait 2\ndump " + At("second.json") + "\n");
    const Json second = Dumped("second.json");
    EXPECT_EQ(second["settings"], (Json{{"sound", false}, {"vibration", false}}));
    EXPECT_FALSE(second["audio"]["enabled"]);
    // The surf's loop waits, muted (once per load of the scene); nothing else is played, and nothing vibrates.
    EXPECT_GE(Played(second, "Surf"), 1);
    // Comparing with the length of the whole list makes one extra sound of another name fail the
    // test.
    EXPECT_EQ(Played(second, "Surf"), static_cast<int>(second["audio"]["played"].size()));
    EXPECT_EQ(second["haptics"]["LightImpact"], 0);
}

TEST_F(PauseScenarioTest, EveryWayToPauseStopsTimeAndTheSameWaysResume) {
    // The inputs alternate: Escape pauses, P resumes, Start pauses, Start resumes, and then the
    // loss of focus pauses again. Each dump therefore shows the effect of the input just before
    // it, and the Start press before the focus loss is needed so that the game is running when
    // focus goes.
    Run("wait 0.5\nkey tap Escape\nframes 1\ndump " + At("escape.json") + "\nwait 1\ndump " + At("held.json") +
        "\nkey tap P\nframes 1\ndump " + At("resumed.json") + "\npad down start\nframes 1\npad up start\ndump " +
        At("start.json") + "\npad down start\nframes 1\npad up start\nfocus lost\nframes 2\nfocus gained\nframes 2\ndump " +
        At("focus.json") + "\nclick ResumeButton\nframes 2\ndump " + At("end.json") + "\n");
    const Json escape = Dumped("escape.json"), held = Dumped("held.json");
    EXPECT_TRUE(escape["paused"]);
    EXPECT_TRUE(held["paused"]);
    // The script waits a full second between these two dumps, so equal times show that game time
    // stood still, not just that the flag was set.
    EXPECT_EQ(held["time"], escape["time"]);
    EXPECT_FALSE(Dumped("resumed.json")["paused"]);
    EXPECT_TRUE(Dumped("start.json")["paused"]);
    // Focus comes back, the panel stays for the player to resume.
    EXPECT_TRUE(Dumped("focus.json")["paused"]);
    const Json end = Dumped("end.json");
    EXPECT_FALSE(end["paused"]);
    EXPECT_GT(end["time"].get<double>(), held["time"].get<double>());
}

TEST_F(PauseScenarioTest, LosingFocusInTheBungalowKeepsTheUpgradeScreenAndBClosesItAfterwards) {
    // Holding Left for 2.5 seconds after the teleport walks the player into the bungalow, which
    // brings the upgrade screen up before focus is lost.
    Run("frames 5\nteleport -5 1.8\nkey down Left\nwait 2.5\nkey up Left\nfocus lost\nwait 1\ndump " +
        At("paused.json") + "\nfocus gained\nclick ResumeButton\nwait 0.5\ndump " + At("resumed.json") +
        "\npad down b\nframes 1\npad up b\nwait 1\ndump " + At("closed.json") + "\n");
    const Json paused = Dumped("paused.json");
    EXPECT_TRUE(paused["paused"]);
    EXPECT_EQ(paused["ui"]["upgradeScreenY"], 50);
    const Json resumed = Dumped("resumed.json");
    EXPECT_EQ(resumed["ui"]["upgradeScreenY"], 50);
    // Resuming ends the pause but not the visit: movement stays locked until B closes the upgrade
    // screen.
    EXPECT_FALSE(resumed["player"]["allowMove"]);
    const Json closed = Dumped("closed.json");
    EXPECT_NE(closed["ui"]["upgradeScreenY"], 50);
    EXPECT_TRUE(closed["player"]["allowMove"]);
}

TEST_F(PauseScenarioTest, LosingFocusDuringARevealKeepsItAndTheClaimWaitsForTheResume) {
    // A is pressed twice, once under the pause panel and once after the resume. The first press
    // must leave the reveal as it was, and the second must claim it.
    Run("frames 10\nteleport 2.2 3.05\nframes 10\nkey tap Space\nwait 3\nfocus lost\nwait 1\npad down a\nframes 1\n"
        "pad up a\nframes 1\ndump " + At("paused.json") + "\nclick ResumeButton\nframes 2\ndump " + At("resumed.json") +
        "\npad down a\nframes 1\npad up a\nframes 2\ndump " + At("claimed.json") + "\n");
    const Json paused = Dumped("paused.json");
    EXPECT_TRUE(paused["paused"]);
    EXPECT_TRUE(paused["overlay"]["active"]);
    EXPECT_TRUE(paused["overlay"]["claimVisible"]);  // A did not claim under the pause panel
    const Json resumed = Dumped("resumed.json");
    EXPECT_TRUE(resumed["overlay"]["active"]);
    EXPECT_EQ(resumed["overlay"]["header"], paused["overlay"]["header"]);
    const Json claimed = Dumped("claimed.json");
    EXPECT_FALSE(claimed["overlay"]["active"]);
    // The count spans the whole run, so exactly one shows that the press made during the pause did
    // not add a second.
    EXPECT_EQ(Played(claimed, "Whoosh"), 1);
}

TEST_F(PauseScenarioTest, TheGamepadSteersAndDigs) {
    // The first push, 0.1 on both axes, has a length of about 0.14 and must count as no input; the
    // second is a full push to one side. The stick is back at zero for a second before A is
    // pressed, so the dig starts from rest.
    Run("frames 5\npad axis 0.1 0.1\nwait 0.5\ndump " + At("dead.json") + "\npad axis 1 0\nwait 1\ndump " +
        At("moved.json") + "\npad axis 0 0\nwait 1\npad down a\nframes 1\npad up a\nwait 0.5\ndump " + At("dig.json") +
        "\n");
    EXPECT_FALSE(Dumped("dead.json")["player"]["isMove"]);
    const Json moved = Dumped("moved.json");
    EXPECT_TRUE(moved["player"]["isMove"]);
    EXPECT_GT(moved["player"]["speed"].get<double>(), 1.0);
    const Json dig = Dumped("dig.json");
    EXPECT_FALSE(dig["player"]["allowMove"]);
    EXPECT_GT(Played(dig, "Scoop"), 0);
}

}  // namespace
