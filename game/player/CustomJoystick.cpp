/*
 * Turns the first touch into a direction vector and draws the stick under it. Update first decides
 * whether the touch may steer, then on the first steering frame shows and anchors the base, and
 * from then on measures the drag from `_touchPosition`. The drag is converted from pixels to
 * reference units, limited to the radius and divided by it. `_isTouched` marks a drag in progress,
 * and `_touchOnUi` bars a touch until it lifts or a new one begins.
 */
#include "game/player/CustomJoystick.h"

#include "engine/core/GameObject.h"
#include "engine/core/ScreenSize.h"
#include "engine/input/Input.h"
#include "engine/tween/Tween.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/ColorCreator.h"

namespace {

void FadeTo(Image* image, const Color& color) {
    if (!image) return;
    // Ends a fade still running on the image, or two tweens would write its colour at once.
    Tween::KillTarget(image);
    Tween::To<Color>(
        image, image, [image] { return image->color; }, [image](Color value) { image->color = value; }, color,
        CustomJoystick::kFadeTime);
}

}  // namespace

void CustomJoystick::Awake() { _instance = this; }

void CustomJoystick::OnDestroy() {
    // A newer joystick may have taken the place, and destroying an older one must not clear it.
    if (_instance == this) _instance = nullptr;
}

void CustomJoystick::OnDisable() {
    if (!_isTouched) return;
    HideJoy();
    _isTouched = false;
}

void CustomJoystick::Start() {
    _rect = gameObject().GetComponent<RectTransform>();
    _canvasRect = _rect ? _rect->ParentRect() : nullptr;
}

bool CustomJoystick::IsCanBeTouched() {
    if (Input::TouchCount() == 0) return false;
    const EventSystem* events = EventSystem::Current();
    return !events || !events->IsPointerOverGameObject(Input::GetTouch(0).fingerId);
}

void CustomJoystick::Update() {
    // Only a touch that begins on free screen steers: one that began on a button (CLAIM, which closes its overlay)
    // or while the joystick was off never turns into a drag, up to its release.
    if (Input::TouchCount() == 0) {
        _touchOnUi = false;
    } else if (Input::GetTouch(0).phase == TouchPhase::Began) {
        _touchOnUi = !IsCanBeTouched();
    } else if (!_isTouched) {
        _touchOnUi = true;
    }
    // A drag that wanders over the user interface also ends here. On the next frame `_isTouched`
    // is false, so the touch is barred and does not resume when it returns to free screen.
    if (_touchOnUi || !IsCanBeTouched()) {
        if (_isTouched) {
            HideJoy();
            _isTouched = false;
        }
        return;
    }
    const Vector2 pointer = Input::GetTouch(0).position;
    if (!_isTouched) {
        ShowJoy();
        _isTouched = true;
        _touchPosition = Vector3{pointer, 0.f};
        AnchorBase();
    }
    // On a screen 768 pixels wide the factor is 2, so a drag of 120 pixels is 240 units, which is
    // 60 beyond the radius. In Dynamic mode the base then moves 30 pixels.
    const float pixelsToReference = kReferenceWidth / static_cast<float>(ScreenSize::Width());
    _directionInPixels = Vector3{pointer, 0.f} - _touchPosition;
    _direction = _directionInPixels * pixelsToReference;
    _directionMagnitude = Math::Magnitude(_direction);
    if (_directionMagnitude > kRadius) {
        if (touchPointModeMode == TouchPointMode::Dynamic) {
            // Drag the base so that it stays one radius behind the finger; the shift goes back to pixels.
            const Vector3 shift = _direction - Math::Normalized(_direction) * kRadius;
            _touchPosition += shift / pixelsToReference;
            AnchorBase();
        }
        _direction *= kRadius / _directionMagnitude;
    }
    // From here the length is 0 to 1: a drag of 90 units gives 0.5, which puts the knob back at
    // 90.
    _direction /= kRadius;
    _directionMagnitude = Math::Magnitude(_direction);
    if (middle) middle->anchoredPosition = Vector2{_direction} * kRadius;
}

void CustomJoystick::AnchorBase() {
    if (!_rect || !_canvasRect) return;
    Vector2 local{0.f};
    if (RectTransformUtility::ScreenPointToLocalPointInRectangle(*_canvasRect, Vector2{_touchPosition}, local)) {
        _rect->anchoredPosition = local;
    }
}

void CustomJoystick::ShowJoy() {
    for (Image* image : {backImage.Get(), middleImage.Get()}) {
        if (!image) continue;
        image->gameObject().SetActive(true);
        FadeTo(image, Color::White());
    }
}

void CustomJoystick::HideJoy() {
    for (Image* image : {backImage.Get(), middleImage.Get()}) FadeTo(image, ColorCreator::whiteTransparent);
}
