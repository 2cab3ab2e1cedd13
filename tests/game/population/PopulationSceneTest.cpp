/*
 * Runs the population on the game's own scene data in two ways. The first boots a headless Runtime
 * in process and steps it a frame at a time, reading the live world in between: one sale followed
 * from the backpack to the paid cash, and a long watch over the sunbed points. The second copies
 * the assets, breaks one thing in the scene JSON and starts the game on the copy, which must end
 * with exit code 1 and an error naming the file and the object. The in-process tests reach the
 * manager, shop and backpack through global instances, so they depend on the fixture having booted
 * the scene first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>

#include "app/Runtime.h"
#include "engine/core/World.h"
#include "engine/scene/SceneFile.h"
#include "engine/services/Services.h"
#include "game/hunting/Treasure.h"
#include "game/population/AICustomer.h"
#include "game/population/AIManager.h"
#include "game/population/AIMovement.h"
#include "game/population/Swimmer.h"
#include "game/trade/Backpack.h"
#include "game/trade/Cash.h"
#include "game/trade/CashContainer.h"
#include "game/trade/Shop.h"
#include "support/RunSandscan.h"

namespace {

// The real Game scene, booted in process: treasures carried into the shop are sold to the bus's customers.
class PopulationSceneTest : public ::testing::Test {
protected:
    // The services are reset before the Runtime is built, so that it starts on fresh ones.
    // Tutorial is preset to 0, the value a finished tutorial leaves behind, and the six frames
    // give the scene time to load and start before a test looks up its objects.
    PopulationSceneTest() {
        Services::ResetForTests();
        options.headless = true;
        options.frames = 100000;
        options.dataDir = data.Path();
        options.prefs = {{"Tutorial", "0"}};
        runtime = std::make_unique<Runtime>(options);
        Frames(6);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) runtime->Frame(0);
    }
    // `done` is asked before each frame and once more after the last, so a condition met by the
    // final frame still counts, and with `frames` at 0 it is simply read once.
    bool RunUntil(const std::function<bool()>& done, int frames) {
        for (int i = 0; i < frames && !done(); ++i) runtime->Frame(0);
        return done();
    }

    // Members are destroyed in reverse order, so the runtime goes first and its data directory is
    // still there while it shuts down.
    TempDir data;
    Options options;
    std::unique_ptr<Runtime> runtime;
};

TEST_F(PopulationSceneTest, DeliveredTreasuresAreBoughtAndPaidIntoTheGrid) {
    AIManager* manager = AIManager::Instance();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->Customers().size(), 16u);
    const int prices[] = {3, 21, 250};
    int owed = 0;
    for (const int price : prices) {
        GameObject* made = World::Current().Instantiate(TemplateLibrary::Get("Can"), &Backpack::Instance()->transform());
        Treasure* treasure = made->GetComponent<Treasure>();
        treasure->price = price;
        Backpack::Instance()->AddItemToBackpack(*treasure);
        // The sum comes from the customer's own split into bundles rather than from the price, so
        // rounding to whole bundles cannot upset the comparison with the cash in the container.
        owed += AICustomer::BundleCount(static_cast<float>(price)) * AICustomer::BundleValue(static_cast<float>(price));
    }
    const Transform* store = World::Current().Find("StoreTrigger") ? &World::Current().Find("StoreTrigger")->transform()
                                                                   : nullptr;
    ASSERT_NE(store, nullptr);
    ASSERT_EQ(runtime->Teleport(store->Position().x, store->Position().z), "");
    // Standing at the store trigger delivers the backpack's treasures, and the stock sends the bus
    // off, so a bus that leaves Parked shows that the delivery was noticed.
    ASSERT_TRUE(RunUntil([&] { return manager->CurrentBusState() != AIManager::BusState::Parked; }, 120));
    ASSERT_TRUE(RunUntil([&] { return manager->CurrentBusState() == AIManager::BusState::Waiting; }, 600));
    // One customer comes out for each of the three treasures, and the other 13 of the pool of 16
    // stay behind.
    EXPECT_EQ(manager->ActiveCustomers().size(), 3u);
    // Away from the grid, so that the player does not collect the cash.
    ASSERT_EQ(runtime->Teleport(-8.f, 14.f), "");
    // The bus is parked again only at the end of the trip, so the counter, the cash and the pool
    // are compared after that and not while customers are still paying.
    ASSERT_TRUE(RunUntil([&] { return manager->CurrentBusState() == AIManager::BusState::Parked; }, 60 * 60));
    EXPECT_TRUE(Shop::Instance()->Treasures().empty());
    int paid = 0;
    for (const Handle<Products::Product>& bundle : Shop::Instance()->CashContainer()->Products()) {
        // Anything in the container that is not cash is left out of this sum but would still show
        // in the size check below.
        if (const auto* cash = dynamic_cast<const Products::Cash*>(bundle.Get())) paid += cash->Price;
    }
    EXPECT_EQ(Shop::Instance()->CashContainer()->Products().size(), 1u + 3u + 5u);
    EXPECT_EQ(paid, owed);
    for (const Handle<AICustomer>& customer : manager->Customers()) {
        EXPECT_EQ(customer->CurrentState(), AICustomer::State::Pooled);
    }
}

// The authored beach: visitors walk and rest for minutes while every sunbed point stays with one holder at most.
TEST_F(PopulationSceneTest, TheBeachIsPopulatedAndNoSunbedPointIsEverHeldTwice) {
    AIManager* manager = AIManager::Instance();
    ASSERT_NE(manager, nullptr);
    ASSERT_GE(manager->Visitors().size(), 20u);
    EXPECT_GE(World::Current().FindObjectsOfType<Swimmer>().size(), 3u);
    // Each authored point names itself SunbedPoint<n>.
    size_t total = 0;
    while (World::Current().Find("SunbedPoint" + std::to_string(total))) ++total;
    // The count stops at the first missing index, so the names have to run from 0 without a gap
    // for it to match the manager's points.
    ASSERT_GT(total, 0u);
    int rested = 0;
    for (int frame = 0; frame < 60 * 90; ++frame) {
        runtime->Frame(0);
        // Collects the free points and the targets of visitors on a sunbed activity, walking there
        // or resting. A multiset keeps duplicates, which the checks below depend on.
        std::multiset<const GameObject*> points;
        for (const Handle<GameObject>& point : manager->sunbeds) points.insert(point.Get());
        for (const Handle<AIMovement>& visitor : manager->Visitors()) {
            const AIMovement::MovementType type = visitor->Type();
            if (type == AIMovement::MovementType::SunbedLaying || type == AIMovement::MovementType::SunbedSitting) {
                points.insert(visitor->Target());
                // Adds one for each frame a visitor rests, so this counts frames and not visits.
                rested += visitor->IsDestinationReached();
            }
        }
        // A lost point makes the count too small, and one held twice, or held while still free,
        // makes it too large. The set in the next check drops duplicates, so one loss hidden by
        // one duplicate is caught as well.
        ASSERT_EQ(points.size(), total) << "frame " << frame;
        ASSERT_EQ(std::set<const GameObject*>(points.begin(), points.end()).size(), total) << "frame " << frame;
    }
    EXPECT_GT(rested, 0) << "visitors reach the sunbeds";
}

// Returns a pointer into `scene`, or null when no object has the name. The callers below
// dereference it unchecked, so they may only ask for objects the scene has. They cast the const
// away to edit in place, which the language allows because the JSON itself is not const.
const nlohmann::json* ObjectData(nlohmann::json& scene, const std::string& name) {
    for (nlohmann::json& object : scene["objects"]) {
        if (object["name"] == name) return &object["data"];
    }
    return nullptr;
}

// One way to break the scene. `edit` changes the two parsed files in place and `message` must turn
// up in the error output. `name` becomes part of the test's name, so it may hold only letters,
// digits and underscores.
struct BrokenScene {
    const char* name;
    std::function<void(nlohmann::json& game, nlohmann::json& population)> edit;
    const char* message;
};

class PopulationAssetTest : public ::testing::TestWithParam<BrokenScene> {};

// A missing or malformed file makes the parse throw, which fails the test before the game is run.
nlohmann::json ReadJson(const std::filesystem::path& path) { return nlohmann::json::parse(std::ifstream(path)); }

// Returns straight after the erase, because the iterator is no longer valid then. FAIL leaves only
// this function, so the test body goes on after it.
void EraseObject(nlohmann::json& scene, const std::string& name) {
    auto& objects = scene["objects"];
    for (auto it = objects.begin(); it != objects.end(); ++it) {
        if ((*it)["name"] == name) {
            objects.erase(it);
            return;
        }
    }
    FAIL() << "no object " << name;
}

// The game refuses a scene in which customers could not walk or the bus or shop is missing, naming the file
// and the object.
TEST_P(PopulationAssetTest, BrokenPopulationSceneIsAnAssetError) {
    TempDir assets;
    // The whole asset tree is copied because the case overwrites two of its files, and the game
    // still needs the rest to load.
    std::filesystem::copy(SANDSCAN_ASSETS_DIR, assets.Path(), std::filesystem::copy_options::recursive);
    const auto gamePath = assets.Path() / "scenes" / "Game.json";
    const auto populationPath = assets.Path() / "scenes" / "Game" / "Population.json";
    nlohmann::json game = ReadJson(gamePath);
    nlohmann::json population = ReadJson(populationPath);
    GetParam().edit(game, population);
    // The temporary stream closes at the end of the statement, so both files are fully written
    // before the game starts.
    std::ofstream(gamePath) << game.dump(2);
    std::ofstream(populationPath) << population.dump(2);
    TempDir save;
    const RunResult run = RunHeadless({"--frames", "3", "--data-dir", save.Path().string()},
                                      {"SANDSCAN_ASSETS=" + assets.Path().string()});
    EXPECT_EQ(run.exitCode, 1) << run.err;
    // This also holds for NoShop, which edits Game.json: the complaint comes from AIManager, and
    // that object lives in Population.json.
    EXPECT_NE(run.err.find("Population.json"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(GetParam().message), std::string::npos) << run.err;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PopulationAssetTest,
    ::testing::Values(
        BrokenScene{"NoWalkableGround",
                    [](nlohmann::json&, nlohmann::json& population) { EraseObject(population, "BeachNavMesh"); },
                    "object 'AIManager': customers walk on a navigation mesh, but no NavMeshSurface"},
        BrokenScene{"EmptyWalkableGround",
                    [](nlohmann::json&, nlohmann::json& population) {
                        // Takes the navigation mesh to be the first object in the file. The
                        // expected message names BeachNavMesh, so a change of order shows up as a
                        // failure.
                        population["objects"][0]["data"]["size"] = {0, 51};
                    },
                    "object 'BeachNavMesh': field 'size'"},
        BrokenScene{"NoBus",
                    [](nlohmann::json&, nlohmann::json& population) {
                        // With both the bus and its doors gone, the error must speak of the bus;
                        // the doors get their own case below.
                        EraseObject(population, "BusDoors");
                        EraseObject(population, "Bus");
                    },
                    "object 'AIManager': field 'bus'"},
        BrokenScene{"NoDoors",
                    [](nlohmann::json&, nlohmann::json& population) { EraseObject(population, "BusDoors"); },
                    "object 'AIManager': field 'doors'"},
        BrokenScene{"NoShop",
                    [](nlohmann::json& game, nlohmann::json&) {
                        // The shop comes in through an include of the main scene, so this case
                        // edits `game` and leaves the population alone.
                        auto& include = game["include"];
                        include.erase(std::find(include.begin(), include.end(), "scenes/Game/Trade"));
                    },
                    "object 'AIManager': customers need a shop"},
        BrokenScene{"VisitorsWithoutATemplate",
                    [](nlohmann::json&, nlohmann::json& population) {
                        const_cast<nlohmann::json*>(ObjectData(population, "AIManager"))->erase("botPrefab");
                    },
                    "object 'AIManager': field 'botPrefab'"},
        BrokenScene{"SwimmersWithoutTextures",
                    [](nlohmann::json&, nlohmann::json& population) {
                        const_cast<nlohmann::json*>(ObjectData(population, "AIManager"))->erase("swimmerTextures");
                    },
                    "object 'Swimmer0': swimmers need swimmer palettes"},
        BrokenScene{"SunbedPointWithoutASunbed",
                    [](nlohmann::json&, nlohmann::json& population) {
                        for (nlohmann::json& object : population["objects"]) {
                            if (object["name"] == "SunbedPoint0") object.erase("parent");
                        }
                    },
                    "object 'AIManager': field 'sunbeds': the sunbed point 'SunbedPoint0' has no sunbed parent"}),
    [](const ::testing::TestParamInfo<BrokenScene>& param) { return std::string(param.param.name); });

}  // namespace
