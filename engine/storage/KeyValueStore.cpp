#include "engine/storage/KeyValueStore.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <ctime>
#include <optional>
#include <stdexcept>

#include <sqlite3.h>

namespace fs = std::filesystem;

namespace {

// Marks a database as this game's save ("SSND"); any other non-empty database is not a save.
constexpr int kApplicationId = 0x53534E44;

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";
constexpr const char* kSelect = "SELECT value FROM prefs WHERE key = ?1";
constexpr const char* kUpsert =
    "INSERT INTO prefs (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = excluded.value";
constexpr const char* kDelete = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* kKeys = "SELECT key FROM prefs ORDER BY key";

enum class OpenResult { Ok, Broken, Busy };

OpenResult Failure(int errorCode) {
    const int primary = errorCode & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED ? OpenResult::Busy : OpenResult::Broken;
}

/// The first column of the first row of `sql`; none (and `*errorCode` set) when the statement fails.
std::optional<std::string> QueryText(sqlite3* db, const char* sql, int* errorCode) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    std::optional<std::string> result;
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(statement);
        if (rc == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            result = text ? std::string(text) : std::string();
        }
    }
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) *errorCode = sqlite3_extended_errcode(db);
    sqlite3_finalize(statement);
    return result;
}

bool Exec(sqlite3* db, const char* sql, int* errorCode) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    *errorCode = sqlite3_extended_errcode(db);
    return false;
}

bool Compiles(sqlite3* db, const char* sql) {
    sqlite3_stmt* statement = nullptr;
    const bool ok = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK;
    sqlite3_finalize(statement);
    return ok;
}

/// Reads an existing file on a read-only connection, so that a file which is not a readable save is
/// moved aside exactly as it was found: it must pass its integrity check and be empty or this store's.
OpenResult Probe(const fs::path& file) {
    sqlite3* db = nullptr;
    int error = SQLITE_OK;
    OpenResult result = OpenResult::Broken;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(db, 250);
        const std::optional<std::string> check = QueryText(db, "PRAGMA quick_check", &error);
        const std::optional<std::string> id = QueryText(db, "PRAGMA application_id", &error);
        const std::optional<std::string> objects = QueryText(db, "SELECT count(*) FROM sqlite_schema", &error);
        if (!check || !id || !objects) {
            result = Failure(error);
        } else if (*check == "ok") {
            const bool ours = std::stoll(*id) == kApplicationId;
            const bool empty = *objects == "0";
            const bool tableFits = ours && Compiles(db, kSelect) && Compiles(db, kUpsert) && Compiles(db, kDelete) &&
                                   Compiles(db, kKeys);
            if (empty || tableFits) result = OpenResult::Ok;
        }
    } else {
        result = Failure(sqlite3_extended_errcode(db));
    }
    sqlite3_close(db);
    return result;
}

/// Turns on the write-ahead log and creates the table (with this store's mark) when missing.
OpenResult Setup(sqlite3* db) {
    int error = SQLITE_OK;
    sqlite3_busy_timeout(db, 250);
    if (sqlite3_db_readonly(db, "main") != 0) return OpenResult::Broken;
    if (QueryText(db, "PRAGMA journal_mode=WAL", &error) != "wal") return Failure(error);
    if (!Exec(db, "PRAGMA synchronous=NORMAL", &error)) return Failure(error);
    const std::string create = "BEGIN; PRAGMA application_id=" + std::to_string(kApplicationId) + "; " +
                               kCreateTable + "; COMMIT;";
    if (!Exec(db, create.c_str(), &error)) return Failure(error);
    return OpenResult::Ok;
}

std::string UtcStamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

fs::path WithSuffix(const fs::path& file, const std::string& suffix) { return fs::path(file.string() + suffix); }

bool Exists(const fs::path& file) {
    std::error_code ignored;
    return fs::symlink_status(file, ignored).type() != fs::file_type::not_found;
}

