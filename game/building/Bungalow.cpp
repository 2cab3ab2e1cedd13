/*
 * Sells backpack and detector levels for the player's money and keeps the shop's lamps, prices and
 * button colours in step with them. Saved levels enter through ApplySavedLevels, a press through
 * BuyBackpack or BuyDetector. Both paths set the level member first and then call UpgradeBackpack
 * or UpgradeDetector, which read that member to choose the lamp, the next price and the level
 * handed to GlobalManager. Levels are table indices starting at 0, so the next record is at level
 * + 1 and exists only while that is below the count. Update reads the money afresh to judge what
 * is affordable.
 */
#include "game/building/Bungalow.h"

#include <cmath>

#include "engine/core/Clock.h"
#include "engine/core/Singleton.h"
#include "engine/input/Input.h"
#include "engine/ui/UiTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameAudio.h"
#include "game/core/GlobalManager.h"
#include "game/core/Settings.h"
#include "game/hunting/SpawnZoneManager.h"
#include "game/hunting/TreasureDetector.h"
#include "game/trade/Backpack.h"
#include "game/ui/UIManager.h"

namespace {

/// The lamp of `index`, or nullptr when the row is shorter.
Image* Lamp(const std::vector<Handle<Image>>& lamps, int index) {
    return index >= 0 && index < static_cast<int>(lamps.size()) ? lamps[static_cast<size_t>(index)].Get() : nullptr;
}

/// The price of the level after `level`, or "Full" at the highest.
template <class Level>
std::string NextPriceText(int level, const std::vector<Level>& table) {
    return level + 1 < static_cast<int>(table.size()) ? table[static_cast<size_t>(level + 1)].ToString()
                                                      : Bungalow::kFullText;
}

void SetText(Text* text, const std::string& value) {
    if (text) text->text = value;
}

}  // namespace

void Bungalow::Awake() {
    if (Singleton<Bungalow>::Claim(_instance, *this)) IUpgradeOffer::Register(*this);
}

void Bungalow::OnDestroy() {
    // The subscribed lambdas hold a bare this, so they must be removed before the object goes, as
    // a button may outlive it.
    if (closeBtn) closeBtn->onClick.Unsubscribe(_closeToken);
    if (backpackBtn) backpackBtn->onClick.Unsubscribe(_backpackToken);
    if (detectorBtn) detectorBtn->onClick.Unsubscribe(_detectorToken);
    IUpgradeOffer::Unregister(*this);
    Singleton<Bungalow>::Release(_instance, *this);
}

Transform* Bungalow::UpgradeZone() const {
    GameObject* zone = upgradeZone.Get();
    return zone ? &zone->transform() : nullptr;
}

void Bungalow::Start() {
    const Settings& settings = Settings::Instance();
    // Level 1 is the next purchase from level 0, so its price stands here until a saved level
    // above 0 replaces it.
    SetText(backpackText.Get(), settings.GetBackpackLevel(1).ToString());
    SetText(detectorText.Get(), settings.GetDetectorLevel(1).ToString());
    if (SpawnZoneManager* zones = SpawnZoneManager::Instance()) zones->SetActivePull(_detectorLevel);
    if (closeBtn) _closeToken = closeBtn->onClick.Subscribe([this] { CloseBungalow(); });
    if (backpackBtn) _backpackToken = backpackBtn->onClick.Subscribe([this] { BuyBackpack(); });
    if (detectorBtn) _detectorToken = detectorBtn->onClick.Subscribe([this] { BuyDetector(); });
    StartCoroutine(LoadData());
}

void Bungalow::Update() {
    CheckAllowUpgrades();
    ShowAffordability();
    // The gamepad's B is the close button while the upgrade screen is up.
    if (!Input::GetPadButtonDown(PadButton::B) || !closeBtn || Clock::TimeScale() <= 0) return;
    const UIManager* ui = UIManager::Instance();
    const RectTransform* screen = ui ? ui->upgradeScreen.Get() : nullptr;
    // The slack lets B work while the screen is within 100 units of its shown place, and ignores
    // it when the screen is further away.
    if (screen && std::abs(screen->anchoredPosition.y - UIManager::kUpgradeShownY) < kShownSlack) closeBtn->Press();
}

