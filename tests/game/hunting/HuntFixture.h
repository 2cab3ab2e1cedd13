/*
 * Gives hunt tests a fresh world with one treasure manager, and builders that assemble templates
 * and scene objects in code. MakePoint depends on that manager, because it enters the point in the
 * manager's list and, if a zone is given, in the zone's list too. MakeDetector also stores the
 * collider it creates, so that a test can hand it to a point's trigger method without running
 * physics.
 */
#pragma once
// A small hunt built in code: a treasure manager, points, zones, a detector and a backpack.
#include <gtest/gtest.h>

#include <string>

#include "engine/physics/Collider.h"
#include "engine/services/Services.h"
#include "engine/storage/KeyValueStore.h"
#include "game/hunting/SectorDetector.h"
#include "game/hunting/SpawnZone.h"
#include "game/hunting/Treasure.h"
#include "game/hunting/TreasureManager.h"
#include "game/hunting/TreasurePoint.h"
#include "game/trade/Backpack.h"
#include "support/TestWorld.h"

/// A point as the scene builds it: the point and its trigger volume.
inline Template PointTemplate(float radius = 0.5f) {
    // The radius is captured by value because the builder runs later, when this function has
    // already returned.
    return Template{"TreasurePoint", [radius](GameObject& root, const nlohmann::json&) {
                        root.AddComponent<TreasurePoint>();
                        auto* volume = root.AddComponent<SphereCollider>();
                        volume->isTrigger = true;
                        volume->radius = radius;
                    }};
}

inline Template TreasureTemplate(const std::string& name, int price, bool isChest = false) {
    return Template{name, [price, isChest](GameObject& root, const nlohmann::json&) {
                        auto* treasure = root.AddComponent<Treasure>();
                        treasure->price = price;
                        treasure->isChest = isChest;
                        treasure->model = root.GetWorld().CreateObject("Model", &root.transform());
                    }};
}

class HuntTest : public ::testing::Test {
protected:
    // Services and player prefs are reached through static calls and would carry over from one
    // test to the next, so both are set up before the manager is created.
    HuntTest() {
        Services::ResetForTests();
        PlayerPrefs::Install(nullptr);
        manager = test.Create("TreasureManager")->AddComponent<TreasureManager>();
    }

    // The cast is to a reference, so it throws std::bad_cast if another haptics service is
    // installed, instead of giving a null pointer.
    RecordingHaptics& Haptics() { return dynamic_cast<RecordingHaptics&>(Services::Haptics()); }

    /// A point at `position`, listed like a zone point (or like the tutorial point without a zone).
    TreasurePoint* MakePoint(const Vector3& position, SpawnZone* zone = nullptr) {
        GameObject* object = test.world().Instantiate(PointTemplate(), position, Math::Identity,
                                                      zone ? &zone->transform() : nullptr);
        auto* point = object->GetComponent<TreasurePoint>();
        manager->PointsList.emplace_back(point);
        if (zone) {
            // Zone and point must refer to each other, as they do after a refill: the zone counts
            // its points in the list, and the point names its zone.
            zone->points.emplace_back(point);
            point->zone = zone;
        }
        return point;
    }

    SpawnZone* MakeZone(const Vector3& position, const Vector3& size, float spacing, int count) {
        GameObject* object = test.Create("Zone");
        object->transform().SetPosition(position);
        auto* zone = object->AddComponent<SpawnZone>();
        zone->pointPrefab = PointTemplate();
        // The size is a full extent centred on the position: 6 along x lets candidates fall from 3
        // below to 3 above it.
        zone->size = size;
        zone->treasureSpacing = spacing;
        zone->pointCount = count;
        return zone;
    }

    /// A detector at `position` whose head (-X) points along `yaw` degrees about y; its volume is tagged.
    SectorDetector* MakeDetector(const Vector3& position, float yaw = 0.f) {
        GameObject* object = test.Create("Detector");
        object->SetTag(TreasurePoint::kDetectorTag);
        object->transform().SetPosition(position);
        object->transform().SetEulerAngles({0.f, yaw, 0.f});
        // With the default point radius of 0.5, this volume touches a point whose centre is less
        // than 1 unit away.
        detectorVolume = object->AddComponent<SphereCollider>();
        detectorVolume->isTrigger = true;
        detectorVolume->radius = 0.5f;
        return object->AddComponent<SectorDetector>();
    }

    Backpack* MakeBackpack(int capacity) {
        auto* backpack = test.Create("Backpack")->AddComponent<Backpack>();
        backpack->capacity = capacity;
        return backpack;
    }

    TestWorld test;
    TreasureManager* manager = nullptr;
    // Null until MakeDetector runs; a second call replaces it with the newer detector's collider.
    SphereCollider* detectorVolume = nullptr;
};
