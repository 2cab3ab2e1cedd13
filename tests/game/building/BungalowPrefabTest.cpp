// The bungalow as the scene files build it: one builder wires the shop to every part of its upgrade screen.
#include <gtest/gtest.h>

#include <string>

#include "engine/storage/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/building/Bungalow.h"
#include "game/core/Settings.h"
#include "game/prefabs/Prefabs.h"
#include "game/ui/GameUiFixture.h"
#include "support/AssetErrors.h"

namespace {

// Builds the scene from the real asset files, so a renamed object or a missing lamp in them fails
// here. The prefab builders are registered before the files are loaded, because the files are
// built from them.
class BungalowPrefabTest : public GameUiFixture {
protected:
    BungalowPrefabTest() {
        Resources::SetRoot(SANDSCAN_ASSETS_DIR);
        RegisterPlayerPrefabs();
        RegisterUiPrefabs();
        RegisterBuildingPrefabs();
        for (const char* file : {"scenes/Game/Player", "scenes/Game/UI", "scenes/Game/Bungalow"}) {
            LoadSceneFile(test.world(), file);
        }
        // The search may find nothing, so a test has to check the pointer before it reads any
        // field.
        bungalow = test.world().FindObjectOfType<Bungalow>();
    }

    // A field that was left unwired gives "(none)", so it shows up as a failed comparison and not
    // as a crash.
    static std::string NameOf(const Component* component) {
        return component ? component->gameObject().Name() : std::string("(none)");
    }

    Bungalow* bungalow = nullptr;
};

// Names are compared because every part was built from the files and the test holds no pointers of
// its own to compare with.
TEST_F(BungalowPrefabTest, SceneWiresTheShopToItsScreenAndItsSpotToTheDoor) {
    ASSERT_NE(bungalow, nullptr);
    EXPECT_EQ(NameOf(bungalow->closeBtn.Get()), "CloseButton");
    EXPECT_EQ(NameOf(bungalow->backpackBtn.Get()), "BackpackBuyButton");
    EXPECT_EQ(NameOf(bungalow->detectorBtn.Get()), "DetectorBuyButton");
    EXPECT_EQ(NameOf(bungalow->backpackText.Get()), "BackpackPrice");
    EXPECT_EQ(NameOf(bungalow->detectorText.Get()), "DetectorPrice");
    EXPECT_EQ(bungalow->levelOnImage, "Circle");
    const Settings& settings = Settings::Instance();
    // Level 0 has no lamp, so a table of 5 levels needs 4 lamps. The sizes are fatal checks
    // because the loop below indexes both lists.
    ASSERT_EQ(static_cast<int>(bungalow->backpackImages.size()), settings.BackpackCount() - 1);
    ASSERT_EQ(static_cast<int>(bungalow->detectorImages.size()), settings.DetectorCount() - 1);
    for (size_t i = 0; i < bungalow->backpackImages.size(); ++i) {
        // The order counts as well as the number: entry i must be the lamp with the number i.
        EXPECT_EQ(NameOf(bungalow->backpackImages[i].Get()), "BackpackLamp" + std::to_string(i));
        EXPECT_EQ(NameOf(bungalow->detectorImages[i].Get()), "DetectorLamp" + std::to_string(i));
    }
    // One frame runs the start step before the current offer is looked up.
    test.Frame();
    ASSERT_EQ(IUpgradeOffer::Current(), bungalow);
    const Transform* spot = IUpgradeOffer::Current()->UpgradeZone();
    ASSERT_NE(spot, nullptr);
    const GameObject* door = FindSceneObject(test.world(), "BungalowTrigger");
    ASSERT_NE(door, nullptr);
    // The spot and the door are separate objects, so their positions are compared, not their
    // identity.
    EXPECT_EQ(spot->Position(), door->transform().Position()) << "the arrow leads to the volume that opens the shop";
}

// The data is complete except for the detector lamps, where two are given for four levels. The
// objects it names come from the scene that the constructor loaded.
TEST_F(BungalowPrefabTest, TooFewLampsForTheLevelTableNamesTheField) {
    const nlohmann::json data{{"closeButton", "CloseButton"},
                              {"backpackButton", "BackpackBuyButton"},
                              {"detectorButton", "DetectorBuyButton"},
                              {"backpackText", "BackpackPrice"},
                              {"detectorText", "DetectorPrice"},
                              {"backpackImages", {"BackpackLamp0", "BackpackLamp1", "BackpackLamp2", "BackpackLamp3"}},
                              {"detectorImages", {"DetectorLamp0", "DetectorLamp1"}},
                              {"levelOnImage", "Circle"},
                              {"upgradeZone", "UpgradeZone"}};
    // Making the template is kept outside the error check, so the message can only come from the
    // build step.
    const Template made = TemplateRegistry::Make("Short", "Bungalow", data);
    const std::string message = AssetErrorOf([&] { made.build(*test.Create("Short"), made.Data()); });
    // Only this part of the message is fixed. It has to name the field and the number of lamps
    // needed.
    EXPECT_NE(message.find("field 'detectorImages': needs a lamp for each of the 4 levels above 0"), std::string::npos)
        << message;
}

}  // namespace
