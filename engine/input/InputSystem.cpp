#include "engine/input/InputSystem.h"

#include <algorithm>
#include <utility>

namespace {

/// Presses or releases a key or button; a press of a held one (key repeat) or a release of a free one changes nothing.
template <size_t N>
void Switch(std::bitset<N>& held, std::bitset<N>& pressed, std::bitset<N>& released, int index, bool down) {
    if (index < 0 || index >= static_cast<int>(N) || held[static_cast<size_t>(index)] == down) return;
    held[static_cast<size_t>(index)] = down;
    (down ? pressed : released).set(static_cast<size_t>(index));
}

}  // namespace

InputSystem::InputSystem() { _current = this; }

InputSystem::~InputSystem() {
    if (_current == this) _current = nullptr;
}

InputSystem& InputSystem::Install(World& world) {
    if (auto* existing = world.GetSubsystem<InputSystem>()) return *existing;
    auto& system = world.AddSubsystem<InputSystem>();
    world.AddHook(FrameStage::Input, [&system] { system.Poll(); });
    return system;
}

void InputSystem::Poll() {
    BeginFrame();
    if (_source) _source->Poll(_events);
    size_t applied = 0;
    while (applied < _events.size() && Apply(_events[applied])) ++applied;
    _events.erase(_events.begin(), _events.begin() + static_cast<std::ptrdiff_t>(applied));
    for (Touch& touch : _touches) {
        if (touch.phase == TouchPhase::Stationary && touch.deltaPosition != Vector2(0.f)) touch.phase = TouchPhase::Moved;
    }
}

void InputSystem::BeginFrame() {
    std::erase_if(_touches, [](const Touch& touch) {
        return touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
    });
    for (Touch& touch : _touches) {
        touch.deltaPosition = Vector2(0.f);
        touch.phase = IsLifting(touch.fingerId) ? TouchPhase::Ended : TouchPhase::Stationary;
    }
    _liftNextFrame.clear();
    _mouseDown.reset();
    _mouseUp.reset();
    _keysDown.reset();
    _keysUp.reset();
    _padDown.reset();
    _padUp.reset();
}

bool InputSystem::Apply(const InputEvent& event) {
    using Kind = InputEvent::Kind;
    const int code = event.code;
    Touch* touch = nullptr;
    if (event.kind == Kind::TouchDown || event.kind == Kind::TouchMove || event.kind == Kind::TouchUp) {
        touch = MutableTouch(code);
        // A finger that has lifted this frame takes no more events until the next one.
        if (touch && (touch->phase == TouchPhase::Ended || IsLifting(code))) return event.kind != Kind::TouchDown;
    }
    switch (event.kind) {
        case Kind::TouchDown:
            if (!touch) {
                _touches.push_back({code, event.position, Vector2(0.f), TouchPhase::Began});
                break;
            }
            [[fallthrough]];  // a finger that is already down moves
        case Kind::TouchMove:
            if (touch) {
                // A touch that landed this frame is reported where it landed; its moves wait for the next frame.
                if (touch->phase == TouchPhase::Began) return false;
                touch->deltaPosition += event.position - touch->position;
                touch->position = event.position;
            }
            break;
        case Kind::TouchUp:
            if (!touch) break;
            touch->deltaPosition += event.position - touch->position;
            touch->position = event.position;
            // A touch that landed this frame is reported as landed first and lifts in the next frame.
            if (touch->phase == TouchPhase::Began) {
                _liftNextFrame.push_back(code);
            } else {
                touch->phase = TouchPhase::Ended;
            }
            break;
        case Kind::MouseMove:
            _mousePosition = event.position;
            break;
        case Kind::MouseDown:
        case Kind::MouseUp:
            _mousePosition = event.position;
            Switch(_mouseHeld, _mouseDown, _mouseUp, code, event.kind == Kind::MouseDown);
            break;
        case Kind::KeyDown:
        case Kind::KeyUp:
            // A key pressed and released within one frame is held for that frame: the release waits for the next.
            if (event.kind == Kind::KeyUp && Test(_keysDown, code)) return false;
            Switch(_keysHeld, _keysDown, _keysUp, code, event.kind == Kind::KeyDown);
            break;
        case Kind::PadDown:
        case Kind::PadUp:
            if (event.kind == Kind::PadUp && Test(_padDown, code)) return false;
            Switch(_padHeld, _padDown, _padUp, code, event.kind == Kind::PadDown);
            break;
        case Kind::PadStick:
            _padStick = glm::clamp(event.position, Vector2(-1.f), Vector2(1.f));
            break;
    }
    return true;
}

const Touch* InputSystem::FindTouch(int fingerId) const {
    auto found = std::find_if(_touches.begin(), _touches.end(), [fingerId](const Touch& t) { return t.fingerId == fingerId; });
    return found == _touches.end() ? nullptr : &*found;
}

Touch* InputSystem::MutableTouch(int fingerId) {
    return const_cast<Touch*>(std::as_const(*this).FindTouch(fingerId));
}

bool InputSystem::IsLifting(int fingerId) const {
    return std::find(_liftNextFrame.begin(), _liftNextFrame.end(), fingerId) != _liftNextFrame.end();
}
