/*
 * Shows each revealed treasure and hands it on. A reveal notification leads to SetItem, which
 * places the treasure and switches the overlay on; Update then animates the view while the active
 * flag holds. A claim sends the treasure along a curve into the backpack, while a chest is
 * destroyed and, after a successful rewarded ad, followed by a new treasure from the manager. Both
 * ways end in HideOverlay, which resets what the next reveal starts from. The treasure handle
 * outlives a claim, so the active flag, not the handle, tells whether something is on show.
 */
#include "game/reveal/OverlayHandler.h"

#include <string>

#include "engine/core/Singleton.h"
#include "engine/core/Clock.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/services/Services.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/input/Input.h"
#include "game/core/GameAudio.h"
#include "game/hunting/Treasure.h"
#include "game/hunting/TreasureManager.h"
#include "game/monetisation/AdsManager.h"
#include "game/reveal/ChestOpening.h"
#include "game/reveal/StarParticles.h"
#include "game/trade/Backpack.h"
#include "game/ui/UIManager.h"

namespace {

constexpr float kBackdropFadeRate = 10.f;  // per second, of the remaining difference
constexpr float kSunDegreesPerSecond = 5.f;
constexpr float kRingGrowthPerSecond = 0.5f;
constexpr float kRingFadeRate = 0.5f;
constexpr float kRingRestartScale = 2.f;
// From 0.5 to 2 at 0.5 a second, a restarted ring takes 3 seconds to its next restart.
constexpr float kRingStartScale = 0.5f;
constexpr float kTreasureDegreesPerSecond = -60.f;
constexpr float kPathBulge = 1.f;  // along world x, at the middle of the flight
constexpr int kPathResolution = 10;
constexpr float kIconPulseScale = 1.4f;
constexpr float kIconPulseSeconds = 0.1f;

Color WithAlpha(Color color, float alpha) {
    color.a = alpha;
    return color;
}

// A button not set in the scene is skipped here and in Unsubscribe, so its token keeps its initial
// 0.
void Subscribe(const Handle<Button>& button, Notification<>::Token& token, std::function<void()> handler) {
    if (button) token = button->onClick.Subscribe(std::move(handler));
}

void Unsubscribe(const Handle<Button>& button, Notification<>::Token& token) {
    if (button) button->onClick.Unsubscribe(token);
}

}  // namespace

void OverlayHandler::Awake() { Singleton<OverlayHandler>::Claim(_instance, *this); }

void OverlayHandler::OnDestroy() {
    // The handlers capture this object, so they must leave the buttons before it goes.
    Unsubscribe(claimButton, _claimToken);
    Unsubscribe(openChestButton, _openToken);
    Unsubscribe(loseChestButton, _loseToken);
    Singleton<OverlayHandler>::Release(_instance, *this);
}

void OverlayHandler::OnEnable() {
    // Only the overlay holding the instance listens, so a reveal is presented once. Awake has to
    // make its claim before this runs.
    if (_instance != this) return;
    _revealToken = TreasureManager::OnReveal.Subscribe([this](Treasure& treasure) { SetItem(treasure); });
}

void OverlayHandler::OnDisable() { TreasureManager::OnReveal.Unsubscribe(_revealToken); }

void OverlayHandler::Start() {
    Subscribe(claimButton, _claimToken, [this] { CloseOverlay(); });
    SetClaimButtonShown(false);
    Subscribe(openChestButton, _openToken, [this] { OnChestOpenPressed(); });
    Subscribe(loseChestButton, _loseToken, [this] { OnChestLosePressed(); });
    // The first ring's colour serves as the restart colour of all rings.
    if (!rounds.empty() && rounds.front()) _baseRoundsColor = rounds.front()->color;
    // Read before SetTransparentBG clears the alpha below; the other way round, Update would fade
    // the backdrop towards an invisible colour.
    if (panel) _baseOverlayColor = panel->color;
    SetTransparentBG();
}

