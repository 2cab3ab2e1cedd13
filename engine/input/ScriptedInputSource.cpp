/*
 * Turns scripted calls into raw events, queued in call order until the input system polls for
 * them. One finger drives both touch and mouse, so its actions queue a touch event and then a
 * matching mouse event at the same position.
 */
#include "engine/input/ScriptedInputSource.h"

namespace {
constexpr int kFinger = 0;
constexpr int kLeftButton = 0;
}  // namespace

void ScriptedInputSource::TouchDown(float x, float y) {
    // A second press becomes a move, so one landing is never queued twice.
    if (_touching) {
        TouchMove(x, y);
        return;
    }
    _touching = true;
    _position = {x, y};
    _pending.push_back(InputEvent::Touch(InputEvent::Kind::TouchDown, kFinger, _position));
    _pending.push_back(InputEvent::Mouse(InputEvent::Kind::MouseDown, kLeftButton, _position));
}

void ScriptedInputSource::TouchMove(float x, float y) {
    _position = {x, y};
    // The position is stored even with the finger up, but the touch event is left out.
    if (_touching) _pending.push_back(InputEvent::Touch(InputEvent::Kind::TouchMove, kFinger, _position));
    _pending.push_back(InputEvent::Mouse(InputEvent::Kind::MouseMove, kLeftButton, _position));
}

void ScriptedInputSource::TouchUp() {
    if (!_touching) return;
    _touching = false;
    // Lifts at the last stored position, so the release adds no movement of its own.
    _pending.push_back(InputEvent::Touch(InputEvent::Kind::TouchUp, kFinger, _position));
    _pending.push_back(InputEvent::Mouse(InputEvent::Kind::MouseUp, kLeftButton, _position));
}

void ScriptedInputSource::KeyDown(Key key) { _pending.push_back(InputEvent::OfKey(InputEvent::Kind::KeyDown, key)); }

void ScriptedInputSource::KeyUp(Key key) { _pending.push_back(InputEvent::OfKey(InputEvent::Kind::KeyUp, key)); }

void ScriptedInputSource::PadDown(PadButton button) {
    _pending.push_back(InputEvent::OfPad(InputEvent::Kind::PadDown, button));
}

void ScriptedInputSource::PadUp(PadButton button) { _pending.push_back(InputEvent::OfPad(InputEvent::Kind::PadUp, button)); }

void ScriptedInputSource::PadStick(float x, float y) { _pending.push_back(InputEvent::OfStick({x, y})); }

void ScriptedInputSource::Poll(std::vector<InputEvent>& events) {
    // Appends, because the list may still hold events the system put off from an earlier frame.
    events.insert(events.end(), _pending.begin(), _pending.end());
    _pending.clear();
}
