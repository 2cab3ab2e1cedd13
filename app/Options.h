#pragma once
// Command-line options shared by the windowed game and the headless runner.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

/// The longest run --seconds accepts (about 115 days of frames at 60 per second).
inline constexpr double kMaxRunSeconds = 1e7;

struct Options {
    bool headless = false;
    bool dev = false;
    /// The bot plays (app/Autoplay.h).
    bool autoplay = false;
    /// Windowed: the scenery's edges smoothed (engine/render/gl/Renderer.h).
    bool smoothEdges = false;
    std::optional<double> seconds;
    std::optional<int> frames;
    std::string scriptPath;
    std::string dumpPath;  // "-" for standard output
    std::string screenshotPath;
    std::optional<uint64_t> seed;
    std::filesystem::path dataDir;
    std::string scene;
    int width = 0;  // 0: the mode's default
    int height = 0;
    std::vector<std::pair<std::string, std::string>> prefs;
    bool help = false;
};

/// Parses argv; on a bad option returns nothing and sets `error`.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);
std::string UsageText();
/// $XDG_DATA_HOME/sandscan, else ~/.local/share/sandscan.
std::filesystem::path DefaultDataDir();
