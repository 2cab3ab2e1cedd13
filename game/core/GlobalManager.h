#pragma once
// The one persistent holder of the player's progress. Lives in the boot scene and survives scene loads;
// every setter writes its key at once.
#include <functional>
#include <string>

#include "engine/core/Component.h"

class GlobalManager : public Component {
public:
    static GlobalManager* Instance() { return _instance; }

    int Money() const { return _money; }
    int BackpackLevel() const { return _backpackLevel; }
    int DetectorLevel() const { return _detectorLevel; }
    int CurrentTreasure() const { return _currentTreasure; }
    int TutorialIsActive() const { return _tutorialIsActive; }

    /// Adds `value` (may be negative) and stores the total, saturating at the int range.
    void ChangeMoney(int value);
    void SetBackpack(int value);
    void SetDetector(int value);
    void SetTreasure(int value);
    void SetTutorialActivity(bool isActive);
    void SaveAllData();
    /// Runs `changes` (calls to the setters above); the keys they write are committed together, so that a
    /// purchase never keeps the payment without the level.
    static void WriteTogether(const std::function<void()>& changes);
    /// Saves, stops every tween without completing it, and loads the scene in place of all others.
    void LoadScene(const std::string& name);
    /// Reads the saved progress and opens the game scene.
    void Init();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static inline GlobalManager* _instance = nullptr;

    int _money = 0;
    int _backpackLevel = 0;
    int _detectorLevel = 0;
    int _currentTreasure = 0;
    int _tutorialIsActive = 1;
};
