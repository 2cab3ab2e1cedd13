#pragma once
// The small hunt of BuiltHuntTest plus the UI manager's money counter and the bungalow's upgrade screen.
#include <string>
#include <vector>

#include "game/building/Bungalow.h"
#include "game/ui/UIManager.h"
#include "tests/game/hunting/BuiltHuntFixture.h"

class BungalowGameTest : public BuiltHuntTest {
protected:
    /// The UI manager's money counter on its panel, and the bungalow's upgrade screen: two buy buttons with
    /// price texts, a lamp per level above 0 for each, and the close button.
    Bungalow* MakeBungalow() {
        moneyPanel = AddRect("MoneyPanel");
        auto* ui = test.Create("UIManager")->AddComponent<UIManager>();
        ui->moneyCounter = AddRect("MoneyCounter", &moneyPanel->transform());
        bungalow = test.Create("Bungalow")->AddComponent<Bungalow>();
        bungalow->closeBtn = AddRect("CloseButton")->gameObject().AddComponent<Button>();
        bungalow->backpackBtn = AddRect("BackpackBuyButton")->gameObject().AddComponent<Button>();
        bungalow->detectorBtn = AddRect("DetectorBuyButton")->gameObject().AddComponent<Button>();
        bungalow->backpackText = AddRect("BackpackPrice")->gameObject().AddComponent<Text>();
        bungalow->detectorText = AddRect("DetectorPrice")->gameObject().AddComponent<Text>();
        bungalow->levelOnImage = "Circle";
        for (int i = 0; i < 4; ++i) {
            for (auto* lamps : {&bungalow->backpackImages, &bungalow->detectorImages}) {
                auto* lamp = AddRect("Lamp")->gameObject().AddComponent<Image>();
                lamp->sprite = "Ring";
                lamps->emplace_back(lamp);
            }
        }
        upgradeZone = test.Create("UpgradeZone");
        upgradeZone->transform().SetPosition({-8.f, 0.f, 7.f});
        bungalow->upgradeZone = upgradeZone;
        return bungalow;
    }

    int LampsLit(const std::vector<Handle<Image>>& lamps) const {
        int lit = 0;
        for (const Handle<Image>& lamp : lamps) lit += lamp->sprite == "Circle" ? 1 : 0;
        return lit;
    }

    RectTransform* moneyPanel = nullptr;
    Bungalow* bungalow = nullptr;
    GameObject* upgradeZone = nullptr;
};
