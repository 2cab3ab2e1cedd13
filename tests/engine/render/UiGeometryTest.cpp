/*
 * Builds small canvases, images and texts, turns them into vertices, indices and runs with
 * UiGeometry, and compares these with positions and colours worked out by hand. Most tests place
 * graphics with Element and then call Built, which runs a frame and fills the shared geometry
 * afresh. The round shapes are checked against a C++ copy of the shader's alpha, so that trimming
 * a quad cannot cut off coloured pixels. World texts are added directly with a camera's frustum,
 * and the last tests ask the shared glyph atlas about measuring, decoding and rasterising.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/ScreenSize.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/render/Camera.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/TextMesh.h"
#include "engine/render/UiGeometry.h"
#include "engine/render/UiSprites.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/CaseName.h"
#include "support/TestWorld.h"

namespace {

class UiGeometryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // At this size a canvas unit is one pixel, so an element at anchoredPosition (0, 0) is
        // centred on (540, 960). The expected positions below rest on that.
        ScreenSize::SetSize(1080, 1920);
        canvas = test.Create("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
    }

    // Adds a child with a RectTransform and then the graphic T, placed by its centre in canvas
    // units. Without a parent it goes under the canvas, and siblings draw in the order they are
    // created.
    template <class T>
    T* Element(const std::string& name, Vector2 position, Vector2 size, Transform* parent = nullptr) {
        GameObject* object = test.Create(name, parent ? parent : &canvas->transform());
        auto* rect = object->AddComponent<RectTransform>();
        rect->anchoredPosition = position;
        rect->sizeDelta = size;
        return object->AddComponent<T>();
    }

    // The frame comes first so that layout and input changes made since the last one are taken in.
    // Clear is needed because AddCanvases adds to what is there. The result refers to the
    // fixture's own geometry, so the next call changes what an earlier reference shows; a test
    // that compares states must copy it.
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
    // Vertex 2 is the corner opposite vertex 0: 540 + 200 and 960 + 50.
    EXPECT_EQ(built.Vertices()[2].position, (Vector3{740, 1010, 0}));
    EXPECT_FLOAT_EQ(corner.shape.x, static_cast<float>(UiSprites::Shape::RoundedRect));
    EXPECT_FLOAT_EQ(corner.shape.y, 50.f);  // half of the smaller side
    EXPECT_EQ(corner.shape.z, 400.f);
    // Vertex colours are stored in 8 bits a channel, so the expected colour goes through the same
    // rounding.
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
    // A fill of 0 shows nothing. Were it drawn, its vertices would carry an amount of 0 and fail
    // the comparison in the loop below.
    empty->type = Image::Type::Filled;
    empty->fillAmount = 0.f;
    const UiGeometry& built = Built();
    // Without this the loop would pass on an empty list.
    ASSERT_FALSE(built.Vertices().empty());
    // After the method come the amount 0.25, the origin 2 and 0 for counter-clockwise.
    for (const UiVertex& vertex : built.Vertices()) EXPECT_EQ(vertex.fill, (Vector4{3, 0.25f, 2, 0}));
}

TEST_F(UiGeometryTest, RunsFollowTheDrawingOrderAndSplitWhereTheShaderVariantChanges) {
    Element<Image>("Pill", {0, 0}, {400, 100})->sprite = "Pill";
    Text* rimmed = Element<Text>("Rimmed", {0, 200}, {600, 200});
    rimmed->text = "AB";
    rimmed->outline = 4.f;
    Element<Text>("Plain", {0, 400}, {600, 200})->text = "C";
    Image* dial = Element<Image>("Dial", {0, 600}, {40, 40});  // small: one quad
    dial->sprite = "Ring";
    dial->type = Image::Type::Filled;
    dial->fillAmount = 0.5f;
    Image* bar = Element<Image>("Bar", {0, 800}, {400, 100});
    bar->sprite = "Pill";
    bar->type = Image::Type::Filled;
    // A horizontal fill is expected to share the variant of an unfilled pill, while the dial,
    // whose fill method is left at its default, needs one of its own.
    bar->fillMethod = Image::FillMethod::Horizontal;
    bar->fillAmount = 0.5f;
    const std::vector<UiRun> runs = Built().Runs();
    const int rounded = static_cast<int>(UiSprites::Shape::RoundedRect), field = static_cast<int>(UiSprites::Shape::Field);
    // One run per graphic, in creation order. The second member is set for the outlined text and
    // the third for the dial's fill.
    const std::vector<UiVariant> expected{{rounded, false, false}, {field, true, false}, {field, false, false},
                                          {static_cast<int>(UiSprites::Shape::Ring), false, true}, {rounded, false, false}};
    ASSERT_EQ(runs.size(), expected.size());
    // Runs must follow one another without gaps or overlap: each starts where the one before
    // ended, and together they use up the whole index list.
    uint32_t next = 0;
    for (size_t i = 0; i < runs.size(); ++i) {
        EXPECT_TRUE(runs[i].variant == expected[i]) << "run " << i;
        EXPECT_EQ(runs[i].firstIndex, next) << "run " << i;
        next += runs[i].indexCount;
    }
    EXPECT_EQ(next, geometry.Indices().size());
    // Two quads of two triangles, six indices a quad.
    EXPECT_EQ(runs[1].indexCount, 12u);  // both glyphs of the rimmed text
}

TEST_F(UiGeometryTest, CanvasGroupFadesAndInvisibleGraphicsAreSkipped) {
    GameObject* panel = test.Create("Panel", &canvas->transform());
    panel->AddComponent<RectTransform>();
    // The group's alpha multiplies that of the graphics under it: 0.5 * 0.8 = 0.4.
    panel->AddComponent<CanvasGroup>()->alpha = 0.5f;
    Element<Image>("Faded", {0, 0}, {10, 10}, &panel->transform())->color = Color{1, 1, 1, 0.8f};
    Element<Image>("Clear", {0, 0}, {10, 10})->color = Color::Clear();
    const UiGeometry& built = Built();
    ASSERT_EQ(built.QuadCount(), 1u);
    EXPECT_EQ(built.Vertices()[0].color.a, Rgba8(Color{0, 0, 0, 0.4f}).a);
}

TEST_F(UiGeometryTest, PressedButtonsShadeAndShrinkAndLockedOnesGreyOut) {
    // The event system turns the scripted touches into button presses, so it has to be there
    // before the first frame with a finger down.
    EventSystem::Install(test.world());
    ScriptedInputSource& finger = InputSystem::Current()->SetSource<ScriptedInputSource>();
    Image* face = Element<Image>("Dig", {0, 0}, {200, 200});
    auto* button = face->gameObject().AddComponent<Button>();
    Element<Image>("Icon", {50, 0}, {40, 40}, &face->transform())->sprite = "Star";
    // A copy, since Built reuses one geometry and the later states would overwrite this one. The
    // same holds for the two states below.
    const UiGeometry idle = Built();
    ASSERT_EQ(idle.QuadCount(), 2u);
    EXPECT_EQ(idle.Vertices()[0].color, Rgba8(Color::White()));

    // Held: the button's own graphic darkens; it and the icon on it shrink about the button's centre (540, 960).
    finger.TouchDown(540, 960);
    const UiGeometry held = Built();
    ASSERT_TRUE(button->IsPressed());
    EXPECT_EQ(held.Vertices()[0].color, Rgba8(Color{UiGeometry::kPressedShade, UiGeometry::kPressedShade,
                                                    UiGeometry::kPressedShade, 1}));
    // Vertex 4 is the icon's first corner, after the four of the button's face. The shade applies
    // to the face alone, so the icon stays white.
    EXPECT_EQ(held.Vertices()[4].color, Rgba8(Color::White()));
    // The face is 200 wide, so its left edge lies 100 from the centre before shrinking.
    EXPECT_NEAR(held.Vertices()[0].position.x, 540.f - 100.f * UiGeometry::kPressedScale, 1e-3f);
    // The icon's centre is at 590 and its left edge at 570, 30 right of the button's centre.
    // Shrinking about its own centre would give another place.
    EXPECT_NEAR(held.Vertices()[4].position.x, 540.f + 30.f * UiGeometry::kPressedScale, 1e-3f);

    // The finger is lifted first so that the locked look is not mixed with the pressed one.
    finger.TouchUp();
    button->interactable = false;
    const UiGeometry locked = Built();
    // Read back from 8 bits, a channel can be off by a fraction of 1/255, which the tolerance of
    // 0.01 covers.
    const Color shade = locked.Vertices()[0].color.ToColor();
    EXPECT_NEAR(shade.r, UiGeometry::kDisabledShade, 0.01f);
    EXPECT_NEAR(shade.a, UiGeometry::kDisabledAlpha, 0.01f);
    EXPECT_EQ(locked.Vertices()[4].color, Rgba8(Color::White()));
}

TEST_F(UiGeometryTest, UnknownSpritesDrawAsRectangles) {
    Element<Image>("Odd", {0, 0}, {10, 10})->sprite = "NoSuchSprite";
    // Makes sure the name is really unknown, so that the rectangle below comes from the fallback.
    EXPECT_FALSE(UiSprites::Find("NoSuchSprite"));
    const UiGeometry& built = Built();
    ASSERT_EQ(built.QuadCount(), 1u);
    EXPECT_FLOAT_EQ(built.Vertices()[0].shape.x, static_cast<float>(UiSprites::Shape::Rect));
}

TEST_F(UiGeometryTest, IconsKeepTheirAspectWhenAsked) {
    Image* star = Element<Image>("Star", {0, 0}, {300, 100});
    star->sprite = "Star";
    // The star is as wide as it is high, so in a 300 x 100 rectangle it shrinks to 100 x 100.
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
    // The rectangle is 600 wide about x = 540, so its edges are at 240 and 840.
    label->text = "A B";
    label->fontSize = 50;
    label->alignment = TextAnchor::MiddleLeft;
    const UiGeometry& built = Built();
    ASSERT_EQ(built.QuadCount(), 2u);  // the space has no quad
    // Glyph quads reach past the ink by the distance field's margin.
    const float margin = GlyphAtlas::kSpread / GlyphAtlas::kBakeEm * 50.f;
    EXPECT_NEAR(built.Vertices()[0].position.x, 240.f - margin, 2.f);  // the rectangle's left edge
    label->alignment = TextAnchor::MiddleRight;
    // The second glyph's quad starts at vertex 4, and its vertex 2 is the top-right corner. The
    // geometry is built again because the alignment has changed.
    EXPECT_NEAR(Built().Vertices()[4 + 2].position.x, 840.f + margin, 5.f);  // less the right side bearing
}

// The alpha Ui.frag gives a round shape at `local` (0..1 across the quad) of `size` pixels.
float ShaderAlpha(UiSprites::Shape shape, float parameter, Vector2 size, Vector2 local) {
    auto smoothstep = [](float a, float b, float x) {
        const float t = std::clamp((x - a) / (b - a), 0.f, 1.f);
        return t * t * (3.f - 2.f * t);
    };
    // The distance is in pixels and negative inside. Alpha runs over one pixel across the edge: 1
    // at -0.5, one half at 0 and 0 at 0.5.
    auto coverage = [](float distance) { return std::clamp(0.5f - distance, 0.f, 1.f); };
    // Approximates the distance to an ellipse by dividing how far |p / radii| is from 1 by its
    // gradient. For a circle of radius 150 and a point 160 from the centre: (1.0667 - 1) / 0.00667
    // = 10 pixels outside. The lower bounds of 1e-5 avoid dividing by zero at the centre, which
    // comes out far inside.
    auto ellipseDistance = [](Vector2 p, Vector2 radii) {
        const Vector2 unit = p / radii;
        const float gradient = glm::length(p / (radii * radii)) / std::max(glm::length(unit), 1e-5f);
        return (glm::length(unit) - 1.f) / std::max(gradient, 1e-5f);
    };
    // p is the offset from the centre in pixels, unit the same offset with the quad's sides at -1
    // and 1.
    const Vector2 p = (local - 0.5f) * size, unit = (local - 0.5f) * 2.f;
    const float r = glm::length(unit);
    switch (shape) {
    case UiSprites::Shape::Ellipse: return coverage(ellipseDistance(p, size * 0.5f));
    case UiSprites::Shape::Ring:
        // The band reaches inwards from the outer edge by `parameter` pixels. Adding half the
        // width measures from the band's middle: for a width of 20, distances 0 and -20 both give
        // 0, the two edges, and -10 gives -10, the inside.
        return coverage(std::abs(ellipseDistance(p, size * 0.5f) + parameter * 0.5f) - parameter * 0.5f);
    case UiSprites::Shape::SunRays: {
        // The cosine of the angle times `parameter` peaks `parameter` times in a full turn, one
        // peak a ray.
        const float rays = smoothstep(0.15f, 0.75f, 0.5f + 0.5f * std::cos(std::atan2(unit.y, unit.x) * parameter));
        // Blends the rays out towards the middle, where they would crowd together: within 0.05 of
        // the centre the ray factor is 1, and from 0.35 outwards the rays have full contrast.
        const float centre = smoothstep(0.05f, 0.35f, r);
        return (1.f + (rays - 1.f) * centre) * (1.f - smoothstep(0.25f, 1.f, r));
    }
    case UiSprites::Shape::Glow: {
        // Falls to nothing at the quad's sides. Half way out the smoothstep is 0.5, so the alpha
        // is 0.25.
        const float g = 1.f - smoothstep(0.f, 1.f, r);
        return g * g;
    }
    default: return 1.f;
    }
}

// The point is inside when it lies on the same side of the three edges. Both windings are
// accepted, and the slack keeps a point on an edge shared by two pieces from being missed by both
// through rounding.
bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
    auto side = [](Vector2 from, Vector2 to, Vector2 q) {
        return (to.x - from.x) * (q.y - from.y) - (to.y - from.y) * (q.x - from.x);
    };
    const float ab = side(a, b, p), bc = side(b, c, p), ca = side(c, a, p);
    constexpr float kSlack = 1e-2f;
    return (ab >= -kSlack && bc >= -kSlack && ca >= -kSlack) || (ab <= kSlack && bc <= kSlack && ca <= kSlack);
}

float TriangleArea(Vector2 a, Vector2 b, Vector2 c) {
    return std::abs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) * 0.5f;
}

struct RoundCase {
    const char* name;
    const char* sprite;
    Vector2 size;
    float turn;          // degrees about the screen's normal
    float largestShare;  // of the quad's area the pieces may cover
};

// GoogleTest finds this by its name and prints the case's name in messages instead of its raw
// bytes.
void PrintTo(const RoundCase& c, std::ostream* out) { *out << c.name; }

class HuggedShapeTest : public UiGeometryTest, public ::testing::WithParamInterface<RoundCase> {};

// Every pixel the shader would colour lies on a piece, each piece's vertices carry the local coordinates the
// quad gives their place, and the pieces leave much of the quad out.
TEST_P(HuggedShapeTest, PiecesHoldEveryPixelTheShapeColours) {
    const RoundCase& c = GetParam();
    // Placed off the screen's centre, so that an error in the offset shows.
    Image* image = Element<Image>("Round", {30, -20}, c.size);
    image->sprite = c.sprite;
    image->transform().SetLocalEulerAngles({0.f, 0.f, c.turn});
    const UiGeometry& built = Built();
    ASSERT_GT(built.QuadCount(), 1u) << "pieces, not a quad";
    const UiVertex& first = built.Vertices().front();
    // The shape number travels as a float; adding a half rounds it to the nearest whole number
    // before the cast.
    const auto shape = static_cast<UiSprites::Shape>(static_cast<int>(first.shape.x + 0.5f));

    // The quad's corners from any vertex: position = origin + right * local.x + up * local.y.
    const Vector2 centre = Vector2{540.f + 30.f, 960.f - 20.f};
    const float angle = c.turn * Math::Deg2Rad;
    // right and up are the quad's whole sides, turned by the case's angle, so local coordinates
    // from 0 to 1 span it and origin is its corner at local (0, 0).
    const Vector2 right = Vector2{std::cos(angle), std::sin(angle)} * c.size.x;
    const Vector2 up = Vector2{-std::sin(angle), std::cos(angle)} * c.size.y;
    const Vector2 origin = centre - (right + up) * 0.5f;
    for (const UiVertex& vertex : built.Vertices()) {
        const Vector2 expected = origin + right * vertex.local.x + up * vertex.local.y;
        ASSERT_NEAR(vertex.position.x, expected.x, 1e-2f);
        ASSERT_NEAR(vertex.position.y, expected.y, 1e-2f);
    }

    std::vector<std::array<Vector2, 3>> triangles;
    float area = 0.f;
    const auto& v = built.Vertices();
    const auto& indices = built.Indices();
    for (size_t i = 0; i < indices.size(); i += 3) {
        triangles.push_back({Vector2{v[indices[i]].position}, Vector2{v[indices[i + 1]].position},
                             Vector2{v[indices[i + 2]].position}});
        // Pieces that overlap are counted twice, so the sum is at least the area they really
        // cover.
        area += TriangleArea(triangles.back()[0], triangles.back()[1], triangles.back()[2]);
    }
    // A full ellipse fills pi / 4, about 0.785, of its quad. The limit of 0.82 for circles
    // therefore leaves little room around the edge.
    EXPECT_LT(area, c.largestShare * c.size.x * c.size.y);

    // Pixel centres over the quad, every other pixel each way.
    const glm::mat2 toLocal = glm::inverse(glm::mat2(right, up));
    int coloured = 0, missed = 0;
    // Starts at the centre of the first pixel and steps by two, which samples a quarter of the
    // screen's pixels.
    for (float y = 0.5f; y < 1920.f; y += 2.f) {
        for (float x = 0.5f; x < 1080.f; x += 2.f) {
            const Vector2 local = toLocal * (Vector2{x, y} - origin);
            if (local.x < 0.f || local.x > 1.f || local.y < 0.f || local.y > 1.f) continue;
            // An alpha this small is about half a step of an 8-bit channel, too faint to count as
            // coloured.
            if (ShaderAlpha(shape, first.shape.y, c.size, local) <= 0.002f) continue;
            ++coloured;
            const bool held = std::any_of(triangles.begin(), triangles.end(), [&](const auto& t) {
                return InTriangle({x, y}, t[0], t[1], t[2]);
            });
            if (!held) ++missed;
        }
    }
    // Guards the next check: with hardly any coloured pixels, none missed would prove little.
    EXPECT_GT(coloured, 100);
    EXPECT_EQ(missed, 0) << "of " << coloured << " coloured pixels";
}

INSTANTIATE_TEST_SUITE_P(Shapes, HuggedShapeTest,
                         ::testing::Values(RoundCase{"a circle", "Circle", {300, 300}, 0.f, 0.82f},
                                           RoundCase{"a turned ellipse", "Circle", {420, 180}, 30.f, 0.82f},
                                           RoundCase{"a ring", "Ring", {360, 360}, 10.f, 0.5f},
                                           RoundCase{"a thin ellipse ring", "RingThin", {500, 260}, 0.f, 0.35f},
                                           RoundCase{"a glow", "Glow", {300, 300}, 0.f, 0.82f},
                                           RoundCase{"turned sun rays", "SunRays", {480, 480}, 15.f, 0.66f}),
                         NamedCase{});

TEST_F(UiGeometryTest, SmallRoundShapesKeepTheirQuad) {
    // One pixel under the size from which round shapes are cut into pieces.
    const float side = UiGeometry::kHuggedShapePixels - 1.f;
    for (const char* sprite : {"Circle", "Ring", "Glow", "SunRays"}) {
        Element<Image>(sprite, {0, 0}, {side, side})->sprite = sprite;
    }
    EXPECT_EQ(Built().QuadCount(), 4u);
    // Four vertices a quad. Building twice does not add up, because Built clears first.
    EXPECT_EQ(Built().Vertices().size(), 16u);
}

// An opaque plain rectangle over the whole screen hides what is under it: that is dropped, and the screen
// shows its colour; graphics over it stay.
TEST_F(UiGeometryTest, AnOpaqueRectangleOverTheWholeScreenBecomesTheScreensColour) {
    // For the turned cases, the screen's corner (540, 960) seen from a rectangle turned by 20
    // degrees is about 836 across and 1087 up from the centre at its farthest. Half of 2600 is
    // 1300 and covers that; half of 1200 is 600 and does not, although the rectangle is larger
    // than the screen on both sides.
    struct Case {
        const char* name;
        const char* sprite;
        Vector2 size;
        float turn;
        float alpha;
        bool covers;
    } cases[] = {
        {"exactly the screen", "", {1080, 1920}, 0.f, 1.f, true},
        {"turned and larger", "", {2600, 2600}, 20.f, 1.f, true},
        {"nearly opaque", "", {1080, 1920}, 0.f, 0.99f, false},
        {"a pixel short", "", {1080, 1919}, 0.f, 1.f, false},
        {"rounded corners", "RoundedRectSmall", {1080, 1920}, 0.f, 1.f, false},
        {"turned, its corners short", "", {1200, 2000}, 20.f, 1.f, false},
    };
    for (const Case& c : cases) {
        // The cases share one world, so the last canvas has to go before SetUp makes a new one;
        // otherwise its graphics would be built as well.
        test.world().Destroy(canvas);
        SetUp();
        Element<Image>("Under", {0, 0}, {100, 100})->sprite = "Circle";
        Image* cover = Element<Image>("Cover", {0, 0}, c.size);
        cover->sprite = c.sprite;
        cover->color = Color{0.1f, 0.2f, 0.3f, c.alpha};
        cover->transform().SetLocalEulerAngles({0.f, 0.f, c.turn});
        Element<Text>("Over", {0, 0}, {400, 100})->text = "A";
        const UiGeometry& built = Built();
        ASSERT_EQ(built.Cover().has_value(), c.covers) << c.name;
        if (!c.covers) continue;
        // The cover colour is compared unrounded, as it was set on the image.
        EXPECT_EQ(*built.Cover(), (Color{0.1f, 0.2f, 0.3f, 1.f})) << c.name;
        ASSERT_EQ(built.QuadCount(), 1u) << c.name << ": only the text over it";
        EXPECT_FLOAT_EQ(built.Vertices()[0].shape.x, static_cast<float>(UiSprites::Shape::Field)) << c.name;
    }
    geometry.Clear();
    EXPECT_FALSE(geometry.Cover().has_value());
}

// A text among the scenery is drawn by every camera that sees its layer, so one wholly out of a camera's view
// (behind it, beyond its far plane, off to a side) adds nothing; one that reaches into the view adds its glyphs.
TEST_F(UiGeometryTest, WorldTextsOutsideTheCamerasViewAreLeftOut) {
    GameObject* eye = test.Create("Eye");
    auto* camera = eye->AddComponent<Camera>();
    camera->farClipPlane = 30.f;  // looking along +z from the origin
    // The last case stands at x = 4, outside the half width of 3.25, so a test of the position
    // alone would drop it. The text's extent has to count.
    const struct {
        const char* name;
        Vector3 position;
        bool seen;
    } cases[] = {
        {"ahead", {0, 0, 10}, true},
        {"behind", {0, 0, -10}, false},
        {"beyond the far plane", {0, 0, 40}, false},
        {"far to the side", {40, 0, 10}, false},
        {"reaching in from the edge", {4.f, 0, 10}, true},  // the view is 6.5 wide there
    };
    for (const auto& c : cases) {
        GameObject* label = test.Create(c.name);
        label->transform().SetPosition(c.position);
        auto* text = label->AddComponent<TextMesh>();
        text->text = "SHOP";
        text->fontSize = 1.f;
        test.Frame();
        geometry.Clear();
        geometry.AddWorldText(*text, *camera, Frustum(camera->ViewProjectionMatrix()));
        // A text is taken or left as a whole: four glyphs for "SHOP", even where just a part of it
        // reaches into the view.
        EXPECT_EQ(geometry.QuadCount(), c.seen ? 4u : 0u) << c.name;
        test.world().Destroy(label);
    }
}

TEST(GlyphAtlasTest, MeasuresLinesAndWeights) {
    // The atlas is one shared instance, so glyphs and icons added by one test are still there in
    // the next.
    GlyphAtlas& atlas = GlyphAtlas::Instance();
    const Vector2 one = atlas.Measure("Sandscan", 40, FontWeight::Regular);
    const Vector2 two = atlas.Measure("Sandscan\nSandscan", 40, FontWeight::Regular);
    EXPECT_GT(one.x, 100.f);
    // The width is that of the widest line, here two equal ones.
    EXPECT_FLOAT_EQ(two.x, one.x);
    // A second line adds one line height, which is given per unit of font size and so is
    // multiplied by 40.
    EXPECT_NEAR(two.y - one.y, atlas.LineHeight(FontWeight::Regular) * 40.f, 1e-3f);
    EXPECT_GT(atlas.Measure("Sandscan", 40, FontWeight::Bold).x, one.x);
    EXPECT_FLOAT_EQ(atlas.Measure("", 40, FontWeight::Regular).x, 0.f);
    // Kerning pulls "AV" together.
    EXPECT_LT(atlas.Measure("AV", 40, FontWeight::Regular).x,
              (atlas.Advance(U'A', FontWeight::Regular) + atlas.Advance(U'V', FontWeight::Regular)) * 40.f);
}

TEST(GlyphAtlasTest, DecodesUtf8AndReplacesBrokenBytes) {
    // Sequences of one, two and three bytes.
    EXPECT_EQ(DecodeUtf8("a\xC3\xA9\xE2\x82\xAC"), (std::u32string{U'a', U'\u00E9', U'\u20AC'}));
    EXPECT_EQ(DecodeUtf8("\xC3"), std::u32string{U'\uFFFD'});
    // The first byte calls for a continuation byte, but a plain "(" follows. The broken lead is
    // replaced by itself, the "(" is kept, and the stray continuation byte at the end is replaced
    // in turn.
    EXPECT_EQ(DecodeUtf8("\xE2\x28\xA1"), (std::u32string{U'\uFFFD', U'(', U'\uFFFD'}));
}

TEST(GlyphAtlasTest, GlyphsAndIconsAreRasterisedOnceIntoTheField) {
    GlyphAtlas& atlas = GlyphAtlas::Instance();
    const Glyph& g = atlas.GetGlyph(U'g', FontWeight::Bold);
    // Taken after the first request, which may have drawn the glyph. The second request must
    // return the same object and leave the version alone.
    const uint32_t version = atlas.Version();
    EXPECT_EQ(&atlas.GetGlyph(U'g', FontWeight::Bold), &g);
    EXPECT_EQ(atlas.Version(), version);
    EXPECT_LT(g.quadMin.y, 0.f);  // the descender
    EXPECT_GT(g.advance, 0.3f);
    // The middle of a heart icon is inside (above the edge value), its corner outside.
    const Glyph* heart = atlas.GetIcon("Heart");
    ASSERT_NE(heart, nullptr);
    // Reads the field value at a texture coordinate; the pixels lie row by row, kSize to a row.
    auto texel = [&](Vector2 uv) {
        const glm::ivec2 at(uv * static_cast<float>(GlyphAtlas::kSize));
        return atlas.Pixels()[static_cast<size_t>(at.y * GlyphAtlas::kSize + at.x)];
    };
    EXPECT_GT(texel((heart->uvMin + heart->uvMax) * 0.5f), 128);
    // Half a texel in from the corner is the middle of the corner texel.
    EXPECT_LT(texel(heart->uvMin + Vector2{0.5f / GlyphAtlas::kSize}), 128);
    EXPECT_EQ(atlas.GetIcon("NoSuchIcon"), nullptr);

    // A registered icon is a sprite images can name.
    GlyphAtlas::RegisterIcon("Dot", [](Vector2 p) { return glm::length(p) - 0.5f; });
    // Registering is enough for the sprite lookup to find the name; the icon need not have been
    // requested from the atlas before.
    const auto dot = UiSprites::Find("Dot");
    ASSERT_TRUE(dot);
    EXPECT_EQ(dot->shape, UiSprites::Shape::Field);
    EXPECT_NE(atlas.GetIcon("Dot"), nullptr);
}

}  // namespace
