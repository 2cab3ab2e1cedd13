#include <gtest/gtest.h>

#include "engine/core/ScreenSize.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/UiGeometry.h"
#include "engine/render/UiSprites.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/TestWorld.h"

namespace {

class UiGeometryTest : public ::testing::Test {
protected:
    void SetUp() override {
        ScreenSize::SetSize(1080, 1920);
        canvas = test.Create("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
    }

    template <class T>
    T* Element(const std::string& name, Vector2 position, Vector2 size, Transform* parent = nullptr) {
        GameObject* object = test.Create(name, parent ? parent : &canvas->transform());
        auto* rect = object->AddComponent<RectTransform>();
        rect->anchoredPosition = position;
        rect->sizeDelta = size;
        return object->AddComponent<T>();
    }

    const UiGeometry& Built() {
        test.Frame();
        geometry.Clear();
        geometry.AddCanvases(test.world());
        return geometry;
    }

    TestWorld test;
    GameObject* canvas = nullptr;
    UiGeometry geometry;
};

TEST_F(UiGeometryTest, ImagesBecomeQuadsWithTheirShapeInPixels) {
    Image* pill = Element<Image>("Pill", {0, 0}, {400, 100});
    pill->sprite = "Pill";
    pill->color = Color{1, 0, 0, 0.5f};
    const UiGeometry& built = Built();
    ASSERT_EQ(built.QuadCount(), 1u);
    const UiVertex& corner = built.Vertices()[0];
    EXPECT_EQ(corner.position, (Vector3{340, 910, 0}));  // bottom-left, centred on a 1080 x 1920 screen
    EXPECT_EQ(built.Vertices()[2].position, (Vector3{740, 1010, 0}));
    EXPECT_FLOAT_EQ(corner.shape.x, static_cast<float>(UiSprites::Shape::RoundedRect));
    EXPECT_FLOAT_EQ(corner.shape.y, 50.f);  // half of the smaller side
    EXPECT_EQ(corner.shape.z, 400.f);
    EXPECT_EQ(corner.color, Rgba8(Color{1, 0, 0, 0.5f}));
    EXPECT_EQ(built.Vertices()[2].local, (Vector2{1, 1}));
}

TEST_F(UiGeometryTest, FilledImagesCarryTheirFillAndEmptyOnesAreSkipped) {
    Image* dial = Element<Image>("Dial", {0, 0}, {200, 200});
    dial->sprite = "Ring";
    dial->type = Image::Type::Filled;
    dial->fillMethod = Image::FillMethod::Radial360;
    dial->fillAmount = 0.25f;
    dial->fillOrigin = 2;
    dial->fillClockwise = false;
    Image* empty = Element<Image>("Empty", {0, 300}, {200, 200});
    empty->type = Image::Type::Filled;
    empty->fillAmount = 0.f;
    const UiGeometry& built = Built();
    ASSERT_EQ(built.QuadCount(), 1u);
    EXPECT_EQ(built.Vertices()[0].fill, (Vector4{3, 0.25f, 2, 0}));
}

TEST_F(UiGeometryTest, CanvasGroupFadesAndInvisibleGraphicsAreSkipped) {
    GameObject* panel = test.Create("Panel", &canvas->transform());
    panel->AddComponent<RectTransform>();
    panel->AddComponent<CanvasGroup>()->alpha = 0.5f;
    Element<Image>("Faded", {0, 0}, {10, 10}, &panel->transform())->color = Color{1, 1, 1, 0.8f};
    Element<Image>("Clear", {0, 0}, {10, 10})->color = Color::Clear();
    const UiGeometry& built = Built();
    ASSERT_EQ(built.QuadCount(), 1u);
    EXPECT_EQ(built.Vertices()[0].color.a, Rgba8(Color{0, 0, 0, 0.4f}).a);
}

TEST_F(UiGeometryTest, PressedButtonsShadeAndShrinkAndLockedOnesGreyOut) {
    EventSystem::Install(test.world());
    ScriptedInputSource& finger = InputSystem::Current()->SetSource<ScriptedInputSource>();
    Image* face = Element<Image>("Dig", {0, 0}, {200, 200});
    auto* button = face->gameObject().AddComponent<Button>();
    Element<Image>("Icon", {50, 0}, {40, 40}, &face->transform())->sprite = "Star";
    const UiGeometry idle = Built();
    ASSERT_EQ(idle.QuadCount(), 2u);
    EXPECT_EQ(idle.Vertices()[0].color, Rgba8(Color::White()));

    // Held: the button's own graphic darkens; it and the icon on it shrink about the button's centre (540, 960).
    finger.TouchDown(540, 960);
    const UiGeometry held = Built();
    ASSERT_TRUE(button->IsPressed());
    EXPECT_EQ(held.Vertices()[0].color, Rgba8(Color{UiGeometry::kPressedShade, UiGeometry::kPressedShade,
                                                    UiGeometry::kPressedShade, 1}));
    EXPECT_EQ(held.Vertices()[4].color, Rgba8(Color::White()));
    EXPECT_NEAR(held.Vertices()[0].position.x, 540.f - 100.f * UiGeometry::kPressedScale, 1e-3f);
    EXPECT_NEAR(held.Vertices()[4].position.x, 540.f + 30.f * UiGeometry::kPressedScale, 1e-3f);

    finger.TouchUp();
    button->interactable = false;
    const UiGeometry locked = Built();
    const Color shade = locked.Vertices()[0].color.ToColor();
    EXPECT_NEAR(shade.r, UiGeometry::kDisabledShade, 0.01f);
    EXPECT_NEAR(shade.a, UiGeometry::kDisabledAlpha, 0.01f);
    EXPECT_EQ(locked.Vertices()[4].color, Rgba8(Color::White()));
}

TEST_F(UiGeometryTest, UnknownSpritesDrawAsRectangles) {
    Element<Image>("Odd", {0, 0}, {10, 10})->sprite = "NoSuchSprite";
    EXPECT_FALSE(UiSprites::Find("NoSuchSprite"));
    const UiGeometry& built = Built();
    ASSERT_EQ(built.QuadCount(), 1u);
    EXPECT_FLOAT_EQ(built.Vertices()[0].shape.x, static_cast<float>(UiSprites::Shape::Rect));
}

TEST_F(UiGeometryTest, IconsKeepTheirAspectWhenAsked) {
    Image* star = Element<Image>("Star", {0, 0}, {300, 100});
    star->sprite = "Star";
    star->preserveAspect = true;
    const UiGeometry& built = Built();
    ASSERT_EQ(built.QuadCount(), 1u);
    const Vector3 size = built.Vertices()[2].position - built.Vertices()[0].position;
    EXPECT_FLOAT_EQ(size.x, 100.f);
    EXPECT_FLOAT_EQ(size.y, 100.f);
    EXPECT_GT(built.Vertices()[2].uv.x, built.Vertices()[0].uv.x);  // a place in the atlas
}

TEST_F(UiGeometryTest, TextIsOneQuadPerVisibleGlyphAlignedInItsRectangle) {
    Text* label = Element<Text>("Label", {0, 0}, {600, 200});
    label->text = "A B";
    label->fontSize = 50;
    label->alignment = TextAnchor::MiddleLeft;
    const UiGeometry& built = Built();
    ASSERT_EQ(built.QuadCount(), 2u);  // the space has no quad
    // Glyph quads reach past the ink by the distance field's margin.
    const float margin = GlyphAtlas::kSpread / GlyphAtlas::kBakeEm * 50.f;
    EXPECT_NEAR(built.Vertices()[0].position.x, 240.f - margin, 2.f);  // the rectangle's left edge
    label->alignment = TextAnchor::MiddleRight;
    EXPECT_NEAR(Built().Vertices()[4 + 2].position.x, 840.f + margin, 5.f);  // less the right side bearing
}

TEST(GlyphAtlasTest, MeasuresLinesAndWeights) {
    GlyphAtlas& atlas = GlyphAtlas::Instance();
    const Vector2 one = atlas.Measure("Sandscan", 40, FontWeight::Regular);
    const Vector2 two = atlas.Measure("Sandscan\nSandscan", 40, FontWeight::Regular);
    EXPECT_GT(one.x, 100.f);
    EXPECT_FLOAT_EQ(two.x, one.x);
    EXPECT_NEAR(two.y - one.y, atlas.LineHeight(FontWeight::Regular) * 40.f, 1e-3f);
    EXPECT_GT(atlas.Measure("Sandscan", 40, FontWeight::Bold).x, one.x);
    EXPECT_FLOAT_EQ(atlas.Measure("", 40, FontWeight::Regular).x, 0.f);
    // Kerning pulls "AV" together.
    EXPECT_LT(atlas.Measure("AV", 40, FontWeight::Regular).x,
              (atlas.Advance(U'A', FontWeight::Regular) + atlas.Advance(U'V', FontWeight::Regular)) * 40.f);
}

TEST(GlyphAtlasTest, DecodesUtf8AndReplacesBrokenBytes) {
    EXPECT_EQ(DecodeUtf8("a\xC3\xA9\xE2\x82\xAC"), (std::u32string{U'a', U'\u00E9', U'\u20AC'}));
    EXPECT_EQ(DecodeUtf8("\xC3"), std::u32string{U'\uFFFD'});
    EXPECT_EQ(DecodeUtf8("\xE2\x28\xA1"), (std::u32string{U'\uFFFD', U'(', U'\uFFFD'}));
}

TEST(GlyphAtlasTest, GlyphsAndIconsAreRasterisedOnceIntoTheField) {
    GlyphAtlas& atlas = GlyphAtlas::Instance();
    const Glyph& g = atlas.GetGlyph(U'g', FontWeight::Bold);
    const uint32_t version = atlas.Version();
    EXPECT_EQ(&atlas.GetGlyph(U'g', FontWeight::Bold), &g);
    EXPECT_EQ(atlas.Version(), version);
    EXPECT_LT(g.quadMin.y, 0.f);  // the descender
    EXPECT_GT(g.advance, 0.3f);
    // The middle of a heart icon is inside (above the edge value), its corner outside.
    const Glyph* heart = atlas.GetIcon("Heart");
    ASSERT_NE(heart, nullptr);
    auto texel = [&](Vector2 uv) {
        const glm::ivec2 at(uv * static_cast<float>(GlyphAtlas::kSize));
        return atlas.Pixels()[static_cast<size_t>(at.y * GlyphAtlas::kSize + at.x)];
    };
    EXPECT_GT(texel((heart->uvMin + heart->uvMax) * 0.5f), 128);
    EXPECT_LT(texel(heart->uvMin + Vector2{0.5f / GlyphAtlas::kSize}), 128);
    EXPECT_EQ(atlas.GetIcon("NoSuchIcon"), nullptr);

    // A registered icon is a sprite images can name.
    GlyphAtlas::RegisterIcon("Dot", [](Vector2 p) { return glm::length(p) - 0.5f; });
    const auto dot = UiSprites::Find("Dot");
    ASSERT_TRUE(dot);
    EXPECT_EQ(dot->shape, UiSprites::Shape::Field);
    EXPECT_NE(atlas.GetIcon("Dot"), nullptr);
}

}  // namespace
