#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>
#include <regex>

#include <sqlite3.h>

#include "ScratchDir.h"
#include "engine/storage/KeyValueStore.h"

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& file) {
    std::ifstream stream(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

std::string RandomBytes(size_t count) {
    std::mt19937 generator(7);
    std::string bytes(count, '\0');
    for (char& byte : bytes) byte = static_cast<char>(generator());
    return bytes;
}

/// Runs `sql` on its own connection to `file`; returns the first column of the first row.
std::string QueryOther(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    sqlite3_stmt* statement = nullptr;
    std::string result = "<error>";
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK) {
        const int rc = sqlite3_step(statement);
        if (rc == SQLITE_ROW) result = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        if (rc == SQLITE_DONE) result = "<done>";
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return result;
}

/// The names of the files in `dir` that start with "save.db.broken-".
std::vector<std::string> BrokenFiles(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("save.db.broken-")) names.push_back(name);
    }
    std::ranges::sort(names);
    return names;
}

class KeyValueStoreTest : public ::testing::Test {
protected:
    std::unique_ptr<KeyValueStore> Open() {
        auto store = KeyValueStore::Open(dir.path(), &notice);
        EXPECT_NE(store, nullptr);
        return store;
    }
    fs::path SaveFile() const { return dir.path() / "save.db"; }

    ScratchDir dir;
    std::string notice = "untouched";
};

TEST_F(KeyValueStoreTest, ValuesSurviveReopening) {
    {
        auto store = Open();
        EXPECT_EQ(notice, "");
        EXPECT_FALSE(store->InMemory());
        store->SetInt("Money", -300);
        store->SetInt("Money", 1200);
        store->SetInt("Extreme", INT32_MIN);
        store->SetString("Areas", R"([{"name":"Café","currentBank":5}])");
        store->SetString("Empty", "");
        store->SetInt("Doomed", 1);
        store->DeleteKey("Doomed");
    }
    auto store = Open();
    EXPECT_EQ(notice, "");
    EXPECT_EQ(store->GetInt("Money"), 1200);
    EXPECT_EQ(store->GetInt("Extreme"), INT32_MIN);
    EXPECT_EQ(store->GetString("Areas"), R"([{"name":"Café","currentBank":5}])");
    EXPECT_TRUE(store->HasKey("Empty"));
    EXPECT_EQ(store->GetString("Empty", "fallback"), "");
    EXPECT_FALSE(store->HasKey("Doomed"));
    EXPECT_EQ(store->GetInt("Doomed", 9), 9);
    EXPECT_EQ(store->Keys(), (std::vector<std::string>{"Areas", "Empty", "Extreme", "Money"}));
}

TEST_F(KeyValueStoreTest, EveryWriteIsCommittedAtOnceInWalMode) {
    auto store = Open();
    store->SetInt("Money", 42);
    EXPECT_EQ(QueryOther(SaveFile(), "PRAGMA journal_mode"), "wal");
    // Another connection sees the value while the store is still open: nothing waits for a flush.
    EXPECT_EQ(QueryOther(SaveFile(), "SELECT value FROM prefs WHERE key = 'Money'"), "42");
    store->DeleteKey("Money");
    EXPECT_EQ(QueryOther(SaveFile(), "SELECT value FROM prefs WHERE key = 'Money'"), "<done>");
}

TEST_F(KeyValueStoreTest, CommittedWritesSurviveACrash) {
    auto store = Open();
    store->SetInt("Money", 77);
    // The files as a killed process leaves them: the write is only in the -wal.
    const ScratchDir crashed("crashed");
    for (const char* name : {"save.db", "save.db-wal", "save.db-shm"})
        fs::copy_file(dir.path() / name, crashed.path() / name);
    store.reset();
    auto recovered = KeyValueStore::Open(crashed.path(), &notice);
    EXPECT_EQ(notice, "");
    EXPECT_EQ(recovered->GetInt("Money"), 77);
    EXPECT_TRUE(BrokenFiles(crashed.path()).empty());
}

TEST_F(KeyValueStoreTest, ValueKeepsTheTypeItWasWrittenWith) {
    auto store = Open();
    store->SetString("Text", "12");
    store->SetInt("Number", 42);
    EXPECT_EQ(store->GetInt("Text", 7), 7);
    EXPECT_EQ(store->GetString("Text"), "12");
    EXPECT_EQ(store->GetString("Number", "x"), "42");
    EXPECT_EQ(store->GetInt("Missing", 5), 5);
    EXPECT_EQ(store->GetString("Missing", "none"), "none");
    store->SetInt("Text", 3);
    EXPECT_EQ(store->GetInt("Text", 7), 3);
}

struct BrokenSave {
    const char* label;
    void (*make)(const fs::path& file);
};

