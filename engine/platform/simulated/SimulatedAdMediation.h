#pragma once
// Ads as a desktop player sees them, on top of the recording mediation (every call is still recorded):
// a rewarded video is a full-screen card that counts down and then grants its reward; an interstitial is a
// full-screen card with a close button. While a card is up the game's time stands still and the cameras drawn
// over the user interface are hidden, as on a phone, where the ad covers the app.
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/services/AdMediation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

class AdCard;

/// The parts of a card's look that the card drives: the rewarded card's countdown text and progress bar, the
/// interstitial's close button. Any may be empty.
struct AdCardLook {
    Handle<Text> countdown;
    Handle<Image> progress;
    Handle<Button> close;
};
/// Fills a card's root (a full-screen canvas whose image catches every press) with the game's look.
using AdCardLayout = std::function<AdCardLook(GameObject& root, bool rewarded)>;

class SimulatedAdMediation : public RecordingAdMediation {
public:
    static constexpr float kRewardedSeconds = 5.f;
    /// Above every canvas of the game.
    static constexpr int kCardSortOrder = 1000;
    /// The placement a rewarded video reports when it was shown without one.
    static constexpr const char* kDefaultRewardedPlacement = "DefaultRewardedVideo";

    explicit SimulatedAdMediation(AdCardLayout layout);
    ~SimulatedAdMediation() override;

    void ShowRewardedVideo(std::string_view placement = {}) override;

    /// The card on screen, or nullptr.
    GameObject* Card() const { return _card.Get(); }
    /// The text of the rewarded card's countdown, e.g. "Reward in 3"; empty without a rewarded card.
    std::string CountdownText() const;

private:
    friend class AdCard;
    enum class CardKind { Rewarded, Interstitial };

    void OpenCard(CardKind kind);
    /// The card has run its course: the rewarded one grants its reward, either one closes.
    void FinishCard(CardKind kind);
    /// Takes the card down, resuming the game, without an outcome.
    void RemoveCard();

    Handle<GameObject> _card;
    AdCardLayout _layout;
    std::string _rewardedPlacement;
};
