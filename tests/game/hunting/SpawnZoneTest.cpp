/*
 * Checks where a zone places its points, when it refills and how the manager switches between
 * groups of zones. Zone tests compare the zone's own list with the manager's PointsList, which are
 * separate records of the same points. Random placement is made predictable by a fixed seed, or by
 * a zone without extent whose candidates all coincide. The group tests read which zones are active
 * and how many points a spawn adds.
 */
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "game/hunting/SpawnZoneManager.h"
#include "tests/game/hunting/HuntFixture.h"

namespace {

class SpawnZoneTest : public HuntTest {};

struct SpacingCase {
    float spacing;
    bool accepted;
};

TEST_F(SpawnZoneTest, CandidateAtExactlyTheSpacingIsRejectedAndOneAHairFartherAccepted) {
    // The gap to the existing point must be greater than the spacing: 2 is not greater than 2, but
    // it is greater than 1.9999.
    for (const SpacingCase c : {SpacingCase{2.f, false}, SpacingCase{1.9999f, true}}) {
        // A zone of no extent puts every candidate on its origin, 2 units from its one point.
        SpawnZone* zone = MakeZone({0, 0, 0}, Vector3{0.f}, c.spacing, 1);
        MakePoint({2, 0, 0}, zone);
        GameObject* copy = test.world().Instantiate(PointTemplate(), &zone->transform());
        TreasurePoint* fresh = copy->GetComponent<TreasurePoint>();
        EXPECT_EQ(zone->SetPointPosition(*fresh), c.accepted) << c.spacing;
        EXPECT_EQ(fresh->gameObject().ActiveSelf(), c.accepted) << "a rejected point leaves the game at once";
        // Deactivation takes effect immediately, while destruction is only pending, so the object
        // can still be read here.
        EXPECT_EQ(fresh->gameObject().IsDestroyPending(), !c.accepted);
    }
}

TEST_F(SpawnZoneTest, FirstPointIsPlacedAtTheFirstCandidateInsideTheAxisAlignedRectangle) {
    SpawnZone* zone = MakeZone({10, 2, -4}, {6, 1, 2}, 3.f, 1);
    // Rotation and scale must have no effect: the expected ranges remain 10 plus or minus 3 in x
    // and -4 plus or minus 1 in z.
    zone->transform().SetEulerAngles({0, 45, 0});
    zone->transform().SetLocalScale(Vector3{3.f});
    Random::InitState(7);
    const float x = 10 + Random::Range(-3.f, 3.f);
    const float z = -4 + Random::Range(-1.f, 1.f);
    // Seeding again replays the draws made above, so the refill must draw x first and then z to
    // land on the predicted spot.
    Random::InitState(7);
    zone->RespawnPoints();
    ASSERT_EQ(zone->points.size(), 1u);
    const Vector3 placed = zone->points[0]->transform().Position();
    EXPECT_NEAR(placed.x, x, 1e-4f);
    EXPECT_NEAR(placed.y, 2.f, 1e-4f);
    EXPECT_NEAR(placed.z, z, 1e-4f);
    EXPECT_EQ(zone->points[0]->zone.Get(), zone);
    EXPECT_EQ(manager->PointsList.size(), 1u);
}

TEST_F(SpawnZoneTest, ZoneWithoutExtentPlacesOnePointPerRefill) {
    for (const float spacing : {0.f, 1.f}) {
        SpawnZone* zone = MakeZone({3, 0, 3}, {0, 1, 0}, spacing, 4);
        // The point from the previous pass would otherwise still be counted in the manager's list.
        manager->PointsList.clear();
        zone->RespawnPoints();
        // Four points are wanted, but a second candidate lies at distance 0 from the first, which
        // is not greater than a spacing of 0 or 1. The refill must therefore give up instead of
        // trying forever.
        EXPECT_EQ(zone->points.size(), 1u);
        EXPECT_EQ(manager->PointsList.size(), 1u);
    }
}

TEST_F(SpawnZoneTest, RefillsOnlyOnceEveryPointIsGone) {
    SpawnZone* zone = MakeZone({0, 0, 0}, {20, 1, 20}, 2.f, 3);
    zone->RespawnPoints();
    ASSERT_EQ(zone->points.size(), 3u);
    // The pointers are taken before the first removal, because removing a point changes the zone's
    // list.
    TreasurePoint* first = zone->points[0].Get();
    TreasurePoint* second = zone->points[1].Get();
    TreasurePoint* last = zone->points[2].Get();
    zone->RemovePoint(*first);
    zone->RemovePoint(*first);  // not there any more: nothing happens
    zone->RemovePoint(*second);
    zone->RespawnPoints();
    EXPECT_EQ(zone->points.size(), 1u) << "one point left: no refill";
    zone->RemovePoint(*last);
    zone->RespawnPoints();
    EXPECT_EQ(zone->points.size(), 3u);
    // Three points from each of two refills: removing a point from its zone leaves the manager's
    // list untouched.
    EXPECT_EQ(manager->PointsList.size(), 6u);
}

class SpawnZoneManagerTest : public HuntTest {
protected:
    SpawnZoneManagerTest() {
        zones = test.Create("Zones")->AddComponent<SpawnZoneManager>();
        for (int group = 0; group < 3; ++group) {
            SpawnZonePull& pull = zones->pulls.emplace_back();
            // Groups stand at x 0, 30 and 60 with zones at z 0 and 30, so zones 8 units wide do
            // not overlap.
            for (int i = 0; i < 2; ++i) pull.zones.emplace_back(MakeZone({group * 30.f, 0, i * 30.f}, {8, 1, 8}, 2, 2));
        }
        test.Frame();
    }
    // Lists the zones group by group, two entries each, so entries 2 and 3 belong to group 1.
    std::vector<bool> Shown() const {
        std::vector<bool> shown;
        for (const SpawnZonePull& pull : zones->pulls) {
            for (const Handle<SpawnZone>& zone : pull.zones) shown.push_back(zone->gameObject().ActiveSelf());
        }
        return shown;
    }
    SpawnZoneManager* zones = nullptr;
};

TEST_F(SpawnZoneManagerTest, ShowsOneGroupAndAnIndexBeyondHidesAllKeepingTheShownGroup) {
    zones->SpawnPoints();
    EXPECT_TRUE(manager->PointsList.empty()) << "no group selected yet";
    zones->SetActivePull(1);
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, true, true, false, false}));
    EXPECT_EQ(zones->ActivePull(), &zones->pulls[1]);
    zones->SpawnPoints();
    // Two shown zones with two points each.
    EXPECT_EQ(manager->PointsList.size(), 4u);
    // Valid indexes are 0 to 2, so 3 is the first one beyond the end.
    zones->SetActivePull(3);
    EXPECT_EQ(Shown(), std::vector<bool>(6, false));
    EXPECT_EQ(zones->ActivePull(), &zones->pulls[1]);
}

}  // namespace
