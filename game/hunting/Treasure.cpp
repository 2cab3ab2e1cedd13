/*
 * Moves a find onto the shop counter with scale and hop tweens that run side by side, and outlines
 * its model.
 */
#include "game/hunting/Treasure.h"

#include "engine/render/Outline.h"
#include "engine/services/Services.h"
#include "engine/tween/Tween.h"

void Treasure::AddOutline() {
    GameObject* target = model.Get();
    // An existing outline is kept, so repeated calls do not stack a second one.
    if (!target || target->GetComponent<Outline>()) return;
    auto* outline = target->AddComponent<Outline>();
    outline->outlineColor = Color::White();
    outline->outlineWidth = 3.f;
}

void Treasure::FlyTo(const Vector3& position) {
    transform().SetParent(nullptr, true);
    transform().SetRotation(Math::Identity);
    Tween::Scale(transform(), scaleForShop, 0.4f);
    Tween::Jump(transform(), position, 2.f, 1, 0.8f).OnComplete([] {
        Services::Haptics().Play(HapticPreset::MediumImpact);
    });
    AddOutline();
}