// A treasure still on show when the next one arrives (two finds in one dig) is claimed first; a chest still on
// show is given up, so nothing is left behind in the overlay's view.
void OverlayHandler::SetItem(Treasure& treasure) {
    // The active flag leaves out a treasure already claimed, whose handle is still held while it
    // flies. Showing the same treasure again neither claims nor destroys it.
    if (Treasure* shown = _treasure.Get(); shown && shown != &treasure && _isOverlayActive) {
        if (shown->IsChest()) {
            World::Current().Destroy(&shown->gameObject());
        } else {
            // Has to run before the handle is replaced below: both the flight and its target are
            // worked out from the treasure the handle holds.
            MoveTreasureToCounter(shown->transform().Position(), GetCounterCanvasPosition(), duration);
        }
    }
    _treasure = &treasure;
    const bool isChest = treasure.IsChest();
    if (defaultViewPanel) defaultViewPanel->SetActive(!isChest);
    if (chestViewPanel) chestViewPanel->SetActive(isChest);
    if (isChest && openChestButton) {
        // Availability is asked once, at the reveal; an ad that becomes ready while the chest is
        // on show does not enable the button.
        const AdsManager* ads = AdsManager::Instance();
        openChestButton->interactable = ads && ads->IsRewardedAdAvailable();
    }

    Transform& placed = treasure.transform();
    // Parented first, so that the scale and position set next are relative to the anchor: the
    // treasure sits at its middle and grows with the anchor's scale-in.
    if (treasurePoint) placed.SetParent(&treasurePoint->transform(), true);
    placed.SetLocalScale(Vector3{1.f});
    placed.SetLocalPosition(Vector3{0.f});

    if (header) {
        // A treasure without a visible name is headed with its object's name.
        header->text = treasure.VisibleName().empty() ? treasure.gameObject().Name() : treasure.VisibleName();
    }
    if (price) price->text = isChest ? std::string(kChestPrice) : std::to_string(treasure.Price()) + " $";
    GameAudio::Play(isChest ? "ChestFanfare" : "Fanfare");
    ActivateOverlay();
}

void OverlayHandler::ActivateOverlay() {
    if (UIManager* ui = UIManager::Instance()) ui->ToggleOverlay(true, false);
    Services::Haptics().Play(HapticPreset::HeavyImpact);
    _isOverlayActive = true;
    if (treasurePoint) {
        // A scale-in still running from an earlier reveal would show the claim button too early.
        _scaleIn.Kill();
        // The claim button appears only when this half-second growth completes, so killing the
        // tween also keeps the button hidden.
        _scaleIn = Tween::Scale(treasurePoint->transform(), Vector3{1.f}, kScaleInSeconds)
                       .SetLink(*this)
                       .OnComplete([this] { SetClaimButtonShown(true); });
    }
    if (starParticle) starParticle->Play();
}

void OverlayHandler::Update() {
    if (!_isOverlayActive) return;
    // The gamepad: A claims, B gives up a chest; each only while its button is on screen.
    if (Clock::TimeScale() > 0) {
        if (Input::GetPadButtonDown(PadButton::A) && claimButton) claimButton->Press();
        if (Input::GetPadButtonDown(PadButton::B) && loseChestButton) loseChestButton->Press();
    }
    const float dt = Clock::DeltaTime();
    // Each frame covers a share of what is left, so the fade starts fast and slows down. With
    // frames of 0.02 s the share is 0.2: an alpha going from 0 to 0.8 passes 0.16, then 0.288.
    if (panel) panel->color = Math::Lerp(panel->color, _baseOverlayColor, kBackdropFadeRate * dt);
    if (clockwiseSun) clockwiseSun->transform().Rotate({0.f, 0.f, kSunDegreesPerSecond * dt});
    if (counterClockwiseSun) counterClockwiseSun->transform().Rotate({0.f, 0.f, -kSunDegreesPerSecond * dt});
    for (const Handle<Image>& handle : rounds) {
        Image* ring = handle.Get();
        if (!ring) continue;
        Transform& t = ring->transform();
        t.SetLocalScale(t.LocalScale() + Vector3{kRingGrowthPerSecond * dt});
        // The target is the ring's own colour with zero alpha, so only the alpha changes.
        ring->color = Math::Lerp(ring->color, WithAlpha(ring->color, 0.f), kRingFadeRate * dt);
        if (t.LocalScale().x >= kRingRestartScale) {
            t.SetLocalScale(Vector3{kRingStartScale});
            ring->color = _baseRoundsColor;
        }
    }
    // A claimed treasure stops turning, because the early return above ends these updates once the
    // overlay is inactive.
    if (Treasure* shown = _treasure.Get()) Spin(shown->transform(), dt);
    if (chestOpening && chestOpening->IsPlaying()) Spin(chestOpening->transform(), dt);
}

