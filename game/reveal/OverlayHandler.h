#pragma once
// The reveal overlay: presents every dug-up treasure over a dimmed backdrop with turning sun rays, expanding
// rings and stars. An ordinary treasure is claimed and flies into the backpack; a chest is opened with a
// rewarded ad, which replaces it with an expensive treasure (growing in while the chest's lid swings open),
// or given up.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Notification.h"
#include "engine/math/Math.h"
#include "engine/tween/Tweener.h"

class Button;
class ChestOpening;
class Image;
class StarParticles;
class Text;
class Treasure;

class OverlayHandler : public Component {
public:
    static constexpr const char* kChestPlacement = "SecretChest";
    static constexpr const char* kChestPrice = "???";
    static constexpr float kScaleInSeconds = 0.5f;

    static OverlayHandler* Instance() { return _instance; }

    // Set in the scene.
    /// Seconds of the flight to the backpack counter.
    float duration = 0.5f;
    /// Anchor in the middle of the overlay's 3D view; the shown treasure becomes its child.
    Handle<GameObject> treasurePoint;
    Handle<StarParticles> starParticle;
    Handle<Text> header;
    Handle<Text> price;
    Handle<GameObject> defaultViewPanel;
    Handle<GameObject> chestViewPanel;
    Handle<Button> claimButton;
    Handle<Button> openChestButton;
    Handle<Button> loseChestButton;
    /// The full-screen backdrop.
    Handle<Image> panel;
    /// The backpack counter's icon; pulses when a treasure arrives.
    Handle<Image> backpackIcon;
    /// Expanding, fading rings; at least one.
    std::vector<Handle<Image>> rounds;
    Handle<GameObject> clockwiseSun;
    Handle<GameObject> counterClockwiseSun;
    /// Optional: the opened chest shown where a chest stood while its reward grows in.
    Handle<ChestOpening> chestOpening;

    /// Shows `treasure` and opens the overlay.
    void SetItem(Treasure& treasure);
    /// Claims the shown treasure: it flies to the backpack counter and the overlay closes.
    void CloseOverlay();

    bool IsOverlayActive() const { return _isOverlayActive; }
    /// The treasure shown, or in flight after a claim; nullptr after a chest.
    Treasure* ShownTreasure() const { return _treasure.Get(); }

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void OnChestOpenPressed();
    void OnChestLosePressed();
    void OnRewardedAdSuccess();
    void OnRewardedAdFail();

    void ActivateOverlay();
    /// Shared end of a claim and of a chest given up: the overlay hides and resets.
    void HideOverlay();
    /// The world point in the overlay's view that lies under the backpack counter icon.
    Vector3 GetCounterCanvasPosition() const;
    void SetTransparentBG();
    void MoveTreasureToCounter(const Vector3& startPoint, const Vector3& counterWorldPosition, float seconds);
    void SetClaimButtonShown(bool shown);
    /// Turns `shown` about the world's vertical axis, as everything on show turns.
    static void Spin(Transform& shown, float deltaTime);

    static inline OverlayHandler* _instance = nullptr;

    Handle<Treasure> _treasure;
    bool _isOverlayActive = false;
    Color _baseRoundsColor;
    Color _baseOverlayColor;
    Tweener _scaleIn;
    Notification<Treasure&>::Token _revealToken = 0;
    Notification<>::Token _claimToken = 0;
    Notification<>::Token _openToken = 0;
    Notification<>::Token _loseToken = 0;
};
