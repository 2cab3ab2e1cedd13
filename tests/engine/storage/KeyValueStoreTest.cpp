/*
 * Tests the key-value store's save file from the outside: values go in through KeyValueStore and
 * are read back by reopening it, or by a separate SQLite connection that sees only committed data.
 * Other tests damage, lock, forbid or replace save.db and expect Open to return a usable store all
 * the same, on a file or in memory, with a notice saying what happened. The fixture holds the
 * folder and the latest notice. A store must be closed before its folder is opened again for
 * writing, since a second one plays from memory. The last test covers PlayerPrefs, which forwards
 * to the installed store.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>
#include <regex>

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ScratchDir.h"
#include "engine/storage/KeyValueStore.h"
#include "support/CaseName.h"
#include "support/WriteLock.h"

namespace fs = std::filesystem;

namespace {

// Binary mode keeps the bytes exact for comparison. A file that cannot be opened gives an empty
// string.
std::string ReadAll(const fs::path& file) {
    std::ifstream stream(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

// The fixed seed gives the same bytes on each call, so a test can rebuild the content it wrote
// instead of keeping a copy.
std::string RandomBytes(size_t count) {
    std::mt19937 generator(7);
    std::string bytes(count, '\0');
    for (char& byte : bytes) byte = static_cast<char>(generator());
    return bytes;
}

/// Runs `sql` on its own connection to `file`; returns the first column of the first row.
std::string QueryOther(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    // The create flag lets the makers of broken saves build a database from nothing with this
    // helper.
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    sqlite3_stmt* statement = nullptr;
    // Keeps the outcomes apart: "<done>" means the statement ran without giving a row, while
    // "<error>" means it could not be prepared or its step failed.
    std::string result = "<error>";
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK) {
        const int rc = sqlite3_step(statement);
        // The text belongs to the statement, so it is copied before the finalize below. SQLite
        // returns a null pointer for an SQL NULL, so a query that may meet one has to select
        // quote(value) instead.
        if (rc == SQLITE_ROW) result = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        if (rc == SQLITE_DONE) result = "<done>";
    }
    // The statement goes first, because sqlite3_close refuses to close a connection that still has
    // one. Both calls accept a null pointer.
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
    // Directory order is unspecified. Once sorted, a database comes before its own companions,
    // whose names only add a suffix.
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
    // Open overwrites this, leaving it empty when there is nothing to report. The starting text
    // lets a test tell an empty notice from one that was never set.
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
    // The block above has closed the first store, so this one reads from the file and not from
    // anything left in memory.
    auto store = Open();
    EXPECT_EQ(notice, "");
    EXPECT_EQ(store->GetInt("Money"), 1200);
    EXPECT_EQ(store->GetInt("Extreme"), INT32_MIN);
    EXPECT_EQ(store->GetString("Areas"), R"([{"name":"Café","currentBank":5}])");
    // An empty string is a stored value and not a missing key, so the fallback below is not used.
    EXPECT_TRUE(store->HasKey("Empty"));
    EXPECT_EQ(store->GetString("Empty", "fallback"), "");
    EXPECT_FALSE(store->HasKey("Doomed"));
    EXPECT_EQ(store->GetInt("Doomed", 9), 9);
    // Keys come back sorted, not in the order of writing, and without the deleted one.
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
    // Copied while the store is still open, because a clean close moves the log into the main file
    // and deletes it, which would leave nothing to recover.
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
    EXPECT_EQ(store->GetInt("Text", 7), 12);  // a text holding an integer exactly reads as it
    EXPECT_EQ(store->GetString("Text"), "12");
    EXPECT_EQ(store->GetString("Number", "x"), "42");
    EXPECT_EQ(store->GetInt("Missing", 5), 5);
    EXPECT_EQ(store->GetString("Missing", "none"), "none");
    // A later write replaces the type together with the value: the text "12" becomes the number 3.
    store->SetInt("Text", 3);
    EXPECT_EQ(store->GetInt("Text", 7), 3);
}

// One way to spoil a save before it is opened. The maker is a plain function pointer, so a lambda
// given for it must capture nothing.
struct BrokenSave {
    const char* label;
    void (*make)(const fs::path& file);
};

void WriteRandomBytes(const fs::path& file) { std::ofstream(file, std::ios::binary) << RandomBytes(8192); }
void WriteWrongSchema(const fs::path& file) {
    // With the mark in place, the table layout is what is left to reject. The next maker sets no
    // mark.
    QueryOther(file, "PRAGMA application_id = 1397968452");  // the store's own mark, "SSND"
    QueryOther(file, "CREATE TABLE prefs (a, b)");
}
void WriteOtherAppsDatabase(const fs::path& file) { QueryOther(file, "CREATE TABLE scores (player, points)"); }
// The inner folder makes the directory non-empty, so a plain remove of it would fail.
void MakeDirectory(const fs::path& file) { fs::create_directories(file / "inside"); }

/// A real save of a few pages, closed cleanly (everything in the main file), then cut short by `bytes`.
void WriteSaveCutShortBy(const fs::path& file, size_t bytes) {
    {
        auto store = KeyValueStore::Open(file.parent_path());
        store->SetInt("Money", 123456);
        // At 6000 characters the value is longer than a 4096 byte page, so the file still has
        // content left after losing a whole page.
        store->SetString("Areas", std::string(6000, 'a'));
    }
    // Leaves no trace of the store that made the file. A missing lock file is not an error for
    // fs::remove.
    fs::remove(file.string() + ".lock");
    // With 0 bytes the file stays whole, which the random damage test uses to get a good save.
    fs::resize_file(file, fs::file_size(file) - bytes);
}

class BrokenSaveTest : public KeyValueStoreTest, public ::testing::WithParamInterface<BrokenSave> {};

TEST_P(BrokenSaveTest, IsMovedAsideAndAFreshStoreOpens) {
    GetParam().make(SaveFile());
    // A directory has no bytes to compare, so the content check further down applies to files
    // only.
    const bool isFile = fs::is_regular_file(SaveFile());
    const std::string original = isFile ? ReadAll(SaveFile()) : "";
    // A log belongs to its database, so it must be moved along with it and not be left beside the
    // fresh save. The text makes it recognisable afterwards.
    std::ofstream(dir.path() / "save.db-wal", std::ios::binary) << "stale log";

    auto store = Open();
    const std::vector<std::string> broken = BrokenFiles(dir.path());
    // The database with its -wal companion (and an -shm one when SQLite made one while reading).
    ASSERT_GE(broken.size(), 2u);
    EXPECT_TRUE(std::regex_match(broken[0], std::regex(R"(save\.db\.broken-\d{8}T\d{6}Z)"))) << broken[0];
    // The suffix "-wal" sorts after "-shm", so the log is last whether or not SQLite made an -shm
    // file.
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
    // Closed first so that the folder is free for the next Open. That one must find the new save
    // and have nothing to report.
    store.reset();
    EXPECT_EQ(Open()->GetInt("Money"), 5);
    EXPECT_EQ(notice, "");
}

// Labels become test names as they stand, and GoogleTest accepts only letters, digits and
// underscores there.
INSTANTIATE_TEST_SUITE_P(Kinds, BrokenSaveTest,
                         ::testing::Values(BrokenSave{"RandomBytes", WriteRandomBytes},
                                           BrokenSave{"WrongSchema", WriteWrongSchema},
                                           BrokenSave{"OtherAppsDatabase", WriteOtherAppsDatabase},
                                           BrokenSave{"Directory", MakeDirectory},
                                           // Torn writes: the lost bytes are the end of the last page.
                                           BrokenSave{"CutShortByOneByte", [](const fs::path& f) { WriteSaveCutShortBy(f, 1); }},
                                           BrokenSave{"CutShortBySevenBytes", [](const fs::path& f) { WriteSaveCutShortBy(f, 7); }},
                                           BrokenSave{"CutShortByAPage", [](const fs::path& f) { WriteSaveCutShortBy(f, 4096); }}),
                         [](const auto& param) { return std::string(param.param.label); });

TEST_F(KeyValueStoreTest, SecondBreakageInTheSameSecondKeepsBothCopies) {
    WriteRandomBytes(SaveFile());
    Open().reset();
    // Truncates the fresh save that the first Open left. The text differs from the random bytes so
    // that the two copies can be told apart.
    std::ofstream(SaveFile(), std::ios::binary | std::ios::trunc) << "not a database either, but longer than a page?";
    Open().reset();
    const std::vector<std::string> broken = BrokenFiles(dir.path());
    ASSERT_EQ(broken.size(), 2u);
    // The earlier copy must sort first, so a second name made within the same second has to sort
    // after the first and must not replace it.
    EXPECT_EQ(ReadAll(dir.path() / broken[0]), RandomBytes(8192));
    EXPECT_NE(ReadAll(dir.path() / broken[1]), ReadAll(dir.path() / broken[0]));
}

TEST_F(KeyValueStoreTest, UnwritableFolderFallsBackToMemory) {
    // Nobody can create a folder below a regular file, root included, so this test needs no skip,
    // unlike those that rely on file modes.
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

TEST_F(KeyValueStoreTest, ValuesWrittenTogetherAreOneCommit) {
    auto store = Open();
    store->SetInt("Money", 500);
    store->WriteTogether([&] {
        store->SetInt("Money", 200);
        // If the end of the inner call committed, the two queries below would already find 200 and
        // 1 instead of the old state.
        store->WriteTogether([&] { store->SetInt("BackpackLevel", 1); });  // joins the outer one
        // A kill here keeps neither change.
        EXPECT_EQ(QueryOther(SaveFile(), "SELECT value FROM prefs WHERE key = 'Money'"), "500");
        EXPECT_EQ(QueryOther(SaveFile(), "SELECT value FROM prefs WHERE key = 'BackpackLevel'"), "<done>");
        // The store sees its own pending value before other connections do.
        EXPECT_EQ(store->GetInt("Money"), 200);
    });
    EXPECT_EQ(QueryOther(SaveFile(), "SELECT value FROM prefs WHERE key = 'Money'"), "200");
    EXPECT_EQ(QueryOther(SaveFile(), "SELECT value FROM prefs WHERE key = 'BackpackLevel'"), "1");
}

TEST_F(KeyValueStoreTest, FailedWritesStayInMemoryAreReportedOnceAndWrittenLater) {
    auto store = Open();
    store->SetInt("Money", 10);
    EXPECT_TRUE(store->Writable());
    // From here until Release the store's writes to the file fail, so 10 stays the last committed
    // value.
    WriteLock lock(SaveFile());
    store->SetInt("Money", 20);
    store->SetInt("BackpackLevel", 2);
    EXPECT_FALSE(store->Writable());
    EXPECT_EQ(store->Unwritten(), 2u);
    EXPECT_EQ(store->GetInt("Money"), 20);
    EXPECT_NE(store->LastError().find("could not be written"), std::string::npos) << store->LastError();
    // Taking the notices also empties the list. Two failed writes gave a single notice, and the
    // failed retry below adds none.
    const std::vector<std::string> notices = store->TakeNotices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].find("kept in memory"), std::string::npos) << notices[0];
    EXPECT_FALSE(store->Flush(true));
    EXPECT_TRUE(store->TakeNotices().empty());

    lock.Release();
    EXPECT_TRUE(store->Flush(true));
    EXPECT_TRUE(store->Writable());
    EXPECT_EQ(store->Unwritten(), 0u);
    // Recovery is reported as well, again with one notice for both values.
    EXPECT_EQ(store->TakeNotices().size(), 1u);
    EXPECT_EQ(QueryOther(SaveFile(), "SELECT value FROM prefs WHERE key = 'Money'"), "20");
    EXPECT_EQ(QueryOther(SaveFile(), "SELECT value FROM prefs WHERE key = 'BackpackLevel'"), "2");
}

struct StoredValue {
    const char* name;
    const char* sql;    // the value as an SQL literal
    int expected;       // GetInt with fallback -1
    bool readable;      // read as it is, without a notice
};

class StoredValueTest : public KeyValueStoreTest, public ::testing::WithParamInterface<StoredValue> {};

TEST_P(StoredValueTest, ReadsWhenExactOtherwiseKeepsTheFileValue) {
    // Opening once creates the file and its table. The store is closed again so that the raw
    // insert below goes in before the store under test reads anything.
    Open().reset();
    const std::string literal = GetParam().sql;
    QueryOther(SaveFile(), ("INSERT INTO prefs (key, value) VALUES ('Money', " + literal + ")").c_str());
    // quote() writes the value as an SQL literal, so the text '500' and the number 500 differ, and
    // NULL and blobs can be compared too.
    const std::string before = QueryOther(SaveFile(), "SELECT quote(value) FROM prefs WHERE key = 'Money'");
    {
        auto store = Open();
        EXPECT_EQ(store->GetInt("Money", -1), GetParam().expected);
        // Read a second time because an unreadable value must give one notice, not one for each
        // read.
        EXPECT_EQ(store->GetInt("Money", -1), GetParam().expected);
        EXPECT_EQ(store->TakeNotices().size(), GetParam().readable ? 0u : 1u);
        // Works in both cases, but for an unreadable value the 7 counts only for this session and
        // does not reach the file.
        store->SetInt("Money", 7);
        EXPECT_EQ(store->GetInt("Money", -1), 7);
        EXPECT_TRUE(store->Writable());
    }
    const std::string after = QueryOther(SaveFile(), "SELECT quote(value) FROM prefs WHERE key = 'Money'");
    if (GetParam().readable) {
        EXPECT_EQ(after, "7");
    } else {
        // What could not be read is preserved: a stored 'abc' is still 'abc' after the 7 was set.
        EXPECT_EQ(after, before);
    }
}

// Reading is exact or not at all. 500.0 is whole and gives 500, while 0.5 and the text with a
// leading space give the fallback -1. 2147483648 is one more than the largest 32 bit integer, so
// it fails both as a number and as text.
INSTANTIATE_TEST_SUITE_P(Types, StoredValueTest,
                         ::testing::Values(StoredValue{"text integer", "'500'", 500, true},
                                           StoredValue{"text negative", "'-42'", -42, true},
                                           StoredValue{"real integer", "500.0", 500, true},
                                           StoredValue{"text word", "'abc'", -1, false},
                                           StoredValue{"text with spaces", "' 500'", -1, false},
                                           StoredValue{"real fraction", "0.5", -1, false},
                                           StoredValue{"real beyond 32 bits", "1e10", -1, false},
                                           StoredValue{"integer beyond 32 bits", "2147483648", -1, false},
                                           StoredValue{"text beyond 32 bits", "'2147483648'", -1, false},
                                           StoredValue{"blob", "x'01f4'", -1, false},
                                           StoredValue{"null", "NULL", -1, false}),
                         NamedCase{});

TEST_F(KeyValueStoreTest, SecondGameOnAFolderPlaysFromMemoryAndNeverWrites) {
    auto first = Open();
    first->SetInt("Money", 300);
    std::string second;
    // The first store is still open and holds the folder, so this one takes over the saved 300 but
    // stays in memory.
    auto other = KeyValueStore::Open(dir.path(), &second);
    EXPECT_TRUE(other->InMemory());
    EXPECT_FALSE(other->Writable());
    EXPECT_NE(second.find("in use by another game"), std::string::npos) << second;
    EXPECT_EQ(other->GetInt("Money"), 300);
    other->SetInt("Money", 1);
    first->SetInt("Money", 400);
    // Closed after the first store wrote 400, so a write on closing would show up as 1 in the
    // query below.
    other.reset();
    EXPECT_EQ(QueryOther(SaveFile(), "SELECT value FROM prefs WHERE key = 'Money'"), "400");
    EXPECT_TRUE(BrokenFiles(dir.path()).empty());
    first.reset();
    EXPECT_EQ(Open()->GetInt("Money"), 400);
    EXPECT_EQ(notice, "");
}

TEST_F(KeyValueStoreTest, ReadOnlySaveIsPlayedFromAndNeverMovedAside) {
    if (geteuid() == 0) GTEST_SKIP() << "file modes do not stop root";
    // The temporary store is destroyed at the end of this statement, so the save is complete
    // before the file modes change.
    Open()->SetInt("Money", 900);
    fs::remove(dir.path() / "save.db.lock");
    fs::permissions(SaveFile(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    auto store = Open();
    EXPECT_EQ(store->GetInt("Money"), 900);
    EXPECT_TRUE(store->InMemory());
    EXPECT_NE(notice.find("cannot be written; playing from its saved values"), std::string::npos) << notice;
    EXPECT_TRUE(BrokenFiles(dir.path()).empty());
    // The folder can now be read and entered, but no lock or log file can be created in it, which
    // is harder than the read-only file alone.
    fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec);
    auto inReadOnlyFolder = Open();
    // Open has finished by now. Write access is given back so that the folder's files can be
    // deleted later.
    fs::permissions(dir.path(), fs::perms::owner_all);
    EXPECT_EQ(inReadOnlyFolder->GetInt("Money"), 900) << notice;
}

TEST_F(KeyValueStoreTest, SaveWhoseHeaderGivesAnUnknownWriteVersionIsMendedAndTakesProgress) {
    Open()->SetInt("Money", 900);
    {
        std::fstream file(SaveFile(), std::ios::binary | std::ios::in | std::ios::out);
        // Offset 18 of an SQLite header holds the write version, which is 1 or 2 in ordinary
        // files; 'B' stores 66.
        file.seekp(18).put('B');  // SQLite reads such a file but never writes it
    }
    {
        auto store = Open();
        EXPECT_EQ(notice, "");
        EXPECT_FALSE(store->InMemory());
        EXPECT_EQ(store->GetInt("Money"), 900);
        // Reading 900 alone would not show that the file was mended; the new value has to reach
        // the file and survive the reopening below.
        store->SetInt("Money", 1000);
        EXPECT_TRUE(store->Writable()) << store->LastError();
    }
    EXPECT_EQ(Open()->GetInt("Money"), 1000);
    EXPECT_TRUE(BrokenFiles(dir.path()).empty());
}

TEST_F(KeyValueStoreTest, PipeNamedLikeTheSaveEndsStartUpAtOnce) {
    ASSERT_EQ(mkfifo(SaveFile().c_str(), 0644), 0);
    auto store = Open();  // opening the pipe would wait for a writer for ever
    EXPECT_TRUE(store->InMemory());
    EXPECT_NE(notice.find("is not a regular file"), std::string::npos) << notice;
    // The pipe is left in its place, neither moved aside nor replaced by a save.
    EXPECT_TRUE(fs::is_fifo(SaveFile()));
}

TEST_F(KeyValueStoreTest, FolderThatCannotBeEnteredEndsStartUpAtOnce) {
    if (geteuid() == 0) GTEST_SKIP() << "folder modes do not stop root";
    const fs::path closed = dir.path() / "closed";
    fs::create_directories(closed);
    fs::permissions(closed, fs::perms::none);
    auto locked = KeyValueStore::Open(closed, &notice);
    // Restored before the checks so that the folder can be entered and deleted again.
    fs::permissions(closed, fs::perms::owner_all);
    EXPECT_TRUE(locked->InMemory());
    EXPECT_NE(notice.find("cannot be reached"), std::string::npos) << notice;
}

TEST_F(KeyValueStoreTest, DamagedSavesNeverCrashAndAreReadOrMovedAside) {
    WriteSaveCutShortBy(SaveFile(), 0);
    const std::string good = ReadAll(SaveFile());
    // The fixed seed damages the same bytes on each run, so a failing round can be repeated from
    // its number.
    std::mt19937 random(20261225);
    for (int round = 0; round < 60; ++round) {
        std::string bytes = good;
        // The rounds take turns, twenty for each kind: cut to a random shorter length, which may
        // be 0, change up to four bytes, or zero a run of up to 64.
        switch (round % 3) {
            case 0: bytes.resize(random() % bytes.size()); break;
            case 1:
                // The mask is between 1 and 255 and never 0, so each step really changes its byte,
                // though two hits on one position can cancel out.
                for (int flip = 0; flip < 4; ++flip) bytes[random() % bytes.size()] ^= static_cast<char>(1 + random() % 255);
                break;
            default: {
                const size_t at = random() % bytes.size();
                // The end is limited to the string: starting ten bytes before it, only ten bytes
                // are zeroed.
                std::fill(bytes.begin() + static_cast<long>(at), bytes.begin() + static_cast<long>(std::min(bytes.size(), at + 64)), '\0');
            }
        }
        // Copies moved aside in an earlier round would otherwise be counted in this one.
        for (const auto& entry : fs::directory_iterator(dir.path())) fs::remove_all(entry.path());
        std::ofstream(SaveFile(), std::ios::binary) << bytes;
        auto store = Open();
        SCOPED_TRACE("round " + std::to_string(round));
        const int money = store->GetInt("Money", -1);
        // Either the values as saved, or a fresh game after the file was moved aside.
        if (notice.empty()) {
            // Without a notice the value may be intact or missing, but a wrong number is not
            // accepted.
            EXPECT_TRUE(money == 123456 || money == -1) << money;
        } else {
            EXPECT_EQ(money, -1);
            // Both sides must agree: a moved copy exists exactly when the notice speaks of a move.
            EXPECT_EQ(BrokenFiles(dir.path()).size() >= 1, notice.find("moved to") != std::string::npos) << notice;
        }
    }
}

TEST(PlayerPrefsTest, UsesTheInstalledStoreOrAFreshOneInMemory) {
    // With no store installed, values go to one that PlayerPrefs keeps in memory. Installing null
    // again at the end starts a new one, so this Money is not found there.
    PlayerPrefs::Install(nullptr);
    PlayerPrefs::SetInt("Money", 10);
    EXPECT_EQ(PlayerPrefs::GetInt("Money"), 10);

    auto store = KeyValueStore::OpenInMemory();
    store->SetString("Areas", "[]");
    // PlayerPrefs gets a plain pointer while the test keeps ownership, so the store must be
    // uninstalled before it is destroyed.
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
