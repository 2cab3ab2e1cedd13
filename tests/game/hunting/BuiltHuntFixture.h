#pragma once
// A small hunt for the tests, made with the scene's own builders: the game state, the catalogue's point list,
// zone groups, a detector variant and a backpack.
#include <gtest/gtest.h>

#include <string>

#include "engine/physics/Collider.h"
#include "engine/scene/SceneFile.h"
#include "engine/services/Services.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/Resources.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GlobalManager.h"
#include "game/hunting/SpawnZone.h"
#include "game/hunting/SpawnZoneManager.h"
#include "game/hunting/TreasureDetector.h"
#include "game/hunting/TreasureManager.h"
#include "game/hunting/TreasurePoint.h"
#include "game/monetisation/Venmarro.h"
#include "game/prefabs/Prefabs.h"
#include "game/trade/Backpack.h"
#include "support/TestWorld.h"

class BuiltHuntTest : public ::testing::Test {
protected:
    BuiltHuntTest() {
        Services::ResetForTests();
        PlayerPrefs::Install(nullptr);
        Resources::SetRoot(SANDSCAN_ASSETS_DIR);
        TemplateLibrary::Clear();
        RegisterUiPrefabs();
        RegisterHuntPrefabs();
        TweenManager::Install(test.world());
        global = test.Create("GlobalManager")->AddComponent<GlobalManager>();
        manager = test.Create("TreasureManager")->AddComponent<TreasureManager>();
        pointTemplate = TemplateRegistry::Make(
            "TreasurePoint", "TreasurePoint",
            {{"radius", 0.5}, {"delay", 1.0}, {"rings", {{{"radius", 1.0}, {"width", 0.1}, {"color", "#FFFFFFCC"}}}}});
    }

    // The game state hands the publisher layer a callback to itself, which must not outlive this world.
    ~BuiltHuntTest() override { VenmarroSDK::Venmarro::OnInitialized = nullptr; }

    /// A detector variant built by `builder` at `position`, its head (-X) pointing along +z. Its reach and sector
    /// are the first detector level's.
    template <class T = TreasureDetector>
    T* MakeDetector(const std::string& builder, const Vector3& position = Vector3{0.f},
                    nlohmann::json extra = nlohmann::json::object()) {
        nlohmann::json data{{"volumeRadius", 0.45}, {"cone", {{"reach", 2}, {"height", 0}, {"color", "#FFFFFF80"}}}};
        data.update(extra);
        GameObject* object = test.world().Instantiate(TemplateRegistry::Make("Detector", builder, data), position,
                                                      Math::Euler(0.f, 90.f, 0.f));
        detectorVolume = object->GetComponent<SphereCollider>();
        return dynamic_cast<T*>(object->GetComponent<TreasureDetector>());
    }

    /// A point as the zones make it (one ring), listed like the tutorial point without a zone.
    TreasurePoint* MakePoint(const Vector3& position, bool listed = true) {
        GameObject* object = test.world().Instantiate(pointTemplate, position, Math::Identity);
        auto* point = object->GetComponent<TreasurePoint>();
        if (listed) manager->PointsList.push_back(point);
        return point;
    }

    /// One zone per group, each far from the others, of `count` points.
    SpawnZoneManager* MakeZones(int groups, int count = 3) {
        zones = test.Create("SpawnZoneManager")->AddComponent<SpawnZoneManager>();
        for (int i = 0; i < groups; ++i) {
            GameObject* object = test.Create("Zone" + std::to_string(i));
            object->transform().SetPosition({100.f * static_cast<float>(i + 1), 0.f, 0.f});
            auto* zone = object->AddComponent<SpawnZone>();
            zone->pointPrefab = pointTemplate;
            zone->size = {6.f, 1.f, 6.f};
            zone->treasureSpacing = 0.5f;
            zone->pointCount = count;
            zones->pulls.push_back(SpawnZonePull{{zone}});
        }
        return zones;
    }
    SpawnZone* Zone(int group) const { return zones->pulls[static_cast<size_t>(group)].zones.front().Get(); }

    Backpack* MakeBackpack(int capacity = 3) {
        backpack = test.Create("Backpack")->AddComponent<Backpack>();
        backpack->capacity = capacity;
        return backpack;
    }

    RectTransform* AddRect(const std::string& name, Transform* parent = nullptr) {
        return test.Create(name, parent)->AddComponent<RectTransform>();
    }

    TestWorld test;
    GlobalManager* global = nullptr;
    TreasureManager* manager = nullptr;
    Template pointTemplate;
    SphereCollider* detectorVolume = nullptr;
    SpawnZoneManager* zones = nullptr;
    Backpack* backpack = nullptr;
};