Routine Bungalow::LoadData() {
    co_await NextFrame();
    ApplySavedLevels();
}

void Bungalow::ApplySavedLevels() {
    if (_isLoaded) return;
    // Set before the work below, so a purchase and the start-up coroutine cannot apply the levels
    // twice.
    _isLoaded = true;
    const Settings& settings = Settings::Instance();
    const GlobalManager* global = GlobalManager::Instance();
    _backpackLevel = settings.BackpackIndex(global ? global->BackpackLevel() : 0);
    _detectorLevel = settings.DetectorIndex(global ? global->DetectorLevel() : 0);
    UpgradeBackpack(settings.GetBackpackLevel(_backpackLevel));
    UpgradeDetector(settings.GetDetectorLevel(_detectorLevel));
    // UpgradeBackpack lit only the lamp of the current level; at level 3 that is lamp 2, and this
    // loop goes over lamps 0 to 2. The null text keeps the next price from being overwritten with
    // an empty one.
    for (int k = 0; k < _backpackLevel; ++k) UpdateUI(Lamp(backpackImages, k), nullptr, {});
    for (int k = 0; k < _detectorLevel; ++k) UpdateUI(Lamp(detectorImages, k), nullptr, {});
    CheckAllowUpgrades();
}

void Bungalow::UpgradeBackpack(const BackpackLevel& backpack) {
    // Level 0 has no lamp, since lamp k belongs to level k + 1. With four records, level 3 lights
    // lamp 2 and shows "Full", because index 4 is past the table.
    if (_backpackLevel > 0) {
        UpdateUI(Lamp(backpackImages, _backpackLevel - 1), backpackText.Get(),
                 NextPriceText(_backpackLevel, Settings::Instance().backpackLevels));
    }
    if (Backpack* carried = Backpack::Instance()) carried->SetCapacity(backpack.capacity);
    if (GlobalManager* global = GlobalManager::Instance()) global->SetBackpack(_backpackLevel);
}

void Bungalow::UpgradeDetector(const DetectorLevel& detector) {
    if (_detectorLevel > 0) {
        UpdateUI(Lamp(detectorImages, _detectorLevel - 1), detectorText.Get(),
                 NextPriceText(_detectorLevel, Settings::Instance().detectorLevels));
    }
    if (TreasureDetector* held = TreasureDetector::Instance()) held->UpgradeDetector(detector);
    if (SpawnZoneManager* zones = SpawnZoneManager::Instance()) zones->SetActivePull(_detectorLevel);
    if (GlobalManager* global = GlobalManager::Instance()) global->SetDetector(_detectorLevel);
}

void Bungalow::UpdateUI(Image* image, Text* text, const std::string& price) {
    if (image) image->sprite = levelOnImage;
    SetText(text, price);
}

// Charges for one level and returns the level to store: level + 1 after payment, the same level
// after a refusal. Money equal to the price is enough, so 500 buys a record priced 500 and leaves
// 0. Of the game state only the money changes here; the caller stores the level and applies its
// effects.
int Bungalow::UpgradeEquipment(const EquipmentLevel& equipment, int level, bool& improved) {
    improved = false;
    GlobalManager* global = GlobalManager::Instance();
    if (!global || global->Money() < equipment.price) {
        GameAudio::Play("Refused");
        ShakeMoneyPanel();
        return level;
    }
    GameAudio::Play("Purchase");
    improved = true;
    global->ChangeMoney(-equipment.price);
    return level + 1;
}

void Bungalow::ShakeMoneyPanel() {
    const UIManager* ui = UIManager::Instance();
    const RectTransform* counter = ui ? ui->MoneyCounterRect() : nullptr;
    RectTransform* panel = counter ? counter->ParentRect() : nullptr;
    if (!panel) return;
    // A shake still running would hand its offset to the new one as the place to come back to.
    Tween::Kill(*panel, true);
    Tween::Shake(*panel, kShakeSeconds, kShakeStrength, kShakeVibrato, kShakeRandomness, false, true);
}

