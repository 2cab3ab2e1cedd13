/*
 * Checks how purchasing areas are saved as one JSON list under a single key and restored from it
 * by name. Areas register with the manager in their start frame and the manager applies the stored
 * records one frame later, so the tests step two frames to load. A record has to parse and then
 * pass the area's own CanRestore before it reaches SetSavableData. The later tests feed damaged
 * text in and expect each bad record to be dropped without harming the others.
 */
#include "game/core/SaveManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "engine/storage/KeyValueStore.h"
#include "game/core/ISavableArea.h"
#include "support/CaseName.h"
#include "support/TestWorld.h"

namespace {

/// An area as the manager sees it. Restoring a built record asks for a save, as a purchasing area does.
class FakeArea : public Component, public ISavableArea {
public:
    // The highest bank CanRestore accepts, which makes 1001 the first value to be refused.
    int price = 1000;
    int bank = 0;
    bool built = false;
    // Counts restore calls, so a test can tell an untouched area from one restored to the values
    // it already had.
    int restores = 0;

    PurchasingAreaSavableData GetSavableData() const override { return {gameObject().Name(), bank, built}; }
    void SetSavableData(const PurchasingAreaSavableData& data) override {
        ++restores;
        bank = data.currentBank;
        // Both fields are assigned before the save request below, so a save made at that moment
        // already holds this record.
        built = data.isBuilt;
        if (built && SaveManager::Instance()) SaveManager::Instance()->SaveData();
    }
    bool CanRestore(const PurchasingAreaSavableData& data) const override {
        return data.currentBank >= 0 && data.currentBank <= price;
    }

protected:
    void Start() override {
        // Registration waits for the area's first frame; creating the area is not enough for the
        // manager to know it.
        if (SaveManager::Instance()) SaveManager::Instance()->RegisterPurchasingArea(*this);
    }
};

class SaveManagerTest : public ::testing::Test {
protected:
    SaveManagerTest() {
        // With null installed the preference calls still work, and each test begins without an
        // "Areas" key.
        PlayerPrefs::Install(nullptr);
        manager = test.Create("SaveManager")->AddComponent<SaveManager>();
    }
    ~SaveManagerTest() override { PlayerPrefs::Install(nullptr); }

    FakeArea* Area(const std::string& name, int bank = 0, bool built = false) {
        auto* area = test.Create(name)->AddComponent<FakeArea>();
        // Set after the component is added but before any frame runs, so these values act as the
        // state authored in the scene.
        area->bank = bank;
        area->built = built;
        return area;
    }
    /// Runs the start frame and the frame after it, in which the saved areas are restored.
    void StartAndLoad() { test.Frames(2); }

