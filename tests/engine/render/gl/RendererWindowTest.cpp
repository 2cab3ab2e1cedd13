// A real window and real OpenGL: runs only where there is a display (Xvfb in CI).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/core/ScreenSize.h"
#include "engine/render/Camera.h"
#include "engine/render/Lighting.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/TextMesh.h"
#include "engine/render/gl/Renderer.h"
#include "engine/render/gl/GameWindow.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/TestWorld.h"

namespace {

class RendererWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (run under Xvfb)";
        WindowOptions options;
        options.vsync = false;
        window = std::make_unique<GameWindow>(options);
        Lighting::Current() = Lighting{};
        renderer = &Renderer::Install(test.world(), *window);

        GameObject* cameraObject = test.Create("Main Camera");
        cameraObject->SetTag("MainCamera");
        camera = cameraObject->AddComponent<Camera>();
        camera->fieldOfView = 50.f;
        cameraObject->transform().SetPosition({0, 9, -9});
        cameraObject->transform().LookAt(Vector3{0, 0, 1});

        sand = MakeMaterial("Lit", Color::FromBytes(240, 214, 160));
        Add("Sand", std::make_shared<Mesh>(MeshFactory::Plane({40, 40}, 8, 8)), sand, {0, 0, 0});
    }
    void TearDown() override {
        ScreenSize::SetSize(1080, 1920);
        Lighting::Current() = Lighting{};
    }

    MeshRenderer* Add(const std::string& name, MeshPtr mesh, MaterialPtr material, Vector3 position) {
        GameObject* object = test.Create(name);
        object->transform().SetPosition(position);
        return object->AddComponent<MeshRenderer>(std::move(mesh), std::move(material));
    }

    /// The frame's colour at the screen point of a world position.
    Color At(const Texture& frame, Vector3 world) {
        const Vector3 screen = camera->WorldToScreenPoint(world);
        return frame.GetPixel(static_cast<int>(screen.x), static_cast<int>(screen.y));
    }

    std::unique_ptr<GameWindow> window;  // outlives the world and its renderer
    TestWorld test;
    Renderer* renderer = nullptr;
    Camera* camera = nullptr;
    MaterialPtr sand;
};

TEST_F(RendererWindowTest, ObjectsAppearWhereTheCameraProjectsThemWithTheirSideAndShadow) {
    const MeshPtr box = std::make_shared<Mesh>(MeshFactory::Box({1.2f, 3, 1.2f}));
    Add("Red", box, MakeMaterial("Lit", Color{0.9f, 0.15f, 0.1f}), {3, 1.5f, 2});
    Add("Blue", box, MakeMaterial("Lit", Color{0.1f, 0.3f, 0.95f}), {-3, 1.5f, 2});
    test.Frame();
    const Texture frame = renderer->Capture();
    ASSERT_EQ(frame.width, window->Width());

    // +x is on the right of a camera looking along +z.
    EXPECT_GT(camera->WorldToScreenPoint({3, 1.5f, 2}).x, frame.width * 0.5f);
    const Color red = At(frame, {3, 1.5f, 1.4f});
    EXPECT_GT(red.r, red.b + 0.2f);
    const Color blue = At(frame, {-3, 1.5f, 1.4f});
    EXPECT_GT(blue.b, blue.r + 0.2f);

    // The red box's shadow falls on the sand where the sunlight from its top lands.
    const Vector3 direction = Math::Normalized(Lighting::Current().direction);
    const Vector3 top{3, 2.4f, 2};
    const Vector3 shadowPoint = top + direction * (-top.y / direction.y);
    const Color shaded = At(frame, shadowPoint);
    const Color lit = At(frame, {0, 0, -2});
    EXPECT_LT(shaded.r + shaded.g + shaded.b, (lit.r + lit.g + lit.b) * 0.85f);
    // Sand in the sun is bright.
    EXPECT_GT(lit.r, 0.75f);

    // One instanced draw for both boxes, one for the sand, and the shadow pass.
    EXPECT_LE(renderer->Stats().drawCalls, 5);
}

