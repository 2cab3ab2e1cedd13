/*
 * Shows and hides a pointer by scaling it between zero and its authored size, with an endless bob
 * on its model. Start records the authored values and leaves the arrow hidden; touching the shop's
 * volume hides it and tells listeners.
 */
#include "game/trade/Arrow.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tween.h"
#include "game/trade/Shop.h"

void Arrow::Start() {
    _scale = transform().LocalScale();
    if (mesh) _meshPosition = mesh->transform().LocalPosition();
    transform().SetLocalScale(Vector3{0.f});
    gameObject().SetActive(false);
}

void Arrow::Rotation(const Transform& point) { transform().LookAt(point.Position()); }

void Arrow::ShowArrow() {
    gameObject().SetActive(true);
    // Stops a hide still under way, whose completion would switch the arrow off again.
    Tween::Kill(transform());
    Tween::Scale(transform(), _scale, kShowSeconds).SetEase(Ease::OutBack);
    if (!mesh) return;
    // The bob always starts from the model's authored place, wherever an earlier hide stopped it.
    Transform& model = mesh->transform();
    Tween::Kill(model);
    model.SetLocalPosition(_meshPosition);
    Tween::LocalMoveZ(model, kBobZ, kBobSeconds).SetEase(Ease::InOutCirc).SetLoops(-1, LoopType::Yoyo);
}

void Arrow::HideArrow() {
    // The bob loops without end, so it has to be killed here.
    if (mesh) Tween::Kill(mesh->transform());
    Tween::Kill(transform());
    GameObject* object = &gameObject();
    Tween::Scale(transform(), 0.f, kHideSeconds).OnComplete([object] { object->SetActive(false); });
}

void Arrow::OnTriggerEnter(Collider& other) {
    if (!other.gameObject().CompareTag(Shop::kStoreTriggerTag)) return;
    HideArrow();
    OnArrowHide.Raise();
}
