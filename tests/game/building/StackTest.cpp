/*
 * Checks that the pile of money items matches the player's balance, in number, height and text.
 * The balance is the source: tests change it through the game state, run a frame and then count
 * the items.
 */
#include "game/building/Stack.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Text.h"
#include "support/CaseName.h"
#include "tests/game/building/AreaFixture.h"

namespace {

// A starting balance and the number of items it must make.
struct Items {
    std::string name;
    int money;
    int items;
};

class StackItemsTest : public AreaTest, public ::testing::WithParamInterface<Items> {};

// The number is the balance divided by 100 without the remainder, kept between 0 and 30: 250 gives
// 2, 5000 would give 50 but stops at 30.
TEST_P(StackItemsTest, TheStackHoldsOneItemPerPriceOfItsMoneyUpTo30) {
    MakePlayer(100);
    Start(GetParam().money);
    EXPECT_EQ(stack->Cash(), GetParam().money);
    EXPECT_EQ(stack->Count(), GetParam().items);
}

INSTANTIATE_TEST_SUITE_P(Cases, StackItemsTest,
                         ::testing::Values(Items{"250 makes 2", 250, 2}, Items{"5000 makes 30 not 50", 5000, 30},
                                           Items{"below one price none", 99, 0}, Items{"debt none", -100, 0}),
                         NamedCase());

TEST_F(AreaTest, TheStackFollowsTheMoneyAndStacksItsItemsEdgeToEdge) {
    MakePlayer(100);
    auto* text = test.Create("MoneyText")->AddComponent<Text>();
    stack->text = text;
    Start(300);
    for (int i = 0; i < stack->Count(); ++i) {
        const Transform* item = stack->transform().GetChild(i);
        EXPECT_FLOAT_EQ(item->LocalPosition().y, static_cast<float>(i) * kItemHeightScale / 3.f);
    }
    EXPECT_EQ(text->text, "300");

    global->ChangeMoney(250);  // a collected bundle
    // The stack takes up a changed balance in the next frame, not within the call.
    test.Frame();
    EXPECT_EQ(stack->Count(), 5);
    EXPECT_EQ(text->text, "550");
    EXPECT_FLOAT_EQ(stack->LastItem()->LocalPosition().y, 4 * kItemHeightScale / 3.f);

    global->ChangeMoney(-400);  // an upgrade
    test.Frame();
    EXPECT_EQ(stack->Count(), 1);
    // 150 is left, which makes one item. The count drops at once, but the removed objects need one
    // more frame to leave the scene.
    test.Frame();
    EXPECT_EQ(Objects("Bill(Clone)"), 1) << "the surplus items are gone";
}

}  // namespace
