#pragma once
// The real game for a benchmark: the headless runtime on a save in a scratch folder that goes with it.
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/Options.h"
#include "app/Runtime.h"

class HeadlessGame {
public:
    /// `screen` is the virtual screen's width and height in pixels (0, 0 for the runner's default).
    explicit HeadlessGame(const std::string& name, std::vector<std::pair<std::string, std::string>> prefs = {},
                          std::pair<int, int> screen = {0, 0})
        : _data(std::filesystem::temp_directory_path() / ("sandscan-bench-" + name)) {
        std::filesystem::remove_all(_data);
        Options options;
        options.headless = true;
        options.width = screen.first;
        options.height = screen.second;
        options.dataDir = _data;
        options.prefs = std::move(prefs);
        _runtime = std::make_unique<Runtime>(options);
    }
    ~HeadlessGame() {
        _runtime.reset();
        std::filesystem::remove_all(_data);
    }
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    Runtime& runtime() { return *_runtime; }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) _runtime->Frame(0);
    }

private:
    std::filesystem::path _data;
    std::unique_ptr<Runtime> _runtime;
};
