#pragma once
// The live source. The app's event loop forwards SDL's events here; quit and window events stay the app's.
// The left mouse button acts as a touch, so the game plays with a mouse; real touches map to touches too.
// Game controllers are opened as they are plugged in (SDL's game controller subsystem must be started).
#include <cstdint>
#include <vector>

#include "engine/input/InputSource.h"

union SDL_Event;
struct _SDL_GameController;

class SdlInputSource : public IInputSource {
public:
    SdlInputSource() = default;
    ~SdlInputSource() override;
    SdlInputSource(const SdlInputSource&) = delete;
    SdlInputSource& operator=(const SdlInputSource&) = delete;

    /// Queues an input event and returns true; returns false for events that are not input.
    bool HandleEvent(const SDL_Event& event);
    void Poll(std::vector<InputEvent>& events) override;

private:
    /// A finger or the mouse that is down, and the finger id it was given.
    struct Contact {
        int64_t device;
        int64_t finger;
        int fingerId;
    };
    void QueueTouch(InputEvent::Kind kind, int64_t device, int64_t finger, Vector2 position);
    void HandleController(const SDL_Event& event);

    std::vector<InputEvent> _pending;
    std::vector<Contact> _contacts;
    // Gamepads: every one plugged in is open; the stick and buttons are those of whichever moved last.
    std::vector<_SDL_GameController*> _pads;
    Vector2 _stick{0.f};
};
