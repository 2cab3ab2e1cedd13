/*
 * Turns touches into button clicks and answers what lies under a screen point. Process runs as a
 * hook in the input stage: it records the button each finger goes down on, presses that button on
 * a matching release, forgets finished fingers and then rebuilds the pressed look. All hit tests
 * go through RaycastAll, which reads the canvases' draw order backwards, and ButtonAt picks the
 * receiver from its first hit.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

EventSystem::EventSystem(World& world, const InputSystem& input) : _world(&world), _input(&input) { _current = this; }

EventSystem::~EventSystem() {
    // A newer system may have taken over _current, and destroying an older one must not clear it.
    if (_current == this) _current = nullptr;
}

EventSystem& EventSystem::Install(World& world) {
    if (auto* existing = world.GetSubsystem<EventSystem>()) return *existing;
    // The input system has to exist first, since the constructor keeps its address.
    InputSystem& input = InputSystem::Install(world);
    auto& system = world.AddSubsystem<EventSystem>(world, input);
    world.AddHook(FrameStage::Input, [&system] { system.Process(); });
    return system;
}

std::vector<Graphic*> EventSystem::RaycastAll(Vector2 screenPoint) const {
    const std::vector<Graphic*> graphics = Canvas::GraphicsInDrawOrder(*_world);
    std::vector<Graphic*> hits;
    for (auto it = graphics.rbegin(); it != graphics.rend(); ++it) {
        Graphic* graphic = *it;
        if (!graphic->raycastTarget) continue;
        const RectTransform* rect = graphic->rectTransform();
        if (!rect || !RectTransformUtility::RectangleContainsScreenPoint(*rect, screenPoint)) continue;
        // The group test walks all ancestors, so it comes after the cheaper rejections.
        if (!CanvasGroup::Combined(graphic->gameObject()).blocksRaycasts) continue;
        hits.push_back(graphic);
    }
    return hits;
}

bool EventSystem::IsPointerOverGameObject() const {
    const auto& touches = _input->Touches();
    return !RaycastAll(touches.empty() ? _input->MousePosition() : touches.front().position).empty();
}

bool EventSystem::IsPointerOverGameObject(int fingerId) const {
    const Touch* touch = _input->FindTouch(fingerId);
    return touch && !RaycastAll(touch->position).empty();
}

void EventSystem::Process() {
    for (const Touch& touch : _input->Touches()) {
        Press* press = FindPress(touch.fingerId);
        switch (touch.phase) {
            case TouchPhase::Began:
                if (press) {
                    // Reuses the finger's entry, so that FindPress never has two to choose from.
                    press->button = ButtonAt(touch.position);
                } else {
                    _presses.push_back({touch.fingerId, ButtonAt(touch.position)});
                }
                break;
            case TouchPhase::Ended:
                // A click is a release on the button the finger went down on.
                if (press && press->button && ButtonAt(touch.position) == press->button.Get()) press->button->Press();
                break;
            default:
                break;
        }
    }
    // Forget the fingers that have lifted or gone.
    std::erase_if(_presses, [this](const Press& press) {
        const Touch* touch = _input->FindTouch(press.fingerId);
        return !touch || touch->phase == TouchPhase::Ended || touch->phase == TouchPhase::Canceled;
    });

    // The pressed look is built anew each frame: last frame's flags are cleared, then set only for
    // fingers still over their button. Sliding off clears it and sliding back restores it.
    for (const Handle<Button>& shown : _shownPressed) {
        if (shown) shown->_pressed = false;
    }
    _shownPressed.clear();
    for (const Press& press : _presses) {
        Button* button = press.button.Get();
        if (!button || !button->IsInteractable()) continue;
        if (ButtonAt(_input->FindTouch(press.fingerId)->position) != button) continue;
        button->_pressed = true;
        _shownPressed.emplace_back(button);
    }
}

Button* EventSystem::ButtonAt(Vector2 screenPoint) const {
    const std::vector<Graphic*> hits = RaycastAll(screenPoint);
    if (hits.empty()) return nullptr;
    // Only the topmost hit counts, so a graphic without a button above it blocks the buttons it
    // covers. A disabled button is passed over in favour of one further up.
    for (const Transform* t = &hits.front()->transform(); t; t = t->Parent()) {
        for (Button* button : t->gameObject().GetComponents<Button>()) {
            if (button->Enabled()) return button;
        }
    }
    return nullptr;
}

EventSystem::Press* EventSystem::FindPress(int fingerId) {
    auto found = std::find_if(_presses.begin(), _presses.end(), [fingerId](const Press& p) { return p.fingerId == fingerId; });
    return found == _presses.end() ? nullptr : &*found;
}
