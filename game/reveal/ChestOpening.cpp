/*
 * Replays a chest's opening as one tween sequence: Play copies the chest's pose, swings the lid,
 * shrinks the object to nothing and deactivates it, while Stop cuts this short.
 */
#include "game/reveal/ChestOpening.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"

void ChestOpening::Play(const Transform& chest) {
    Stop();
    gameObject().SetActive(true);
    Transform& self = transform();
    self.SetPosition(chest.Position());
    self.SetRotation(chest.Rotation());
    // The same world size under whatever parent it has.
    const Vector3 parentScale = self.Parent() ? self.Parent()->LossyScale() : Vector3{1.f};
    // A zero on any parent axis would make the division below blow up; otherwise chest scale 2
    // under parent scale 4 gives local 0.5.
    const bool scaled = glm::all(glm::greaterThan(glm::abs(parentScale), Vector3{0.f}));
    self.SetLocalScale(scaled ? chest.LossyScale() / parentScale : chest.LossyScale());
    _opening = Tween::Sequence();
    if (lid) {
        Transform& hinge = lid->transform();
        // An earlier run leaves the hinge turned, so it must close first.
        hinge.SetLocalRotation(Math::Identity);
        _opening.Append(Tween::LocalRotate(hinge, Vector3{openAngle, 0.f, 0.f}, openSeconds).SetEase(Ease::OutBack));
    }
    // Appended, so shrinking waits for the lid, or starts at once without one.
    _opening.Append(Tween::Scale(self, Vector3{0.f}, vanishSeconds).SetEase(Ease::InBack));
    _opening.SetLink(*this).OnComplete([this] { gameObject().SetActive(false); });
}

void ChestOpening::Stop() {
    _opening.Kill();
    gameObject().SetActive(false);
}

bool ChestOpening::IsPlaying() const { return _opening.IsActive(); }
