/*
 * Checks the treasure search on a small hierarchy that grows between calls: an inactive child's
 * treasure is passed over, an active grandchild's is returned, and one on the searched object
 * itself comes before both.
 */
#include <gtest/gtest.h>

#include "game/hunting/TransformExtensions.h"
#include "tests/game/hunting/HuntFixture.h"

namespace {

TEST(TransformExtensionsTest, FindsTheFirstTreasureOnTheObjectOrItsActiveDescendants) {
    TestWorld test;
    GameObject* root = test.Create("Root");
    GameObject* hidden = test.Create("Hidden", &root->transform());
    hidden->AddComponent<Treasure>();
    // The component stays attached, so the nullptr below comes from the object being inactive.
    hidden->SetActive(false);
    EXPECT_EQ(TransformExtensions::ContainsTreasure(root->transform()), nullptr);
    GameObject* shown = test.Create("Shown", &root->transform());
    GameObject* deeper = test.Create("Deeper", &shown->transform());
    auto* found = deeper->AddComponent<Treasure>();
    EXPECT_EQ(TransformExtensions::ContainsTreasure(root->transform()), found);
    auto* own = root->AddComponent<Treasure>();
    EXPECT_EQ(TransformExtensions::ContainsTreasure(root->transform()), own);
}

}  // namespace
