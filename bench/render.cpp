// Frame time and draw calls of a beach of about 150 mesh objects with a user interface, in a real window.
// Needs a display: run under Xvfb with LP_NUM_THREADS=2, e.g.
//   Xvfb :91 -screen 0 1280x2048x24 &  DISPLAY=:91 LP_NUM_THREADS=2 build/.../bench/bench_render
// SANDSCAN_BENCH_SCREENSHOT=FILE writes a picture of the first scene drawn (run one case with --benchmark_filter).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/FrontEndStats.h"
#include "app/Options.h"
#include "app/Runtime.h"
#include "app/windowed/WindowedGame.h"
#include "bench/ProcessCpu.h"
#include "engine/core/Random.h"
#include "engine/core/ScreenSize.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Lighting.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/VirtualCamera.h"
#include "engine/render/gl/Renderer.h"
#include "engine/storage/Resources.h"
#include "engine/render/gl/GameWindow.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/GameIcons.h"
#include "engine/ui/Text.h"

namespace {

// A product of a sine and a cosine, so the result stays within -1 and 1 and callers can scale it
// to a known range. It uses no random state: the same x and z give the same value on each run.
float Noise(float x, float z) { return std::sin(x * 0.31f + std::cos(z * 0.23f) * 2.f) * std::cos(z * 0.27f - x * 0.11f); }

Mesh SandMesh() {
    // Scaling by 0.12 keeps the dunes between -0.12 and 0.12 in height.
    Mesh sand = MeshFactory::Plane({70, 70}, 35, 35, [](float x, float z) { return 0.12f * Noise(x, z); });
    std::vector<Vertex> vertices = sand.Vertices();
    // Takes each three consecutive vertices as one triangle. This needs corners that are not
    // shared between triangles and a vertex count divisible by three; otherwise i + 2 would run
    // past the end.
    for (size_t i = 0; i < vertices.size(); i += 3) {
        const Vector3 centre = (vertices[i].position + vertices[i + 1].position + vertices[i + 2].position) / 3.f;
        // The shade lies between 0.94 and 1.0, so it darkens the material's colour slightly and
        // never brightens it. The factors 3.1 and 2.7 make the tone change over shorter distances
        // than the height does.
        const float shade = 0.97f + 0.03f * Noise(centre.x * 3.1f, centre.z * 2.7f);
        // All three corners get the same colour, so nothing is blended across the triangle and it
        // shows as one flat tone.
        for (size_t k = 0; k < 3; ++k) vertices[i + k].color = Rgba8(Color{shade, shade, shade});
    }
    // Only colours changed, not the number or order of the vertices, so the existing indices still
    // fit.
    sand.SetGeometry(std::move(vertices), sand.Indices());
    return sand;
}

// Stacks five trunk pieces while "at" climbs from the origin to the top at (0.6, 4.5, 0). Leaves
// and the small sphere are placed relative to that final point, so changing the trunk's step or
// count moves the crown with it.
Mesh PalmMesh() {
    MeshBuilder palm;
    const Color trunk = Color::FromBytes(150, 104, 66), leaf = Color::FromBytes(70, 165, 70);
    Vector3 at{0.f};
    for (int i = 0; i < 5; ++i) {
        const Vector3 next = at + Vector3{0.12f, 0.9f, 0.f};
        // Each piece is centred between two points about 0.91 apart but is 0.95 long, so
        // neighbours overlap and no gap shows at the bends. The 7 degree tilt roughly follows the
        // step's lean of 0.12 across to 0.9 up. The radius shrinks from 0.22 to 0.12.
        palm.Add(MeshFactory::Cylinder(0.22f - 0.025f * i, 0.95f, 7), (at + next) * 0.5f, Math::Euler(0, 0, -7.f),
                 Vector3{1.f}, trunk);
        at = next;
    }
    for (int i = 0; i < 6; ++i) {
        const Quaternion turn = Math::Euler(0, 60.f * i, 0);
        // The same turn is applied to the offset and to the leaf, so each leaf points away from
        // the trunk. The 25 degree droop is on the right of the product and so acts in the leaf's
        // own frame, before the turn; swapped, all leaves would tip the same way.
        palm.Add(MeshFactory::Box({0.5f, 0.08f, 2.2f}), at + turn * Vector3{0, -0.25f, 1.f}, turn * Math::Euler(25, 0, 0),
                 Vector3{1.f}, leaf);
    }
    palm.Add(MeshFactory::Sphere(0.16f, 0), at + Vector3{0.15f, -0.3f, 0.1f}, Math::Identity, Vector3{1.f},
             Color::FromBytes(110, 80, 50));
    return palm.Build("Palm");
}

// The bed is modelled with its feet at height zero and its raised end towards +z, so it can be
// placed directly at ground height.
Mesh SunbedMesh() {
    MeshBuilder bed;
    bed.Add(MeshFactory::Box({0.8f, 0.12f, 2.f}), Vector3{0, 0.35f, 0}, Math::Identity, Vector3{1.f},
            Color::FromBytes(240, 240, 235));
    bed.Add(MeshFactory::RoundedBox({0.7f, 0.1f, 1.3f}, 0.04f, 1), Vector3{0, 0.46f, -0.3f}, Math::Identity, Vector3{1.f},
            Color::FromBytes(60, 160, 220));
    bed.Add(MeshFactory::RoundedBox({0.7f, 0.1f, 0.7f}, 0.04f, 1), Vector3{0, 0.6f, 0.75f}, Math::Euler(-35, 0, 0),
            Vector3{1.f}, Color::FromBytes(60, 160, 220));
    for (const float x : {-0.33f, 0.33f}) {
        for (const float z : {-0.85f, 0.85f}) {
            // The legs are 0.35 long and centred at 0.17, so they end near 0.345, inside the frame
            // whose underside is at 0.29. The overlap hides the joint.
            bed.Add(MeshFactory::Cylinder(0.04f, 0.35f, 5), Vector3{x, 0.17f, z}, Math::Identity, Vector3{1.f},
                    Color::FromBytes(200, 200, 200));
        }
    }
    return bed.Build("Sunbed");
}

Mesh UmbrellaMesh() {
    MeshBuilder umbrella;
    // Centred at half its length, so the pole stands on height zero.
    umbrella.Add(MeshFactory::Cylinder(0.05f, 2.4f, 6), Vector3{0, 1.2f, 0}, Math::Identity, Vector3{1.f}, Color::White());
    for (int i = 0; i < 8; ++i) {
        const Color stripe = i % 2 ? Color::White() : Color::FromBytes(235, 80, 70);
        const Quaternion turn = Math::Euler(0, 45.f * i, 0);
        umbrella.Add(MeshFactory::Cone(1.4f, 0.5f, 8), Vector3{0, 2.3f, 0}, turn, Vector3{1.f}, stripe);
    }
    return umbrella.Build("Umbrella");
}

Mesh HutMesh() {
    MeshBuilder hut;
    // The walls are 2.6 high and centred at 1.3, which puts the floor at height zero.
    hut.Add(MeshFactory::RoundedBox({4, 2.6f, 3.5f}, 0.15f, 1), Vector3{0, 1.3f, 0}, Math::Identity, Vector3{1.f},
            Color::FromBytes(245, 225, 190));
    hut.Add(MeshFactory::Cone(3.4f, 1.6f, 4), Vector3{0, 3.4f, 0}, Math::Euler(0, 45, 0), Vector3{1.f, 1.f, 0.9f},
            Color::FromBytes(200, 120, 70));
    // The front wall's face is at z = -1.75 and the door spans -1.81 to -1.71. It sticks out by
    // 0.06, so the two surfaces never share a plane and flicker.
    hut.Add(MeshFactory::Box({1.1f, 1.8f, 0.1f}), Vector3{0, 0.9f, -1.76f}, Math::Identity, Vector3{1.f},
            Color::FromBytes(120, 80, 50));
    return hut.Build("Hut");
}

// Position, yaw in degrees and scale are local: relative to the parent when one is given,
// otherwise to the world. Mesh and material are shared pointers, so many objects can use one copy.
// The object is returned so that callers can adjust it, as the rocks do with an uneven scale.
GameObject* Place(World& world, const char* name, const MeshPtr& mesh, const MaterialPtr& material, Vector3 position,
                  float yaw = 0.f, float scale = 1.f, Transform* parent = nullptr) {
    GameObject* object = world.CreateObject(name, parent);
    object->transform().SetLocalPosition(position);
    object->transform().SetLocalRotation(Math::Euler(0, yaw, 0));
    object->transform().SetLocalScale(Vector3{scale});
    object->AddComponent<MeshRenderer>(mesh, material);
    return object;
}

// Creates the RectTransform that AddImage and AddText later reach through its game object. The
// anchor is a fraction of the parent's rectangle, with (0, 0) at the bottom left and (1, 1) at the
// top right.
RectTransform* UiElement(World& world, Transform& parent, const char* name, Vector2 anchor, Vector2 position,
                         Vector2 size) {
    GameObject* object = world.CreateObject(name, &parent);
    auto* rect = object->AddComponent<RectTransform>();
    // With both anchors on one point the element does not stretch with its parent, so sizeDelta is
    // its full size and anchoredPosition its offset from that point.
    rect->anchorMin = rect->anchorMax = anchor;
    rect->anchoredPosition = position;
    rect->sizeDelta = size;
    return rect;
}

Image* AddImage(RectTransform* rect, const char* sprite, Color color) {
    auto* image = rect->gameObject().AddComponent<Image>();
    image->sprite = sprite;
    image->color = color;
    return image;
}

Text* AddText(RectTransform* rect, const char* text, float size, Color color) {
    auto* label = rect->gameObject().AddComponent<Text>();
    label->text = text;
    label->fontSize = size;
    label->bold = true;
    label->color = color;
    return label;
}

// Lays out a fixed game screen whose texts and fill never change, so the interface asks for the
// same content in each frame.
void BuildUserInterface(World& world) {
    GameObject* canvasObject = world.CreateObject("Canvas");
    canvasObject->AddComponent<RectTransform>();
    canvasObject->AddComponent<Canvas>();
    Transform& canvas = canvasObject->transform();

    // Anchored to the middle of the top edge and moved down by 110. The children's anchors refer
    // to this panel, not to the screen: the coin is 60 in from the panel's left edge.
    RectTransform* money = UiElement(world, canvas, "Money", {0.5f, 1.f}, {0, -110}, {420, 110});
    AddImage(money, "Pill", Color{0, 0, 0, 0.35f});
    AddImage(UiElement(world, money->transform(), "Coin", {0.f, 0.5f}, {60, 0}, {84, 84}), "Coin",
             Color::FromBytes(255, 200, 40));
    AddText(UiElement(world, money->transform(), "Amount", {0.5f, 0.5f}, {30, 0}, {300, 100}), "1 250", 64, Color::White());

    RectTransform* bag = UiElement(world, canvas, "Backpack", {0.f, 1.f}, {130, -260}, {170, 170});
    AddImage(bag, "Circle", Color{1, 1, 1, 0.9f});
    AddImage(UiElement(world, bag->transform(), "Icon", {0.5f, 0.5f}, {0, 8}, {110, 110}), "Backpack",
             Color::FromBytes(230, 120, 50));
    AddText(UiElement(world, bag->transform(), "Count", {0.5f, 0.f}, {0, -30}, {200, 60}), "3/8", 48,
            Color::FromBytes(40, 40, 60));

    // Anchored to the bottom right corner, so the offset must be negative in x and positive in y
    // to bring the button onto the screen.
    RectTransform* dig = UiElement(world, canvas, "DigButton", {1.f, 0.f}, {-200, 240}, {270, 270});
    AddImage(dig, "Circle", Color::FromBytes(255, 170, 40));
    AddImage(UiElement(world, dig->transform(), "Ring", {0.5f, 0.5f}, {0, 0}, {300, 300}), "Ring", Color{1, 1, 1, 0.9f});
    AddImage(UiElement(world, dig->transform(), "Shovel", {0.5f, 0.5f}, {0, 20}, {140, 140}), "Shovel", Color::White());
    AddText(UiElement(world, dig->transform(), "Label", {0.5f, 0.f}, {0, 60}, {260, 70}), "Dig!", 56, Color::White());

    RectTransform* stick = UiElement(world, canvas, "Joystick", {0.5f, 0.f}, {-150, 330}, {320, 320});
    AddImage(stick, "Circle", Color{1, 1, 1, 0.25f});
    AddImage(UiElement(world, stick->transform(), "Knob", {0.5f, 0.5f}, {40, 30}, {140, 140}), "Circle",
             Color{1, 1, 1, 0.85f});

    RectTransform* reach = UiElement(world, canvas, "Reach", {0.5f, 0.5f}, {0, -80}, {360, 360});
    Image* fill = AddImage(reach, "RingThin", Color{0.4f, 1.f, 0.9f, 0.8f});
    // The fill amount applies to the Filled type; 0.3 shows 30 percent of the ring.
    fill->type = Image::Type::Filled;
    fill->fillAmount = 0.3f;
    AddText(UiElement(world, canvas, "Distance", {0.5f, 0.5f}, {0, 150}, {500, 90}), "4.2 m", 60, Color::White());
}

// Places 143 mesh objects: sand and sea, 20 palms, 12 sunbeds, 6 umbrellas, 25 rocks, 2 huts, 60
// visitor parts, 15 rings and the cone. Changing a loop count changes the measured load, so
// results from before and after no longer compare.
void BuildBeach(World& world) {
    // The fixed seed gives each case the same layout. A Random::Range call added or removed midway
    // shifts all draws after it, and with them the positions of later objects.
    Random::InitState(7);
    auto lit = [](Color color) { return MakeMaterial("Lit", color); };
    // Shared by the palms, sunbeds, umbrellas and huts. White leaves the part colours given to
    // MeshBuilder as they are.
    const MaterialPtr white = lit(Color::White());

    GameObject* cameraObject = world.CreateObject("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->AddComponent<Camera>()->backgroundColor = Color::FromBytes(150, 210, 240);
    cameraObject->AddComponent<CameraBrain>();
    GameObject* player = world.CreateObject("Player");
    auto* follow = world.CreateObject("Follow Camera")->AddComponent<VirtualCamera>();
    // The player is only moved to (-2, 0, 6) further down, before the first step. The camera then
    // aims for (-2, 15, -7) and looks at (-2, 0, 9), a little ahead of the player.
    follow->follow = player;
    follow->followOffset = {0, 15, -13};
    follow->lookAt = player;
    follow->lookAtOffset = {0, 0, 3};
    follow->fieldOfView = 45;

    // The ground receives shadows but casts none: it would only fill the shadow map.
    Place(world, "Sand", std::make_shared<Mesh>(SandMesh()), lit(Color::FromBytes(238, 208, 152)), {0, 0, 0})
        ->GetComponent<MeshRenderer>()->castShadows = false;
    const MaterialPtr sea = MakeMaterial("Water", Color::FromBytes(50, 170, 205));
    // At -0.15 the sea mesh lies just under the sand's deepest dip of -0.12. It spans z from 25 to
    // 85 and the sand ends at 35, so the two overlap and no gap opens at the shore.
    Place(world, "Sea", std::make_shared<Mesh>(MeshFactory::Plane({120, 60}, 40, 20)), sea, {0, -0.15f, 55})
        ->GetComponent<MeshRenderer>()->castShadows = false;

    const MeshPtr palm = std::make_shared<Mesh>(PalmMesh());
    for (int i = 0; i < 20; ++i) {
        Place(world, "Palm", palm, white, {Random::Range(-30.f, 30.f), 0, Random::Range(-10.f, 30.f)},
              Random::Range(0.f, 360.f), Random::Range(0.8f, 1.2f));
    }
    const MeshPtr bed = std::make_shared<Mesh>(SunbedMesh()), umbrella = std::make_shared<Mesh>(UmbrellaMesh());
    for (int i = 0; i < 12; ++i) {
        // The row runs from x = -16 to x = 17 in steps of 3.
        const Vector3 at{-16.f + 3.f * i, 0, 18.f};
        Place(world, "Sunbed", bed, white, at, 180.f);
        // Each second bed gets an umbrella, six in all, halfway to the next bed.
        if (i % 2 == 0) Place(world, "Umbrella", umbrella, white, at + Vector3{1.5f, 0, 0.5f});
    }
    const MeshPtr rock = std::make_shared<Mesh>(MeshFactory::Sphere(0.5f, 0));
    const MaterialPtr stone = lit(Color::FromBytes(150, 150, 155));
    for (int i = 0; i < 25; ++i) {
        GameObject* r = Place(world, "Rock", rock, stone, {Random::Range(-30.f, 30.f), 0.1f, Random::Range(-15.f, 32.f)},
                              Random::Range(0.f, 360.f));
        // Replaces the uniform scale set by Place with one per axis, so a single sphere mesh gives
        // rocks of different shapes.
        r->transform().SetLocalScale({Random::Range(0.6f, 1.6f), Random::Range(0.4f, 0.9f), Random::Range(0.6f, 1.4f)});
    }
    const MeshPtr hut = std::make_shared<Mesh>(HutMesh());
    Place(world, "Shop", hut, white, {-9, 0, 4}, 20.f);
    Place(world, "Bungalow", hut, white, {10, 0, 6}, -15.f, 1.2f);

    // Visitors: six parts each, shirts in five colours.
    const MeshPtr body = std::make_shared<Mesh>(MeshFactory::Capsule(0.28f, 0.9f, 8));
    const MeshPtr head = std::make_shared<Mesh>(MeshFactory::Sphere(0.22f, 1));
    const MeshPtr limb = std::make_shared<Mesh>(MeshFactory::Capsule(0.08f, 0.55f, 6));
    const MaterialPtr skin = lit(Color::FromBytes(240, 190, 150));
    // Picked by i % 5, so ten visitors wear each shirt twice: visitors 0 and 5 share the first.
    const MaterialPtr shirts[5] = {lit(Color::FromBytes(230, 70, 80)), lit(Color::FromBytes(70, 130, 230)),
                                   lit(Color::FromBytes(250, 200, 60)), lit(Color::FromBytes(90, 200, 120)),
                                   lit(Color::FromBytes(170, 90, 200))};
    for (int i = 0; i < 10; ++i) {
        GameObject* visitor = world.CreateObject("Visitor");
        visitor->transform().SetPosition({Random::Range(-12.f, 12.f), 0, Random::Range(-4.f, 14.f)});
        visitor->transform().SetRotation(Math::Euler(0, Random::Range(0.f, 360.f), 0));
        // The root draws nothing itself. The parts hang below it with local offsets, so its random
        // position and turn carry the whole figure.
        Transform* root = &visitor->transform();
        Place(world, "Body", body, shirts[i % 5], {0, 0.95f, 0}, 0, 1, root);
        Place(world, "Head", head, skin, {0, 1.62f, 0}, 0, 1, root);
        // The sign mirrors a limb to the other side: arms at -0.36 and 0.36, legs at -0.13 and
        // 0.13.
        for (const float side : {-1.f, 1.f}) {
            Place(world, "Arm", limb, skin, {0.36f * side, 1.0f, 0}, 0, 1, root);
            Place(world, "Leg", limb, skin, {0.13f * side, 0.3f, 0}, 0, 1, root);
        }
    }
    player->transform().SetPosition({-2, 0, 6});

    // Treasure points and the detector's reach, see-through.
    const MeshPtr ring = std::make_shared<Mesh>(MeshFactory::Ring(0.8f, 1.f, 32));
    MaterialPtr ringMaterial = MakeMaterial("Unlit", Color{1, 1, 1, 0.7f});
    // Without this blend mode the colour's alpha of 0.7 would not let the sand show through. One
    // material serves all 15 rings, so it is set once.
    ringMaterial->blendMode = BlendMode::Transparent;
    for (int i = 0; i < 15; ++i) {
        Place(world, "Point", ring, ringMaterial, {Random::Range(-20.f, 20.f), 0.05f, Random::Range(-8.f, 25.f)});
    }
    const MaterialPtr cone = MakeMaterial("DetectorCone");
    // An inner radius of zero turns the ring into a disc. Scaled by 9, its radius of 0.5 becomes
    // 4.5, centred on the player's x and z.
    Place(world, "Cone", std::make_shared<Mesh>(MeshFactory::Ring(0.f, 0.5f, 40)), cone, {-2, 0.06f, 6}, 90.f, 9.f);

    GameObject* price = world.CreateObject("Price");
    price->transform().SetPosition({-9, 4.8f, 4});
    auto* label = price->AddComponent<TextMesh>();
    label->text = "Shop";
    label->bold = true;
    BuildUserInterface(world);
}

struct Scene {
    std::unique_ptr<GameWindow> window;
    std::unique_ptr<World> world;
    // Not owned: it points into the world's renderer and is dead once the world is reset.
    Renderer* renderer = nullptr;

    Scene(int width, int height, int samples) {
        WindowOptions options;
        options.width = width;
        options.height = height;
        // With vsync on, a frame would wait for the display and the time would show the refresh
        // rate instead of the work.
        options.vsync = false;
        options.msaaSamples = samples;
        window = std::make_unique<GameWindow>(options);
        world = std::make_unique<World>();
        // Needs both the window and the world, so it comes after them and before the first step.
        renderer = &Renderer::Install(*world, *window);
        // Comes before the interface is built, since its images refer to sprites by name.
        RegisterGameIcons();
        BuildBeach(*world);
    }
    ~Scene() {
        world.reset();  // the renderer goes with the world, before the window
        // The lighting is shared state that outlives the world, so it is put back to defaults for
        // the next scene.
        Lighting::Current() = Lighting{};
    }
};

void BM_RenderBeach(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no DISPLAY: run under Xvfb (see the top of bench/render.cpp)");
        // SkipWithError only marks the run as failed; without the return the code would go on and
        // try to open a window.
        return;
    }
    Scene scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), static_cast<int>(state.range(2)));
    // Untimed frames, so that one-time work such as shader compiles and uploads does not count
    // towards the mean.
    for (int i = 0; i < 5; ++i) scene.world->Step(1.f / 60.f);
    if (const char* path = std::getenv("SANDSCAN_BENCH_SCREENSHOT")) {
        scene.renderer->Screenshot(path);
        // The library may call this function several times per case to find its iteration count.
        // Clearing the variable keeps later calls from overwriting the picture.
        unsetenv("SANDSCAN_BENCH_SCREENSHOT");
    }
    const double cpuStart = ProcessCpuSeconds();
    // The step is always a 60th of a second of world time, however long the frame really took, so
    // a slow machine simulates the same sequence as a fast one.
    for (auto _ : state) scene.world->Step(1.f / 60.f);
    CountCpuPerIteration(state, cpuStart);
    // Read once after the loop, while the scene still exists; these figures are not averaged over
    // the iterations.
    const RenderStats& stats = scene.renderer->Stats();
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["triangles"] = stats.triangles;
    state.counters["objects"] = static_cast<double>(MeshRenderer::All().size());
    // A rate counter is divided by the elapsed time: 300 iterations in 3 seconds give 100.
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
// Arguments reach state.range in the order of ArgNames. Each size runs with 4 samples and with
// none, so a pair shows the cost of multisampling. Real time also covers work done outside this
// thread, which its own CPU time would miss.
BENCHMARK(BM_RenderBeach)
    ->ArgNames({"w", "h", "msaa"})
    ->Args({540, 960, 4})
    ->Args({540, 960, 0})
    ->Args({1080, 1920, 4})
    ->Args({1080, 1920, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(3.0);

// Opening the window to the first presented frame: context, shader compiles, glyphs, uploads.
void BM_FirstFrame(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no DISPLAY: run under Xvfb");
        return;
    }
    for (auto _ : state) {
        // Built and destroyed inside the timed loop, so each iteration pays for the window, the
        // beach, one frame and the teardown.
        Scene scene(540, 960, 4);
        scene.world->Step(1.f / 60.f);
        state.counters["shaders"] = static_cast<double>(scene.renderer->Shaders().CompiledCount());
    }
}
BENCHMARK(BM_FirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The real game in a window, as the player starts it, on a save in a scratch folder that goes with it.
struct GameInWindow {
    // A fixed path, cleared on entry and on exit, so only one instance may exist at a time.
    std::filesystem::path data = std::filesystem::temp_directory_path() / "sandscan-bench-render";
    std::unique_ptr<GameWindow> window;
    std::unique_ptr<Runtime> runtime;
    Renderer* renderer = nullptr;

    GameInWindow(int width, int height, bool smoothEdges = true) {
        // Clears what an aborted run may have left, so the game starts on a new save. A missing
        // folder is no error here.
        std::filesystem::remove_all(data);
        WindowOptions windowOptions;
        windowOptions.width = width;
        windowOptions.height = height;
        // The sample count keeps its default; edge smoothing is chosen through the renderer's
        // options instead.
        windowOptions.vsync = false;
        window = std::make_unique<GameWindow>(windowOptions);
        Options options;
        options.dataDir = data;
        runtime = std::make_unique<Runtime>(options);
        RendererOptions renderOptions;
        renderOptions.shaderDirectory = (Resources::Root() / "shaders").string();
        renderOptions.smoothEdges = smoothEdges;
        // Installed into the world that the runtime created, so the runtime has to exist first.
        renderer = &Renderer::Install(runtime->world(), *window, renderOptions);
    }
    ~GameInWindow() {
        runtime.reset();  // the renderer goes with the world, before the window
        window.reset();
        Lighting::Current() = Lighting{};
        // Comes last, once the runtime that works on the folder is gone.
        std::filesystem::remove_all(data);
    }
    void Frame() { runtime->Frame(1.f / 60.f); }
};

// The game's start view at a phone's sizes: the beach, the player, the game screen; edges smoothed or not.
void BM_GameFrame(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no DISPLAY: run under Xvfb (see the top of bench/render.cpp)");
        return;
    }
    GameInWindow game(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), state.range(2) != 0);
    // 90 frames at 60 per second are 1.5 seconds of game time.
    for (int i = 0; i < 90; ++i) game.Frame();  // past the curtain's fade
    if (const char* path = std::getenv("SANDSCAN_BENCH_SCREENSHOT")) game.renderer->Screenshot(path);
    // Taken after the warm-up and the picture, so neither adds to the CPU time per iteration.
    const double cpuStart = ProcessCpuSeconds();
    for (auto _ : state) game.Frame();
    CountCpuPerIteration(state, cpuStart);
    state.counters["draw_calls"] = game.renderer->Stats().drawCalls;
    state.counters["triangles"] = game.renderer->Stats().triangles;
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GameFrame)
    ->ArgNames({"w", "h", "smooth"})
    ->Args({540, 960, 1})
    ->Args({540, 960, 0})
    ->Args({1080, 1920, 1})
    ->Args({1080, 1920, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(3.0);

// The player's start as the desktop runs it (window, sound device, renderer, the boot scene) to the first
// presented frame of the game scene: the state dump's render.firstGameFrameSeconds, in process.
void BM_StartToFirstGameFrame(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no DISPLAY: run under Xvfb");
        return;
    }
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "sandscan-bench-start";
    Options options;
    options.dataDir = data;
    options.width = 540;
    options.height = 960;
    for (auto _ : state) {
        // Each iteration begins without a save; otherwise the second start would load what the
        // first one wrote.
        std::filesystem::remove_all(data);
        // The clock is read before the constructor runs, so the start time handed over precedes
        // the opening of the window.
        auto game = std::make_unique<WindowedGame>(options, std::chrono::steady_clock::now());
        while (game->world().ActiveSceneName() != "Game") game->Step();
        // Manual timing reports this value, in seconds, instead of the loop's duration, so
        // clearing the folder and the teardown do not count. The stats belong to the game's world
        // and must be read before the reset below.
        state.SetIterationTime(game->world().GetSubsystem<FrontEndStats>()->firstGameFrameSeconds);
        game.reset();
        Lighting::Current() = Lighting{};
    }
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_StartToFirstGameFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

}  // namespace

// Defines main, so it has to stand outside the unnamed namespace.
BENCHMARK_MAIN();
