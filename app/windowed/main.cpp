// sandscan: the game in a window, or with --headless the scripted runner.
#include <chrono>
#include <iostream>

#include "app/Options.h"
#include "app/Runtime.h"
#include "app/StartErrors.h"
#include "app/windowed/WindowedGame.h"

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
    return RunReportingErrors([&options, processStart] {
        return options->headless ? RunHeadless(*options) : RunWindowed(*options, processStart);
    });
}
