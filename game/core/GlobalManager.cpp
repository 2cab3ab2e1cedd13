/*
 * Awake makes one object the holder and keeps it across scene loads; when the Venmarro callback
 * fires, Init fills the members from the store and opens the "Game" scene. From then on the
 * members are the working copy, and each setter updates its member together with the matching key.
 * Init must read before it calls LoadScene, because LoadScene writes all five members back over
 * the stored keys.
 */
#include "game/core/GlobalManager.h"

#include <algorithm>
#include <climits>

#include "engine/core/Singleton.h"
#include "engine/core/Clock.h"
#include "engine/core/World.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/tween/Tween.h"
#include "game/monetisation/Venmarro.h"

namespace {
constexpr const char* kMoney = "Money";
constexpr const char* kBackpackLevel = "BackpackLevel";
constexpr const char* kDetectorLevel = "DetectorLevel";
constexpr const char* kTreasure = "Treasure";
constexpr const char* kTutorial = "Tutorial";
}  // namespace

// A second game state destroys itself and leaves the start-up callback to the instance: the callback must not
// outlive the object it calls.
void GlobalManager::Awake() {
    if (!Singleton<GlobalManager>::Claim(_instance, *this)) return;
    World::Current().DontDestroyOnLoad(&gameObject());
    VenmarroSDK::Venmarro::OnInitialized = [this] { Init(); };
}

void GlobalManager::OnDestroy() {
    // A duplicate must not clear the callback on its way out, or the remaining instance would
    // never be initialised.
    if (_instance == this) VenmarroSDK::Venmarro::OnInitialized = nullptr;
    Singleton<GlobalManager>::Release(_instance, *this);
}

// The sum is formed in 64 bits before it is clamped: 2147483600 plus 100 is stored as 2147483647.
void GlobalManager::ChangeMoney(int value) {
    // Saturates instead of wrapping round.
    _money = static_cast<int>(std::clamp<long long>(static_cast<long long>(_money) + value, INT_MIN, INT_MAX));
    PlayerPrefs::SetInt(kMoney, _money);
}

void GlobalManager::SetBackpack(int value) {
    _backpackLevel = value;
    PlayerPrefs::SetInt(kBackpackLevel, value);
}

void GlobalManager::SetDetector(int value) {
    _detectorLevel = value;
    PlayerPrefs::SetInt(kDetectorLevel, value);
}

void GlobalManager::SetTreasure(int value) {
    _currentTreasure = value;
    PlayerPrefs::SetInt(kTreasure, value);
}

void GlobalManager::SetTutorialActivity(bool isActive) {
    _tutorialIsActive = isActive ? 1 : 0;
    PlayerPrefs::SetInt(kTutorial, _tutorialIsActive);
}

void GlobalManager::SaveAllData() {
    PlayerPrefs::WriteTogether([this] {
        PlayerPrefs::SetInt(kMoney, _money);
        PlayerPrefs::SetInt(kBackpackLevel, _backpackLevel);
        PlayerPrefs::SetInt(kDetectorLevel, _detectorLevel);
        PlayerPrefs::SetInt(kTreasure, _currentTreasure);
        PlayerPrefs::SetInt(kTutorial, _tutorialIsActive);
    });
}

void GlobalManager::WriteTogether(const std::function<void()>& changes) { PlayerPrefs::WriteTogether(changes); }

void GlobalManager::LoadScene(const std::string& name) {
    SaveAllData();
    // Tweens are stopped before the load, so none goes on driving objects of the scene being
    // replaced.
    Tween::KillAll(false);
    World::Current().LoadScene(name);
}

void GlobalManager::Init() {
    _money = PlayerPrefs::GetInt(kMoney, 0);
    _backpackLevel = PlayerPrefs::GetInt(kBackpackLevel, 0);
    _detectorLevel = PlayerPrefs::GetInt(kDetectorLevel, 0);
    _currentTreasure = PlayerPrefs::GetInt(kTreasure, 0);
    // Without a stored key the member keeps its initial 1, so a new player starts with the
    // tutorial active.
    if (PlayerPrefs::HasKey(kTutorial)) _tutorialIsActive = PlayerPrefs::GetInt(kTutorial, 1);
    LoadScene("Game");
}
