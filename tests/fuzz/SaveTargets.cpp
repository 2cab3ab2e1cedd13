// The save: the database file itself and the JSON texts the game keeps in it.
#include <algorithm>
#include <climits>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <vector>

#include <sqlite3.h>

#include "engine/core/World.h"
#include "engine/storage/KeyValueStore.h"
#include "fuzz/FuzzTargets.h"
#include "fuzz/Scratch.h"
#include "game/core/ISavableArea.h"
#include "game/core/SaveManager.h"
#include "game/trade/CarriedTreasures.h"

namespace fs = std::filesystem;

namespace Fuzz {

namespace {

// The line breaks on both sides belong to the separator and to neither part: "A\n-wal-\nB" is
// split into the database "A" and the log "B".
constexpr std::string_view kLogSeparator = "\n-wal-\n";
constexpr const char* kProbeKey = "FuzzProbe";
// The schema of every save the game writes.
constexpr std::string_view kOwnSchema = "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";

/// Writes the save's files (the database and, when given, its log) into `folder`.
void WriteSave(const fs::path& folder, std::string_view database, std::optional<std::string_view> log) {
    // The folder is used again for the next input, so it is emptied first. A log or a file moved
    // aside in an earlier run would otherwise be taken for part of this save.
    fs::remove_all(folder);
    fs::create_directories(folder);
    WriteFile(folder / KeyValueStore::kFileName, Bytes(database));
    if (log) WriteFile(folder / (std::string(KeyValueStore::kFileName) + "-wal"), Bytes(*log));
}

/// The save in `folder` holds no table, index, view or trigger but the game's own: whatever its damage, it is a
/// file the game wrote, not one made elsewhere with rules of its own (a check that refuses every write).
bool OwnSchema(const fs::path& folder) {
    // SQLite can hand back a handle even when opening fails, which is why the close stands outside
    // the branch. Closing a null handle does nothing.
    sqlite3* db = nullptr;
    bool own = false;
    if (sqlite3_open_v2((folder / KeyValueStore::kFileName).c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* rows = nullptr;
        // The statements of the whole schema are joined into one text, so a second table or a
        // trigger makes it longer than kOwnSchema and the comparison fails. An empty schema still
        // yields one row, but with a null value, and counts as not the game's own. A file too
        // damaged to be read fails at the prepare or the step and gives false too.
        if (sqlite3_prepare_v2(db, "SELECT group_concat(sql, ';') FROM sqlite_schema", -1, &rows, nullptr) ==
                SQLITE_OK &&
            sqlite3_step(rows) == SQLITE_ROW) {
            // The text belongs to the statement, so it has to be compared before the statement is
            // finalized.
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(rows, 0));
            own = text && text == kOwnSchema;
        }
        sqlite3_finalize(rows);
    }
    sqlite3_close(db);
    return own;
}

// Lists the databases that were moved aside. Names with the same prefix that end in "-wal" or
// "-shm" are skipped, so that a save counts once even if its log went with it.
std::vector<fs::path> BrokenFiles(const fs::path& folder) {
    std::vector<fs::path> broken;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("save.db.broken-") && !name.ends_with("-wal") && !name.ends_with("-shm"))
            broken.push_back(entry.path());
    }
    return broken;
}

