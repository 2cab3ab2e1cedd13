#pragma once
#include <chrono>
#include <functional>
#include <memory>

#include "app/Options.h"

class World;

/// The game in a window: the same runtime as the headless runner, drawn and fed by live input.
/// The loop is the caller's: Step() until it returns false, then Finish().
class WindowedGame {
public:
    WindowedGame(const Options& options, std::chrono::steady_clock::time_point processStart);
    ~WindowedGame();
    WindowedGame(const WindowedGame&) = delete;
    WindowedGame& operator=(const WindowedGame&) = delete;

    /// Handles the window's events and runs and presents one frame; false when the run is over.
    bool Step();
    /// Ends the run (screenshot, dump, last write of the save); the exit status.
    int Finish();
    World& world();

    /// Called before each frame (the web page fits its canvas there) and once the first frame is presented.
    std::function<void()> beforeFrame;
    std::function<void()> onFirstFrame;

private:
    struct Parts;
    std::unique_ptr<Parts> _parts;
};

/// The desktop's loop: the game until the window closes or the run ends; the exit status.
int RunWindowed(const Options& options, std::chrono::steady_clock::time_point processStart);
