// The player controller's per-frame question "is the pointer on a blocking element?" in a world of 1,000
// scene objects and 50 images on two canvases: with no finger down, and with a finger resting on the screen.
#include <benchmark/benchmark.h>

#include "engine/core/ScreenSize.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/UIManager.h"

namespace {

class Idle : public Component {};

struct Screen {
    static constexpr int kObjects = 1000;
    static constexpr int kImages = 50;

    World world;
    ScriptedInputSource& input = InputSystem::Install(world).SetSource<ScriptedInputSource>();

    Screen() {
        ScreenSize::SetSize(1080, 1920);
        EventSystem::Install(world);
        for (int i = 0; i < kObjects; ++i) world.CreateObject("Scenery")->AddComponent<Idle>();
        // A game screen and an overlay, each with panels of images, as the game lays them out.
        for (int c = 0; c < 2; ++c) {
            GameObject* root = world.CreateObject(c == 0 ? "MainCanvas" : "OverlayCanvas");
            root->AddComponent<RectTransform>();
            root->AddComponent<Canvas>()->sortOrder = c;
            for (int i = 0; i < kImages / 2; ++i) {
                GameObject* image = world.CreateObject("Image", &root->transform());
                auto* rect = image->AddComponent<RectTransform>();
                rect->anchoredPosition = {static_cast<float>(i % 5) * 200.f - 400.f, static_cast<float>(i / 5) * 300.f - 600.f};
                rect->sizeDelta = {150.f, 150.f};
                image->SetLayer(i % 3 == 0 ? UIManager::kBlockingLayer : 0);
                image->AddComponent<Image>();
            }
        }
        world.Step(1.f / 60.f);
    }
};

void BM_PointerOverBlocking(benchmark::State& state) {
    Screen screen;
    // Between two images, so that every image is tested.
    if (state.range(0) != 0) screen.input.TouchDown(5.f, 5.f);
    screen.world.Step(1.f / 60.f);
    for (auto _ : state) benchmark::DoNotOptimize(UIManager::IsPointerOverUIObject());
}
BENCHMARK(BM_PointerOverBlocking)->ArgName("fingerDown")->Arg(0)->Arg(1)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
