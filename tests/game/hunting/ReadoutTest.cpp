/*
 * Checks the distance readout, its colour and pulse, and the swing of the dig button while a
 * treasure point moves around a detector. The first two tests cover number formatting alone; the
 * others use a fixture with one point, a two-slot backpack, the readout and the button. PointAt
 * moves the point and runs a frame, so the text read afterwards belongs to the new position. Tests
 * that set the position directly must advance time themselves.
 */
#include <gtest/gtest.h>

#include <locale>
#include <string>

#include "game/hunting/PlayerUIController.h"
#include "game/hunting/Treasure.h"
#include "game/ui/ButtonAnimator.h"
#include "tests/game/hunting/BuiltHuntFixture.h"

namespace {

TEST(DistanceTextTest, RoundsToOneDecimalTiesToEvenInTheShortestForm) {
    // 2.25, 2.75 and 0.25 are exact in binary and so are real ties, which go to the even digit:
    // 2.2, 2.8 and 0.2. 10.05f is stored slightly above 10.05 and rounds up to 10.1. A zero
    // decimal is dropped, so 6.04 gives 6.
    const std::pair<float, const char*> cases[] = {
        {12.f, "12"},   {4.5f, "4.5"},  {2.95f, "3"},   {3.02f, "3"},   {0.04f, "0"},
        {2.25f, "2.2"}, {2.75f, "2.8"}, {0.25f, "0.2"}, {6.04f, "6"},   {6.96f, "7"},
        {1.f / 3.f, "0.3"}, {10.05f, "10.1"}, {0.f, "0"},
    };
    for (const auto& [distance, number] : cases) {
        EXPECT_EQ(PlayerUIController::DistanceText(distance), std::string("Distance\n") + number + "m") << distance;
    }
}

/// A locale that writes four and a half as 4,5.
struct DecimalComma : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};

TEST(DistanceTextTest, WritesAPointWhateverTheLocale) {
    // The new locale takes ownership of the facet, so it needs no delete. The global call returns
    // the previous locale, which is put back below for the tests that follow.
    const std::locale saved = std::locale::global(std::locale(std::locale::classic(), new DecimalComma));
    EXPECT_EQ(PlayerUIController::DistanceText(4.5f), "Distance\n4.5m");
    std::locale::global(saved);
}

class ReadoutTest : public BuiltHuntTest {
protected:
    ReadoutTest() {
        detector = MakeDetector("TreasureDetector");
        MakeBackpack(2);
        text = AddRect("DistanceReadout")->gameObject().AddComponent<Text>();
        text->color = kBase;
        readout = test.Create("PlayerUIController")->AddComponent<PlayerUIController>();
        readout->distanceText = text;
        readout->treasureDetector = detector;
        readout->lowDistanceColor = kLow;
        button = AddRect("DigButton");
        button->gameObject().AddComponent<Button>();
        button->gameObject().AddComponent<ButtonAnimator>();
        // At 30 units the point is far beyond the reach of 7, so a test begins without a target.
        point = MakePoint({0.f, 0.f, 30.f});
        test.Frame();
    }
    void PointAt(float distance) {
        point->transform().SetPosition({0.f, 0.f, distance});
        test.Frame();
    }
    float TextScale() const { return text->transform().LocalScale().x; }
    float ButtonScale() const { return button->transform().LocalScale().x; }
    // Adds as many treasures as the capacity, 2 here, which leaves an empty backpack exactly full.
    void Fill() {
        for (int i = 0; i < backpack->capacity; ++i) {
            backpack->AddItemToBackpack(*test.Create("Treasure")->AddComponent<Treasure>());
        }
    }

    static constexpr Color kBase{1.f, 1.f, 1.f, 1.f};
    static constexpr Color kLow{1.f, 0.f, 0.f, 1.f};
    TreasureDetector* detector = nullptr;
    Text* text = nullptr;
    PlayerUIController* readout = nullptr;
    RectTransform* button = nullptr;
    TreasurePoint* point = nullptr;
};

TEST_F(ReadoutTest, NoTargetLeavesTheTextEmptyInItsAuthoredColour) {
    EXPECT_EQ(text->text, "");
    EXPECT_EQ(text->color, kBase);
}

TEST_F(ReadoutTest, DistanceShowsBelowNinetyNinePercentOfTheReachAndTurnsColourUnderThree) {
    // The text limit is 0.99 * 7 = 6.93, so at 6.95 the detector has a target while the readout
    // stays empty.
    PointAt(6.95f);  // between 0.99 and 1.0 times the reach of 7
    EXPECT_TRUE(detector->HasTarget());
    EXPECT_EQ(text->text, "");
    PointAt(2.95f);
    EXPECT_EQ(text->text, "Distance\n3m");
    EXPECT_EQ(text->color, kLow) << "the colour goes by the unrounded distance";
    PointAt(3.02f);
    EXPECT_EQ(text->text, "Distance\n3m");
    EXPECT_EQ(text->color, kBase);
}

TEST_F(ReadoutTest, OnATreasureTheTextSaysDigAndPulsesAndTheDigButtonSwings) {
    PointAt(4.f);
    EXPECT_FLOAT_EQ(ButtonScale(), ButtonAnimator::kRestScale);
    point->transform().SetPosition({-0.8f, 0.f, 0.f});  // underfoot but outside the sector
    test.Seconds(0.25f);
    EXPECT_FALSE(detector->HasTarget());
    EXPECT_EQ(text->text, PlayerUIController::kDigText);
    EXPECT_EQ(text->color, kLow);
    EXPECT_GT(TextScale(), 1.05f);
    EXPECT_GT(ButtonScale(), 0.72f);
    test.Seconds(0.3f);  // past the first half swing
    // Both bounds allow 1e-4 for float error, since the swing may be sampled right at one of its
    // ends.
    EXPECT_LE(ButtonScale(), ButtonAnimator::kPulseScale + 1e-4f);
    EXPECT_GE(ButtonScale(), ButtonAnimator::kRestScale - 1e-4f);
    // The scales are compared for a snap: one frame must be enough, with no easing back.
    PointAt(4.f);
    EXPECT_FLOAT_EQ(TextScale(), 1.f) << "leaving the treasure snaps the text back";
    EXPECT_FLOAT_EQ(ButtonScale(), ButtonAnimator::kRestScale) << "and the button, in the same frame";
    EXPECT_EQ(text->text, "Distance\n4m");
}

TEST_F(ReadoutTest, FullBackpackTakesOverAndThePulseRunsOnUntilBothAreOver) {
    point->transform().SetPosition({0.f, 0.f, 0.5f});
    test.Seconds(0.2f);
    ASSERT_EQ(text->text, PlayerUIController::kDigText);
    Fill();  // the detector goes off: the button stops swinging, the text keeps pulsing
    test.Seconds(0.4f);
    EXPECT_EQ(text->text, PlayerUIController::kFullText);
    EXPECT_EQ(text->color, kLow);
    EXPECT_NE(TextScale(), 1.f);
    EXPECT_FLOAT_EQ(ButtonScale(), ButtonAnimator::kRestScale);
    // Removes items until the call reports that none was left to take.
    while (backpack->RemoveLastItem()) {
    }
    // Room in the backpack is not the only condition. The detector is switched on and the point
    // moved 5 units off, so that neither the full text nor the dig text applies in the next frame.
    Backpack::ActivateDetector();
    point->transform().SetPosition({0.f, 0.f, 5.f});
    test.Frame();
    EXPECT_FLOAT_EQ(TextScale(), 1.f);
    EXPECT_EQ(text->text, "Distance\n5m");
}

}  // namespace
