/*
 * Starts the game headless with chosen arguments and judges it from outside: by exit code, error
 * output, the state dumped to standard output and the save left on disk. Each test has its own
 * temporary data folder, so no progress leaks from one to the next. Tests that prepare a save or
 * read it back open the same folder through KeyValueStore before or after the run. In the failing
 * runs, exit code 2 stands for refused options and scripts, and 1 for bad assets or a dump that
 * cannot be written.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <regex>

#include "engine/storage/KeyValueStore.h"
#include "support/RunSandscan.h"

namespace {

// The keys a first start must leave in the save, whichever scene it starts from.
const char* kKeys[] = {"Money", "BackpackLevel", "DetectorLevel", "Treasure", "Tutorial"};

// A fresh save starts with the tutorial at 1 and all other progress at 0. The save is then opened
// again, because the dump alone would not show that the values reached the disk.
TEST(RunnerTest, FirstStartBootsIntoGameAndWritesAllFiveKeys) {
    TempDir data;
    const RunResult run = RunHeadless({"--frames", "5", "--data-dir", data.Path().string(), "--dump-state", "-"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto dump = run.Dump();
    EXPECT_EQ(dump["scene"], "Game");
    EXPECT_EQ(dump["frame"], 5);
    EXPECT_EQ(dump["progress"], (nlohmann::json{{"money", 0}, {"backpackLevel", 0}, {"detectorLevel", 0},
                                                {"treasure", 0}, {"tutorial", 1}}));
    auto store = KeyValueStore::Open(data.Path());
    for (const char* key : kKeys) EXPECT_TRUE(store->HasKey(key)) << key;
    EXPECT_EQ(store->GetInt("Tutorial"), 1);
    // The fallback of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(store->GetInt("Money", -1), 0);
}

// Tutorial=0 is the telling value: a fresh start gives 1, so a boot that overwrote the given
// values would show here.
TEST(RunnerTest, PrefsAreWrittenBeforeBoot) {
    TempDir data;
    const RunResult run = RunHeadless({"--frames", "5", "--data-dir", data.Path().string(), "--prefs", "Tutorial=0",
                                       "--prefs", "Money=250", "--dump-state", "-"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.Dump()["progress"]["tutorial"], 0);
    EXPECT_EQ(run.Dump()["progress"]["money"], 250);
}

// Asking for the Game scene directly must not skip the boot. The proof is in the save, which has
// to hold the same five keys as after a normal first start.
TEST(RunnerTest, GameSceneOnItsOwnPassesThroughBoot) {
    TempDir data;
    const RunResult run =
        RunHeadless({"--frames", "8", "--scene", "Game", "--data-dir", data.Path().string(), "--dump-state", "-"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.Dump()["scene"], "Game");
    auto store = KeyValueStore::Open(data.Path());
    for (const char* key : kKeys) EXPECT_TRUE(store->HasKey(key)) << key;
}

TEST(RunnerTest, UnreadableSaveIsMovedAsideAndTheGameStartsFresh) {
    TempDir data;
    {
        std::ofstream junk(data.Path() / "save.db", std::ios::binary);
        // Fixed junk rather than random bytes, so each run meets the same file: it begins with 13,
        // then 151.
        for (int i = 0; i < 4096; ++i) junk.put(static_cast<char>((i * 7919 + 13) % 251));
    }
    const RunResult run = RunHeadless({"--frames", "5", "--data-dir", data.Path().string(), "--dump-state", "-"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.Dump()["progress"]["money"], 0);
    EXPECT_NE(run.err.find("moved"), std::string::npos) << run.err;
    // Counting line ends pins the report to a single line, so a second warning about the same save
    // fails the test.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    int broken = 0;
    for (const auto& entry : std::filesystem::directory_iterator(data.Path())) {
        // The comparison adds 1 for a match and 0 otherwise. Exactly one file must have been set
        // aside, and a second one would mean that the fresh save was rejected too.
        broken += entry.path().filename().string().starts_with("save.db.broken-");
    }
    EXPECT_EQ(broken, 1);
}

TEST(RunnerTest, ScriptedRunEndsAfterItsLastWait) {
    TempDir data;
    const auto script = data.Write("script.txt", "frames 4\nkey tap Up\nwait 0.05\n");
    const RunResult run =
        RunHeadless({"--script", script.string(), "--data-dir", data.Path().string(), "--dump-state", "-"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // 4 frames, then 0.05 s at 60 frames per second, which is 3 more, make 7. The key tap adds
    // none, as its release falls within the wait.
    EXPECT_EQ(run.Dump()["frame"], 7);
}

// Comments and blank lines count towards the line number. The missing button shows up only once
// the script is running, after its first frame, yet it ends with the same exit code as a line that
// does not parse.
TEST(RunnerTest, ScriptErrorsNameTheLine) {
    TempDir data;
    struct Case {
        const char* script;
        const char* message;
    } cases[] = {
        {"frames 2\nwait soon\n", "line 2"},
        {"# comment\n\nkey down Nowhere\n", "line 3: unknown key 'Nowhere'"},
        {"frames 1\nclick NoSuchButton\n", "line 2: no active button named 'NoSuchButton'"},
        {"jump 3\n", "line 1: unknown command 'jump'"},
    };
    for (const Case& c : cases) {
        const auto script = data.Write("script.txt", c.script);
        const RunResult run = RunHeadless({"--script", script.string(), "--data-dir", data.Path().string()});
        EXPECT_EQ(run.exitCode, 2) << c.script;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
}

// Refused input gives 2, while a run that played its frames but could not deliver its dump gives
// 1. On Linux /dev/full opens normally and fails on writing, so it tests the write and not the
// opening.
TEST(RunnerTest, RunsThatCannotEndOrCannotReportFailWithAClearMessage) {
    TempDir data;
    const std::string dir = data.Path().string();
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        const char* message;
    } cases[] = {
        {{"--seconds", "nan"}, 2, "--seconds"},
        {{"--seconds", "inf"}, 2, "--seconds"},
        {{"--seconds", "3.4e38"}, 2, "--seconds"},
        {{"--prefs", "Money=2147483648"}, 2, "beyond the 32-bit integer range"},
        {{"--frames", "2", "--data-dir", dir, "--dump-state", "/dev/full"}, 1, "cannot write /dev/full"},
        {{"--frames", "2", "--data-dir", dir, "--script", dir}, 2, "it is a folder"},
    };
    for (const Case& c : cases) {
        const RunResult run = RunHeadless(c.args);
        // The message prints the first two arguments, so each case needs at least two.
        EXPECT_EQ(run.exitCode, c.exitCode) << c.args[0] << " " << c.args[1] << "\n" << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
}

// Money stored as the text "500" is an exact number and is read as 500. "lots" is not, so the game
// plays on with 0 but leaves the text in the save.
TEST(RunnerTest, StoredValuesOfTheWrongTypeAreReadWhenExactAndKeptOtherwise) {
    TempDir data;
    {
        auto store = KeyValueStore::Open(data.Path());
        store->SetString("Money", "500");
        store->SetString("Treasure", "lots");
    }
    const RunResult run = RunHeadless({"--frames", "5", "--data-dir", data.Path().string(), "--dump-state", "-"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.Dump()["progress"]["money"], 500);
    EXPECT_EQ(run.Dump()["progress"]["treasure"], 0);
    EXPECT_EQ(run.Dump()["storage"], (nlohmann::json{{"writable", true}, {"lastError", nullptr}, {"unwritten", 0}}));
    // One line, and it names Treasure: the text that converts exactly is read without a warning.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_NE(run.err.find("Treasure"), std::string::npos) << run.err;
    auto store = KeyValueStore::Open(data.Path());
    // The 0 used in play must not have replaced the player's stored text.
    EXPECT_EQ(store->GetString("Treasure"), "lots");
    EXPECT_EQ(store->GetInt("Money"), 500);
}

/// The assets with the first value of `key` in `file` replaced by the text `value`.
void MutateAsset(const std::filesystem::path& root, const std::string& file, const std::string& key,
                 const std::string& value) {
    const std::filesystem::path path = root / file;
    std::ifstream in(path);
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Matches a number or a flat list, up to its first closing bracket; strings and nested lists
    // are not matched. The key goes into the pattern as it is, so it must hold no regex
    // characters.
    const std::regex field("\"" + key + "\"\\s*:\\s*(\\[[^\\]]*\\]|[-+0-9.eE]+)");
    std::smatch match;
    ASSERT_TRUE(std::regex_search(text, match, field)) << file << " has no " << key;
    // The match covers the key and colon as well, so both are written again. The value goes in
    // unquoted, which lets a case insert a number such as 1e400.
    text.replace(static_cast<size_t>(match.position(0)), static_cast<size_t>(match.length(0)),
                 "\"" + key + "\": " + value);
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // game reads it.
    std::ofstream(path) << text;
}

// The numbers fail at different stages: 1e39 fits a double but not a float, so it parses and is
// refused as a field, while 1e400 overflows even a double and is refused by the JSON parser.
TEST(RunnerTest, AssetValuesThePhysicsOrTheMoneyCannotTakeAreAssetErrors) {
    struct Case {
        const char* file;
        const char* key;
        const char* value;
        const char* field;  // as the message names it
    } cases[] = {
        {"scenes/Game/Player.json", "linearDrag", "-1", "linearDrag"},
        {"scenes/Game/Player.json", "position", "[1e39, 0, 0]", "object 'Player': field 'position'"},
        {"scenes/Game/Player.json", "radius", "1e30", "radius"},
        {"scenes/Game/Trade.json", "volume", "[1e30, 6]", "field 'volume'"},
        {"Data/Settings.json", "price", "-5", "backpackLevels[0].price"},
        {"Data/PlayerAnimator.json", "length", "1e400", "number overflow"},
    };
    TempDir data;
    for (const Case& c : cases) {
        // A new copy for each case, so that one changed value is the only thing wrong with the
        // assets.
        TempDir assets;
        std::filesystem::copy(SANDSCAN_ASSETS_DIR, assets.Path(), std::filesystem::copy_options::recursive);
        MutateAsset(assets.Path(), c.file, c.key, c.value);
        const RunResult run = RunHeadless({"--frames", "3", "--data-dir", data.Path().string()},
                                          {"SANDSCAN_ASSETS=" + assets.Path().string()});
        SCOPED_TRACE(std::string(c.file) + " " + c.key + " = " + c.value);
        EXPECT_EQ(run.exitCode, 1) << run.err;
        EXPECT_NE(run.err.find("asset error: " + (assets.Path() / c.file).string()), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(c.field), std::string::npos) << run.err;
    }
}

// Options are refused with 2, assets with 1. The message must lead to the bad entry: the second
// backpack level, counted from 0, is backpackLevels[1].
TEST(RunnerTest, BadOptionsAndAssetsExitNonZeroWithAClearMessage) {
    TempDir data;
    EXPECT_EQ(RunHeadless({"--frames", "many"}).exitCode, 2);
    EXPECT_EQ(RunHeadless({"--bogus"}).exitCode, 2);

    TempDir assets;
    std::filesystem::copy(SANDSCAN_ASSETS_DIR, assets.Path(), std::filesystem::copy_options::recursive);
    std::ofstream(assets.Path() / "Data" / "Settings.json")
        << R"({"backpackLevels": [{"price": 0, "capacity": 3}, {"price": 10, "capacity": "big"}], "detectorLevels": []})";
    const RunResult run = RunHeadless({"--frames", "1", "--data-dir", data.Path().string()},
                                      {"SANDSCAN_ASSETS=" + assets.Path().string()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("Settings.json"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("backpackLevels[1].capacity"), std::string::npos) << run.err;

    // The same folder now lacks the file altogether, which must also be reported by name.
    std::filesystem::remove(assets.Path() / "Data" / "Settings.json");
    const RunResult missing = RunHeadless({"--frames", "1", "--data-dir", data.Path().string()},
                                          {"SANDSCAN_ASSETS=" + assets.Path().string()});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find("Settings.json"), std::string::npos) << missing.err;
}

}  // namespace
