/*
 * Turns SDL events into the engine's input events and holds them until the next Poll. HandleEvent
 * converts positions to screen pixels and appends to _pending, so Poll hands events over in the
 * order they arrived. Mouse and finger contacts share one table, which gives each a small finger
 * id for as long as it is down. Controllers are opened and closed by their own plug events, and
 * all of them feed one shared stick and button set.
 */
#include "engine/platform/desktop/SdlInputSource.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/ScreenSize.h"

namespace {

using Kind = InputEvent::Kind;

// HandleController casts SDL's button numbers straight to PadButton; this stops the build if the
// two orders drift apart at this button.
static_assert(SDL_CONTROLLER_BUTTON_DPAD_RIGHT == static_cast<int>(PadButton::DpadRight));

// The mouse as a touch: its own device, one finger.
constexpr int64_t kMouseDevice = SDL_MOUSE_TOUCHID;
constexpr int64_t kMouseFinger = 0;

/// A point in window coordinates (top-left origin, logical size) in screen pixels (bottom-left origin).
Vector2 FromWindow(Uint32 windowId, int x, int y) {
    const auto width = static_cast<float>(ScreenSize::Width());
    const auto height = static_cast<float>(ScreenSize::Height());
    int windowWidth = 0;
    int windowHeight = 0;
    if (SDL_Window* window = SDL_GetWindowFromID(windowId)) SDL_GetWindowSize(window, &windowWidth, &windowHeight);
    // An unknown window or one without a size falls back to a scale of 1, avoiding a division by
    // zero.
    const float scaleX = windowWidth > 0 ? width / static_cast<float>(windowWidth) : 1.f;
    const float scaleY = windowHeight > 0 ? height / static_cast<float>(windowHeight) : 1.f;
    // Half a pixel is added to aim at the pixel's centre. With an 800x600 window on a 1600x1200
    // screen, the point (0, 0) becomes (1, 1199).
    return {(static_cast<float>(x) + 0.5f) * scaleX, height - (static_cast<float>(y) + 0.5f) * scaleY};
}

/// A finger's point, normalised to the window with a top-left origin, in screen pixels.
Vector2 FromNormalised(float x, float y) {
    // On a screen 1200 pixels high, a y of 0.25 from the top becomes 900 from the bottom.
    return {x * static_cast<float>(ScreenSize::Width()), (1.f - y) * static_cast<float>(ScreenSize::Height())};
}

/// SDL's buttons as the engine's: 0 left, 1 right, 2 middle; -1 for others.
int MouseButton(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        default: return -1;
    }
}

}  // namespace

bool SdlInputSource::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEMOTION: {
            const Vector2 position = FromWindow(event.motion.windowID, event.motion.x, event.motion.y);
            // Mouse events that SDL makes from touches only move the mouse; the finger events are the touches.
            if (event.motion.which != SDL_TOUCH_MOUSEID) QueueTouch(Kind::TouchMove, kMouseDevice, kMouseFinger, position);
            // The mouse event is queued whether or not a button is down, while the touch move
            // above is dropped by QueueTouch unless the left button has started a contact.
            _pending.push_back(InputEvent::Mouse(Kind::MouseMove, 0, position));
            return true;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const bool down = event.type == SDL_MOUSEBUTTONDOWN;
            const Vector2 position = FromWindow(event.button.windowID, event.button.x, event.button.y);
            const int button = MouseButton(event.button.button);
            // Only the left button makes a touch; the right and middle ones reach the game as
            // mouse events alone.
            if (button == 0 && event.button.which != SDL_TOUCH_MOUSEID) {
                QueueTouch(down ? Kind::TouchDown : Kind::TouchUp, kMouseDevice, kMouseFinger, position);
            }
            // Other buttons map to -1 and queue nothing, though the event still counts as handled.
            if (button >= 0) _pending.push_back(InputEvent::Mouse(down ? Kind::MouseDown : Kind::MouseUp, button, position));
            return true;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Touches that SDL makes from the mouse are already covered by the mouse's own touch.
            if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) return true;
            const Kind kind = event.type == SDL_FINGERDOWN   ? Kind::TouchDown
                              : event.type == SDL_FINGERUP ? Kind::TouchUp
                                                           : Kind::TouchMove;
            QueueTouch(kind, event.tfinger.touchId, event.tfinger.fingerId, FromNormalised(event.tfinger.x, event.tfinger.y));
            return true;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Auto-repeat is swallowed, so holding a key gives one KeyDown.
            if (event.key.repeat) return true;
            // Keys are matched by SDL's name for them; a key the engine has no match for is
            // consumed without queueing anything.
            if (const auto key = KeyFromName(SDL_GetKeyName(event.key.keysym.sym))) {
                _pending.push_back(InputEvent::OfKey(event.type == SDL_KEYDOWN ? Kind::KeyDown : Kind::KeyUp, *key));
            }
            return true;
        }
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
        case SDL_CONTROLLERAXISMOTION:
            HandleController(event);
            return true;
        default:
            return false;
    }
}

