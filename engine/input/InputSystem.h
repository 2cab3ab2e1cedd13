#pragma once
// Polls the installed input source once per frame, at the start of the frame, and keeps this frame's state:
// keys and mouse buttons held, pressed and released this frame, and the touches with their phases.
#include <bitset>
#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputSource.h"

class InputSystem : public Subsystem {
public:
    InputSystem();
    ~InputSystem() override;

    /// Adds the system to the world (once) and polls it first among the input hooks.
    static InputSystem& Install(World& world);
    /// The system of the running world, or nullptr.
    static InputSystem* Current() { return _current; }

    /// Replaces the source; the system owns it.
    template <class T, class... Args>
    T& SetSource(Args&&... args) {
        auto source = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *source;
        _source = std::move(source);
        return ref;
    }
    IInputSource* Source() const { return _source.get(); }

    /// Starts a new frame and applies the source's events.
    void Poll();

    const std::vector<Touch>& Touches() const { return _touches; }
    /// The touch with this finger id, or nullptr.
    const Touch* FindTouch(int fingerId) const;
    Vector2 MousePosition() const { return _mousePosition; }
    bool GetMouseButton(int button) const { return Test(_mouseHeld, button); }
    bool GetMouseButtonDown(int button) const { return Test(_mouseDown, button); }
    bool GetMouseButtonUp(int button) const { return Test(_mouseUp, button); }
    bool GetKey(Key key) const { return Test(_keysHeld, static_cast<int>(key)); }
    bool GetKeyDown(Key key) const { return Test(_keysDown, static_cast<int>(key)); }
    bool GetKeyUp(Key key) const { return Test(_keysUp, static_cast<int>(key)); }
    bool GetPadButton(PadButton b) const { return Test(_padHeld, static_cast<int>(b)); }
    bool GetPadButtonDown(PadButton b) const { return Test(_padDown, static_cast<int>(b)); }
    bool GetPadButtonUp(PadButton b) const { return Test(_padUp, static_cast<int>(b)); }
    Vector2 PadStick() const { return _padStick; }

private:
    template <size_t N>
    static bool Test(const std::bitset<N>& bits, int index) {
        return index >= 0 && index < static_cast<int>(N) && bits[static_cast<size_t>(index)];
    }
    void BeginFrame();
    /// False when the event must wait for the next frame (a finger landing again after lifting this frame).
    bool Apply(const InputEvent& event);
    Touch* MutableTouch(int fingerId);
    bool IsLifting(int fingerId) const;

    static inline InputSystem* _current = nullptr;

    std::unique_ptr<IInputSource> _source;
    std::vector<InputEvent> _events;   // polled and not yet applied, oldest first
    std::vector<Touch> _touches;
    std::vector<int> _liftNextFrame;   // fingers that landed and lifted within one frame
    Vector2 _mousePosition{0.f};
    std::bitset<MouseButtonCount> _mouseHeld, _mouseDown, _mouseUp;
    std::bitset<KeyCount> _keysHeld, _keysDown, _keysUp;
    std::bitset<PadButtonCount> _padHeld, _padDown, _padUp;
    Vector2 _padStick{0.f};
};