TEST_F(RendererWindowTest, UserInterfaceDrawsShapesTextAndFills) {
    GameObject* canvasObject = test.Create("Canvas");
    canvasObject->AddComponent<RectTransform>();
    canvasObject->AddComponent<Canvas>();
    auto addImage = [&](const std::string& sprite, Vector2 position, Color color) {
        GameObject* object = test.Create(sprite, &canvasObject->transform());
        auto* rect = object->AddComponent<RectTransform>();
        rect->anchoredPosition = position;
        rect->sizeDelta = {300, 300};
        auto* image = object->AddComponent<Image>();
        image->sprite = sprite;
        image->color = color;
        return image;
    };
    addImage("RoundedRect", {-250, 500}, Color{0.1f, 0.8f, 0.2f});
    Image* half = addImage("Circle", {250, 500}, Color{0.9f, 0.1f, 0.6f});
    half->type = Image::Type::Filled;
    half->fillMethod = Image::FillMethod::Horizontal;
    half->fillAmount = 0.5f;
    Image* quarter = addImage("Circle", {0, -500}, Color{0.1f, 0.2f, 0.9f});
    quarter->type = Image::Type::Filled;
    quarter->fillMethod = Image::FillMethod::Radial360;
    quarter->fillAmount = 0.25f;
    quarter->fillOrigin = 2;  // from the top, clockwise: the top-right quarter
    GameObject* label = test.Create("Label", &canvasObject->transform());
    auto* labelRect = label->AddComponent<RectTransform>();
    labelRect->sizeDelta = {900, 200};
    auto* text = label->AddComponent<Text>();
    text->text = "Dig!";
    text->fontSize = 150;
    text->bold = true;
    text->color = Color{0.05f, 0.05f, 0.3f};
    test.Frame();
    const Texture frame = renderer->Capture();

    auto screen = [&](Vector2 canvas) {
        // The canvas matches width: 1080 units across the window.
        const float scale = frame.width / 1080.f;
        return frame.GetPixel(static_cast<int>(frame.width * 0.5f + canvas.x * scale),
                              static_cast<int>(frame.height * 0.5f + canvas.y * scale));
    };
    const Color green = screen({-250, 500});
    EXPECT_GT(green.g, 0.7f);
    EXPECT_LT(green.r, 0.2f);
    // The rounded corner is left out: the sand shows there.
    const Color corner = screen({-250 - 148, 500 + 148});
    EXPECT_GT(corner.r, 0.5f);
    // Only the left half of the circle is filled.
    const Color left = screen({250 - 60, 500}), right = screen({250 + 60, 500});
    EXPECT_GT(left.r, 0.8f);
    EXPECT_LT(left.g, 0.3f);
    EXPECT_GT(right.g, 0.5f);
    EXPECT_GT(screen({60, -440}).b, 0.8f);
    EXPECT_LT(screen({-60, -440}).b, 0.7f);
    EXPECT_LT(screen({60, -560}).b, 0.7f);
    // The text leaves dark pixels in its box.
    int dark = 0;
    for (int x = -300; x <= 300; x += 4) {
        const Color c = screen({static_cast<float>(x), 0});
        if (c.r + c.g + c.b < 0.8f) ++dark;
    }
    EXPECT_GT(dark, 10);
    EXPECT_GT(text->PreferredSize().x, 200.f);
}

// An opaque panel over the whole screen: the screen shows its colour, and neither the camera under the
// interface nor the shadows are drawn; a panel the scene shows through leaves them drawn.
TEST_F(RendererWindowTest, AnOpaquePanelOverTheScreenHidesTheCameraUnderIt) {
    GameObject* canvasObject = test.Create("Canvas");
    canvasObject->AddComponent<RectTransform>();
    canvasObject->AddComponent<Canvas>();
    GameObject* panelObject = test.Create("Panel", &canvasObject->transform());
    auto* rect = panelObject->AddComponent<RectTransform>();
    rect->anchorMin = {0.f, 0.f};
    rect->anchorMax = {1.f, 1.f};
    auto* panel = panelObject->AddComponent<Image>();
    for (const float alpha : {1.f, 0.9f}) {
        panel->color = Color{0.2f, 0.4f, 0.6f, alpha};
        test.Frame();
        const Texture frame = renderer->Capture();
        const Color middle = frame.GetPixel(frame.width / 2, frame.height / 2);
        const Color corner = frame.GetPixel(0, frame.height - 1);
        if (alpha == 1.f) {
            EXPECT_NEAR(middle.b, 0.6f, 0.01f);
            EXPECT_NEAR(corner.g, 0.4f, 0.01f);
            EXPECT_EQ(renderer->Stats().drawCalls, 0) << "nothing but the clear";
        } else {
            EXPECT_GT(middle.r, 0.2f) << "the sand shows through";
            EXPECT_GE(renderer->Stats().drawCalls, 3) << "the shadows, the sand and the panel";
        }
    }
}

