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
#include "engine/nav/NavigationWorld.h"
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

/// The interface's glyphs are rasterised on a worker thread while the window opens (half a millisecond each, a
/// quarter of the first game frame), so the first frame finds them made. The atlas is the worker's alone until
/// the window is adopted. (A browser has no thread to spare: it makes them as they are first drawn.)
std::future<void> PrepareGlyphs() {
#ifdef __EMSCRIPTEN__
    return {};
#else
    return std::async(std::launch::async, [] {
        constexpr std::string_view kInterfaceCharacters =
            "0123456789$ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz.,!?/:+-%";
        GlyphAtlas& atlas = GlyphAtlas::Instance();
        for (const char c : kInterfaceCharacters) atlas.GetGlyph(static_cast<char32_t>(c), FontWeight::Bold);
    });
#endif
}

std::unique_ptr<IAudioOutput> OpenSound() {
    std::string error;
    auto output = SdlAudioOutput::Open(Mixer::kDefaultRate, &error);
    // Without a device the game plays on silent; the mixer still records what it would play.
    if (!output) std::cerr << "sandscan: no sound (" + error + ")\n";
    return output;
}

template <class T>
std::future<T> Ready(T value) {
    std::promise<T> promise;
    promise.set_value(std::move(value));
    return promise.get_future();
}

/// What the game needs of the platform: the ad network (simulated here), which the boot scene starts, and the
/// system's window, gamepad and sound device. On the desktop the three open on a worker thread while the
/// runtime starts the game on this one: the window first (loading the GL driver is most of the time to the
/// first frame), then the gamepad, then the sound device (probing the sound servers takes longer than drawing
/// the first frames; the mixer holds its voices until it is there); one after another, so that no two threads
/// start SDL subsystems at once. Until the window is adopted the scenes lay themselves out for the size asked
/// for. In the browser there is no thread to spare: the window and gamepad open at once, the sound when first
/// needed.
class PlatformOpening {
public:
    explicit PlatformOpening(WindowOptions options) {
        Services::Install(std::make_unique<SimulatedAdMediation>(BuildAdCard));
#ifdef __EMSCRIPTEN__
        window = Ready(std::make_unique<GameWindow>(options));
        gamepad = Ready(std::make_unique<GamepadHaptics>());
        audio = std::async(std::launch::deferred, OpenSound);
#else
        options.adoptOnOpen = false;
        ScreenSize::SetSize(options.width, options.height);
        std::promise<std::unique_ptr<GameWindow>> windowOpened;
        std::promise<std::unique_ptr<GamepadHaptics>> gamepadOpened;
        std::promise<std::unique_ptr<IAudioOutput>> audioOpened;
        window = windowOpened.get_future();
        gamepad = gamepadOpened.get_future();
        audio = audioOpened.get_future();
        _worker = std::thread([options, windowOpened = std::move(windowOpened),
                               gamepadOpened = std::move(gamepadOpened),
                               audioOpened = std::move(audioOpened)]() mutable {
            try {
                windowOpened.set_value(std::make_unique<GameWindow>(options));
            } catch (...) {
                windowOpened.set_exception(std::current_exception());  // reported when the window is adopted
                gamepadOpened.set_value(nullptr);
                audioOpened.set_value(nullptr);
                return;
            }
            gamepadOpened.set_value(std::make_unique<GamepadHaptics>());
            audioOpened.set_value(OpenSound());
        });
#endif
    }
    ~PlatformOpening() { Join(); }
    PlatformOpening(const PlatformOpening&) = delete;
    PlatformOpening& operator=(const PlatformOpening&) = delete;

    /// Waits until everything is opened (or failed to open).
    void Join() {
        if (_worker.joinable()) _worker.join();
    }

    std::future<std::unique_ptr<GameWindow>> window;
    std::future<std::unique_ptr<GamepadHaptics>> gamepad;
    std::future<std::unique_ptr<IAudioOutput>> audio;  // until the mixer takes it

private:
    std::thread _worker;
};

}  // namespace

struct WindowedGame::Parts {
    Parts(const Options& options, SteadyClock::time_point processStart)
        : opening(WindowFor(options)), glyphs(PrepareGlyphs()), runtime(options), processStart(processStart) {
        renderOptions.shaderDirectory = (Resources::Root() / "shaders").string();
        renderOptions.smoothEdges = options.smoothEdges;
        // A scripted or autoplayed run keeps the scripted input; otherwise the mouse, touches and keys drive it.
        if (options.scriptPath.empty() && !options.autoplay) {
            live = &InputSystem::Current()->SetSource<SdlInputSource>();
        }
    }
    // Whatever opens after the game ended is closed here, on the thread that uses it.
    ~Parts() { opening.Join(); }

    /// The window, adopted by this thread when first needed: then the renderer is made.
    GameWindow& Window();
    Renderer& TheRenderer() {
        Window();
        return *renderer;
    }
    /// The render stage: nothing until the world has something to show, then every frame drawn and presented.
    void Present();

