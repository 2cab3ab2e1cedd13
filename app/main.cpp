// sandscan: the game in a window, or with --headless the scripted runner.
#include <iostream>

#include "app/Options.h"
#include "app/Runtime.h"
#include "engine/storage/Resources.h"

namespace {

// Takes the options by value because the default run length is written into them. Returns 0 on
// success, 1 when the dump cannot be written and 2 when the runtime reports a failure.
int RunHeadless(Options options) {
    // One second when nothing else bounds the run.
    if (!options.frames && !options.seconds && options.scriptPath.empty()) options.seconds = 1.f;
    Runtime runtime(options);
    while (runtime.Frame(0)) {
    }
    // The failure is checked before the dump, so a failed run returns without writing one here.
    if (!runtime.Failure().empty()) {
        std::cerr << "sandscan: " << options.scriptPath << ": " << runtime.Failure() << "\n";
        return 2;
    }
    if (!options.dumpPath.empty()) {
        // WriteDump returns its error as text, and an empty string means success.
        if (const std::string error = runtime.WriteDump(options.dumpPath); !error.empty()) {
            std::cerr << "sandscan: " << error << "\n";
            return 1;
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    // Starting at argv + 1 leaves out the program name.
    const auto options = ParseOptions(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        std::cerr << "sandscan: " << error << "\n" << UsageText();
        return 2;
    }
    // Requested help goes to standard output with status 0, while the usage text after a bad
    // option goes to standard error with status 2.
    if (options->help) {
        std::cout << UsageText();
        return 0;
    }
    try {
        return RunHeadless(*options);
    } catch (const AssetError& e) {
        std::cerr << "sandscan: asset error: " << e.what() << "\n";
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "sandscan: " << e.what() << "\n";
        return 1;
    }
}
