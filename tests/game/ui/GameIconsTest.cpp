#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/render/UiSprites.h"
#include "engine/storage/Resources.h"
#include "game/scenes/Scenes.h"
#include "support/TestWorld.h"

namespace {

/// Every "sprite" named in `node`, at any depth.
void CollectSprites(const nlohmann::json& node, std::set<std::string>& sprites) {
    if (node.is_object()) {
        for (const auto& [key, value] : node.items()) {
            if (key == "sprite" && value.is_string()) sprites.insert(value.get<std::string>());
            CollectSprites(value, sprites);
        }
    } else if (node.is_array()) {
        for (const nlohmann::json& item : node) CollectSprites(item, sprites);
    }
}

/// The sprites of a scene file and of the files it includes.
void SceneSprites(const std::string& path, std::set<std::string>& sprites) {
    const nlohmann::json& scene = Resources::Load(path);
    for (const nlohmann::json& included : scene.value("include", nlohmann::json::array())) {
        SceneSprites(included.get<std::string>(), sprites);
    }
    CollectSprites(scene, sprites);
}

// An image whose sprite is unknown draws as a plain rectangle, so a game icon that is not registered before the
// scenes are built would go unnoticed.
TEST(GameIconsTest, EverySpriteOfTheGameSceneIsKnownOnceTheScenesAreRegistered) {
    Resources::SetRoot(SANDSCAN_ASSETS_DIR);
    TestWorld test;
    RegisterScenes(test.world());
    std::set<std::string> sprites;
    SceneSprites("scenes/Game", sprites);
    EXPECT_TRUE(sprites.contains("Backpack")) << "the scene names a game icon";
    for (const std::string& name : sprites) EXPECT_TRUE(UiSprites::Find(name)) << name;
    for (const char* icon : {"Coin", "Cash", "Gem", "Backpack", "Shovel", "Hand"}) {
        const std::optional<UiSprites::Sprite> sprite = UiSprites::Find(icon);
        ASSERT_TRUE(sprite) << icon;
        EXPECT_EQ(sprite->shape, UiSprites::Shape::Field) << icon;
        EXPECT_EQ(sprite->icon, icon);
    }
}

}  // namespace