SdlInputSource::~SdlInputSource() {
    // Each entry in _pads owns one open reference, since HandleController drops duplicates.
    for (SDL_GameController* pad : _pads) SDL_GameControllerClose(pad);
}

void SdlInputSource::HandleController(const SDL_Event& event) {
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED:
            // For an added device, which is a device index; for a removed one it is an instance
            // id, hence the different lookup below. Opening a controller that is already open
            // returns the same pointer with one more reference, which is what the search detects.
            if (SDL_GameController* pad = SDL_GameControllerOpen(event.cdevice.which)) {
                if (std::ranges::find(_pads, pad) == _pads.end()) {
                    _pads.push_back(pad);
                } else {
                    SDL_GameControllerClose(pad);  // already open: drop the extra reference
                }
            }
            break;
        case SDL_CONTROLLERDEVICEREMOVED: {
            SDL_GameController* pad = SDL_GameControllerFromInstanceID(event.cdevice.which);
            // The lookup gives null for a controller that is not open, so pad is tested as well as
            // the list.
            if (const auto found = std::ranges::find(_pads, pad); pad && found != _pads.end()) {
                SDL_GameControllerClose(pad);
                _pads.erase(found);
            }
            // An unplugged pad lets go of everything it held.
            if (_pads.empty()) {
                // Which buttons are down is not tracked, so every button gets a release, held or
                // not. This waits until no pad is left because the pads share one state.
                for (int b = 0; b < PadButtonCount; ++b) {
                    _pending.push_back(InputEvent::OfPad(Kind::PadUp, static_cast<PadButton>(b)));
                }
                _stick = Vector2(0.f);
                _pending.push_back(InputEvent::OfStick(_stick));
            }
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            // SDL's button order is PadButton's.
            if (event.cbutton.button < PadButtonCount) {
                const auto button = static_cast<PadButton>(event.cbutton.button);
                _pending.push_back(
                    InputEvent::OfPad(event.type == SDL_CONTROLLERBUTTONDOWN ? Kind::PadDown : Kind::PadUp, button));
            }
            break;
        case SDL_CONTROLLERAXISMOTION: {
            // The raw range is -32768 to 32767, so the lowest value divides to slightly less than
            // -1 and is clamped to it.
            const float value = std::max(static_cast<float>(event.caxis.value) / 32767.f, -1.f);
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
                _stick.x = value;
            } else if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
                // A stick pushed fully up reads -32768, which becomes a y of 1.
                _stick.y = -value;  // SDL's y points down
            } else {
                // Other axes, such as the right stick and triggers, leave before the push below
                // and queue nothing.
                break;
            }
            // An SDL axis event carries one axis, so _stick remembers the other and both go out
            // together.
            _pending.push_back(InputEvent::OfStick(_stick));
            break;
        }
        default:
            break;
    }
}

void SdlInputSource::QueueTouch(InputEvent::Kind kind, int64_t device, int64_t finger, Vector2 position) {
    auto contact = std::find_if(_contacts.begin(), _contacts.end(),
                                [&](const Contact& c) { return c.device == device && c.finger == finger; });
    // A second down for a contact already in the table keeps its id and is queued again under it.
    if (kind == Kind::TouchDown && contact == _contacts.end()) {
        // The lowest finger id that is free.
        int fingerId = 0;
        // With ids 0, 1 and 2 down, lifting 1 frees it and the next finger gets 1, not 3.
        while (std::any_of(_contacts.begin(), _contacts.end(), [&](const Contact& c) { return c.fingerId == fingerId; })) {
            ++fingerId;
        }
        _contacts.push_back({device, finger, fingerId});
        contact = _contacts.end() - 1;
    }
    if (contact == _contacts.end()) return;  // a move or lift of a finger that is not down
    _pending.push_back(InputEvent::Touch(kind, contact->fingerId, position));
    // Erased only after the event has been queued, since the event needs the contact's finger id
    // and erasing invalidates the iterator.
    if (kind == Kind::TouchUp) _contacts.erase(contact);
}

// Appends to what the caller already has in events, then empties the queue so that no event is
// delivered twice.
void SdlInputSource::Poll(std::vector<InputEvent>& events) {
    events.insert(events.end(), _pending.begin(), _pending.end());
    _pending.clear();
}
