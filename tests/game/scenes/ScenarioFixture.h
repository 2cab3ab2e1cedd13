#pragma once
// Scenario tests: the real game through the headless runner, with a script and the state dumps it writes.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/RunSandscan.h"

class ScenarioTest : public ::testing::Test {
protected:
    using Json = nlohmann::json;

    /// Runs the game with `script` on this test's save; "dump NAME" files are read back with Dumped(NAME).
    void Run(const std::string& script, const std::vector<std::string>& prefs = {}) { RunOn(save, script, prefs); }
    /// The same on another save.
    void RunOn(const TempDir& saveDir, const std::string& script, const std::vector<std::string>& prefs = {}) {
        std::vector<std::string> args{"--data-dir", saveDir.Path().string(), "--script",
                                      dir.Write("script.txt", script).string()};
        args.insert(args.end(), options.begin(), options.end());
        for (const std::string& pref : prefs) args.insert(args.end(), {"--prefs", pref});
        const RunResult result = RunHeadless(args);
        ASSERT_EQ(result.exitCode, 0) << result.err;
    }
    Json Dumped(const std::string& name) const {
        std::ifstream file(dir.Path() / name);
        return Json::parse(file, nullptr, false);
    }
    std::string DumpTo(const std::string& name) const { return "dump " + At(name) + "\n"; }
    /// The path of a file of this test's, for a script.
    std::string At(const std::string& name) const { return (dir.Path() / name).string(); }

    /// Options added to every run, e.g. {"--scene", "Game"}.
    std::vector<std::string> options;
    TempDir dir;
    TempDir save;
};

/// Some point of the dump's "points" comes from a zone of group `group` ("Zone<group>...").
inline bool AnyFromZones(const nlohmann::json& points, const std::string& group) {
    for (const nlohmann::json& item : points["items"]) {
        if (item["zone"].is_string() && item["zone"].get<std::string>().rfind("Zone" + group, 0) == 0) return true;
    }
    return false;
}

/// Every point of the dump's "points" comes from a zone of group `group`.
inline bool AllFromZones(const nlohmann::json& points, const std::string& group) {
    for (const nlohmann::json& item : points["items"]) {
        if (!item["zone"].is_string() || item["zone"].get<std::string>().rfind("Zone" + group, 0) != 0) return false;
    }
    return true;
}