TEST_F(RendererWindowTest, ScreenshotWritesAPng) {
    GameObject* palm = test.Create("Palm");
    palm->AddComponent<Outline>();
    const MeshPtr ball = std::make_shared<Mesh>(MeshFactory::Sphere(1.f, 1));
    GameObject* child = test.Create("Ball", &palm->transform());
    child->transform().SetLocalPosition({0, 1, 2});
    child->AddComponent<MeshRenderer>(ball, MakeMaterial("Lit", Color{1, 0.8f, 0.2f}));
    GameObject* label = test.Create("Price");
    label->transform().SetPosition({0, 3, 2});
    auto* price = label->AddComponent<TextMesh>();
    price->text = "$25";
    test.Frame();
    const std::string path = (std::filesystem::temp_directory_path() / "sandscan_render_test.png").string();
    std::string error;
    ASSERT_TRUE(renderer->Screenshot(path, &error)) << error;
    std::ifstream png(path, std::ios::binary);
    char signature[4] = {};
    png.read(signature, 4);
    EXPECT_EQ(std::string(signature + 1, 3), "PNG");
    EXPECT_FALSE(renderer->Screenshot("/no/such/dir/shot.png", &error));
    EXPECT_NE(error.find("/no/such/dir/shot.png"), std::string::npos);
}

}  // namespace

#include "engine/render/TrailRenderer.h"

