/*
 * Switches the game scene between its screens and keeps the money text current. ToggleOverlay
 * leads the work: for the upgrade screen it fades the backdrop, slides the screen and moves the
 * money panel, and otherwise it swaps the overlay canvas with the game screen. Slides and fades
 * kill the tween already on their target first, so opening and closing in quick succession does
 * not leave two at work. Start stores the canvas size that IsPointOffScreen compares with.
 */
#include "game/ui/UIManager.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Singleton.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GlobalManager.h"
#include "game/ui/ScreenTools.h"

void UIManager::Awake() { Singleton<UIManager>::Claim(_instance, *this); }

void UIManager::OnDestroy() { Singleton<UIManager>::Release(_instance, *this); }

void UIManager::Start() {
    if (mainCanvas) _screenSize = mainCanvas->Size();
    if (!mainCamera) mainCamera = Camera::Main();
    if (blackBack) blackBack->gameObject().SetActive(false);
}

void UIManager::Update() {
    const GlobalManager* global = GlobalManager::Instance();
    if (moneyText && global) moneyText->text = MoneyText(global->Money());
}

std::string UIManager::MoneyText(int money) {
    // Widened first, because negating the smallest 32-bit integer would overflow an int.
    const long long value = money;
    const long long size = value < 0 ? -value : value;
    if (size < 1'000'000) return std::to_string(money);
    const bool billions = size >= 1'000'000'000;
    const long long unit = billions ? 1'000'000'000 : 1'000'000;
    const long long whole = size / unit;
    // For 1,250,000 the remainder 250,000 divided by 100,000 gives 2, so the text is 1.2M.
    const long long tenth = (size % unit) / (unit / 10);
    std::string text = value < 0 ? "-" : "";
    text += std::to_string(whole);
    // The decimal is dropped from 100 units up and when it is zero: 123,400,000 reads 123M and
    // 5,000,000 reads 5M.
    if (whole < 100 && tenth > 0) text += "." + std::to_string(tenth);
    return text + (billions ? "B" : "M");
}

bool UIManager::IsPointerOverUIObject() {
    // Only a finger that is down (or the mouse's left button) can be on an element; a hovering mouse is not.
    const EventSystem* events = EventSystem::Current();
    if (!events || Input::TouchCount() == 0) return false;
    // Goes through the whole list of hits, so a graphic of another layer lying on top does not
    // hide a blocking one.
    for (const Graphic* hit : events->RaycastAll(Input::GetTouch(0).position)) {
        if (hit->gameObject().Layer() == kBlockingLayer) return true;
    }
    return false;
}

Vector2 UIManager::CounterOnCanvasPosition() const {
    if (!overlayCanvas || !itemCounter) return Vector2{0.f};
    return overlayCanvas->Size() * 0.5f + itemCounter->anchoredPosition;
}

void UIManager::ToggleOverlay(bool isActive, bool isBungalow) {
    if (isBungalow) {
        if (isActive) {
            ShowBlackBack();
            SlideUpgradeScreen(kUpgradeShownY, true);
        } else {
            HideBlackBack();
            SlideUpgradeScreen(kUpgradeSlidOutY, false);
        }
        RaiseMoneyPanel(isActive);
        return;
    }
    if (overlayCanvas) overlayCanvas->gameObject().SetActive(isActive);
    if (gameScreen) gameScreen->gameObject().SetActive(!isActive);
}

void UIManager::SlideUpgradeScreen(float y, bool shown) {
    if (!upgradeScreen) return;
    RectTransform* screen = upgradeScreen.Get();
    // A slide still running would finish after this one and undo it.
    Tween::KillTarget(screen);
    Tweener slide = Tween::To<float>(
        screen, screen, [screen] { return screen->anchoredPosition.y; },
        [screen](float value) { screen->anchoredPosition.y = value; }, y, upgradeDuration);
    if (shown) {
        // This ease overshoots the target a little before it settles there.
        slide.SetEase(Ease::OutBack);
    } else {
        // The screen leaves towards y -1500 and is then put at y 1500, so the next opening slides
        // in from the opposite side.
        slide.OnComplete([screen] { screen->anchoredPosition = kUpgradeParked; });
    }
}

void UIManager::RaiseMoneyPanel(bool raised) {
    RectTransform* panel = moneyCounter ? moneyCounter->ParentRect() : nullptr;
    if (!panel || !blackBack || !mainCanvas) return;
    Transform& transform = panel->transform();
    // _moneyPanelHome doubles as the mark that the panel is raised. Raising it twice without this
    // test would record the main canvas as its home, and the panel would never get back to the
    // game screen.
    if (raised && !_moneyPanelHome) {
        _moneyPanelHome = transform.Parent();
        _moneyPanelIndex = transform.SiblingIndex();
        // The game screen fills the main canvas, so the panel's anchors mean the same there.
        transform.SetParent(&mainCanvas->transform(), false);
        // One place after the backdrop puts the panel over it: with the backdrop at index 3 it
        // asks for 4. This counts on the backdrop being a direct child of the main canvas.
        transform.SetSiblingIndex(blackBack->transform().SiblingIndex() + 1);
    } else if (!raised && _moneyPanelHome) {
        transform.SetParent(_moneyPanelHome, false);
        // The index counts among the children of the old parent, so it is set only after the panel
        // is back there.
        transform.SetSiblingIndex(_moneyPanelIndex);
        _moneyPanelHome = nullptr;
    }
}

void UIManager::ShowBlackBack() {
    if (!blackBack) return;
    blackBack->gameObject().SetActive(true);
    // Starts clear even if an earlier fade out was still under way.
    blackBack->color = Color{blackBackColor.r, blackBackColor.g, blackBackColor.b, 0.f};
    FadeBlackBack(blackBackColor.a, false);
}

void UIManager::HideBlackBack() {
    if (blackBack) FadeBlackBack(0.f, true);
}

void UIManager::FadeBlackBack(float alpha, bool deactivateAtEnd) {
    Image* image = blackBack.Get();
    Tween::KillTarget(image);
    // Red, green and blue match the backdrop's own colour, so only the alpha changes during the
    // fade.
    const Color end{blackBackColor.r, blackBackColor.g, blackBackColor.b, alpha};
    Tweener fade = Tween::To<Color>(
        image, image, [image] { return image->color; }, [image](Color value) { image->color = value; }, end,
        kBlackBackFade);
    // Switching the object off any earlier would cut the fade short.
    if (deactivateAtEnd) fade.OnComplete([image] { image->gameObject().SetActive(false); });
}

bool UIManager::IsPointOffScreen(const Vector2& canvasPosition) const {
    // The canvas's pivot is at its centre, so a width of 1080 allows x from -540 to 540.
    const Vector2 half = _screenSize * 0.5f;
    return canvasPosition.x < -half.x || canvasPosition.x > half.x || canvasPosition.y > half.y ||
           canvasPosition.y < -half.y;
}

Vector2 UIManager::WorldToScreenPosition(const Vector3& worldPosition) const {
    // Without a camera or canvas the result is the canvas's centre, which a caller cannot tell
    // from a real position there.
    if (!mainCamera || !mainCanvas) return Vector2{0.f};
    return ScreenTools::WorldToCanvasPosition(*mainCamera, worldPosition, *mainCanvas, true);
}