void Bungalow::BuyBackpack() {
    // A press before the saved levels are applied would buy from level 0 and write over the saved level.
    ApplySavedLevels();
    const Settings& settings = Settings::Instance();
    // At the highest level there is no next record to read; with five records, level 4 gives 5 >=
    // 5, and the button is disabled instead.
    if (_backpackLevel + 1 >= settings.BackpackCount()) {
        if (backpackBtn) backpackBtn->SetEnabled(false);
        return;
    }
    const BackpackLevel& record = settings.GetBackpackLevel(_backpackLevel + 1);
    bool improved = false;
    // The payment and the new level are saved in one commit.
    GlobalManager::WriteTogether([&] {
        _backpackLevel = UpgradeEquipment(record, _backpackLevel, improved);
        if (improved) UpgradeBackpack(record);
    });
}

void Bungalow::BuyDetector() {
    ApplySavedLevels();
    const Settings& settings = Settings::Instance();
    if (_detectorLevel + 1 >= settings.DetectorCount()) {
        if (detectorBtn) detectorBtn->SetEnabled(false);
        return;
    }
    const DetectorLevel& record = settings.GetDetectorLevel(_detectorLevel + 1);
    bool improved = false;
    // The payment and the new level are saved in one commit.
    GlobalManager::WriteTogether([&] {
        _detectorLevel = UpgradeEquipment(record, _detectorLevel, improved);
        if (improved) UpgradeDetector(record);
    });
    if (SpawnZoneManager* zones = SpawnZoneManager::Instance()) zones->SpawnPoints();
}

// Looks at one item only: the detector counts just when no backpack level is left. With 300 in
// hand, a next backpack at 500 and a next detector at 200, the result is false.
void Bungalow::CheckAllowUpgrades() {
    const Settings& settings = Settings::Instance();
    const GlobalManager* global = GlobalManager::Instance();
    const int money = global ? global->Money() : 0;
    if (_backpackLevel + 1 < settings.BackpackCount()) {
        _isUpgradeAllow = money >= settings.GetBackpackLevel(_backpackLevel + 1).price;
    } else if (_detectorLevel + 1 < settings.DetectorCount()) {
        _isUpgradeAllow = money >= settings.GetDetectorLevel(_detectorLevel + 1).price;
    } else {
        _isUpgradeAllow = false;
    }
}

void Bungalow::ShowAffordability() {
    const Settings& settings = Settings::Instance();
    const GlobalManager* global = GlobalManager::Instance();
    const int money = global ? global->Money() : 0;
    const bool backpackNext = _backpackLevel + 1 < settings.BackpackCount();
    const bool detectorNext = _detectorLevel + 1 < settings.DetectorCount();
    // An item at its highest level passes as affordable, which keeps its authored colours, and the
    // short circuit keeps a record past the last from being asked for.
    ShowAffordable(backpackBtn.Get(), backpackText.Get(),
                   !backpackNext || money >= settings.GetBackpackLevel(_backpackLevel + 1).price, _backpackLook);
    ShowAffordable(detectorBtn.Get(), detectorText.Get(),
                   !detectorNext || money >= settings.GetDetectorLevel(_detectorLevel + 1).price, _detectorLook);
}

void Bungalow::ShowAffordable(Button* button, Text* price, bool affordable, ButtonLook& look) {
    // The authored colours are the affordable look; a price out of reach greys the button and reddens the price.
    Image* image = button ? button->gameObject().GetComponent<Image>() : nullptr;
    // The colours are captured once, before the first tint; taken later, they could be the grey
    // and red set below, and the authored look would be lost.
    if (!look.taken) {
        if (image) look.button = image->color;
        if (price) look.price = price->color;
        look.taken = true;
    }
    if (image) image->color = affordable ? look.button : kUnaffordableButton;
    if (price) price->color = affordable ? look.price : kUnaffordablePrice;
}

void Bungalow::CloseBungalow() {
    if (UIManager* ui = UIManager::Instance()) ui->ToggleOverlay(false, true);
    OnCloseBungalow.Raise(false);
}
