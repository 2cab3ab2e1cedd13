// sandscan in a browser: the windowed game on the page's canvas, one frame per animation frame.
#include <emscripten.h>

#include <chrono>
#include <iostream>
#include <memory>
#include <string>

#include "app/Options.h"
#include "app/StartErrors.h"
#include "app/StateDump.h"
#include "app/windowed/WindowedGame.h"
#include "engine/platform/web/WebPage.h"

namespace {

std::unique_ptr<WindowedGame> g_game;

void Stop(int status) {
    emscripten_cancel_main_loop();
    g_game.reset();
    emscripten_force_exit(status);
}

void RunFrame() {
    try {
        if (g_game->Step()) return;
        Stop(g_game->Finish());
    } catch (const std::exception& e) {
        std::cerr << "sandscan: " << e.what() << "\n";
        Stop(1);
    }
}

}  // namespace

/// The state dump of the running game as JSON text (the same as --dump-state); "null" before it starts.
extern "C" EMSCRIPTEN_KEEPALIVE const char* sandscan_dump_state() {
    static std::string text;
    text = g_game ? DumpState(g_game->world()).dump(2) : "null";
    return text.c_str();
}

int main() {
    const auto processStart = std::chrono::steady_clock::now();
    std::string error;
    const auto options = ParseOptions({}, error);
    if (!options) {
        std::cerr << "sandscan: " << error << "\n";
        return 2;
    }
    const int status = RunReportingErrors([&options, processStart] {
        g_game = std::make_unique<WindowedGame>(*options, processStart);
        return 0;
    });
    if (status != 0) return status;
    g_game->beforeFrame = WebPage::FitCanvas;
    g_game->onFirstFrame = WebPage::FirstFramePresented;
    // The browser calls a frame per display refresh; main returns into the page and the game lives on.
    emscripten_set_main_loop(RunFrame, 0, false);
    return 0;
}