/// `save.db.broken-<UTC time>`, with a counter when that name (or its companions) is taken.
fs::path BrokenName(const fs::path& file) {
    const std::string base = file.string() + ".broken-" + UtcStamp();
    for (int attempt = 1;; ++attempt) {
        const fs::path candidate = attempt == 1 ? base : base + "-" + std::to_string(attempt);
        if (!Exists(candidate) && !Exists(WithSuffix(candidate, "-wal")) && !Exists(WithSuffix(candidate, "-shm")))
            return candidate;
    }
}

/// Moves the database and its -wal/-shm companions to `target`; false (with the reason) when the database stays.
bool MoveAside(const fs::path& file, const fs::path& target, std::string* reason) {
    std::error_code ec;
    if (Exists(file)) {
        fs::rename(file, target, ec);
        if (ec) {
            *reason = ec.message();
            return false;
        }
    }
    for (const char* companion : {"-wal", "-shm"}) {
        const fs::path source = WithSuffix(file, companion);
        if (Exists(source)) fs::rename(source, WithSuffix(target, companion), ec);
    }
    return true;
}

constexpr const char* kNotSaved = "progress will not be saved this session.";

}  // namespace

// A prepared statement kept for the life of the store; a Use binds it and resets it when done.
class KeyValueStore::Statement {
public:
    Statement(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &_statement, nullptr) != SQLITE_OK) {
            sqlite3_finalize(_statement);
            _statement = nullptr;
        }
    }
    ~Statement() { sqlite3_finalize(_statement); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool Valid() const { return _statement != nullptr; }

    class Use {
    public:
        explicit Use(Statement& statement) : _s(statement._statement) {}
        ~Use() {
            sqlite3_reset(_s);
            sqlite3_clear_bindings(_s);
        }
        Use(const Use&) = delete;
        Use& operator=(const Use&) = delete;

        Use& Bind(int index, std::string_view text) {
            // A null pointer would bind SQL NULL; an empty view must stay an empty text.
            sqlite3_bind_text(_s, index, text.data() ? text.data() : "", static_cast<int>(text.size()), SQLITE_STATIC);
            return *this;
        }
        Use& Bind(int index, int value) {
            sqlite3_bind_int(_s, index, value);
            return *this;
        }
        bool Row() { return sqlite3_step(_s) == SQLITE_ROW; }
        void Run() { sqlite3_step(_s); }
        sqlite3_stmt* get() const { return _s; }

    private:
        sqlite3_stmt* _s;
    };

private:
    sqlite3_stmt* _statement = nullptr;
};

KeyValueStore::KeyValueStore(sqlite3* db, fs::path path)
    : _db(db),
      _path(std::move(path)),
      _select(std::make_unique<Statement>(db, kSelect)),
      _upsert(std::make_unique<Statement>(db, kUpsert)),
      _delete(std::make_unique<Statement>(db, kDelete)),
      _keys(std::make_unique<Statement>(db, kKeys)) {}

KeyValueStore::~KeyValueStore() {
    _select.reset();
    _upsert.reset();
    _delete.reset();
    _keys.reset();
    sqlite3_close(_db);
}

std::unique_ptr<KeyValueStore> KeyValueStore::TryOpen(const fs::path& file, bool* busy) {
    OpenResult result = Exists(file) ? Probe(file) : OpenResult::Ok;
    sqlite3* db = nullptr;
    if (result == OpenResult::Ok) {
        const int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        result = rc == SQLITE_OK ? Setup(db) : Failure(sqlite3_extended_errcode(db));
    }
    *busy = result == OpenResult::Busy;
    if (result != OpenResult::Ok) {
        sqlite3_close(db);
        return nullptr;
    }
    std::unique_ptr<KeyValueStore> store(new KeyValueStore(db, file));
    const bool valid = store->_select->Valid() && store->_upsert->Valid() && store->_delete->Valid() &&
                       store->_keys->Valid();
    return valid ? std::move(store) : nullptr;
}

