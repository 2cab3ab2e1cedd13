/*
 * Checks the script language in two halves: ParseScript turns text into commands or an error
 * naming the line, and ScriptRunner feeds those commands to a host between frames. A recording
 * host stands in for the game, so the order and the frame of each effect can be compared as plain
 * text. The runner must be called once before every frame, and what it returns says whether that
 * frame runs, or the script has ended or failed. No game, window or real time is involved, so a
 * script of half an hour is tested without waiting.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <regex>

#include "app/Script.h"

namespace {

// The methods that return a string report success with an empty one; any other text is an error
// that stops the script. Touch positions are cut to whole numbers to keep the log short, while pad
// axes keep the six decimals of std::to_string.
struct RecordingHost : ScriptHost {
    std::vector<std::string> log;
    void TouchDown(float x, float y) override { log.push_back("down " + std::to_string(int(x)) + " " + std::to_string(int(y))); }
    void TouchMove(float x, float y) override { log.push_back("move " + std::to_string(int(x)) + " " + std::to_string(int(y))); }
    void TouchUp() override { log.push_back("up"); }
    void KeyDown(const std::string& name) override { log.push_back("keydown " + name); }
    void KeyUp(const std::string& name) override { log.push_back("keyup " + name); }
    std::string Click(const std::string& name) override { log.push_back("click " + name); return ""; }
    std::string Dump(const std::string& file) override { log.push_back("dump " + file); return ""; }
    // Fails on purpose, to give the tests a host error.
    std::string Screenshot(const std::string&) override { return "no window"; }
    std::string Teleport(float, float) override { return ""; }
    void PadDown(const std::string& name) override { log.push_back("paddown " + name); }
    void PadUp(const std::string& name) override { log.push_back("padup " + name); }
    void PadAxis(float x, float y) override { log.push_back("axis " + std::to_string(x) + " " + std::to_string(y)); }
    void Focus(bool focused) override { log.push_back(focused ? "focus gained" : "focus lost"); }
};

// Runs frames until the script ends, logging the frame number before each command's effects.
std::vector<std::string> Play(const std::string& source, int maxFrames = 1000) {
    // The source has to parse, since the commands are taken from the result right after the check.
    std::string error;
    auto commands = ParseScript(source, error);
    EXPECT_TRUE(commands) << error;
    ScriptRunner runner(std::move(*commands));
    RecordingHost host;
    for (int frame = 1; frame <= maxFrames; ++frame) {
        // The marker goes in before the call, so whatever the host logs during the call belongs to
        // this frame.
        host.log.push_back("frame " + std::to_string(frame));
        // The end of the script, a quit and an error all stop the loop here; maxFrames stops a
        // script that never ends.
        if (runner.BeforeFrame(host, 1.f / 60.f) != ScriptRunner::Step::RunFrame) break;
    }
    std::vector<std::string> events;
    std::string frame;
    // Folds the markers into the entries after them: "frame 31" followed by "keyup Up" becomes
    // "31: keyup Up". Frames in which nothing happened leave no trace.
    for (const std::string& entry : host.log) {
        if (entry.starts_with("frame ")) {
            frame = entry.substr(6);
        } else {
            events.push_back(frame + ": " + entry);
        }
    }
    return events;
}

TEST(ScriptTest, WaitsAndFramesLetExactlyThatManyFramesRun) {
    // 0.5 s at 60 frames per second is 30 frames, so a key pressed before frame 1 is released
    // before frame 31, and 3 frames later comes the dump, before frame 34.
    EXPECT_EQ(Play("key down Up\nwait 0.5\nkey up Up\nframes 3\ndump\n"),
              (std::vector<std::string>{"1: keydown Up", "31: keyup Up", "34: dump "}));
    // A wait at the very end still lets its frames run: the script ends before frame 4.
    EXPECT_EQ(Play("frames 3\n").size(), 0u);
    EXPECT_EQ(Play("frames 3\ndump\n"), (std::vector<std::string>{"4: dump "}));
}

TEST(ScriptTest, LongWaitRunsEveryFrameOfIt) {
    // Half an hour at 60 frames per second; a float total of frame times ends 146 frames early.
    std::string error;
    auto commands = ParseScript("wait 1800\n", error);
    ASSERT_TRUE(commands) << error;
    ScriptRunner runner(std::move(*commands));
    RecordingHost host;
    // Counts the frames allowed to run: 1800 s times 60 is 108000. The loop gives up soon after
    // 200000, so a wait that never ends fails the test instead of hanging it.
    int frames = 0;
    while (runner.BeforeFrame(host, 1.0 / 60.0) == ScriptRunner::Step::RunFrame && frames <= 200000) ++frames;
    EXPECT_EQ(frames, 108000);
}

TEST(ScriptTest, RandomLinesParseToFiniteCommandsOrNameTheirLine) {
    // Valid commands mixed with numbers at or past the limits, non-finite ones, hexadecimal, a
    // comment sign and blanks, so that many lines are nearly right.
    const char* words[] = {"wait", "frames", "touch", "down", "move", "up", "key", "tap", "Up", "teleport", "click",
                           "dump", "quit", "1", "-1", "0.5", "1e10", "3.4e38", "1e400", "nan", "-nan", "inf",
                           "-inf", "0x10", "2147483648", "", "#", "\t"};
    // A fixed seed gives the same scripts on every run, so a failure can be repeated.
    std::mt19937 random(424242);
    for (int round = 0; round < 2000; ++round) {
        std::string source;
        const int lines = 1 + static_cast<int>(random() % 4);
        for (int line = 0; line < lines; ++line) {
            const int count = 1 + static_cast<int>(random() % 4);
            for (int w = 0; w < count; ++w) source += std::string(words[random() % std::size(words)]) + " ";
            source += "\n";
        }
        std::string error;
        const auto commands = ParseScript(source, error);
        if (!commands) {
            EXPECT_TRUE(std::regex_search(error, std::regex("^line [1-4]: "))) << source << "\n" << error;
            continue;
        }
        for (const ScriptCommand& command : *commands) {
            // Whatever parses must be playable: a non-finite or overlong wait would keep the
            // runner from ever reaching the next command.
            EXPECT_TRUE(std::isfinite(command.seconds) && command.seconds <= kMaxWaitSeconds) << source;
            EXPECT_TRUE(std::isfinite(command.x) && std::isfinite(command.y)) << source;
        }
    }
}

// The release comes one frame after the press without holding up the script: the two frames are
// counted from frame 1, so the click lands before frame 3 and not 4.
TEST(ScriptTest, KeyTapHoldsForOneFrame) {
    EXPECT_EQ(Play("key tap Space\nframes 2\nclick DigButton\n"),
              (std::vector<std::string>{"1: keydown Space", "2: keyup Space", "3: click DigButton"}));
}

// Commands that take no time all run before the same frame, in script order. Button names are
// accepted in either case and reach the host as written.
TEST(ScriptTest, PadAndFocusCommandsReachTheHostBetweenFrames) {
    EXPECT_EQ(Play("pad down A\npad axis -1 0.5\nframes 1\npad up a\nfocus lost\nfocus gained\n"),
              (std::vector<std::string>{"1: paddown A", "1: axis -1.000000 0.500000", "2: padup a", "2: focus lost",
                                        "2: focus gained"}));
}

TEST(ScriptTest, QuitStopsAndHostErrorsNameTheLine) {
    // The touch is never released, because nothing after quit runs.
    EXPECT_EQ(Play("touch down 10 20\nquit\ntouch up\n"), (std::vector<std::string>{"1: down 10 20"}));
    std::string error;
    auto commands = ParseScript("frames 1\n\nscreenshot a.png\n", error);
    ScriptRunner runner(std::move(*commands));
    RecordingHost host;
    // The first call lets the one requested frame run; the second reaches the screenshot, which
    // the host refuses. The error joins the script's line number, with the blank line counted, to
    // the host's own text.
    EXPECT_EQ(runner.BeforeFrame(host, 1.f / 60.f), ScriptRunner::Step::RunFrame);
    EXPECT_EQ(runner.BeforeFrame(host, 1.f / 60.f), ScriptRunner::Step::Failed);
    EXPECT_EQ(runner.Error(), "line 3: no window");
}

TEST(ScriptTest, MalformedLinesAreRejectedWithTheirNumber) {
    // Whole messages are compared here, so rewording one in the parser means changing its row.
    // 1e30 is finite but still refused for teleport, so positions have a limit of their own. An
    // axis of 1.5 is a number out of range and gets a different message from nan, which does not
    // count as a number.
    const std::pair<const char*, const char*> cases[] = {
        {"wait", "line 1: expected 'wait SECONDS'"},
        {"wait -1", "line 1: '-1' is not a number of seconds"},
        {"frames 1.5", "line 1: '1.5' is not a frame count"},
        {"touch down 1", "line 1: expected 'touch down X Y' with numbers"},
        {"touch sideways", "line 1: expected 'touch down X Y', 'touch move X Y' or 'touch up'"},
        {"\n\nkey press Up", "line 3: expected 'key down|up|tap NAME'"},
        {"teleport 1 two", "line 1: expected 'teleport X Z' with numbers"},
        {"quit now", "line 1: expected 'quit'"},
        // Numbers that would never end a wait or that no screen or body can hold.
        {"wait nan", "line 1: 'nan' is not a number of seconds"},
        {"frames 1\nwait inf", "line 2: 'inf' is not a number of seconds"},
        {"wait 3.4e38", "line 1: '3.4e38' is not a number of seconds"},
        {"wait 1e400", "line 1: '1e400' is not a number of seconds"},
        {"touch down nan 5", "line 1: expected 'touch down X Y' with numbers"},
        {"touch move 5 -inf", "line 1: expected 'touch move X Y' with numbers"},
        {"teleport inf 0", "line 1: expected 'teleport X Z' with numbers"},
        {"teleport 0 nan", "line 1: expected 'teleport X Z' with numbers"},
        {"teleport 1e30 0", "line 1: expected 'teleport X Z' with numbers"},
        {"pad down select", "line 1: unknown pad button 'select'"},
        {"pad press a", "line 1: expected 'pad down|up BUTTON' or 'pad axis X Y'"},
        {"pad axis 0.5", "line 1: expected 'pad axis X Y' with numbers"},
        {"pad axis 1.5 0", "line 1: pad axis values must lie in -1 to 1"},
        {"pad axis 0 nan", "line 1: expected 'pad axis X Y' with numbers"},
        {"focus away", "line 1: expected 'focus lost' or 'focus gained'"},
    };
    for (const auto& [source, message] : cases) {
        std::string error;
        EXPECT_FALSE(ParseScript(source, error)) << source;
        EXPECT_EQ(error, message);
    }
}

}  // namespace
