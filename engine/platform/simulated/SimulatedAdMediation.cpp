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
            if (!camera->drawOverUserInterface) continue;
            camera->SetEnabled(false);
            _hiddenCameras.emplace_back(camera);
        }
        _paused = true;
    }

    void Resume() {
        if (!_paused) return;
        _paused = false;
        Clock::SetTimeScale(_savedTimeScale);
        for (const Handle<Camera>& camera : _hiddenCameras) {
            if (camera) camera->SetEnabled(true);
        }
        _hiddenCameras.clear();
    }

    void Finish() {
        if (owner) owner->FinishCard(kind);
    }

    void ShowCountdown() {
        if (countdown) countdown->text = "Reward in " + std::to_string(static_cast<int>(std::ceil(remaining)));
        if (progress) progress->fillAmount = 1.f - remaining / SimulatedAdMediation::kRewardedSeconds;
    }

protected:
    // Real time: the game's own time stands still under the card.
    void Update() override {
        if (kind != SimulatedAdMediation::CardKind::Rewarded) return;
        remaining = std::max(remaining - Clock::UnscaledDeltaTime(), 0.f);
        ShowCountdown();
        if (remaining <= 0.f) Finish();
    }

    void OnDestroy() override { Resume(); }

private:
    bool _paused = false;
    float _savedTimeScale = 1.f;
    std::vector<Handle<Camera>> _hiddenCameras;
};

namespace {

RectTransform& AddRect(GameObject& object, Vector2 position, Vector2 size) {
    auto* rect = object.AddComponent<RectTransform>();
    rect->anchoredPosition = position;
    rect->sizeDelta = size;
    return *rect;
}

GameObject& AddChild(GameObject& parent, const char* name, Vector2 position, Vector2 size) {
    GameObject* child = parent.GetWorld().CreateObject(name, &parent.transform());
    AddRect(*child, position, size);
    return *child;
}

Image& AddImage(GameObject& parent, const char* name, Vector2 position, Vector2 size, const char* sprite,
                const Color& color) {
    auto* image = AddChild(parent, name, position, size).AddComponent<Image>();
    image->sprite = sprite;
    image->color = color;
    image->raycastTarget = false;
    return *image;
}

Text& AddText(GameObject& parent, const char* name, Vector2 position, const std::string& content, float fontSize,
              const Color& color, bool bold) {
    auto* text = AddChild(parent, name, position, {960.f, fontSize * 1.6f}).AddComponent<Text>();
    text->text = content;
    text->fontSize = fontSize;
    text->color = color;
    text->bold = bold;
    text->raycastTarget = false;
    return *text;
}

constexpr Color kBackdrop{0.07f, 0.08f, 0.12f, 1.f};
constexpr Color kTitle{1.f, 1.f, 1.f, 1.f};
constexpr Color kMuted{0.74f, 0.78f, 0.86f, 1.f};
constexpr Color kAccent{1.f, 0.78f, 0.16f, 1.f};
constexpr Color kTrack{1.f, 1.f, 1.f, 0.18f};

}  // namespace

SimulatedAdMediation::SimulatedAdMediation() {
    OnRewardedVideoAdOpened.Subscribe([this] { OpenCard(CardKind::Rewarded); });
    OnInterstitialAdShowSucceeded.Subscribe([this] { OpenCard(CardKind::Interstitial); });
}

SimulatedAdMediation::~SimulatedAdMediation() { RemoveCard(); }

void SimulatedAdMediation::RemoveCard() {
    GameObject* card = _card.Get();
    _card = nullptr;
    if (!card) return;
    AdCard* component = card->GetComponent<AdCard>();
    component->owner = nullptr;
    component->Resume();
    card->GetWorld().Destroy(card);
}

void SimulatedAdMediation::ShowRewardedVideo(std::string_view placement) {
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
    auto* backdrop = root->AddComponent<Image>();
    backdrop->color = kBackdrop;  // catches every press, so nothing below the card can be touched

    auto* card = root->AddComponent<AdCard>();
    card->owner = this;
    card->kind = kind;
    const bool rewarded = kind == CardKind::Rewarded;
    AddImage(*root, "AdBadge", {-400.f, 860.f}, {150.f, 70.f}, "Pill", kAccent);
    AddText(*root, "AdBadgeLabel", {-400.f, 860.f}, "AD", 44.f, kBackdrop, true);
    AddImage(*root, "AdPicture", {0.f, 330.f}, {360.f, 360.f}, "Play", Color{1.f, 1.f, 1.f, 0.85f});
    AddText(*root, "AdTitle", {0.f, 40.f}, rewarded ? "Rewarded video" : "Advertisement", 84.f, kTitle, true);
    AddText(*root, "AdBody", {0.f, -70.f}, "A sponsor's video plays here", 46.f, kMuted, false);
    if (rewarded) {
        card->remaining = kRewardedSeconds;
        card->countdown = &AddText(*root, "AdCountdown", {0.f, -260.f}, "", 64.f, kAccent, true);
        AddImage(*root, "AdTrack", {0.f, -380.f}, {720.f, 30.f}, "Pill", kTrack);
        Image& fill = AddImage(*root, "AdProgress", {0.f, -380.f}, {720.f, 30.f}, "Pill", kAccent);
        fill.type = Image::Type::Filled;
        fill.fillMethod = Image::FillMethod::Horizontal;
        fill.fillOrigin = 0;
        card->progress = &fill;
        card->ShowCountdown();
    } else {
        GameObject& close = AddChild(*root, kCloseButtonName, {-100.f, -100.f}, {130.f, 130.f});
        auto* closeRect = close.GetComponent<RectTransform>();
        closeRect->anchorMin = closeRect->anchorMax = {1.f, 1.f};
        auto* closeImage = close.AddComponent<Image>();
        closeImage->sprite = "Circle";
        closeImage->color = Color{1.f, 1.f, 1.f, 0.2f};
        AddImage(close, "AdCloseIcon", {0.f, 0.f}, {60.f, 60.f}, "Cross", kTitle);
        close.AddComponent<Button>()->onClick.Subscribe([handle = Handle<AdCard>(card)] {
            if (handle) handle->Finish();
        });
    }
    card->Pause();
    _card = root;
}

void SimulatedAdMediation::FinishCard(CardKind kind) {
    RemoveCard();
    if (kind == CardKind::Rewarded) {
        CompleteRewarded(_rewardedPlacement);
        CloseRewarded();
    } else {
        CloseInterstitial();
    }
}
