/*
 * Shows a full-screen card for an ad and reports the ad's outcome when the card ends. The
 * recording base's opened and show-succeeded events lead to OpenCard, which builds the card, lets
 * the layout fill it and pauses the game. A rewarded card ends itself when its countdown reaches
 * zero, an interstitial when its close button is clicked; both go through FinishCard. The card and
 * its owner point at each other, so RemoveCard cuts the link before the object is destroyed.
 */
#include "engine/platform/simulated/SimulatedAdMediation.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Clock.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

/// The card on screen. It stops the game's time and hides the cameras drawn over the user interface until it
/// resumes them, at its end or when it is destroyed.
class AdCard : public Component {
public:
    SimulatedAdMediation* owner = nullptr;
    SimulatedAdMediation::CardKind kind = SimulatedAdMediation::CardKind::Interstitial;
    float remaining = 0.f;
    Handle<Text> countdown;
    Handle<Image> progress;

    void Pause() {
        _savedTimeScale = Clock::TimeScale();
        Clock::SetTimeScale(0.f);
        for (Camera* camera : Camera::AllCameras()) {
            // Cameras that draw below the user interface stay enabled, as the card covers them
            // anyway.
            if (!camera->drawOverUserInterface) continue;
            camera->SetEnabled(false);
            _hiddenCameras.emplace_back(camera);
        }
        _paused = true;
    }

    void Resume() {
        // Resume can run twice for one card, from RemoveCard and then from OnDestroy. The second
        // call must not put back the old time scale over one set in between.
        if (!_paused) return;
        _paused = false;
        Clock::SetTimeScale(_savedTimeScale);
        for (const Handle<Camera>& camera : _hiddenCameras) {
            // The handle is empty if the camera was destroyed while the card was up.
            if (camera) camera->SetEnabled(true);
        }
        _hiddenCameras.clear();
    }

    void Finish() {
        if (owner) owner->FinishCard(kind);
    }

    void ShowCountdown() {
        // Rounded up, so 4.2 seconds left reads 5, and 0 appears only when the time is over.
        if (countdown) countdown->text = "Reward in " + std::to_string(static_cast<int>(std::ceil(remaining)));
        // The bar fills as time passes: with 2 of the 5 seconds left it stands at 0.6.
        if (progress) progress->fillAmount = 1.f - remaining / SimulatedAdMediation::kRewardedSeconds;
    }

protected:
    // Real time: the game's own time stands still under the card.
    void Update() override {
        if (kind != SimulatedAdMediation::CardKind::Rewarded) return;
        remaining = std::max(remaining - Clock::UnscaledDeltaTime(), 0.f);
        ShowCountdown();
        // Finish leads to this card's own removal, so nothing may follow it here.
        if (remaining <= 0.f) Finish();
    }

    void OnDestroy() override { Resume(); }

private:
    bool _paused = false;
    float _savedTimeScale = 1.f;
    std::vector<Handle<Camera>> _hiddenCameras;
};


SimulatedAdMediation::SimulatedAdMediation(AdCardLayout layout) : _layout(std::move(layout)) {
    OnRewardedVideoAdOpened.Subscribe([this] { OpenCard(CardKind::Rewarded); });
    OnInterstitialAdShowSucceeded.Subscribe([this] { OpenCard(CardKind::Interstitial); });
}

SimulatedAdMediation::~SimulatedAdMediation() { RemoveCard(); }

void SimulatedAdMediation::RemoveCard() {
    GameObject* card = _card.Get();
    _card = nullptr;
    if (!card) return;
    AdCard* component = card->GetComponent<AdCard>();
    // From here on a late click or update on the old card finds no owner and reports nothing.
    component->owner = nullptr;
    // Resuming here gets time and cameras back before this returns, without relying on when the
    // world runs OnDestroy.
    component->Resume();
    card->GetWorld().Destroy(card);
}

void SimulatedAdMediation::ShowRewardedVideo(std::string_view placement) {
    // Kept for FinishCard, which needs it once the countdown ends. It is set before the base call,
    // so it is ready if the opened event fires during that call.
    _rewardedPlacement = placement.empty() ? std::string(kDefaultRewardedPlacement) : std::string(placement);
    RecordingAdMediation::ShowRewardedVideo(placement);
}

std::string SimulatedAdMediation::CountdownText() const {
    const GameObject* card = _card.Get();
    const AdCard* component = card ? card->GetComponent<AdCard>() : nullptr;
    return component && component->countdown ? component->countdown->text : std::string();
}

void SimulatedAdMediation::OpenCard(CardKind kind) {
    if (!World::HasCurrent()) {
        // Without a world there is nowhere to put a card, so the ad finishes at once, with its
        // reward if it is a rewarded one.
        FinishCard(kind);
        return;
    }
    RemoveCard();  // one card at a time: a card still up gives way without an outcome
    World& world = World::Current();
    GameObject* root = world.CreateObject("SimulatedAd");
    world.DontDestroyOnLoad(root);
    root->AddComponent<RectTransform>();
    auto* canvas = root->AddComponent<Canvas>();
    canvas->sortOrder = kCardSortOrder;
    canvas->expand = true;
    // Catches every press, so nothing below the card can be touched; the layout gives it its colour.
    root->AddComponent<Image>();

    auto* card = root->AddComponent<AdCard>();
    card->owner = this;
    card->kind = kind;
    const bool rewarded = kind == CardKind::Rewarded;
    // Without a layout the look is empty: a rewarded card still counts down, but an interstitial
    // has no close button to end it.
    const AdCardLook look = _layout ? _layout(*root, rewarded) : AdCardLook{};
    if (rewarded) {
        card->remaining = kRewardedSeconds;
        card->countdown = look.countdown;
        card->progress = look.progress;
        // Fills in the first frame before any update: "Reward in 5" and an empty bar.
        card->ShowCountdown();
    } else if (Button* close = look.close.Get()) {
        // The click holds a handle, not a pointer, so it does nothing once the card is gone.
        close->onClick.Subscribe([handle = Handle<AdCard>(card)] {
            if (handle) handle->Finish();
        });
    }
    // Has to come after RemoveCard above: a card still up holds the time scale at 0, and that 0
    // would be saved as the game's own.
    card->Pause();
    _card = root;
}

void SimulatedAdMediation::FinishCard(CardKind kind) {
    // Taken down first, so the handlers called below run with the game resumed and can open
    // another card without this one being in the way.
    RemoveCard();
    if (kind == CardKind::Rewarded) {
        CompleteRewarded(_rewardedPlacement);
        CloseRewarded();
    } else {
        CloseInterstitial();
    }
}
