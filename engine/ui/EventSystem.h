#pragma once
// Pointer ray casts against the user interface and button presses from touches. It runs each frame right
// after the input system has polled. The pointers are the touches: both input sources report the left mouse
// button as a touch.
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/World.h"
#include "engine/math/Math.h"

class Button;
class Graphic;
class InputSystem;

class EventSystem : public Subsystem {
public:
    EventSystem(World& world, const InputSystem& input);
    ~EventSystem() override;

    /// Adds the system to the world (once), with the input system it reads, and hooks it after input polling.
    static EventSystem& Install(World& world);
    /// The system of the running world, or nullptr.
    static EventSystem* Current() { return _current; }

    /// The shown ray-cast targets under the screen point, topmost first.
    std::vector<Graphic*> RaycastAll(Vector2 screenPoint) const;
    /// The first touch, or without touches the mouse, is over a ray-cast target.
    bool IsPointerOverGameObject() const;
    /// The touch with this finger id is over a ray-cast target; false when that finger is not down.
    bool IsPointerOverGameObject(int fingerId) const;

    /// Dispatches this frame's touches to buttons.
    void Process();

private:
    /// A finger that is down and the button it went down on (empty if none).
    struct Press {
        int fingerId;
        Handle<Button> button;
    };
    /// The button that receives the pointer at the screen point: the first enabled one at or above the topmost hit.
    Button* ButtonAt(Vector2 screenPoint) const;
    Press* FindPress(int fingerId);

    static inline EventSystem* _current = nullptr;

    World* _world;
    const InputSystem* _input;
    std::vector<Press> _presses;
    std::vector<Handle<Button>> _shownPressed;
};