std::unique_ptr<KeyValueStore> KeyValueStore::OpenInMemory() {
    sqlite3* db = nullptr;
    if (sqlite3_open(":memory:", &db) != SQLITE_OK ||
        sqlite3_exec(db, kCreateTable, nullptr, nullptr, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        throw std::runtime_error("SQLite could not create a store in memory");
    }
    return std::unique_ptr<KeyValueStore>(new KeyValueStore(db, {}));
}

std::unique_ptr<KeyValueStore> KeyValueStore::Open(const fs::path& dataDir, std::string* notice) {
    const auto inMemory = [&](std::string text) {
        if (notice) *notice = std::move(text);
        return OpenInMemory();
    };
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    if (ec)
        return inMemory("Save folder " + dataDir.string() + " could not be created (" + ec.message() + "); " +
                        kNotSaved);

    const fs::path file = dataDir / kFileName;
    bool busy = false;
    if (auto store = TryOpen(file, &busy)) {
        if (notice) notice->clear();
        return store;
    }
    if (busy) return inMemory("Save file " + file.string() + " is in use by another program; " + kNotSaved);
    if (!Exists(file)) return inMemory("Save file " + file.string() + " could not be created; " + kNotSaved);

    const fs::path broken = BrokenName(file);
    std::string reason;
    if (!MoveAside(file, broken, &reason))
        return inMemory("Save file " + file.string() + " could not be read nor moved aside (" + reason + "); " +
                        kNotSaved);
    auto store = TryOpen(file, &busy);
    if (!store)
        return inMemory("Save file " + file.string() + " could not be read; it was moved to " + broken.string() +
                        " but a new one could not be created, so " + kNotSaved);
    if (notice)
        *notice = "Save file " + file.string() + " could not be read; it was moved to " + broken.string() +
                  " and a new game was started.";
    return store;
}

bool KeyValueStore::HasKey(std::string_view key) {
    Statement::Use use(*_select);
    return use.Bind(1, key).Row();
}

int KeyValueStore::GetInt(std::string_view key, int fallback) {
    Statement::Use use(*_select);
    if (!use.Bind(1, key).Row() || sqlite3_column_type(use.get(), 0) != SQLITE_INTEGER) return fallback;
    const sqlite3_int64 value = sqlite3_column_int64(use.get(), 0);
    return static_cast<int>(std::clamp<sqlite3_int64>(value, INT_MIN, INT_MAX));
}

void KeyValueStore::SetInt(std::string_view key, int value) {
    Statement::Use use(*_upsert);
    use.Bind(1, key).Bind(2, value).Run();
}

std::string KeyValueStore::GetString(std::string_view key, std::string fallback) {
    Statement::Use use(*_select);
    if (!use.Bind(1, key).Row()) return fallback;
    switch (sqlite3_column_type(use.get(), 0)) {
        case SQLITE_TEXT:
            return {reinterpret_cast<const char*>(sqlite3_column_text(use.get(), 0)),
                    static_cast<size_t>(sqlite3_column_bytes(use.get(), 0))};
        case SQLITE_INTEGER:
            return std::to_string(sqlite3_column_int64(use.get(), 0));
        default:
            return fallback;
    }
}

void KeyValueStore::SetString(std::string_view key, std::string_view value) {
    Statement::Use use(*_upsert);
    use.Bind(1, key).Bind(2, value).Run();
}

void KeyValueStore::DeleteKey(std::string_view key) {
    Statement::Use use(*_delete);
    use.Bind(1, key).Run();
}

std::vector<std::string> KeyValueStore::Keys() {
    Statement::Use use(*_keys);
    std::vector<std::string> keys;
    while (use.Row()) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(use.get(), 0));
        keys.emplace_back(text, static_cast<size_t>(sqlite3_column_bytes(use.get(), 0)));
    }
    return keys;
}

namespace {
KeyValueStore* g_installed = nullptr;
std::unique_ptr<KeyValueStore> g_memory;
}  // namespace

void PlayerPrefs::Install(KeyValueStore* store) {
    g_installed = store;
    g_memory.reset();
}

KeyValueStore& PlayerPrefs::Store() {
    if (g_installed) return *g_installed;
    if (!g_memory) g_memory = KeyValueStore::OpenInMemory();
    return *g_memory;
}
