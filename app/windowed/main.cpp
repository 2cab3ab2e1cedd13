// sandscan: the game in a window, or with --headless the scripted runner.
#include <chrono>
#include <iostream>

#include "app/Options.h"
#include "app/Runtime.h"
#include "app/windowed/WindowedGame.h"
#include "engine/storage/Resources.h"

namespace {

int RunHeadless(Options options) {
    // One second when nothing else bounds the run.
    if (!options.frames && !options.seconds && options.scriptPath.empty()) options.seconds = 1.0;
    Runtime runtime(options);
    while (runtime.Frame(0)) {
    }
    return runtime.Finish();
}

}  // namespace

int main(int argc, char** argv) {
    const auto processStart = std::chrono::steady_clock::now();
    std::string error;
    const auto options = ParseOptions(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        std::cerr << "sandscan: " << error << "\n" << UsageText();
        return 2;
    }
    if (options->help) {
        std::cout << UsageText();
        return 0;
    }
    try {
        return options->headless ? RunHeadless(*options) : RunWindowed(*options, processStart);
    } catch (const ScriptError& e) {
        std::cerr << "sandscan: " << e.what() << "\n";
        return 2;
    } catch (const AssetError& e) {
        std::cerr << "sandscan: asset error: " << e.what() << "\n";
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "sandscan: " << e.what() << "\n";
        return 1;
    }
}
