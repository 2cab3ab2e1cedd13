// The game's progress against a save that fails mid-session, and a purchase that comes too early.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include "app/Runtime.h"
#include "engine/services/Services.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "game/building/Bungalow.h"
#include "game/core/GlobalManager.h"
#include "support/RunSandscan.h"

namespace {

/// Another program holding the save locked for writing while it lives.
class WriteLock {
public:
    explicit WriteLock(const std::filesystem::path& file) {
        sqlite3_open_v2(file.c_str(), &_db, SQLITE_OPEN_READWRITE, nullptr);
        EXPECT_EQ(sqlite3_exec(_db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    ~WriteLock() { Release(); }
    void Release() {
        if (!_db) return;
        sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(_db);
        _db = nullptr;
    }

private:
    sqlite3* _db = nullptr;
};

class SaveSafetyTest : public ::testing::Test {
protected:
    void SetUp() override {
        Services::ResetForTests();
        options.headless = true;
        options.frames = 1000;
        options.dataDir = data.Path();
    }
    void Start() { runtime = std::make_unique<Runtime>(options); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) runtime->Frame(0);
    }
    /// Presses the backpack button after every frame from the first in which the bungalow reacts to it,
    /// which is before its routine applies the saved levels.
    void PressBackpackAsSoonAsItReacts() {
        for (int i = 0; i < 20; ++i) {
            Frames(1);
            Bungalow* bungalow = Bungalow::Instance();
            if (!bungalow || !bungalow->backpackBtn) continue;
            const int money = GlobalManager::Instance()->Money();
            bungalow->backpackBtn->Press();
            if (GlobalManager::Instance()->Money() != money) return;
        }
        ADD_FAILURE() << "the button never reacted";
    }
    int Saved(const char* key) {
        runtime.reset();
        return KeyValueStore::Open(data.Path())->GetInt(key, -1);
    }

    TempDir data;
    Options options;
    std::unique_ptr<Runtime> runtime;
};

TEST_F(SaveSafetyTest, ProgressMadeWhileTheSaveIsLockedEndsTheRunWithAnError) {
    options.prefs = {{"Money", "1000"}};
    Start();
    Frames(5);
    WriteLock lock(data.Path() / "save.db");
    GlobalManager::Instance()->ChangeMoney(-120);
    GlobalManager::Instance()->SetBackpack(1);
    EXPECT_FALSE(PlayerPrefs::Store().Writable());
    EXPECT_EQ(GlobalManager::Instance()->Money(), 880);
    Frames(3);
    EXPECT_EQ(runtime->Finish(), 1);
    lock.Release();
    // The store writes what it holds once the file can be written again.
    EXPECT_EQ(Saved("Money"), 880);
}

TEST_F(SaveSafetyTest, LockReleasedBeforeTheEndLosesNothing) {
    options.prefs = {{"Money", "1000"}};
    Start();
    Frames(5);
    {
        WriteLock lock(data.Path() / "save.db");
        GlobalManager::Instance()->ChangeMoney(-120);
    }
    EXPECT_EQ(runtime->Finish(), 0);
    EXPECT_TRUE(PlayerPrefs::Store().Writable());
    EXPECT_EQ(Saved("Money"), 880);
}

TEST_F(SaveSafetyTest, BuyPressedBeforeTheSavedLevelsAreAppliedBuysTheNextOfThem) {
    options.prefs = {{"Money", "5000"}, {"BackpackLevel", "2"}};
    Start();
    PressBackpackAsSoonAsItReacts();
    Frames(3);
    EXPECT_EQ(Bungalow::Instance()->CurrentBackpackLevel(), 3);
    EXPECT_EQ(GlobalManager::Instance()->Money(), 5000 - 800);
    EXPECT_EQ(Saved("BackpackLevel"), 3);
}

TEST_F(SaveSafetyTest, MoneySaturatesInsteadOfWrapping) {
    options.prefs = {{"Money", "2147483000"}};
    Start();
    Frames(5);
    GlobalManager::Instance()->ChangeMoney(1000);
    EXPECT_EQ(GlobalManager::Instance()->Money(), INT32_MAX);
    GlobalManager::Instance()->ChangeMoney(INT32_MIN);
    GlobalManager::Instance()->ChangeMoney(INT32_MIN);
    EXPECT_EQ(GlobalManager::Instance()->Money(), INT32_MIN);
}

}  // namespace
