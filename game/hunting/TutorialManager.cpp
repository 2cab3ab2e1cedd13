#include "game/hunting/TutorialManager.h"

#include "engine/core/Singleton.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "game/core/GlobalManager.h"
#include "game/hunting/IUpgradeOffer.h"
#include "game/hunting/SpawnZoneManager.h"
#include "game/hunting/TargetPointer.h"
#include "game/hunting/TreasureManager.h"
#include "game/hunting/TreasurePoint.h"

void TutorialManager::Awake() { Singleton<TutorialManager>::Claim(_instance, *this); }

void TutorialManager::OnDestroy() { Singleton<TutorialManager>::Release(_instance, *this); }

void TutorialManager::Start() { StartCoroutine(LoadData()); }

Transform* TutorialManager::TargetPoint() const {
    TreasurePoint* tutorialPoint = point.Get();
    return tutorialPoint ? &tutorialPoint->transform() : nullptr;
}

Routine TutorialManager::LoadData() {
    co_await NextFrame();
    // The saved detector level picks the zone group, so it must be shown before the first fill fills it.
    if (IUpgradeOffer* offer = IUpgradeOffer::Current()) offer->ApplySavedLevels();
    const GlobalManager* global = GlobalManager::Instance();
    _isActive = !global || global->TutorialIsActive() == 1;
    StartTutorial();
}

void TutorialManager::StartTutorial() {
    TreasurePoint* tutorialPoint = point.Get();
    if (_isActive) {
        TreasureManager* manager = TreasureManager::Instance();
        if (tutorialPoint && manager) manager->PointsList.push_back(tutorialPoint);
        if (TargetPointer* arrow = pointer.Get()) arrow->ShowArrow();
        return;
    }
    if (tutorialPoint) World::Current().Destroy(&tutorialPoint->gameObject());
    // A returning player never sees the arrow by the spot of a tutorial long done.
    if (TargetPointer* arrow = pointer.Get()) arrow->PutAway();
    if (SpawnZoneManager* zones = SpawnZoneManager::Instance()) zones->SpawnPoints();
}

void TutorialManager::Update() {
    if (!_isActive) ServeUpgrade();
}

// The arrow left by the tutorial point is put away once; the arrow over the upgrade spot stays up for as long as
// an upgrade is affordable, and each change between the two sets off at most one move.
void TutorialManager::ServeUpgrade() {
    TargetPointer* arrow = pointer.Get();
    if (!arrow) return;
    const IUpgradeOffer* offer = IUpgradeOffer::Current();
    Transform* spot = offer ? offer->UpgradeZone() : nullptr;
    if (!spot || !offer->IsUpgradeAllow()) {
        _pendingMove.Kill();
        _pointsAtUpgrade = false;
        arrow->HideArrow();
        return;
    }
    if (_pointsAtUpgrade) return;
    _pointsAtUpgrade = true;
    ChangeArrowTarget(*spot, kUpgradePointerDelay);
}

void TutorialManager::ChangeArrowTarget(Transform& target, float delay) {
    TargetPointer* arrow = pointer.Get();
    if (!arrow) return;
    if (arrow->IsArrowActive()) {
        arrow->HideArrow();
        delay += kHideDelay;
    }
    _pendingMove.Kill();
    const Handle<TargetPointer> moved(arrow);
    const Handle<GameObject> destination(&target.gameObject());
    _pendingMove = Tween::Delay(delay, [moved, destination] {
        if (!moved || !destination) return;
        moved->transform().SetPosition(destination->transform().Position());
        moved->ShowArrow();
    });
    _pendingMove.SetUnscaled().SetLink(*this);
}
