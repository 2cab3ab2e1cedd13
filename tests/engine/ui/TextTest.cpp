/*
 * Checks the preferred size of a text under the default measure and a replaced one.
 */
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include "support/TestWorld.h"

namespace {

TEST(TextTest, PreferredSizeUsesTheInstalledMeasure) {
    TestWorld test;
    auto* text = test.Create("Label")->AddComponent<Text>();
    text->fontSize = 20;
    text->text = "Dig!\n\xC2\xBFQu\xC3\xA9?";  // the longest line has five characters in seven bytes
    // Five characters at half of 20 each, two lines of 20.
    EXPECT_EQ(text->PreferredSize(), Vector2(50, 40));

    Text::SetMeasure([](std::string_view s, float size, bool bold) {
        return Vector2(static_cast<float>(s.size()) * size, bold ? 1.f : 2.f);
    });
    text->bold = true;
    // Twelve bytes, line break included, times 20.
    EXPECT_EQ(text->PreferredSize(), Vector2(240, 1));
    // An empty function restores the default.
    Text::SetMeasure({});
    EXPECT_EQ(text->PreferredSize(), Vector2(50, 40));
}

}  // namespace
