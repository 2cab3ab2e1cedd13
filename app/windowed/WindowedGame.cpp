#include "app/windowed/WindowedGame.h"

#include <chrono>
#include <future>
#include <iostream>
#include <thread>

#include "app/FrontEndStats.h"
#include "app/Runtime.h"
#include "engine/audio/Mixer.h"
#include "engine/core/ScreenSize.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/desktop/GamepadHaptics.h"
#include "engine/platform/desktop/SdlAudioOutput.h"
#include "engine/platform/desktop/SdlInputSource.h"
#include "engine/platform/simulated/SimulatedAdMediation.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/gl/GameWindow.h"
#include "engine/render/gl/Renderer.h"
#include "engine/services/Services.h"
#include "engine/storage/Resources.h"
#include "game/monetisation/AdCardLayout.h"
#include "game/monetisation/Venmarro.h"

namespace {

using SteadyClock = std::chrono::steady_clock;

void ForwardPause(World& world, bool paused) {
    if (auto* venmarro = world.FindObjectOfType<VenmarroSDK::Venmarro>(true)) venmarro->OnApplicationPause(paused);
}

WindowOptions WindowFor(const Options& options) {
    WindowOptions windowOptions;
    if (options.width > 0) {
        windowOptions.width = options.width;
        windowOptions.height = options.height;
    }
#ifdef __EMSCRIPTEN__
    windowOptions.preferEs = true;  // WebGL 2 is OpenGL ES 3.0
#endif
    return windowOptions;
}

#ifndef __EMSCRIPTEN__
/// The glyphs of the interface's numbers and words, in its face: rasterised on a worker thread while the window
/// opens (half a millisecond each, a quarter of the first game frame), so the first frame finds them made. The
/// atlas is the worker's alone until the window is open. (A browser has no thread to spare: it makes them as
/// they are first drawn.)
std::future<void> PrepareGlyphs() {
    return std::async(std::launch::async, [] {
        constexpr std::string_view kInterfaceCharacters =
            "0123456789$ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz.,!?/:+-%";
        GlyphAtlas& atlas = GlyphAtlas::Instance();
        for (const char c : kInterfaceCharacters) atlas.GetGlyph(static_cast<char32_t>(c), FontWeight::Bold);
    });
}
#endif

/// The window comes first: the runtime's scenes size themselves to its drawable.
GameWindow& OpenWindow(std::unique_ptr<GameWindow>& window, const Options& options) {
#ifndef __EMSCRIPTEN__
    std::future<void> glyphs = PrepareGlyphs();
#endif
    window = std::make_unique<GameWindow>(WindowFor(options));
#ifndef __EMSCRIPTEN__
    glyphs.get();  // a missing font is reported here
#endif
    ScreenSize::SetSize(window->Width(), window->Height());
    Services::Install(std::make_unique<SimulatedAdMediation>(BuildAdCard));
    Services::Install(std::make_unique<GamepadHaptics>());
    return *window;
}

/// The sound device opens on its own thread while the game starts (probing the system's sound servers takes
/// longer than drawing the first frames); the mixer holds its voices until it is there. Started once the
/// window's SDL subsystems are up, so that no two threads start SDL subsystems at once.
std::future<std::unique_ptr<IAudioOutput>> OpenAudioLater() {
#ifdef __EMSCRIPTEN__
    constexpr auto kPolicy = std::launch::deferred;  // no threads in the browser: opened when first needed
#else
    constexpr auto kPolicy = std::launch::async;
#endif
    return std::async(kPolicy, []() -> std::unique_ptr<IAudioOutput> {
        std::string error;
        auto output = SdlAudioOutput::Open(Mixer::kDefaultRate, &error);
        // Without a device the game plays on silent; the mixer still records what it would play.
        if (!output) std::cerr << "sandscan: no sound (" + error + ")\n";
        return output;
    });
}

}  // namespace

struct WindowedGame::Parts {
    explicit Parts(const Options& options)
        : window(OpenWindow(windowHolder, options)), audio(OpenAudioLater()), runtime(options) {}

    std::unique_ptr<GameWindow> windowHolder;
    GameWindow& window;
    std::future<std::unique_ptr<IAudioOutput>> audio;  // until the mixer takes it
    Runtime runtime;
    Renderer* renderer = nullptr;
    SdlInputSource* live = nullptr;
    FrontEndStats* stats = nullptr;
    SteadyClock::time_point last = SteadyClock::now();
    float delta = 1.f / 60.f;
    float presentedSeconds = 0;
};