void OverlayHandler::Spin(Transform& shown, float deltaTime) {
    // The new turn is multiplied on the left, which applies it in world axes: a tilted model still
    // turns about the vertical. At 60 degrees a second a full turn takes 6 seconds.
    shown.SetRotation(Math::AngleAxis(kTreasureDegreesPerSecond * deltaTime, Math::Up) * shown.Rotation());
}

// Only a treasure on show is claimed: one already in flight is not sent off twice.
void OverlayHandler::CloseOverlay() {
    if (!_isOverlayActive) return;
    GameAudio::Play("Whoosh");
    // Must come before HideOverlay, which scales the anchor to zero: the flight first takes the
    // treasure out of the anchor at its present size and place.
    if (_treasure) MoveTreasureToCounter(_treasure->transform().Position(), GetCounterCanvasPosition(), duration);
    if (chestOpening) chestOpening->Stop();
    HideOverlay();
}

void OverlayHandler::HideOverlay() {
    if (UIManager* ui = UIManager::Instance()) ui->ToggleOverlay(false, false);
    _isOverlayActive = false;
    // Killed before the anchor is reset, or a running scale-in would grow it again and bring up
    // the claim button on a closed overlay.
    _scaleIn.Kill();
    if (treasurePoint) treasurePoint->transform().SetLocalScale(Vector3{0.f});
    if (starParticle) starParticle->Stop();
    SetClaimButtonShown(false);
    SetTransparentBG();
}

void OverlayHandler::SetTransparentBG() {
    if (panel) panel->color = WithAlpha(panel->color, 0.f);
}

void OverlayHandler::SetClaimButtonShown(bool shown) {
    if (claimButton) claimButton->gameObject().SetActive(shown);
}

// The counter icon's place on the screen, at the treasure's depth in front of the overlay camera, so the
// treasure flies across the view towards the icon while it shrinks.
Vector3 OverlayHandler::GetCounterCanvasPosition() const {
    const Vector3 start = _treasure ? _treasure->transform().Position() : Vector3{0.f};
    const UIManager* ui = UIManager::Instance();
    const Camera* camera = ui ? ui->MainCamera() : nullptr;
    const RectTransform* icon = backpackIcon ? backpackIcon->rectTransform() : nullptr;
    // Without a camera or an icon the target is the start itself; the treasure then shrinks around
    // its own place, still swinging out by the bulge.
    if (!camera || !icon) return start;
    const Vector2 screen = icon->ScreenRect().Center();
    const Transform& view = camera->transform();
    // Depth is measured along the viewing direction, not as the straight distance. For a camera at
    // the origin looking along +z, a treasure at (3, 0, 4) has depth 4, not 5.
    const float depth = glm::dot(start - view.Position(), view.Forward());
    return camera->ScreenToWorldPoint({screen.x, screen.y, depth});
}