namespace {

/// Every shader of assets/shaders, drawn once in the given kind of context.
void DrawEveryShader(bool es) {
    WindowOptions options;
    options.vsync = false;
    options.preferEs = es;
    GameWindow window(options);
    if (window.IsEs() != es) GTEST_SKIP() << "this display offers no such context";
    TestWorld test;
    RendererOptions renderOptions;
    renderOptions.smoothEdges = true;
    Renderer& renderer = Renderer::Install(test.world(), window, renderOptions);
    renderer.SetOverlayVisible(true);

    GameObject* cameraObject = test.Create("Main Camera");
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->backgroundColor = Color::Black();
    cameraObject->transform().SetPosition({0, 8, -8});
    cameraObject->transform().LookAt(Vector3{0, 0, 0});
    auto place = [&](Mesh mesh, MaterialPtr material, Vector3 position) {
        GameObject* object = test.Create("Thing");
        object->transform().SetPosition(position);
        object->AddComponent<MeshRenderer>(std::make_shared<Mesh>(std::move(mesh)), std::move(material));
        return object;
    };
    place(MeshFactory::Plane({20, 20}, 4, 4), MakeMaterial("Water", Color{0.2f, 0.5f, 0.8f}), {0, 0, 0});
    place(MeshFactory::Ring(0.f, 0.5f), MakeMaterial("DetectorCone"), {0, 0.05f, 0})
        ->transform().SetLocalScale(Vector3{6.f});
    GameObject* gem = place(MeshFactory::Sphere(1.f, 1), MakeMaterial("Lit", Color{0.9f, 0.2f, 0.2f}), {2, 1, 0});
    gem->AddComponent<Outline>();
    MaterialPtr ring = MakeMaterial("Unlit", Color{1, 1, 1, 0.6f});
    ring->blendMode = BlendMode::Transparent;
    place(MeshFactory::Ring(0.8f, 1.f), ring, {-2, 0.1f, 0});
    GameObject* walker = test.Create("Walker");
    auto* trail = walker->AddComponent<TrailRenderer>();
    trail->material = MakeMaterial("Unlit");
    trail->material->mainTexture = "Footprints";
    trail->material->blendMode = BlendMode::Transparent;
    // The interface's programs, one per kind of quad: every shape, a radial fill and text with a rim.
    GameObject* canvas = test.Create("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    float left = -200.f;
    Image* image = nullptr;
    for (const char* sprite : {"", "Pill", "Circle", "Ring", "SunRays", "Glow", "Ring"}) {
        GameObject* object = test.Create(sprite, &canvas->transform());
        auto* rect = object->AddComponent<RectTransform>();
        rect->anchoredPosition = {left += 50.f, -150.f};
        rect->sizeDelta = {40.f, 40.f};
        image = object->AddComponent<Image>();
        image->sprite = sprite;
    }
    Image* dial = image;
    dial->type = Image::Type::Filled;
    dial->fillAmount = 0.5f;
    GameObject* label = test.Create("Label", &canvas->transform());
    label->AddComponent<RectTransform>()->sizeDelta = {300.f, 60.f};
    Text* rimmed = label->AddComponent<Text>();
    rimmed->text = "Rim";
    rimmed->outline = 3.f;
    for (int i = 0; i < 30; ++i) {
        walker->transform().SetPosition({-4.f + 0.2f * static_cast<float>(i), 0.02f, -2});
        test.Frame();
    }
    const Texture frame = renderer.Capture();
    // Shadow, Water, DetectorCone, Lit, Outline, Unlit, Fxaa; Ui for the six shapes, the radial fill, the rimmed
    // text and the overlay's plain text
    EXPECT_GE(renderer.Shaders().CompiledCount(), 16u);
    // The outline draws white just outside the sphere's silhouette, on the side away from its centre.
    const Vector3 centre = camera->WorldToScreenPoint({2, 1, 0});
    const Vector3 edge = camera->WorldToScreenPoint({3.f, 1, 0});
    int white = 0;
    for (int dx = 0; dx <= 6; ++dx) {
        const Color c = frame.GetPixel(static_cast<int>(edge.x) + dx, static_cast<int>(centre.y));
        if (c.r > 0.9f && c.g > 0.9f && c.b > 0.9f) ++white;
    }
    EXPECT_GT(white, 0);
    // The overlay's first line runs along the top-left corner, about one and a half text heights down; the text
    // height follows the narrower side.
    int bright = 0;
    const float textSize = std::max(14.f, static_cast<float>(std::min(frame.width, frame.height)) * 0.03f);
    const int row = frame.height - static_cast<int>(textSize * 1.4f);
    for (int x = 0; x < frame.width / 2; ++x) {
        const Color c = frame.GetPixel(x, row);
        if (c.r > 0.8f && c.g > 0.8f) ++bright;
    }
    EXPECT_GT(bright, 5);
}

/// Pixels of a frame that are neither of the two colours of a black square turned on white: the steps of its
/// edges that smoothing fills in.
int InBetweenPixels(bool smoothEdges) {
    WindowOptions options;
    options.vsync = false;
    GameWindow window(options);
    TestWorld test;
    RendererOptions renderOptions;
    renderOptions.smoothEdges = smoothEdges;
    Renderer& renderer = Renderer::Install(test.world(), window, renderOptions);
    GameObject* cameraObject = test.Create("Main Camera");
    cameraObject->AddComponent<Camera>()->backgroundColor = Color::White();
    cameraObject->transform().SetPosition({0, 10, 0});
    cameraObject->transform().SetRotation(Math::Euler(90, 0, 0));  // looking down
    GameObject* square = test.Create("Square");
    square->transform().SetRotation(Math::Euler(0, 20, 0));
    square->AddComponent<MeshRenderer>(std::make_shared<Mesh>(MeshFactory::Plane({4, 4}, 1, 1)),
                                       MakeMaterial("Unlit", Color::Black()));
    test.Frame();
    const Texture frame = renderer.Capture();
    int between = 0;
    for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x) between += std::abs(frame.GetPixel(x, y).r - 0.5f) < 0.35f;
    }
    return between;
}

TEST(RendererContextTest, SmoothedEdgesBlendTheirStepsAndHardOnesDoNot) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (run under Xvfb)";
    EXPECT_EQ(InBetweenPixels(false), 0);
    EXPECT_GT(InBetweenPixels(true), 100);
}

TEST(RendererContextTest, EveryShaderDrawsInOpenGlCore) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (run under Xvfb)";
    DrawEveryShader(false);
}

TEST(RendererContextTest, EveryShaderDrawsInOpenGlEs) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (run under Xvfb)";
    DrawEveryShader(true);
}

}  // namespace

namespace {

TEST(RendererContextTest, MissingShaderFileIsAClearError) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (run under Xvfb)";
    WindowOptions options;
    options.vsync = false;
    GameWindow window(options);
    TestWorld test;
    RendererOptions renderOptions;
    renderOptions.shaderDirectory = "/no/such/shaders";
    Renderer::Install(test.world(), window, renderOptions);
    test.Create("Camera")->AddComponent<Camera>();
    test.Create("Box")->AddComponent<MeshRenderer>(std::make_shared<Mesh>(MeshFactory::Box()), MakeMaterial("Lit"));
    try {
        test.Frame();  // the render stage draws the box and needs its shaders
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("/no/such/shaders/"), std::string::npos) << error.what();
    }
}

}  // namespace
