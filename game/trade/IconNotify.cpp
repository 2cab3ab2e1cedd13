/*
 * Grows and shrinks the icon by tweening its scale, and clamps its position to the canvas.
 */
#include "game/trade/IconNotify.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"

void IconNotify::Start() { Init(); }

void IconNotify::Init() {
    // Show, hide and position calls may come before Start; without this flag, Start would then
    // deactivate an icon already shown.
    if (_isInitialized) return;
    _isInitialized = true;
    _rect = gameObject().GetComponent<RectTransform>();
    transform().SetLocalScale(Vector3{0.f});
    gameObject().SetActive(false);
}

void IconNotify::ShowIcon() {
    Init();
    gameObject().SetActive(true);
    // A hide still running would otherwise go on to deactivate the icon.
    Tween::Kill(transform());
    Tween::Scale(transform(), 1.f, kShowSeconds).SetEase(Ease::OutBack);
}

void IconNotify::HideIcon() {
    Init();
    Tween::Kill(transform());
    GameObject* object = &gameObject();
    Tween::Scale(transform(), 0.f, kHideSeconds).OnComplete([object] { object->SetActive(false); });
}

void IconNotify::UpdatePosition(const Vector2& screenSize, const Vector2& objectPosition) {
    Init();
    if (!_rect) return;
    // On an 800 by 600 canvas, x stays within -360 to 360 and y within -260 to 140, the top giving
    // up 40 + 120.
    const float w = screenSize.x;
    const float h = screenSize.y;
    // The upper bound wins on a canvas too small for both margins.
    _rect->anchoredPosition = {std::min(std::max(objectPosition.x, Indent - w / 2.f), w / 2.f - Indent),
                               std::min(std::max(objectPosition.y, Indent - h / 2.f), h / 2.f - Indent - kTopMargin)};
}
