#pragma once
// Owner of the game scene's screen-space user interface: the money display, switching between the game
// screen and the reveal overlay, the upgrade screen's slide behind a dark backdrop, the pointer-over-UI test
// that blocks movement, and world-to-canvas mapping.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Math.h"

class Camera;
class Image;
class RectTransform;
class Text;

class UIManager : public Component {
public:
    /// Graphics on this layer block the player's movement while the pointer rests on them.
    static constexpr int kBlockingLayer = 3;
    static constexpr float kUpgradeShownY = 50.f;
    static constexpr float kUpgradeSlidOutY = -1500.f;
    static constexpr Vector2 kUpgradeParked{0.f, 1500.f};
    static constexpr float kBlackBackFade = 0.2f;

    // Set in the scene.
    Handle<Text> moneyText;
    /// The main canvas; its pivot is at its centre.
    Handle<RectTransform> mainCanvas;
    Handle<RectTransform> overlayCanvas;
    Handle<RectTransform> upgradeScreen;
    Handle<RectTransform> gameScreen;
    Handle<RectTransform> itemCounter;
    Handle<RectTransform> moneyCounter;
    /// The camera of the overlay canvas.
    Handle<Camera> overlayCamera;
    /// The camera that films the beach; the main camera when not set.
    Handle<Camera> mainCamera;
    float upgradeDuration = 0.2f;
    Handle<Image> blackBack;
    Color blackBackColor{0.f, 0.f, 0.f, 0.7f};

    static UIManager* Instance() { return _instance; }

    /// The overlay canvas's camera (the reveal overlay projects with it).
    Camera* MainCamera() const { return overlayCamera.Get(); }
    RectTransform* OverlayCanvasRect() const { return overlayCanvas.Get(); }
    RectTransform* ItemCounterRect() const { return itemCounter.Get(); }
    RectTransform* MoneyCounterRect() const { return moneyCounter.Get(); }
    /// The main canvas's size in canvas units, taken at start.
    Vector2 ScreenSize() const { return _screenSize; }

    /// The first touch (the mouse counts while its left button is down) is on a graphic of the blocking layer;
    /// false with no finger down.
    static bool IsPointerOverUIObject();
    /// The money counter's text: every digit up to 999999, then millions or billions with one decimal cut
    /// short, never rounded up (1.2M, 34M, 2.1B).
    static std::string MoneyText(int money);
    /// The overlay canvas's half size plus the item counter's anchored position.
    Vector2 CounterOnCanvasPosition() const;
    /// With isBungalow slides the upgrade screen in or out; otherwise shows the overlay canvas or the game screen.
    void ToggleOverlay(bool isActive, bool isBungalow);
    /// Outside the main canvas; points on an edge are on the screen.
    bool IsPointOffScreen(const Vector2& canvasPosition) const;
    /// The position on the main canvas of a world point.
    Vector2 WorldToScreenPosition(const Vector3& worldPosition) const;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void ShowBlackBack();
    void HideBlackBack();
    void FadeBlackBack(float alpha, bool deactivateAtEnd);
    void SlideUpgradeScreen(float y, bool shown);
    /// Lifts the money panel over the backdrop (its refusal shake stays in sight) or puts it back in the game screen.
    void RaiseMoneyPanel(bool raised);

    static inline UIManager* _instance = nullptr;
    Vector2 _screenSize{0.f};
    Transform* _moneyPanelHome = nullptr;
    int _moneyPanelIndex = 0;
};