    PlatformOpening opening;
    std::future<void> glyphs;
    std::unique_ptr<GameWindow> window;  // outlives the runtime, whose renderer draws in it
    Runtime runtime;
    SteadyClock::time_point processStart;
    RendererOptions renderOptions;
    Renderer* renderer = nullptr;
    SdlInputSource* live = nullptr;
    FrontEndStats* stats = nullptr;
    SteadyClock::time_point last = SteadyClock::now();
    float delta = 1.f / 60.f;
    float presentedSeconds = 0;
};

GameWindow& WindowedGame::Parts::Window() {
    if (window) return *window;
    World& world = runtime.world();
#ifndef __EMSCRIPTEN__
    // The scene's navigation mesh bakes on a worker thread while the window finishes opening.
    if (NavigationWorld* navigation = world.GetSubsystem<NavigationWorld>()) navigation->BakeAhead();
#endif
    window = opening.window.get();  // throws if it could not open
    window->Adopt();
    Services::Install(opening.gamepad.get());
    if (glyphs.valid()) glyphs.get();  // a missing font is reported here
    renderer = &world.AddSubsystem<Renderer>(*window, world, renderOptions);
    // A scripted run takes its focus from the script (`focus lost`); the ads still hear of the window's.
    if (live) {
        window->onPause = [this] { runtime.Focus(false); };
        window->onResume = [this] { runtime.Focus(true); };
    } else {
        window->onPause = [&world] { ForwardPause(world, true); };
        window->onResume = [&world] { ForwardPause(world, false); };
    }
    return *window;
}

void WindowedGame::Parts::Present() {
    if (!renderer && !Renderer::ShowsAnything(runtime.world())) return;
    Renderer& drawing = TheRenderer();
    drawing.RenderAndPresent();
    stats->drawCalls = drawing.Stats().drawCalls;
    stats->triangles = drawing.Stats().triangles;
    stats->frameTime = drawing.Stats().frameTime;
    if (drawing.Stats().framesPresented == 0) return;
    const float sinceStart = std::chrono::duration<float>(SteadyClock::now() - processStart).count();
    if (stats->firstFrameSeconds == 0) stats->firstFrameSeconds = sinceStart;
    if (stats->firstGameFrameSeconds == 0 && runtime.world().ActiveSceneName() == "Game") {
        stats->firstGameFrameSeconds = sinceStart;
    }
}

WindowedGame::WindowedGame(const Options& options, SteadyClock::time_point processStart)
    : _parts(std::make_unique<Parts>(options, processStart)) {
    Parts& p = *_parts;
    World& world = p.runtime.world();
    Mixer::Install(world).SetOutputLater(std::move(p.opening.audio));
    p.runtime.SetScreenshotHandler([&p](const std::string& file) {
        std::string error;
        return p.TheRenderer().Screenshot(file, &error) ? std::string() : error;
    });
    p.stats = &world.AddSubsystem<FrontEndStats>();
    world.AddHook(FrameStage::Render, [&p] { p.Present(); });
#ifdef __EMSCRIPTEN__
    p.Window();  // opened already: the page's events and canvas size reach the game from its first frame
#endif
}

WindowedGame::~WindowedGame() = default;

World& WindowedGame::world() { return _parts->runtime.world(); }

int WindowedGame::Finish() { return _parts->runtime.Finish(); }

bool WindowedGame::Step() {
    Parts& p = *_parts;
    // Until the window is adopted its events wait for it.
    if (GameWindow* window = p.window.get()) {
        SdlInputSource* live = p.live;
        window->PumpEvents([live](const SDL_Event& event) {
            if (live) live->HandleEvent(event);
        });
        if (window->QuitRequested()) return false;
#ifndef __EMSCRIPTEN__
        // A player's hidden or minimised window draws nothing and idles until it is shown again; the game is
        // paused by the focus it lost, and the pause does not count as frame time. (A browser stops calling a
        // hidden page's frames by itself.)
        if (live && !window->IsVisible()) {
            window->WaitForEvent(100);
            p.last = SteadyClock::now();
            return true;
        }
#endif
    }
    if (beforeFrame) beforeFrame();
    if (!p.runtime.Frame(p.delta)) return false;
#ifndef __EMSCRIPTEN__
    // Unless vsync holds frames to a faster display, a frame that finished early sleeps out the rest of 1/60 s.
    // Until one has been presented there is nothing to keep pace with: the next frame follows at once. (A
    // browser paces its animation frames itself.)
    constexpr auto kFrameBudget = std::chrono::microseconds(16667);
    const bool paced = p.stats->framesPresented > 0;
    if (const auto spent = SteadyClock::now() - p.last; paced && spent < kFrameBudget && !p.window->VsyncAbove60()) {
        std::this_thread::sleep_for(kFrameBudget - spent);
    }
#endif
    const SteadyClock::time_point now = SteadyClock::now();
    p.delta = std::chrono::duration<float>(now - p.last).count();
    p.last = now;
    FrontEndStats& stats = *p.stats;
    const int presented = p.renderer ? p.renderer->Stats().framesPresented : 0;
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
