/*
 * Answers the game's input queries by forwarding them to the input system that is current at the
 * moment of the call, so no pointer to it is kept here. The answers come from the state the last
 * InputSystem::Poll left and stay the same until the next poll. Without a system, counts are 0,
 * positions zero and buttons up.
 */
#include "engine/input/Input.h"

#include "engine/input/InputSystem.h"

int Input::TouchCount() {
    const InputSystem* system = InputSystem::Current();
    return system ? static_cast<int>(system->Touches().size()) : 0;
}

// Returns a copy, which stays valid after the next poll changes the list. The index is a place in
// that list, not a finger id: once the first of two touches has ended, the next poll moves the
// second from index 1 to 0.
Touch Input::GetTouch(int index) {
    const InputSystem* system = InputSystem::Current();
    if (!system || index < 0 || index >= static_cast<int>(system->Touches().size())) return {};
    return system->Touches()[static_cast<size_t>(index)];
}

Vector2 Input::MousePosition() {
    const InputSystem* system = InputSystem::Current();
    return system ? system->MousePosition() : Vector2(0.f);
}

bool Input::GetMouseButton(int button) {
    const InputSystem* system = InputSystem::Current();
    return system && system->GetMouseButton(button);
}

bool Input::GetMouseButtonDown(int button) {
    const InputSystem* system = InputSystem::Current();
    return system && system->GetMouseButtonDown(button);
}

bool Input::GetMouseButtonUp(int button) {
    const InputSystem* system = InputSystem::Current();
    return system && system->GetMouseButtonUp(button);
}

bool Input::GetKey(Key key) {
    const InputSystem* system = InputSystem::Current();
    return system && system->GetKey(key);
}

bool Input::GetKeyDown(Key key) {
    const InputSystem* system = InputSystem::Current();
    return system && system->GetKeyDown(key);
}

// A key pressed and released between two polls is down in one frame and up in the next.
bool Input::GetKeyUp(Key key) {
    const InputSystem* system = InputSystem::Current();
    return system && system->GetKeyUp(key);
}

bool Input::GetPadButton(PadButton button) {
    const InputSystem* system = InputSystem::Current();
    return system && system->GetPadButton(button);
}

bool Input::GetPadButtonDown(PadButton button) {
    const InputSystem* system = InputSystem::Current();
    return system && system->GetPadButtonDown(button);
}

bool Input::GetPadButtonUp(PadButton button) {
    const InputSystem* system = InputSystem::Current();
    return system && system->GetPadButtonUp(button);
}

Vector2 Input::PadStick() {
    const InputSystem* system = InputSystem::Current();
    return system ? system->PadStick() : Vector2(0.f);
}
