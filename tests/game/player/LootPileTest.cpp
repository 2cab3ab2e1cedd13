// The loot on the character's back follows the backpack's count.
#include "game/player/LootPile.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "tests/game/hunting/HuntFixture.h"

namespace {

constexpr int kPieces = 3;

// Sets up a player with three loot pieces and a backpack to fill and empty. The order of the
// pieces list is the order in which they appear.
class LootPileTest : public HuntTest {
protected:
    LootPileTest() {
        backpack = MakeBackpack(10);
        GameObject* player = test.Create("Player");
        pile = player->AddComponent<LootPile>();
        for (int i = 0; i < kPieces; ++i) {
            GameObject* piece = test.Create("Loot", &player->transform());
            // The half size is set before the first frame and is what a piece must return to after
            // having been shrunk to 0.
            piece->transform().SetLocalScale(Vector3{0.5f});
            pile->pieces.push_back(&piece->transform());
        }
        test.Frame();
    }
    void Add() {
        Treasure* treasure = test.world().Instantiate(TreasureTemplate("Can", 3))->GetComponent<Treasure>();
        backpack->AddItemToBackpack(*treasure);
    }
    /// The scale of each piece once its pop has played out.
    std::vector<float> Settled() {
        // The extra 0.05 s carries the wait past the end of the pop, so the scales read are final
        // ones.
        test.Seconds(LootPile::kPopSeconds + 0.05f);
        std::vector<float> scales;
        for (const Transform* piece : pile->pieces) scales.push_back(piece->LocalScale().x);
        return scales;
    }

    Backpack* backpack = nullptr;
    LootPile* pile = nullptr;
};

TEST_F(LootPileTest, GrowsAPieceForEveryTreasureUpToTheLastPieceAndShrinksAsTheBackpackEmpties) {
    EXPECT_EQ(Settled(), (std::vector<float>{0.f, 0.f, 0.f})) << "an empty backpack, no loot";
    Add();
    EXPECT_EQ(Settled(), (std::vector<float>{0.5f, 0.f, 0.f})) << "pieces come back to their authored size";
    for (int i = 0; i < 4; ++i) Add();
    EXPECT_EQ(Settled(), (std::vector<float>{0.5f, 0.5f, 0.5f})) << "beyond the last piece the pile stays whole";
    EXPECT_EQ(pile->ShownCount(), kPieces);
    // The backpack holds 1 + 4 = 5 treasures although only 3 pieces show. Taking 3 away leaves 2,
    // so 2 pieces remain. Counting down from the pieces shown would wrongly give 0.
    for (int i = 0; i < 3; ++i) backpack->RemoveLastItem();
    EXPECT_EQ(Settled(), (std::vector<float>{0.5f, 0.5f, 0.f}));
}

}  // namespace
