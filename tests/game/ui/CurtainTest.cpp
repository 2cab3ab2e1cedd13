/*
 * Checks that a curtain fades its image out after the start, stays opaque at speed zero and fades
 * back in through a coroutine. AddCurtain puts the image and the curtain on one object, and the
 * test world then advances time, so alpha and the active flag are read at known moments.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Graphic.h"
#include "game/ui/Curtain.h"
#include "support/TestWorld.h"

namespace {

class CurtainTest : public ::testing::Test {
protected:
    Curtain* AddCurtain(float speed) {
        GameObject* object = test.Create("Curtain");
        image = object->AddComponent<Image>();
        // Alpha begins at 0, so an opaque reading later must come from the curtain, not from this
        // setup.
        image->color = Color{1.f, 0.9f, 0.8f, 0.f};
        auto* curtain = object->AddComponent<Curtain>();
        curtain->speed = speed;
        return curtain;
    }

    TestWorld test;
    Image* image = nullptr;
};

TEST_F(CurtainTest, StartsOpaqueAndFadesOutInAboutThirtyFramesAtSpeedTwo) {
    int raised = 0;
    auto token = Curtain::OnInitSelf.Subscribe([&raised](Curtain&) { ++raised; });
    Curtain* curtain = AddCurtain(2.f);
    test.Frame();
    Curtain::OnInitSelf.Unsubscribe(token);
    EXPECT_EQ(raised, 1);
    EXPECT_NEAR(image->color.a, 1.f - 2.f / 60.f, 1e-4f) << "opaque at start, then the first step";
    EXPECT_FLOAT_EQ(image->color.r, 1.f) << "keeps its own colour";
    // The frame above already counts. Each frame takes 2/60 off alpha, so about 30 are needed; the
    // cap of 200 ends the loop if the curtain stays active.
    int frames = 1;
    while (curtain->gameObject().ActiveSelf() && frames < 200) {
        test.Frame();
        ++frames;
    }
    EXPECT_FALSE(curtain->gameObject().ActiveSelf());
    EXPECT_NEAR(frames, 30, 3);
}

TEST_F(CurtainTest, WithoutSpeedItStaysOpaque) {
    Curtain* curtain = AddCurtain(0.f);
    test.Seconds(5.f);
    EXPECT_TRUE(curtain->gameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(image->color.a, 1.f);
}

TEST_F(CurtainTest, FadingInCallsBackWithTheSceneNameAndManagesWithoutACallback) {
    Curtain* curtain = AddCurtain(4.f);
    test.Seconds(1.f);
    ASSERT_FALSE(curtain->gameObject().ActiveSelf());
    // The finished fade-out left the object inactive, so it is switched on before the coroutines
    // start.
    curtain->gameObject().SetActive(true);
    std::string called;
    curtain->StartCoroutine(curtain->CurtainToggle(true, [&called](const std::string& scene) { called = scene; }, "Game"));
    curtain->StartCoroutine(curtain->CurtainToggle(true, nullptr, "Game"));
    test.Seconds(1.f);
    EXPECT_EQ(called, "Game");
    EXPECT_GE(image->color.a, 1.f);
    EXPECT_TRUE(curtain->gameObject().ActiveSelf());
}

}  // namespace