    TestWorld test;
    SaveManager* manager = nullptr;
};

TEST_F(SaveManagerTest, SaveWritesEveryAreaInRegistrationOrderWithoutWhitespace) {
    manager->SaveData();
    // No areas gives an empty list, not an empty text, which would count as unreadable when
    // loaded.
    EXPECT_EQ(PlayerPrefs::GetString("Areas"), "[]");

    FakeArea* first = Area("Area1", 500, false);
    // 2000 lies above the price of 1000 and is still written: the range is checked when restoring,
    // not when saving.
    Area("Area2", 2000, true);
    test.Frame();
    manager->RegisterPurchasingArea(*first);
    ASSERT_EQ(manager->Areas().size(), 2u) << "registering twice leaves one entry";
    manager->SaveData();
    EXPECT_EQ(PlayerPrefs::GetString("Areas"),
              R"([{"name":"Area1","currentBank":500,"isBuilt":false},{"name":"Area2","currentBank":2000,"isBuilt":true}])");
}

TEST_F(SaveManagerTest, WithoutAKeyNothingIsRestoredOrWritten) {
    FakeArea* area = Area("Area1", 300);
    StartAndLoad();
    EXPECT_EQ(area->restores, 0);
    EXPECT_EQ(area->bank, 300);
    // Loading alone must not create the key.
    EXPECT_FALSE(PlayerPrefs::HasKey("Areas"));
}

TEST_F(SaveManagerTest, RecordsAreMatchedByNameOneFrameAfterStart) {
    // The record without an area comes first, to show that it does not stop the ones after it.
    PlayerPrefs::SetString("Areas", R"([{"name":"Gone","currentBank":7,"isBuilt":false},)"
                                    R"({"name":"Area1","currentBank":400,"isBuilt":false}])");
    FakeArea* area = Area("Area1");
    FakeArea* twin = Area("Area1");
    FakeArea* other = Area("Area2", 50);
    testing::internal::CaptureStderr();
    test.Frame();
    EXPECT_EQ(area->bank, 0) << "not in the start frame: areas register in it";
    test.Frame();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(area->bank, 400);
    EXPECT_EQ(twin->bank, 400) << "areas of one name share the first record";
    EXPECT_EQ(other->bank, 50) << "an area without a record keeps its scene state";
    EXPECT_NE(err.find("\"Areas\""), std::string::npos) << err;
    EXPECT_NE(err.find("Gone"), std::string::npos) << "the unknown record is named: " << err;

    // A save is built from the registered areas alone, so records that matched none are not
    // carried along.
    manager->SaveData();
    EXPECT_EQ(PlayerPrefs::GetString("Areas").find("Gone"), std::string::npos) << "dropped by the next save";
}

TEST_F(SaveManagerTest, RestoringABuiltAreaDoesNotOverwriteTheAreasAfterIt) {
    // Area1 asks for a save while it is being restored, when Area2 still has bank 0. Saving at
    // once would replace Area2's 300 with 0, so the request has to wait. The bank of 1000 also
    // shows that the price itself is still accepted.
    const std::string saved = R"([{"name":"Area1","currentBank":1000,"isBuilt":true},)"
                              R"({"name":"Area2","currentBank":300,"isBuilt":false}])";
    PlayerPrefs::SetString("Areas", saved);
    FakeArea* built = Area("Area1");
    FakeArea* partial = Area("Area2");
    StartAndLoad();
    EXPECT_TRUE(built->built);
    EXPECT_EQ(partial->bank, 300);
    EXPECT_EQ(PlayerPrefs::GetString("Areas"), saved) << "saved once, after every record was applied";
}

struct BadText {
    std::string name;
    std::string text;
    /// Banks of Area1 and Area2 (scene state 10 and 20) after the load.
    int first;
    int second;
    /// The text is no list at all, so the store keeps it as it was.
    bool unreadable;
};

class SaveManagerBadTextTest : public SaveManagerTest, public ::testing::WithParamInterface<BadText> {};

TEST_P(SaveManagerBadTextTest, BadRecordsChangeNoAreaAndAreReportedInOneLine) {
    const BadText& c = GetParam();
    PlayerPrefs::SetString("Areas", c.text);
    FakeArea* first = Area("Area1", 10);
    FakeArea* second = Area("Area2", 20);
    testing::internal::CaptureStderr();
    StartAndLoad();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(first->bank, c.first);
    EXPECT_EQ(second->bank, c.second);
    // Several records here claim isBuilt true; a refused record must not pass on that flag either.
    EXPECT_FALSE(first->built || second->built);
    // One line per load, however the text is broken.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("\"Areas\""), std::string::npos) << err;
    if (c.unreadable) {
        EXPECT_EQ(PlayerPrefs::GetString("Areas"), c.text) << "kept until the first real save";
    }
}

// Follows or precedes a bad record in the cases below. Area2 moving from 20 to 200 proves that one
// bad record does not discard the list.
const std::string kGood = R"({"name":"Area2","currentBank":200,"isBuilt":false})";

// The first four texts are no list, so both areas keep 10 and 20. In the others only the bad
// record is dropped. 4294967396 is 2^32 + 100: cut to 32 bits it would become 100, a bank Area1
// could hold, so the range must be checked before narrowing. In DuplicateName the second record's
// 900 would be valid by itself, but the first record of a name wins.
INSTANTIATE_TEST_SUITE_P(
    Cases, SaveManagerBadTextTest,
    ::testing::Values(
        BadText{"NotJson", "[{\"name\":\"Area1\",", 10, 20, true},
        BadText{"Empty", "", 10, 20, true},
        BadText{"Object", R"({"name":"Area1","currentBank":5,"isBuilt":false})", 10, 20, true},
        BadText{"Number", "42", 10, 20, true},
        BadText{"RecordIsNoObject", "[\"Area1\"," + kGood + "]", 10, 200, false},
        BadText{"MissingBank", R"([{"name":"Area1","isBuilt":true},)" + kGood + "]", 10, 200, false},
        BadText{"BankIsText", R"([{"name":"Area1","currentBank":"5","isBuilt":false},)" + kGood + "]", 10, 200,
                false},
        BadText{"BankIsFraction", R"([{"name":"Area1","currentBank":5.5,"isBuilt":false},)" + kGood + "]", 10, 200,
                false},
        BadText{"BuiltIsNumber", R"([{"name":"Area1","currentBank":5,"isBuilt":1},)" + kGood + "]", 10, 200, false},
        BadText{"NameIsNumber", R"([{"name":1,"currentBank":5,"isBuilt":false},)" + kGood + "]", 10, 200, false},
        BadText{"NegativeBank", R"([{"name":"Area1","currentBank":-5,"isBuilt":false},)" + kGood + "]", 10, 200,
                false},
        BadText{"BankBeyondInt", R"([{"name":"Area1","currentBank":4294967396,"isBuilt":false},)" + kGood + "]",
                10, 200, false},
        BadText{"BankBeyondPrice", R"([{"name":"Area1","currentBank":1001,"isBuilt":true},)" + kGood + "]", 10,
                200, false},
        BadText{"UnknownName", R"([{"name":"Elsewhere","currentBank":5,"isBuilt":false},)" + kGood + "]", 10, 200,
                false},
        BadText{"DuplicateName", "[" + kGood + R"(,{"name":"Area2","currentBank":900,"isBuilt":true}])", 10, 200,
                false}),
    NamedCase());

/// Mutations of a valid text: flipped, inserted and dropped characters, swapped spans and JSON-ish tokens.
std::string Mutate(std::string text, std::mt19937& random) {
    static const std::vector<std::string> tokens{"[", "]", "{", "}", ",", ":", "\"", "-", "1e9", "99999999999",
                                                 "true", "null", "\"name\"", "\"Area1\"", "0", "\\u0000", "\xff"};
    const int edits = std::uniform_int_distribution<int>(1, 4)(random);
    // An erase can empty the text, and size() - 1 would then wrap around, so emptiness is tested
    // before every edit.
    for (int e = 0; e < edits && !text.empty(); ++e) {
        const size_t at = std::uniform_int_distribution<size_t>(0, text.size() - 1)(random);
        switch (std::uniform_int_distribution<int>(0, 4)(random)) {
            // Any byte may be written, including zero and bytes that are not valid UTF-8.
            case 0: text[at] = static_cast<char>(std::uniform_int_distribution<int>(0, 255)(random)); break;
            // erase stops at the end of the text, so a count reaching past it is harmless.
            case 1: text.erase(at, std::uniform_int_distribution<size_t>(1, 8)(random)); break;
            case 2: text.insert(at, tokens[std::uniform_int_distribution<size_t>(0, tokens.size() - 1)(random)]); break;
            case 3: {
                // May pick the same position as at, in which case this edit changes nothing.
                const size_t other = std::uniform_int_distribution<size_t>(0, text.size() - 1)(random);
                std::swap(text[at], text[other]);
                break;
            }
            // Repeats the beginning: "abcdef" with at = 3 becomes "abcabcdef".
            default: text = text.substr(0, at) + text; break;
        }
    }
    return text;
}

TEST_F(SaveManagerTest, MutatedTextsNeverCrashAndLeaveEveryAreaInARangeItCanHold) {
    FakeArea* first = Area("Area1", 10);
    FakeArea* second = Area("Area2", 20);
    // Lets both areas register. From here on the texts go straight to SetAreasData instead of
    // through the store.
    test.Frame();
    const std::string valid = R"([{"name":"Area1","currentBank":400,"isBuilt":false},)"
                              R"({"name":"Area2","currentBank":1000,"isBuilt":true}])";
    // A fixed seed repeats the same sequence of texts on every run, and the trace below prints the
    // text that failed.
    std::mt19937 random(20240611);
    testing::internal::CaptureStderr();
    int readable = 0;
    for (int i = 0; i < 3000; ++i) {
        // Reset each round, so the checks judge this text alone and not what an earlier one left
        // behind.
        first->bank = 10, first->built = false;
        second->bank = 20, second->built = false;
        const std::string text = Mutate(valid, random);
        SCOPED_TRACE(text);
        manager->SetAreasData(text);
        for (const FakeArea* area : {first, second}) {
            EXPECT_GE(area->bank, 0);
            EXPECT_LE(area->bank, area->price);
        }
        std::vector<std::string> problems;
        const auto records = SaveManager::ReadAreasData(text, problems);
        // No result means the text is no list at all. A list with bad records still yields its
        // good ones and lists the rest in problems.
        if (!records) continue;
        ++readable;
        // What is read back writes out and reads in again unchanged.
        std::vector<std::string> again;
        EXPECT_EQ(SaveManager::ReadAreasData(SaveManager::WriteAreasData(*records), again), records);
        EXPECT_TRUE(again.empty());
    }
    testing::internal::GetCapturedStderr();
    EXPECT_GT(readable, 100) << "the mutations also reach the record checks";
}

}  // namespace
