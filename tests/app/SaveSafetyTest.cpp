// The game's progress against a save that fails mid-session, and a purchase that comes too early.
#include <gtest/gtest.h>

#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "game/building/Bungalow.h"
#include "game/core/GlobalManager.h"
#include "support/RuntimeFixture.h"
#include "support/WriteLock.h"

namespace {

class SaveSafetyTest : public RuntimeTest {
protected:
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