void WriteRandomBytes(const fs::path& file) { std::ofstream(file, std::ios::binary) << RandomBytes(8192); }
void WriteWrongSchema(const fs::path& file) {
    QueryOther(file, "PRAGMA application_id = 1397968452");  // the store's own mark, "SSND"
    QueryOther(file, "CREATE TABLE prefs (a, b)");
}
void WriteOtherAppsDatabase(const fs::path& file) { QueryOther(file, "CREATE TABLE scores (player, points)"); }
void MakeDirectory(const fs::path& file) { fs::create_directories(file / "inside"); }

class BrokenSaveTest : public KeyValueStoreTest, public ::testing::WithParamInterface<BrokenSave> {};

TEST_P(BrokenSaveTest, IsMovedAsideAndAFreshStoreOpens) {
    GetParam().make(SaveFile());
    const bool isFile = fs::is_regular_file(SaveFile());
    const std::string original = isFile ? ReadAll(SaveFile()) : "";
    std::ofstream(dir.path() / "save.db-wal", std::ios::binary) << "stale log";

    auto store = Open();
    const std::vector<std::string> broken = BrokenFiles(dir.path());
    // The database with its -wal companion (and an -shm one when SQLite made one while reading).
    ASSERT_GE(broken.size(), 2u);
    EXPECT_TRUE(std::regex_match(broken[0], std::regex(R"(save\.db\.broken-\d{8}T\d{6}Z)"))) << broken[0];
    EXPECT_EQ(broken.back(), broken[0] + "-wal");
    EXPECT_EQ(ReadAll(dir.path() / broken.back()), "stale log");
    if (isFile) {
        EXPECT_EQ(ReadAll(dir.path() / broken[0]), original);
    }
    EXPECT_EQ(notice, "Save file " + SaveFile().string() + " could not be read; it was moved to " +
                          (dir.path() / broken[0]).string() + " and a new game was started.");

    EXPECT_FALSE(store->InMemory());
    EXPECT_TRUE(store->Keys().empty());
    store->SetInt("Money", 5);
    store.reset();
    EXPECT_EQ(Open()->GetInt("Money"), 5);
    EXPECT_EQ(notice, "");
}

INSTANTIATE_TEST_SUITE_P(Kinds, BrokenSaveTest,
                         ::testing::Values(BrokenSave{"RandomBytes", WriteRandomBytes},
                                           BrokenSave{"WrongSchema", WriteWrongSchema},
                                           BrokenSave{"OtherAppsDatabase", WriteOtherAppsDatabase},
                                           BrokenSave{"Directory", MakeDirectory}),
                         [](const auto& param) { return std::string(param.param.label); });

TEST_F(KeyValueStoreTest, SecondBreakageInTheSameSecondKeepsBothCopies) {
    WriteRandomBytes(SaveFile());
    Open().reset();
    std::ofstream(SaveFile(), std::ios::binary | std::ios::trunc) << "not a database either, but longer than a page?";
    Open().reset();
    const std::vector<std::string> broken = BrokenFiles(dir.path());
    ASSERT_EQ(broken.size(), 2u);
    EXPECT_EQ(ReadAll(dir.path() / broken[0]), RandomBytes(8192));
    EXPECT_NE(ReadAll(dir.path() / broken[1]), ReadAll(dir.path() / broken[0]));
}

TEST_F(KeyValueStoreTest, UnwritableFolderFallsBackToMemory) {
    const fs::path blocker = dir.Write("blocker", "a file where the folder should be");
    auto store = KeyValueStore::Open(blocker / "sandscan", &notice);
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->InMemory());
    EXPECT_TRUE(notice.starts_with("Save folder " + (blocker / "sandscan").string() + " could not be created"))
        << notice;
    EXPECT_TRUE(notice.ends_with("progress will not be saved this session.")) << notice;
    EXPECT_EQ(notice.find('\n'), std::string::npos);
    store->SetInt("Money", 3);
    EXPECT_EQ(store->GetInt("Money"), 3);
}

TEST(PlayerPrefsTest, UsesTheInstalledStoreOrAFreshOneInMemory) {
    PlayerPrefs::Install(nullptr);
    PlayerPrefs::SetInt("Money", 10);
    EXPECT_EQ(PlayerPrefs::GetInt("Money"), 10);

    auto store = KeyValueStore::OpenInMemory();
    store->SetString("Areas", "[]");
    PlayerPrefs::Install(store.get());
    EXPECT_FALSE(PlayerPrefs::HasKey("Money"));
    PlayerPrefs::SetInt("Tutorial", 0);
    EXPECT_EQ(store->GetInt("Tutorial", 1), 0);
    EXPECT_EQ(PlayerPrefs::GetString("Areas"), "[]");
    PlayerPrefs::DeleteKey("Areas");
    EXPECT_FALSE(store->HasKey("Areas"));

    PlayerPrefs::Install(nullptr);
    EXPECT_FALSE(PlayerPrefs::HasKey("Tutorial"));
    EXPECT_FALSE(PlayerPrefs::HasKey("Money"));
}

}  // namespace