std::string ReadAll(const fs::path& file) {
    std::ifstream stream(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

/// An area of a fixed price that checks every restore it is given.
class CheckedArea : public ISavableArea {
public:
    CheckedArea(std::string name, int price) : _data{std::move(name), 0, false}, _price(price) {}

    PurchasingAreaSavableData GetSavableData() const override { return _data; }
    // Both ends are allowed: a price of 300 accepts a bank from 0 to 300, and a price of 0 accepts
    // nothing but 0.
    bool CanRestore(const PurchasingAreaSavableData& data) const override {
        return data.currentBank >= 0 && data.currentBank <= _price;
    }
    // Turns what the manager owes an area into checks: the right name, a bank that CanRestore
    // accepts, and one restore at most. CanRestore is asked again here, so a caller that skipped
    // the question is found out. A text with two records of one name must therefore not reach the
    // area twice.
    void SetSavableData(const PurchasingAreaSavableData& data) override {
        Check(data.name == _data.name, "area '" + _data.name + "' was given the record of '" + data.name + "'");
        Check(CanRestore(data), "area '" + _data.name + "' was given a bank beyond its price");
        Check(!_restored, "area '" + _data.name + "' was restored twice from one text");
        _restored = true;
        _data = data;
    }

private:
    PurchasingAreaSavableData _data;
    int _price;
    bool _restored = false;
};

}  // namespace

void SaveStore(Input input) {
    const std::string_view bytes(reinterpret_cast<const char*>(input.data()), input.size());
    // The first separator counts. Without one, find gives npos and substr then takes the whole
    // input as the database.
    const size_t separator = bytes.find(kLogSeparator);
    const std::string_view database = bytes.substr(0, separator);
    std::optional<std::string_view> log;
    // An input that ends right after the separator gives an empty log, which is written as a file
    // of no bytes. That is a different case from having no log file.
    if (separator != std::string_view::npos) log = bytes.substr(separator + kLogSeparator.size());
    const fs::path folder = ScratchFolder("save-store") / "data";
    WriteSave(folder, database, log);

    // The inner block closes the first store before the folder is opened again, so the value
    // checked at the end has to come from the files and not from a store still open.
    std::string notice;
    {
        const std::unique_ptr<KeyValueStore> store = KeyValueStore::Open(folder, &notice);
        if (store->InMemory()) {
            // Only a schema made elsewhere may keep a readable save from being written, and the player hears of it.
            const fs::path copy = ScratchFolder("save-store") / "copy";
            // The schema is read from a fresh copy, since opening the store may already have
            // changed the files in the first folder.
            WriteSave(copy, database, log);
            Check(!OwnSchema(copy) && notice.find("cannot be written") != std::string::npos,
                  "a save in a free, writable folder was not opened from a file: " + notice);
            return;
        }
        // Two outcomes pass: the save opened in place without a notice, or one file was moved
        // aside and the notice says so. In the second case the file must hold the database part of
        // the input byte for byte.
        const std::vector<fs::path> broken = BrokenFiles(folder);
        Check(broken.size() <= 1, "the save was moved aside more than once");
        Check(broken.empty() == notice.empty(), "moving the save aside and the notice disagree: " + notice);
        if (!broken.empty()) Check(ReadAll(broken.front()) == database, "the save was changed as it was moved aside");
        // The results are dropped on purpose. The column has no declared type, so each key is read
        // both as a number and as text to see that neither read crashes or throws.
        for (const std::string& key : store->Keys()) {
            store->GetInt(key);
            store->GetString(key);
        }
        // The promise covers accepted writes. When the store reports that it cannot write, it has
        // to give a reason, and the run ends without the second open.
        store->SetInt(kProbeKey, 7);
        if (!store->Writable()) {
            Check(!store->LastError().empty(), "a write failed without a reason");
            return;
        }
    }
    // The same string goes into both opens, so after a save was moved aside the second open must
    // also leave the notice empty.
    const std::unique_ptr<KeyValueStore> reopened = KeyValueStore::Open(folder, &notice);
    Check(notice.empty(), "a save the store wrote itself was not opened as it is: " + notice);
    // The fallback of -1 differs from the 7 written, so a missing key cannot pass for a kept one.
    Check(reopened->GetInt(kProbeKey, -1) == 7, "a value written to the save was lost");
}

void AreasText(Input input) {
    const std::string text = Text(input);
    std::vector<std::string> problems;
    const auto records = SaveManager::ReadAreasData(text, problems);
    // Whatever was accepted must survive writing and reading with equal records and no new
    // problems. A refused text skips this but still goes through the restore below.
    if (records) {
        std::vector<std::string> again;
        Check(SaveManager::ReadAreasData(SaveManager::WriteAreasData(*records), again) == records && again.empty(),
              "the records of an \"Areas\" text do not read back as they were written");
    }

    // The store is installed before the world is built and taken out after the world is gone, so
    // it outlives the manager that may use it.
    const std::unique_ptr<KeyValueStore> store = KeyValueStore::OpenInMemory();
    PlayerPrefs::Install(store.get());
    {
        World world;
        auto* saves = world.CreateObject("SaveManager")->AddComponent<SaveManager>();
        std::vector<std::unique_ptr<CheckedArea>> areas;
        // The prices cover an ordinary range, one with no room above zero, and the largest int,
        // where arithmetic on a bank could overflow.
        for (const auto& [name, price] : {std::pair{"AreaWest", 300}, {"AreaEast", 0}, {"AreaNorth", INT_MAX}}) {
            areas.push_back(std::make_unique<CheckedArea>(name, price));
            saves->RegisterPurchasingArea(*areas.back());
        }
        saves->SetAreasData(text);
        // The areas are destroyed before the world, so they are unregistered while they and the
        // manager both still exist.
        for (const auto& area : areas) saves->UnregisterPurchasingArea(*area);
    }
    PlayerPrefs::Install(nullptr);
}

void BackpackText(Input input) {
    std::vector<std::string> problems;
    // Problems with single records are collected but not judged here. What counts is that the
    // records let through are usable and come back equal after a write and a read.
    const std::vector<CarriedTreasure> treasures = CarriedTreasures::Read(Text(input), problems);
    for (const CarriedTreasure& treasure : treasures)
        Check(!treasure.kind.empty() && treasure.price >= 0, "a \"Backpack\" record without a kind or a price was read");
    std::vector<std::string> again;
    Check(CarriedTreasures::Read(CarriedTreasures::Write(treasures), again) == treasures && again.empty(),
          "the records of a \"Backpack\" text do not read back as they were written");
}

}  // namespace Fuzz
