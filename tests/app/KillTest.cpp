// Autoplay killed at random moments and started again on the same save: the save always opens as it is, and
// no saved value goes backwards. SANDSCAN_KILLS sets the number of kills (tests/scripts/kill-test.sh runs 100).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/storage/KeyValueStore.h"
#include "support/RunSandscan.h"

namespace {

struct Saved {
    int money = 0;
    int backpackLevel = 0;
    int detectorLevel = 0;
    std::map<std::string, std::pair<int, bool>> areas;  // bank, built
    // Worth of the treasures carried and on the counter, and of the bundles the cash grid holds.
    int backpack = 0;
    int counter = 0;
    int grid = 0;

    int Banks() const {
        int sum = 0;
        for (const auto& [name, area] : areas) sum += area.first;
        return sum;
    }
    /// Everything the player owns, but the levels bought.
    long long Worth() const { return static_cast<long long>(money) + backpack + counter + grid + Banks(); }
};

/// The sum of the prices of a saved list: of its records' "price", or of its numbers.
int Prices(const std::string& text) {
    const auto list = nlohmann::json::parse(text, nullptr, false);
    int sum = 0;
    if (!list.is_array()) return sum;
    for (const auto& item : list) sum += item.is_object() ? item.value("price", 0) : item.is_number() ? item.get<int>() : 0;
    return sum;
}

Saved Read(const std::filesystem::path& dir) {
    Saved saved;
    std::unique_ptr<KeyValueStore> store = KeyValueStore::Open(dir);
    saved.money = store->GetInt("Money", 0);
    saved.backpackLevel = store->GetInt("BackpackLevel", 0);
    saved.detectorLevel = store->GetInt("DetectorLevel", 0);
    saved.backpack = Prices(store->GetString("Backpack", "[]"));
    saved.counter = Prices(store->GetString("Counter", "[]"));
    saved.grid = Prices(store->GetString("CashGrid", "[]"));
    const auto areas = nlohmann::json::parse(store->GetString("Areas", "[]"), nullptr, false);
    if (areas.is_array()) {
        for (const auto& area : areas)
            saved.areas[area.value("name", "")] = {area.value("currentBank", 0), area.value("isBuilt", false)};
    }
    return saved;
}

/// Starts the game's autoplay on `dir`; its output goes to `log`.
pid_t Start(const std::filesystem::path& dir, int seed, const std::filesystem::path& log, bool first) {
    std::vector<std::string> args{SANDSCAN_BINARY, "--headless", "--autoplay", "--seconds", "100000",
                                  "--seed", std::to_string(seed), "--data-dir", dir.string()};
    // Money to spend from the start: the runs buy levels and pay into areas, writes of several values.
    if (first) args.insert(args.end(), {"--prefs", "Money=6000"});
    const pid_t pid = fork();
    if (pid == 0) {
        const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (out >= 0) {
            dup2(out, STDOUT_FILENO);
            dup2(out, STDERR_FILENO);
        }
        std::vector<char*> argv;
        for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    return pid;
}

int Kills() {
    const char* text = std::getenv("SANDSCAN_KILLS");
    const int kills = text ? std::atoi(text) : 0;
    return kills > 0 ? kills : 20;
}

std::vector<std::string> Broken(const std::filesystem::path& dir) {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("save.db.broken")) found.push_back(name);
    }
    return found;
}

TEST(KillTest, KilledAnywhereTheSaveOpensAndNothingGoesBack) {
    TempDir data;
    const std::filesystem::path log = data.Path() / "runs.log";
    std::mt19937 random(20261225);
    // Waits up to 5 s: the first second is mostly start-up, later ones reach the shop and the bungalow.
    std::uniform_int_distribution<int> waitMs(200, std::getenv("SANDSCAN_KILLS") ? 5000 : 2500);
    const int kills = Kills();
    Saved before;
    int lost = 0;
    int worthLost = 0;
    for (int k = 0; k < kills; ++k) {
        const pid_t pid = Start(data.Path(), k + 1, log, k == 0);
        ASSERT_GT(pid, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(waitMs(random)));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "run " << k << " ended by itself, status " << status;
        ASSERT_TRUE(Broken(data.Path()).empty()) << "run " << k << " moved the save aside";
        const Saved now = Read(data.Path());
        ASSERT_TRUE(Broken(data.Path()).empty()) << "the save read after run " << k << " was moved aside";
        EXPECT_GE(now.backpackLevel, before.backpackLevel) << "run " << k;
        EXPECT_GE(now.detectorLevel, before.detectorLevel) << "run " << k;
        // The position in the queue of treasure kinds is not compared: the queue starts over after its last kind,
        // and one run of a few seconds may go round it more than once.
        for (const auto& [name, area] : before.areas) {
            const auto found = now.areas.find(name);
            ASSERT_NE(found, now.areas.end()) << name << " lost after run " << k;
            EXPECT_GE(found->second.first, area.first) << name << " after run " << k;
            EXPECT_TRUE(found->second.second || !area.second) << name << " unbuilt after run " << k;
        }
        // Money goes down only with a purchase: a level or a payment into an area.
        const bool bought = now.backpackLevel > before.backpackLevel || now.detectorLevel > before.detectorLevel ||
                            now.Banks() > before.Banks();
        if (!bought && now.money < before.money) ++lost;
        // Treasures and cash only move between the backpack, the counter, the grid and the money.
        const bool levelled = now.backpackLevel > before.backpackLevel || now.detectorLevel > before.detectorLevel;
        if (!levelled && now.Worth() < before.Worth()) {
            ++worthLost;
            ADD_FAILURE() << "run " << k << ": worth " << before.Worth() << " then " << now.Worth();
        }
        before = now;
    }
    EXPECT_EQ(lost, 0) << "restarts that lost money";
    EXPECT_EQ(worthLost, 0) << "restarts that lost treasures or cash";
    // The last save still plays to a clean end.
    const RunResult last = RunHeadless({"--autoplay", "--seconds", "1", "--data-dir", data.Path().string()});
    EXPECT_EQ(last.exitCode, 0) << last.err;
    EXPECT_EQ(last.err.find("broken"), std::string::npos) << last.err;
    std::cout << "kills " << kills << ", restarts " << kills << ", saves moved aside " << Broken(data.Path()).size()
              << ", money lost " << lost << ", treasures or cash lost " << worthLost << ", final money " << before.money << ", levels " << before.backpackLevel
              << "/" << before.detectorLevel << ", areas banked " << before.Banks() << ", carried " << before.backpack << ", on the counter "
              << before.counter << ", in the grid " << before.grid << "\n";
}

}  // namespace
