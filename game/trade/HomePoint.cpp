/*
 * Projects the shop and the current target onto the canvas every frame and sets the icon and the
 * arrow by whether those points are off-screen. The two flags remember what was last shown, so
 * show and hide are called on a change and not every frame. OnArrowHide resets the arrow's flag
 * from outside Update.
 */
#include "game/trade/HomePoint.h"

#include "engine/core/GameObject.h"
#include "game/hunting/TutorialManager.h"
#include "game/trade/Arrow.h"
#include "game/trade/Backpack.h"
#include "game/trade/IconNotify.h"
#include "game/ui/UIManager.h"

void HomePoint::Start() {
    if (Arrow* shown = arrow.Get()) _arrowHideToken = shown->OnArrowHide.Subscribe([this] { HideArrow(); });
}

void HomePoint::OnDestroy() {
    // The callback captures `this`, so it must not outlive the component.
    if (Arrow* shown = arrow.Get()) shown->OnArrowHide.Unsubscribe(_arrowHideToken);
}

void HomePoint::Update() {
    const UIManager* ui = UIManager::Instance();
    if (!shopPoint || !ui) return;
    const Vector2 shopOnScreen = ui->WorldToScreenPosition(shopPoint->transform().Position());
    UpdateHomeIcon(shopOnScreen);
    // The tutorial's target while it runs and its point is still there, otherwise the shop.
    const TutorialManager* tutorial = TutorialManager::Instance();
    const Transform* tutorialTarget = tutorial && tutorial->IsActive() ? tutorial->TargetPoint() : nullptr;
    if (tutorialTarget) {
        UpdateArrow(*tutorialTarget, ui->WorldToScreenPosition(tutorialTarget->Position()));
    } else {
        UpdateArrow(shopPoint->transform(), shopOnScreen);
    }
}

void HomePoint::UpdateHomeIcon(Vector2 shopOnScreen) {
    IconNotify* shown = icon.Get();
    if (!shown) return;
    // Relies on Update having returned early when there is no UIManager.
    const UIManager& ui = *UIManager::Instance();
    if (ui.IsPointOffScreen(shopOnScreen)) {
        if (!_isIconVisible) {
            shown->ShowIcon();
            _isIconVisible = true;
        }
        shown->UpdatePosition(ui.ScreenSize(), shopOnScreen);
    } else if (_isIconVisible) {
        shown->HideIcon();
        _isIconVisible = false;
    }
}

void HomePoint::UpdateArrow(const Transform& target, Vector2 targetOnScreen) {
    Arrow* shown = arrow.Get();
    if (!shown) return;
    const UIManager& ui = *UIManager::Instance();
    const bool toShop = &target == &shopPoint->transform();
    const TutorialManager* tutorial = TutorialManager::Instance();
    const bool tutorialActive = tutorial && tutorial->IsActive();
    if (ui.IsPointOffScreen(targetOnScreen)) {
        // The full backpack or the tutorial matters only for showing: an arrow already up stays up
        // when the backpack empties.
        if (!_isArrowVisible && (Backpack::IsInstanceFull() || tutorialActive)) {
            shown->ShowArrow();
            _isArrowVisible = true;
        }
    } else if (_isArrowVisible && !toShop) {
        // Reached for a tutorial target only. An arrow to the shop is left up when the shop comes
        // into view, and its flag waits for OnArrowHide.
        shown->HideArrow();
        _isArrowVisible = false;
    }
    shown->Rotation(target);
}
