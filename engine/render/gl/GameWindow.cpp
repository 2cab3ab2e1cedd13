/*
 * Opens the window and its GL context by trying sets of attributes until one works, then turns
 * SDL's events into flags, callbacks and listener calls. The constructor either keeps the context
 * on the opening thread or releases it for Adopt() to take. PumpEvents updates the stored size and
 * pause state before it passes an event on, so listeners see the new values. SwapBuffers and
 * drawing need the context current on their thread.
 */
#include "engine/render/gl/GameWindow.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <stdexcept>

#include "engine/core/ScreenSize.h"

namespace {

// Has to run before SDL_CreateWindow, which picks the pixel format from these values. The reset
// keeps settings from a failed attempt out of the next one.
void SetContextAttributes(bool es, int samples) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 1 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples > 1 ? samples : 0);
}

}  // namespace

GameWindow::GameWindow(const WindowOptions& options) {
#ifndef __EMSCRIPTEN__
    // The game takes no typed text, so X's input method needs no compose table: parsing the locale's, thousands
    // of lines, is a tenth of the time to the first frame. A compose file the player names is still read.
    setenv("XCOMPOSEFILE", "/dev/null", 0);
#endif
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        throw std::runtime_error(std::string("window: SDL video could not start: ") + SDL_GetError());
    }
#ifdef __EMSCRIPTEN__
    // The page sizes the canvas in device pixels itself, at a capped pixel ratio (engine/platform/web).
    Uint32 flags = SDL_WINDOW_OPENGL;
#else
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
#endif
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;

    // Core 3.3 first, then ES 3.0 (or the other way round); each with multisampling, then without.
    for (const bool es : {options.preferEs, !options.preferEs}) {
        // The pixel format is fixed with the window, so each attempt makes a new window and
        // destroys it when no context comes.
        for (const int samples : {options.msaaSamples, 0}) {
            SetContextAttributes(es, samples);
            _window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       options.width, options.height, flags);
            if (!_window) continue;
            _context = SDL_GL_CreateContext(_window);
            if (_context) {
                _es = es;
                break;
            }
            SDL_DestroyWindow(_window);
            _window = nullptr;
        }
        if (_context) break;
    }
    if (!_context) {
        // Copied before the shutdown, which may overwrite SDL's message. A constructor that throws
        // gets no destructor call, so the subsystem is released here.
        const std::string reason = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error("window: no OpenGL 3.3 core or ES 3.0 context: " + reason);
    }
    SDL_GL_MakeCurrent(_window, _context);
    // Applies to the current context, so it has to come before the release below.
    SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
    SDL_GL_GetDrawableSize(_window, &_width, &_height);
    if (options.adoptOnOpen) {
        ScreenSize::SetSize(_width, _height);
    } else {
        SDL_GL_MakeCurrent(_window, nullptr);  // a context is current on one thread at a time
    }
}

void GameWindow::Adopt() {
    SDL_GL_MakeCurrent(_window, _context);
    ScreenSize::SetSize(_width, _height);
}

GameWindow::~GameWindow() {
    // The context goes before the window it draws to, and the video subsystem last.
    if (_context) SDL_GL_DeleteContext(_context);
    if (_window) SDL_DestroyWindow(_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void GameWindow::RefreshSize() {
    SDL_GL_GetDrawableSize(_window, &_width, &_height);
    ScreenSize::SetSize(_width, _height);
}

void GameWindow::SetPaused(bool paused) {
    // Minimising can bring both a minimise and a focus-lost event; the callbacks run just on a
    // change of state.
    if (_paused == paused) return;
    _paused = paused;
    const auto& callback = paused ? onPause : onResume;
    if (callback) callback();
}

void GameWindow::PumpEvents(const EventCallback& forward) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) _quitRequested = true;
        if (event.type == SDL_WINDOWEVENT) {
            switch (event.window.event) {
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                RefreshSize();
                if (onResize) onResize(_width, _height);
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
            case SDL_WINDOWEVENT_FOCUS_LOST:
                SetPaused(true);
                break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                SetPaused(false);
                break;
            default:
                break;
            }
        }
        // The loop walks the vector itself, so a listener must not add or remove listeners during
        // its call.
        for (const auto& [id, listener] : _listeners) listener(event);
        if (forward) forward(event);
    }
}

size_t GameWindow::AddListener(EventCallback listener) {
    _listeners.emplace_back(_nextListener, std::move(listener));
    // Ids count up from 1 and are not reused, so an old id cannot remove a newer listener.
    return _nextListener++;
}

void GameWindow::RemoveListener(size_t id) {
    std::erase_if(_listeners, [id](const auto& entry) { return entry.first == id; });
}

void GameWindow::SwapBuffers() { SDL_GL_SwapWindow(_window); }

bool GameWindow::IsVisible() const {
    return (SDL_GetWindowFlags(_window) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) == 0;
}

void GameWindow::WaitForEvent(int milliseconds) {
    // The null argument leaves the event in the queue. A timeout returns 0 as an error does, and
    // clearing keeps its text out of a later SDL_GetError.
    if (SDL_WaitEventTimeout(nullptr, milliseconds) == 0) SDL_ClearError();
}

bool GameWindow::VsyncAbove60() const {
    if (SDL_GL_GetSwapInterval() == 0) return false;
    SDL_DisplayMode mode;
    const int display = SDL_GetWindowDisplayIndex(_window);
    // SDL reports an unknown rate as 0, which gives false here, as does exactly 60.
    return display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 60;
}
