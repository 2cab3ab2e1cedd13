#pragma once
// The bungalow's upgrade shop. Its screen opens when the player walks in: a buy button, a price text and a row
// of level lamps for the backpack and for the detector, and a close button that slides the screen away and lets
// the player walk again. One frame after start it applies the saved levels: the backpack's capacity, the
// detector's level and the zone group of that level. Every frame it works out whether the next upgrade is
// affordable, for the pointer arrow that leads the player here. It is the tutorial's upgrade offer.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Notification.h"
#include "engine/math/Math.h"
#include "game/hunting/IUpgradeOffer.h"

class Button;
class Image;
class Text;
struct BackpackLevel;
struct DetectorLevel;
struct EquipmentLevel;

class Bungalow : public Component, public IUpgradeOffer {
public:
    /// Raised with false when the upgrade screen is closed.
    static inline Notification<bool> OnCloseBungalow;

    /// Shown instead of a price at the highest level.
    static constexpr const char* kFullText = "Full";
    static constexpr float kShakeSeconds = 0.1f;
    static constexpr float kShakeStrength = 50.f;
    static constexpr int kShakeVibrato = 10;
    /// How near its shown place the upgrade screen counts as up (for the gamepad's B).
    static constexpr float kShownSlack = 100.f;
    static constexpr float kShakeRandomness = 90.f;
    /// A buy button whose price is out of reach, and its price.
    static constexpr Color kUnaffordableButton{0.62f, 0.6f, 0.57f, 1.f};
    static constexpr Color kUnaffordablePrice{1.f, 0.78f, 0.74f, 1.f};

    // Set in the scene.
    Handle<Button> closeBtn;
    Handle<Button> backpackBtn;
    Handle<Button> detectorBtn;
    /// The price of the next level, or "Full".
    Handle<Text> backpackText;
    Handle<Text> detectorText;
    /// The sprite of a lit lamp.
    std::string levelOnImage;
    /// One lamp per level above 0: lamp k is lit from level k + 1 on.
    std::vector<Handle<Image>> backpackImages;
    std::vector<Handle<Image>> detectorImages;
    /// The spot in front of the bungalow that the pointer arrow points at.
    Handle<GameObject> upgradeZone;

    static Bungalow* Instance() { return _instance; }
    Transform* UpgradeZone() const override;
    /// The next upgrade is affordable: the next backpack level, or once the backpack is at its highest, the
    /// next detector level.
    bool IsUpgradeAllow() const override { return _isUpgradeAllow; }
    int CurrentBackpackLevel() const { return _backpackLevel; }
    int CurrentDetectorLevel() const { return _detectorLevel; }
    /// Applies the saved levels, once: whichever start-up routine needs them first runs it.
    void ApplySavedLevels() override;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    static inline Bungalow* _instance = nullptr;

    Routine LoadData();
    void UpgradeBackpack(const BackpackLevel& backpack);
    void UpgradeDetector(const DetectorLevel& detector);
    /// The purchase rule: the new level, with `improved` telling whether the money sufficed.
    int UpgradeEquipment(const EquipmentLevel& equipment, int level, bool& improved);
    void UpdateUI(Image* image, Text* text, const std::string& price);
    void CheckAllowUpgrades();
    void BuyBackpack();
    void BuyDetector();
    void CloseBungalow();
    void ShakeMoneyPanel();
    struct ButtonLook {
        Color button, price;
        bool taken = false;
    };
    void ShowAffordability();
    static void ShowAffordable(Button* button, Text* price, bool affordable, ButtonLook& look);

    int _backpackLevel = 0;
    int _detectorLevel = 0;
    bool _isUpgradeAllow = false;
    bool _isLoaded = false;
    ButtonLook _backpackLook, _detectorLook;
    Notification<>::Token _closeToken = 0;
    Notification<>::Token _backpackToken = 0;
    Notification<>::Token _detectorToken = 0;
};