WindowedGame::WindowedGame(const Options& options, SteadyClock::time_point processStart)
    : _parts(std::make_unique<Parts>(options)) {
    Parts& p = *_parts;
    World& world = p.runtime.world();
    Mixer::Install(world).SetOutputLater(std::move(p.audio));
    RendererOptions renderOptions;
    renderOptions.shaderDirectory = (Resources::Root() / "shaders").string();
    renderOptions.smoothEdges = options.smoothEdges;
    Renderer& renderer = Renderer::Install(world, p.window, renderOptions);
    p.renderer = &renderer;
    p.runtime.SetScreenshotHandler([&renderer](const std::string& file) {
        std::string error;
        return renderer.Screenshot(file, &error) ? std::string() : error;
    });
    // A scripted or autoplayed run keeps the scripted input; otherwise the mouse, touches and keys drive the game.
    if (options.scriptPath.empty() && !options.autoplay) p.live = &InputSystem::Current()->SetSource<SdlInputSource>();
    // A scripted run takes its focus from the script (`focus lost`); the ads still hear of the window's.
    Runtime& runtime = p.runtime;
    if (p.live) {
        p.window.onPause = [&runtime] { runtime.Focus(false); };
        p.window.onResume = [&runtime] { runtime.Focus(true); };
    } else {
        p.window.onPause = [&world] { ForwardPause(world, true); };
        p.window.onResume = [&world] { ForwardPause(world, false); };
    }

    FrontEndStats& stats = world.AddSubsystem<FrontEndStats>();
    p.stats = &stats;
    // After the renderer's own hook, so the dump sees the frame just drawn and presented.
    world.AddHook(FrameStage::Render, [&stats, &renderer, &world, processStart] {
        stats.drawCalls = renderer.Stats().drawCalls;
        stats.triangles = renderer.Stats().triangles;
        stats.frameTime = renderer.Stats().frameTime;
        if (renderer.Stats().framesPresented == 0) return;
        const float sinceStart = std::chrono::duration<float>(SteadyClock::now() - processStart).count();
        if (stats.firstFrameSeconds == 0) stats.firstFrameSeconds = sinceStart;
        if (stats.firstGameFrameSeconds == 0 && world.ActiveSceneName() == "Game") stats.firstGameFrameSeconds = sinceStart;
    });
}

WindowedGame::~WindowedGame() = default;

World& WindowedGame::world() { return _parts->runtime.world(); }

int WindowedGame::Finish() { return _parts->runtime.Finish(); }

bool WindowedGame::Step() {
    Parts& p = *_parts;
    SdlInputSource* live = p.live;
    p.window.PumpEvents([live](const SDL_Event& event) {
        if (live) live->HandleEvent(event);
    });
    if (p.window.QuitRequested()) return false;
#ifndef __EMSCRIPTEN__
    // A player's hidden or minimised window draws nothing and idles until it is shown again; the game is
    // paused by the focus it lost, and the pause does not count as frame time. (A browser stops calling a hidden
    // page's frames by itself.)
    if (live && !p.window.IsVisible()) {
        p.window.WaitForEvent(100);
        p.last = SteadyClock::now();
        return true;
    }
#endif
    if (beforeFrame) beforeFrame();
    if (!p.runtime.Frame(p.delta)) return false;
#ifndef __EMSCRIPTEN__
    // Unless vsync holds frames to a faster display, a frame that finished early sleeps out the rest of 1/60 s.
    // Until one has been presented there is nothing to keep pace with: the next frame follows at once. (A
    // browser paces its animation frames itself.)
    constexpr auto kFrameBudget = std::chrono::microseconds(16667);
    const bool paced = p.stats->framesPresented > 0;
    if (const auto spent = SteadyClock::now() - p.last; paced && spent < kFrameBudget && !p.window.VsyncAbove60()) {
        std::this_thread::sleep_for(kFrameBudget - spent);
    }
#endif
    const SteadyClock::time_point now = SteadyClock::now();
    p.delta = std::chrono::duration<float>(now - p.last).count();
    p.last = now;
    FrontEndStats& stats = *p.stats;
    const int presented = p.renderer->Stats().framesPresented;
    if (presented == stats.framesPresented) return true;  // nothing shown yet
    if (stats.framesPresented == 0) {
        if (onFirstFrame) onFirstFrame();
    } else {
        p.presentedSeconds += p.delta;
        stats.meanFrameSeconds = p.presentedSeconds / static_cast<float>(presented - 1);
    }
    stats.framesPresented = presented;
    return true;
}

int RunWindowed(const Options& options, SteadyClock::time_point processStart) {
    WindowedGame game(options, processStart);
    while (game.Step()) {
    }
    return game.Finish();
}
