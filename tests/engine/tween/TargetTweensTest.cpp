/*
 * Runs the tween shortcuts for rectangles, images, materials and cameras against real components
 * on one object. Each test starts tweens, advances the test world's time and compares the target's
 * own fields. The later tests cover lifetime: which tweens a kill reaches, and what happens when
 * the target goes away.
 */
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/VirtualCamera.h"
#include "engine/render/RenderTweens.h"
#include "engine/ui/UiTweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "TweenFixture.h"

namespace {

class TweenTargetsTest : public TweenFixture {
protected:
    // These initialisers use the object made by the base fixture, which is constructed before
    // them.
    RectTransform& rect = *object->AddComponent<RectTransform>();
    Image& image = *object->AddComponent<Image>();
    MaterialPtr material = MakeMaterial("Unlit", Color::White());
};

TEST_F(TweenTargetsTest, ShortcutsReachTheirEndValues) {
    Camera& camera = *object->AddComponent<Camera>();
    VirtualCamera& virtualCamera = *test.Create("Virtual")->AddComponent<VirtualCamera>();
    Tween::AnchorPos(rect, {10.f, 20.f}, 0.5f);
    // The delay starts this tween when the one above has ended, so y goes on from 20 to 50 while x
    // stays at 10. The delayed fade likewise changes only the alpha of the finished red.
    Tween::AnchorPosY(rect, 50.f, 0.5f).SetDelay(0.5f);
    Tween::Color(image, {1.f, 0.f, 0.f, 1.f}, 0.5f);
    Tween::Fade(image, 0.f, 0.5f).SetDelay(0.5f);
    Tween::FillAmount(image, 0.25f, 0.5f);
    Tween::MaterialColor(material, Material::kMainColor, Color::Clear(), 0.5f);
    Tween::MaterialFloat(material, "_Angle", 90.f, 0.5f);
    Tween::FieldOfView(camera, 40.f, 0.5f);
    Tween::FieldOfView(virtualCamera, 70.f, 0.5f);
    test.Seconds(1.f);
    EXPECT_EQ(rect.anchoredPosition, (Vector2{10.f, 50.f}));
    EXPECT_EQ(image.color, (Color{1.f, 0.f, 0.f, 0.f}));
    EXPECT_EQ(image.fillAmount, 0.25f);
    EXPECT_EQ(material->MainColor(), Color::Clear());
    EXPECT_EQ(material->GetFloat("_Angle"), 90.f);
    EXPECT_EQ(camera.fieldOfView, 40.f);
    EXPECT_EQ(virtualCamera.fieldOfView, 70.f);
}

TEST_F(TweenTargetsTest, AShakenRectangleComesBackToItsPosition) {
    rect.anchoredPosition = {0.f, 50.f};
    Tween::Shake(rect, 0.1f, 50.f, 10, 90.f, false, true);
    test.Frame(0.05f);
    EXPECT_NE(rect.anchoredPosition, (Vector2{0.f, 50.f}));
    // The two frames add up to the full 0.1 seconds, and the end must restore the start exactly,
    // without leftover offset.
    test.Frame(0.05f);
    EXPECT_EQ(rect.anchoredPosition, (Vector2{0.f, 50.f}));
}

// The rectangle and its transform count as one target for killing. The image is a separate target
// although it sits on the same object, so its tween survives the first kill.
TEST_F(TweenTargetsTest, KillingARectangleStopsItsTransformsTweensToo) {
    Tweener anchor = Tween::AnchorPosX(rect, 100.f, 1.f);
    Tweener scale = Tween::Scale(rect.transform(), 2.f, 1.f);
    Tweener color = Tween::Color(image, Color::Black(), 1.f);
    Tween::Kill(rect);
    EXPECT_FALSE(anchor.IsActive());
    EXPECT_FALSE(scale.IsActive());
    EXPECT_TRUE(color.IsActive());
    // Killing with true jumps to the end value first, so the image is black without any frame
    // having run.
    Tween::Kill(image, true);
    EXPECT_EQ(image.color, Color::Black());
}

TEST_F(TweenTargetsTest, MaterialTweensEndWithTheirMaterial) {
    int completed = 0;
    Tweener fade = Tween::MaterialColor(material, Material::kMainColor, Color::Clear(), 1.f).OnComplete([&] {
        ++completed;
    });
    Tweener angle = Tween::MaterialFloat(material, "_Angle", 90.f, 1.f);
    // A plain kill ends both tweens without their completion callback, so the counter is still 0
    // when the second half begins.
    Tween::Kill(*material);
    EXPECT_FALSE(angle.IsActive());
    EXPECT_FALSE(fade.IsActive());

    fade = Tween::MaterialColor(material, Material::kMainColor, Color::Clear(), 1.f).OnComplete([&] { ++completed; });
    test.Frame();
    // Dropping the fixture's handle must end the tween. If the tween kept the material alive, it
    // would finish within the next second and raise the counter.
    material.reset();
    test.Seconds(1.f);
    EXPECT_FALSE(fade.IsActive());
    EXPECT_EQ(completed, 0);
}

}  // namespace