void OverlayHandler::MoveTreasureToCounter(const Vector3& startPoint, const Vector3& counterWorldPosition,
                                           float seconds) {
    Treasure* treasure = _treasure.Get();
    if (!treasure) return;
    Transform& flying = treasure->transform();
    // Without a parent the treasure keeps clear of the anchor's reset, and its local path
    // coordinates are world coordinates, as the points below require.
    flying.SetParent(nullptr, true);
    Tween::Scale(flying, Vector3{0.f}, seconds).SetEase(Ease::InSine);
    // For a flight from (0, 0, 0) to (4, 2, 0) the halfway point (2, 1, 0) moves to (3, 1, 0),
    // which bends the path.
    const Vector3 middle = (startPoint + counterWorldPosition) * 0.5f + Vector3{kPathBulge, 0.f, 0.f};
    // The path starts where the treasure is when the tween starts: at startPoint.
    Tween::LocalPath(flying, {middle, counterWorldPosition}, seconds, kPathResolution)
        .SetEase(Ease::InSine)
        .OnComplete([arrived = Handle<Treasure>(treasure), icon = backpackIcon] {
            // Checked on arrival, since the treasure or the backpack may have gone during the
            // flight. The captured handle, unlike `_treasure`, stays with this treasure when
            // another is revealed.
            Backpack* backpack = Backpack::Instance();
            if (!arrived || !backpack) return;
            Transform& carried = arrived->transform();
            carried.SetParent(&backpack->transform(), false);
            carried.SetLocalPosition(Vector3{0.f});
            // Carried treasures stay in the scene at zero scale, so they are unseen until
            // something scales them up.
            carried.SetLocalScale(Vector3{0.f});
            if (icon) {
                Transform& pulse = icon->transform();
                Tween::Kill(pulse, true);  // a pulse still running ends at its start before the next begins
                // Two loops of 0.1 s, out and back, bring the icon to its starting height after
                // 0.2 s.
                Tween::ScaleY(pulse, kIconPulseScale, kIconPulseSeconds)
                    .SetEase(Ease::OutQuad)
                    .SetLoops(2, LoopType::Yoyo);
            }
            // Counted only now: a treasure in flight does not yet fill the backpack.
            backpack->AddItemToBackpack(*arrived);
        });
}

void OverlayHandler::OnChestOpenPressed() {
    // Disabled at once, so a second press cannot ask for another ad. The next chest sets it afresh
    // in SetItem.
    if (openChestButton) openChestButton->interactable = false;
    AdsManager* ads = AdsManager::Instance();
    if (!ads) return;
    // The ad may answer after this object has been destroyed, so its callbacks test a handle
    // instead of capturing a bare pointer.
    const Handle<OverlayHandler> self(this);
    ads->ShowRewardedAd(
        kChestPlacement, [self] { if (self) self->OnRewardedAdSuccess(); },
        [self] { if (self) self->OnRewardedAdFail(); });
}

// The reward is on show at once, as after any find; the opened chest only shows over its first moments.
void OverlayHandler::OnRewardedAdSuccess() {
    // The opening needs the chest's transform, so it starts before the next call destroys the
    // chest.
    if (const Treasure* chest = _treasure.Get(); chest && chestOpening) chestOpening->Play(chest->transform());
    OnChestLosePressed();
    // Comes last, when the old chest is forgotten and the overlay hidden; hiding it later would
    // close the overlay on the reward.
    if (TreasureManager* manager = TreasureManager::Instance()) manager->SpawnChestTreasure();
}

// A failed ad costs the chest, just as giving it up does.
void OverlayHandler::OnRewardedAdFail() { OnChestLosePressed(); }

// Also the shared end of both ad results. It leaves `chestOpening` running, unlike CloseOverlay,
// because after a successful ad the opening has only just begun.
void OverlayHandler::OnChestLosePressed() {
    if (Treasure* chest = _treasure.Get()) World::Current().Destroy(&chest->gameObject());
    _treasure = nullptr;
    HideOverlay();
}
