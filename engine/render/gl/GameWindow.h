#pragma once
// The game's window: SDL2 with an OpenGL 3.3 core context (OpenGL ES 3.0 where core is not offered).
// The app pumps its events every frame; each event goes to the app's callback and to the listeners.
#include <functional>
#include <string>
#include <utility>
#include <vector>

union SDL_Event;
struct SDL_Window;

struct WindowOptions {
    std::string title = "Sandscan";
    int width = 540;
    int height = 960;
    bool vsync = true;
    bool resizable = true;
    /// Multisample anti-aliasing samples; 0 or 1 for none. Off by default: on a software rasteriser
    /// (llvmpipe) 4 samples cost 60 % to 130 % more per frame.
    int msaaSamples = 0;
    bool hidden = false;
    /// Try OpenGL ES 3.0 before OpenGL 3.3 core (as on phones).
    bool preferEs = false;
    /// The opening thread draws: the context stays current there and the screen takes the drawable's size.
    /// False for a window opened on a worker thread: the drawing thread calls Adopt().
    bool adoptOnOpen = true;
};

class GameWindow {
public:
    using EventCallback = std::function<void(const SDL_Event&)>;

    /// Opens the window (and adopts it, unless told otherwise); throws std::runtime_error with SDL's reason on
    /// failure.
    explicit GameWindow(const WindowOptions& options = {});
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    /// Handles every pending event: quit, resize (Screen follows the drawable size), minimise and focus
    /// (pause and resume), then hands it to the listeners and to `forward`.
    void PumpEvents(const EventCallback& forward = nullptr);
    /// Returns an id for RemoveListener.
    size_t AddListener(EventCallback listener);
    void RemoveListener(size_t id);
    void SwapBuffers();
    /// Makes the context current on the calling thread, which draws from now on, and gives the screen the
    /// drawable's size.
    void Adopt();

    bool QuitRequested() const { return _quitRequested; }
    /// False while the window is hidden or minimised: nothing drawn would be seen.
    bool IsVisible() const;
    /// Waits up to `milliseconds` for the next event (handled by the next PumpEvents).
    void WaitForEvent(int milliseconds);
    /// Vsync is on and the display refreshes faster than 60 Hz, so swaps hold frames above that rate. At 60 Hz or
    /// an unknown rate the caller paces (a vsync that does not wait, as on a virtual display, costs it nothing).
    bool VsyncAbove60() const;
    /// The drawable size in pixels.
    int Width() const { return _width; }
    int Height() const { return _height; }
    /// True for an OpenGL ES context: shaders then start with "#version 300 es".
    bool IsEs() const { return _es; }

    std::function<void()> onPause;
    std::function<void()> onResume;
    std::function<void(int width, int height)> onResize;

private:
    void RefreshSize();
    void SetPaused(bool paused);

    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    int _width = 0;
    int _height = 0;
    bool _es = false;
    bool _quitRequested = false;
    bool _paused = false;
    std::vector<std::pair<size_t, EventCallback>> _listeners;
    size_t _nextListener = 1;
};
