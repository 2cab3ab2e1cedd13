#include "app/windowed/WindowedGame.h"

#include <chrono>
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
#include "engine/render/gl/GameWindow.h"
#include "engine/render/gl/Renderer.h"
#include "engine/services/Services.h"
#include "engine/storage/Resources.h"
#include "game/monetisation/AdCardLayout.h"
#include "game/monetisation/Venmarro.h"

namespace {

void ForwardPause(World& world, bool paused) {
    if (auto* venmarro = world.FindObjectOfType<VenmarroSDK::Venmarro>(true)) venmarro->OnApplicationPause(paused);
}

}  // namespace

int RunWindowed(const Options& options, std::chrono::steady_clock::time_point processStart) {
    WindowOptions windowOptions;
    if (options.width > 0) {
        windowOptions.width = options.width;
        windowOptions.height = options.height;
    }
    GameWindow window(windowOptions);
    ScreenSize::SetSize(window.Width(), window.Height());

    Services::Install(std::make_unique<SimulatedAdMediation>(BuildAdCard));
    Services::Install(std::make_unique<GamepadHaptics>());
    Runtime runtime(options);
    World& world = runtime.world();
    // Without a device the game plays on silent; the mixer still records what it would play.
    std::string audioError;
    if (auto output = SdlAudioOutput::Open(Mixer::kDefaultRate, &audioError)) {
        Mixer::Install(world).SetOutput(std::move(output));
    } else {
        std::cerr << "sandscan: no sound (" << audioError << ")\n";
    }
    RendererOptions renderOptions;
    renderOptions.shaderDirectory = (Resources::Root() / "shaders").string();
    renderOptions.smoothEdges = options.smoothEdges;
    Renderer& renderer = Renderer::Install(world, window, renderOptions);
    runtime.SetScreenshotHandler([&renderer](const std::string& file) {
        std::string error;
        return renderer.Screenshot(file, &error) ? std::string() : error;
    });
    // A scripted or autoplayed run keeps the scripted input; otherwise the mouse, touches and keys drive the game.
    SdlInputSource* live = options.scriptPath.empty() && !options.autoplay ? &InputSystem::Current()->SetSource<SdlInputSource>() : nullptr;
    // A scripted run takes its focus from the script (`focus lost`); the ads still hear of the window's.
    if (live) {
        window.onPause = [&runtime] { runtime.Focus(false); };
        window.onResume = [&runtime] { runtime.Focus(true); };
    } else {
        window.onPause = [&world] { ForwardPause(world, true); };
        window.onResume = [&world] { ForwardPause(world, false); };
    }

    FrontEndStats& stats = world.AddSubsystem<FrontEndStats>();
    // After the renderer's own hook, so the dump sees the frame just drawn and presented.
    world.AddHook(FrameStage::Render, [&stats, &renderer, &world, processStart] {
        stats.drawCalls = renderer.Stats().drawCalls;
        stats.triangles = renderer.Stats().triangles;
        stats.frameTime = renderer.Stats().frameTime;
        if (stats.firstGameFrameSeconds == 0 && world.ActiveSceneName() == "Game") {
            stats.firstGameFrameSeconds = std::chrono::duration<float>(std::chrono::steady_clock::now() - processStart).count();
        }
    });
    using SteadyClock = std::chrono::steady_clock;
    SteadyClock::time_point last = SteadyClock::now();
    float delta = 1.f / 60.f;
    float presentedSeconds = 0;
    constexpr auto kFrameBudget = std::chrono::microseconds(16667);
    while (!window.QuitRequested()) {
        window.PumpEvents([live](const SDL_Event& event) {
            if (live) live->HandleEvent(event);
        });
        // A player's hidden or minimised window draws nothing and idles until it is shown again; the game is
        // paused by the focus it lost, and the pause does not count as frame time.
        if (live && !window.IsVisible()) {
            window.WaitForEvent(100);
            last = SteadyClock::now();
            continue;
        }
        if (!runtime.Frame(delta)) break;
        // Unless vsync holds frames to a faster display, a frame that finished early sleeps out the rest of 1/60 s.
        if (const auto spent = SteadyClock::now() - last; spent < kFrameBudget && !window.VsyncAbove60()) {
            std::this_thread::sleep_for(kFrameBudget - spent);
        }
        const SteadyClock::time_point now = SteadyClock::now();
        delta = std::chrono::duration<float>(now - last).count();
        last = now;
        if (stats.framesPresented++ == 0) {
            stats.firstFrameSeconds = std::chrono::duration<float>(now - processStart).count();
        } else {
            presentedSeconds += delta;
            stats.meanFrameSeconds = presentedSeconds / static_cast<float>(stats.framesPresented - 1);
        }
    }
    return runtime.Finish();
}
