// The first-time hint "Drag to move" in the real Game scene: shown until the player first moves, then never again.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/player/MoveHint.h"
#include "support/RuntimeFixture.h"

namespace {

class MoveHintTest : public RuntimeTest {
protected:
    /// Starts a run on the test's save and lets the game scene start.
    void StartGame() {
        Start();
        Frames(4);
        GameObject* object = runtime->world().Find("MoveHint");
        ASSERT_NE(object, nullptr);
        hint = object->GetComponent<MoveHint>();
        ASSERT_NE(hint, nullptr);
    }
    bool HintOnScreen() const { return hint->IsShown() && hint->hint->ActiveInHierarchy(); }

    MoveHint* hint = nullptr;
};

TEST_F(MoveHintTest, ShownUntilThePlayerFirstMovesAndNeverAgain) {
    StartGame();
    EXPECT_TRUE(HintOnScreen());
    EXPECT_EQ(hint->hint->GetComponentInChildren<Text>()->text, MoveHint::kText);
    runtime->TouchDown(540, 640);  // a touch that does not move the player yet
    Frames(10);
    EXPECT_TRUE(HintOnScreen());
    runtime->TouchUp();
    runtime->KeyDown("Up");
    Frames(10);
    EXPECT_FALSE(HintOnScreen());
    runtime->KeyUp("Up");
    runtime.reset();

    StartGame();
    Frames(30);
    EXPECT_FALSE(HintOnScreen()) << "a player who has moved never sees it again";
}

TEST_F(MoveHintTest, ASaveWithTheTutorialOverNeverShowsIt) {
    options.prefs = {{"Tutorial", "0"}};
    StartGame();
    EXPECT_FALSE(HintOnScreen());
}

}  // namespace
