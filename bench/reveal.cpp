// The real game's frame in a 540 x 960 window with the reveal overlay on screen, next to the same beach view
// without it. Needs a display: run under Xvfb with LP_NUM_THREADS=2, e.g.
//   Xvfb :91 -screen 0 1280x1024x24 &  DISPLAY=:91 LP_NUM_THREADS=2 build/.../bench/bench_reveal
// SANDSCAN_BENCH_SCREENSHOT=FILE writes a picture of each case's first measured frame, FILE with the case's
// overlay argument before its extension (shot.png: shot-0.png, shot-1.png).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/HeadlessGame.h"
#include "bench/ProcessCpu.h"
#include "engine/render/gl/GameWindow.h"
#include "engine/render/gl/Renderer.h"
#include "engine/storage/Resources.h"
#include "game/reveal/OverlayHandler.h"

namespace {

constexpr int kWidth = 540, kHeight = 960;

WindowOptions BenchWindow() {
    WindowOptions options;
    options.width = kWidth;
    options.height = kHeight;
    options.vsync = false;
    return options;
}

RendererOptions GameShaders() {
    RendererOptions options;
    options.shaderDirectory = (Resources::Root() / "shaders").string();
    return options;
}

/// The game on fixed frame times, drawn into a window; the window outlives the renderer the game's world holds.
struct WindowedGame {
    GameWindow window{BenchWindow()};
    HeadlessGame game{"reveal", {}, {kWidth, kHeight}};
    Renderer& renderer = Renderer::Install(game.runtime().world(), window, GameShaders());

    /// Stands on the tutorial's point; with `dig`, digs it up and waits until its treasure is on show in full.
    bool Prepare(bool dig) {
        Runtime& runtime = game.runtime();
        game.Frames(10);
        if (!runtime.Teleport(2.2f, 3.05f).empty()) return false;
        game.Frames(10);
        if (!dig) return true;
        runtime.KeyDown("Space");
        game.Frames(1);
        runtime.KeyUp("Space");
        for (int frame = 0; frame < 600 && !Revealing(); ++frame) game.Frames(1);
        game.Frames(60);  // the backdrop's fade and the treasure's scale-in
        return Revealing();
    }

    static bool Revealing() {
        const OverlayHandler* overlay = OverlayHandler::Instance();
        return overlay && overlay->IsOverlayActive();
    }
};

void WriteScreenshot(Renderer& renderer, int64_t overlay) {
    const char* path = std::getenv("SANDSCAN_BENCH_SCREENSHOT");
    if (!path) return;
    std::filesystem::path file(path);
    file.replace_filename(file.stem().string() + "-" + std::to_string(overlay) + file.extension().string());
    renderer.Screenshot(file.string());
}

void BM_GameFrame(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no DISPLAY: run under Xvfb (see the top of bench/reveal.cpp)");
        return;
    }
    WindowedGame windowed;
    const bool overlay = state.range(0) != 0;
    if (!windowed.Prepare(overlay)) {
        state.SkipWithError("the tutorial's point revealed nothing");
        return;
    }
    WriteScreenshot(windowed.renderer, state.range(0));
    const double cpuStart = ProcessCpuSeconds();
    for (auto _ : state) windowed.game.Frames(1);
    CountCpuPerIteration(state, cpuStart);
    if (overlay && !WindowedGame::Revealing()) state.SkipWithError("the overlay closed while measured");
    const RenderStats& stats = windowed.renderer.Stats();
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["triangles"] = stats.triangles;
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GameFrame)->ArgName("overlay")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
