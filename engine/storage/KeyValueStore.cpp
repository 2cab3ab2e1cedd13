#include "engine/storage/KeyValueStore.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <climits>
#include <cmath>
#include <ctime>
#include <fstream>
#include <optional>
#include <stdexcept>

#include <sqlite3.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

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

/// `file` as an SQLite URI (for the immutable open of a save in a folder that cannot be written).
std::string FileUri(const fs::path& file) {
    std::string uri = "file:";
    for (const char c : fs::absolute(file).string()) {
        if (c == '%' || c == '?' || c == '#') {
            constexpr char kHex[] = "0123456789abcdef";
            uri += '%';
            uri += kHex[(c >> 4) & 0xf];
            uri += kHex[c & 0xf];
        } else {
            uri += c;
        }
    }
    return uri + "?immutable=1";
}

/// A read-only connection to `file` that can read it: a WAL database in a folder that cannot be written
/// has no -shm to share, so it is read as immutable. Null when neither opens.
sqlite3* OpenForReading(const fs::path& file) {
    sqlite3* db = nullptr;
    int error = SQLITE_OK;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(db, 250);
        if (QueryText(db, "SELECT count(*) FROM sqlite_schema", &error)) return db;
        if ((error & 0xff) == SQLITE_BUSY || (error & 0xff) == SQLITE_LOCKED) return db;  // the caller sees it
    }
    sqlite3_close(db);
    db = nullptr;
    if (sqlite3_open_v2(FileUri(file).c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK &&
        QueryText(db, "SELECT count(*) FROM sqlite_schema", &error))
        return db;
    sqlite3_close(db);
    return nullptr;
}

fs::path WithSuffix(const fs::path& file, const std::string& suffix) { return fs::path(file.string() + suffix); }

/// A database cut short (a torn write) can still pass SQLite's checks when the lost bytes were at the
/// end of the last page: its size must be whole pages, and no fewer than its header counts.
bool WholePages(const fs::path& file) {
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    if (ec) return false;
    if (size == 0) return true;
    // A log with frames still to be replayed (a checkpoint cut short) completes the file when SQLite opens it.
    {
        std::array<unsigned char, 4> magic{};
        std::ifstream log(WithSuffix(file, "-wal"), std::ios::binary);
        log.read(reinterpret_cast<char*>(magic.data()), magic.size());
        const bool isLog = log && magic[0] == 0x37 && magic[1] == 0x7f && magic[2] == 0x06 && (magic[3] & 0xfe) == 0x82;
        if (isLog && fs::file_size(WithSuffix(file, "-wal"), ec) > 32 && !ec) return true;
    }
    std::array<unsigned char, 100> header{};
    std::ifstream stream(file, std::ios::binary);
    if (!stream.read(reinterpret_cast<char*>(header.data()), header.size())) return false;
    const auto word = [&](size_t at) {
        return (uint32_t{header[at]} << 24) | (uint32_t{header[at + 1]} << 16) | (uint32_t{header[at + 2]} << 8) |
               uint32_t{header[at + 3]};
    };
    uint32_t pageSize = (uint32_t{header[16]} << 8) | header[17];
    if (pageSize == 1) pageSize = 65536;
    if (pageSize < 512 || (pageSize & (pageSize - 1)) != 0) return false;
    if (size % pageSize != 0) return false;
    const uint32_t pages = word(28);
    const bool pagesValid = pages != 0 && word(92) == word(24);
    return !pagesValid || uint64_t{pages} * pageSize <= size;
}

/// SQLite reads a file whose header gives a write version it does not know (above 2) but never writes it: a
/// damaged byte would keep a readable save from taking progress for ever. Sets it to 1 (rollback journal; the
/// store turns the log on again); false when the byte is sound or cannot be written.
bool MendWriteVersion(const fs::path& file) {
    constexpr std::streamoff kWriteVersion = 18;
    std::fstream stream(file, std::ios::binary | std::ios::in | std::ios::out);
    char version = 0;
    if (!stream.seekg(kWriteVersion).get(version) || static_cast<unsigned char>(version) <= 2) return false;
    return static_cast<bool>(stream.seekp(kWriteVersion).put(1).flush());
}

/// Reads an existing file on a read-only connection, so that a file which is not a readable save is
/// moved aside exactly as it was found: it must be whole pages, pass its integrity check and be empty
/// or this store's.
OpenResult Probe(const fs::path& file) {
    if (!WholePages(file)) return OpenResult::Broken;
    sqlite3* db = OpenForReading(file);
    if (!db) return OpenResult::Broken;
    int error = SQLITE_OK;
    OpenResult result = OpenResult::Broken;
    const std::optional<std::string> check = QueryText(db, "PRAGMA integrity_check(1)", &error);
    const std::optional<std::string> id = QueryText(db, "PRAGMA application_id", &error);
    const std::optional<std::string> objects = QueryText(db, "SELECT count(*) FROM sqlite_schema", &error);
    if (!check || !id || !objects) {
        result = Failure(error);
    } else if (*check == "ok") {
        const bool ours = std::stoll(*id) == kApplicationId;
        const bool empty = *objects == "0";
        const bool tableFits =
            ours && Compiles(db, kSelect) && Compiles(db, kUpsert) && Compiles(db, kDelete) && Compiles(db, kKeys);
        if (empty || tableFits) result = OpenResult::Ok;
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

bool Exists(const fs::path& file) {
    std::error_code ignored;
    return fs::symlink_status(file, ignored).type() != fs::file_type::not_found;
}

/// True when nothing is named `file`; false when something is, or when that cannot be told.
bool Free(const fs::path& file) {
    std::error_code ec;
    return fs::symlink_status(file, ec).type() == fs::file_type::not_found;
}

/// `save.db.broken-<UTC time>`, with a counter when that name (or its companions) is taken; empty when
/// no free name is found (the folder cannot be searched).
fs::path BrokenName(const fs::path& file) {
    const std::string base = file.string() + ".broken-" + UtcStamp();
    for (int attempt = 1; attempt <= 1000; ++attempt) {
        const fs::path candidate = attempt == 1 ? base : base + "-" + std::to_string(attempt);
        if (Free(candidate) && Free(WithSuffix(candidate, "-wal")) && Free(WithSuffix(candidate, "-shm")))
            return candidate;
    }
    return {};
}

/// Moves the database and its -wal/-shm companions to `target`; false (with the reason) when the database stays.
bool MoveAside(const fs::path& file, const fs::path& target, std::string* reason) {
    if (target.empty()) {
        *reason = "no free name to move it to";
        return false;
    }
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
constexpr int kBusyMilliseconds = 250;
constexpr auto kRetryGap = std::chrono::seconds(2);

/// Holds `<dataDir>/save.db.lock` for the session: -1 when another game holds it (`*taken`), or when
/// no lock file can be made (a folder that cannot be written: nothing can be overwritten there).
int LockFolder(const fs::path& dataDir, bool* taken) {
    *taken = false;
#ifdef __EMSCRIPTEN__
    (void)dataDir;
    return -1;
#else
    const fs::path lock = dataDir / "save.db.lock";
    const int fd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0644);
    if (fd < 0) return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        *taken = true;
        ::close(fd);
        return -1;
    }
    return fd;
#endif
}

void Unlock(int fd) {
#ifndef __EMSCRIPTEN__
    if (fd >= 0) ::close(fd);
#else
    (void)fd;
#endif
}

/// A short description of a stored value, for a notice.
std::string Describe(const KeyValueStore::Cell& cell) {
    using Kind = KeyValueStore::Cell::Kind;
    switch (cell.kind) {
        case Kind::Integer: return "the integer " + std::to_string(cell.integer);
        case Kind::Real: return "the real number " + std::to_string(cell.real);
        case Kind::Text: return "the text \"" + cell.text.substr(0, 40) + "\"";
        default: return "a blob or NULL";
    }
}

/// The value of `cell` as a 32-bit integer when it holds one exactly.
std::optional<int> ExactInt(const KeyValueStore::Cell& cell) {
    using Kind = KeyValueStore::Cell::Kind;
    long long value = 0;
    if (cell.kind == Kind::Integer) {
        value = cell.integer;
    } else if (cell.kind == Kind::Real) {
        if (!std::isfinite(cell.real) || std::trunc(cell.real) != cell.real || std::fabs(cell.real) > 4e9)
            return std::nullopt;
        value = static_cast<long long>(cell.real);
    } else if (cell.kind == Kind::Text) {
        const char* begin = cell.text.data();
        const char* end = begin + cell.text.size();
        const auto [ptr, ec] = std::from_chars(begin, end, value);
        if (cell.text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    } else {
        return std::nullopt;
    }
    if (value < INT_MIN || value > INT_MAX) return std::nullopt;
    return static_cast<int>(value);
}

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
        Use& Bind(int index, long long value) {
            sqlite3_bind_int64(_s, index, value);
            return *this;
        }
        bool Row() { return sqlite3_step(_s) == SQLITE_ROW; }
        /// True when the statement ran to its end.
        bool Run() { return sqlite3_step(_s) == SQLITE_DONE; }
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
    Flush(true);
    _select.reset();
    _upsert.reset();
    _delete.reset();
    _keys.reset();
    sqlite3_close(_db);
    Unlock(_lockFd);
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

std::unique_ptr<KeyValueStore> KeyValueStore::CopyIntoMemory(const fs::path& file) {
    if (Probe(file) != OpenResult::Ok) return nullptr;
    sqlite3* source = OpenForReading(file);
    if (!source) return nullptr;
    auto store = OpenInMemory();
    sqlite3_stmt* rows = nullptr;
    sqlite3_stmt* insert = nullptr;
    bool copied = true;
    // An empty database has no table yet: nothing to copy.
    if (sqlite3_prepare_v2(source, "SELECT key, value FROM prefs", -1, &rows, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(store->_db, "INSERT INTO prefs (key, value) VALUES (?1, ?2)", -1, &insert, nullptr) ==
            SQLITE_OK) {
        int rc = SQLITE_OK;
        while ((rc = sqlite3_step(rows)) == SQLITE_ROW && copied) {
            sqlite3_bind_value(insert, 1, sqlite3_column_value(rows, 0));
            sqlite3_bind_value(insert, 2, sqlite3_column_value(rows, 1));
            copied = sqlite3_step(insert) == SQLITE_DONE;
            sqlite3_reset(insert);
        }
        copied = copied && rc == SQLITE_DONE;
    }
    sqlite3_finalize(rows);
    sqlite3_finalize(insert);
    sqlite3_close(source);
    return copied ? std::move(store) : nullptr;
}

std::unique_ptr<KeyValueStore> KeyValueStore::Open(const fs::path& dataDir, std::string* notice) {
    const auto inMemory = [&](std::string text, std::unique_ptr<KeyValueStore> store = nullptr) {
        if (!store) store = OpenInMemory();
        store->_lastError = text;
        if (notice) *notice = std::move(text);
        return store;
    };
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    if (ec)
        return inMemory("Save folder " + dataDir.string() + " could not be created (" + ec.message() + "); " +
                        kNotSaved);

    const fs::path file = dataDir / kFileName;
    const fs::file_status status = fs::status(file, ec);
    if (ec && status.type() != fs::file_type::not_found)
        return inMemory("Save file " + file.string() + " cannot be reached (" + ec.message() + "); " + kNotSaved);
    // Opening a pipe or a device would wait for a writer, or read something that is no save.
    if (status.type() != fs::file_type::not_found && status.type() != fs::file_type::regular &&
        status.type() != fs::file_type::directory)
        return inMemory("Save file " + file.string() + " is not a regular file; it was left alone and " +
                        kNotSaved);

    bool taken = false;
    const int lock = LockFolder(dataDir, &taken);
    const auto readOnly = [&](const std::string& why) {
        const bool readable = Exists(file) && Probe(file) == OpenResult::Ok;
        auto copy = readable ? CopyIntoMemory(file) : nullptr;
        if (copy)
            return inMemory("Save file " + file.string() + " " + why + "; playing from its saved values, but " +
                                kNotSaved,
                            std::move(copy));
        return inMemory("Save file " + file.string() + " " + why + "; " + kNotSaved);
    };
    if (taken) return readOnly("is in use by another game");

    const auto adopt = [&](std::unique_ptr<KeyValueStore> opened) {
        opened->_lockFd = lock;
        if (notice) notice->clear();
        return opened;
    };
    bool busy = false;
    auto store = TryOpen(file, &busy);
    if (store) return adopt(std::move(store));
    const auto unlockThen = [&](auto result) {
        Unlock(lock);
        return result;
    };
    if (busy) return unlockThen(inMemory("Save file " + file.string() + " is in use by another program; " + kNotSaved));
    if (!Exists(file))
        return unlockThen(inMemory("Save file " + file.string() + " could not be created; " + kNotSaved));
    // A save that reads well but cannot be written is the player's progress: never move it.
    if (Probe(file) == OpenResult::Ok) {
        if (MendWriteVersion(file) && (store = TryOpen(file, &busy))) return adopt(std::move(store));
        return unlockThen(readOnly("cannot be written"));
    }

    const fs::path broken = BrokenName(file);
    std::string reason;
    if (!MoveAside(file, broken, &reason))
        return unlockThen(inMemory("Save file " + file.string() + " could not be read nor moved aside (" + reason +
                                   "); " + kNotSaved));
    store = TryOpen(file, &busy);
    if (!store)
        return unlockThen(inMemory("Save file " + file.string() + " could not be read; it was moved to " +
                                   broken.string() + " but a new one could not be created, so " + kNotSaved));
    store->_lockFd = lock;
    if (notice)
        *notice = "Save file " + file.string() + " could not be read; it was moved to " + broken.string() +
                  " and a new game was started.";
    return store;
}

KeyValueStore::Cell KeyValueStore::Lookup(std::string_view key) {
    if (auto it = _shadow.find(key); it != _shadow.end()) return it->second;
    if (auto it = _pending.find(key); it != _pending.end()) return it->second;
    Cell cell;
    Statement::Use use(*_select);
    if (!use.Bind(1, key).Row()) return cell;
    sqlite3_stmt* row = use.get();
    switch (sqlite3_column_type(row, 0)) {
        case SQLITE_INTEGER:
            cell.kind = Cell::Kind::Integer;
            cell.integer = sqlite3_column_int64(row, 0);
            break;
        case SQLITE_FLOAT:
            cell.kind = Cell::Kind::Real;
            cell.real = sqlite3_column_double(row, 0);
            break;
        case SQLITE_TEXT:
            cell.kind = Cell::Kind::Text;
            cell.text.assign(reinterpret_cast<const char*>(sqlite3_column_text(row, 0)),
                             static_cast<size_t>(sqlite3_column_bytes(row, 0)));
            break;
        default: cell.kind = Cell::Kind::Other; break;
    }
    return cell;
}

void KeyValueStore::Shield(std::string_view key, const std::string& what) {
    if (!_shielded.emplace(key).second) return;
    _notices.push_back("Saved value " + std::string(key) + " holds " + what +
                       "; it is kept as it is and this session plays without it.");
}

bool KeyValueStore::HasKey(std::string_view key) { return Lookup(key).kind != Cell::Kind::Missing; }

int KeyValueStore::GetInt(std::string_view key, int fallback) {
    const Cell cell = Lookup(key);
    if (cell.kind == Cell::Kind::Missing) return fallback;
    if (const std::optional<int> value = ExactInt(cell)) return *value;
    Shield(key, Describe(cell) + ", not a 32-bit integer");
    return fallback;
}

void KeyValueStore::SetInt(std::string_view key, int value) {
    Cell cell;
    cell.kind = Cell::Kind::Integer;
    cell.integer = value;
    Put(key, std::move(cell));
}

std::string KeyValueStore::GetString(std::string_view key, std::string fallback) {
    Cell cell = Lookup(key);
    switch (cell.kind) {
        case Cell::Kind::Missing: return fallback;
        case Cell::Kind::Text: return std::move(cell.text);
        case Cell::Kind::Integer: return std::to_string(cell.integer);
        default: Shield(key, Describe(cell) + ", not a text"); return fallback;
    }
}

void KeyValueStore::SetString(std::string_view key, std::string_view value) {
    Cell cell;
    cell.kind = Cell::Kind::Text;
    cell.text = value;
    Put(key, std::move(cell));
}

void KeyValueStore::DeleteKey(std::string_view key) { Put(key, Cell{}); }

std::vector<std::string> KeyValueStore::Keys() {
    std::set<std::string, std::less<>> keys;
    {
        Statement::Use use(*_keys);
        while (use.Row()) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(use.get(), 0));
            keys.emplace(text, static_cast<size_t>(sqlite3_column_bytes(use.get(), 0)));
        }
    }
    for (const auto* overlay : {&_pending, &_shadow}) {
        for (const auto& [key, cell] : *overlay) {
            if (cell.kind == Cell::Kind::Missing) {
                keys.erase(key);
            } else {
                keys.insert(key);
            }
        }
    }
    return {keys.begin(), keys.end()};
}

void KeyValueStore::Put(std::string_view key, Cell cell) {
    if (_shielded.contains(key)) {
        _shadow.insert_or_assign(std::string(key), std::move(cell));
        return;
    }
    _pending.insert_or_assign(std::string(key), std::move(cell));
    if (_batchDepth == 0) Flush();
}

void KeyValueStore::WriteTogether(const std::function<void()>& changes) {
    ++_batchDepth;
    try {
        changes();
    } catch (...) {
        if (--_batchDepth == 0) Flush();
        throw;
    }
    if (--_batchDepth == 0) Flush();
}

bool KeyValueStore::WritePending(std::string* error) {
    const auto fail = [&] {
        *error = sqlite3_errmsg(_db);
        if (!sqlite3_get_autocommit(_db)) sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    };
    if (sqlite3_exec(_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return fail();
    for (const auto& [key, cell] : _pending) {
        bool done = false;
        if (cell.kind == Cell::Kind::Missing) {
            Statement::Use use(*_delete);
            done = use.Bind(1, key).Run();
        } else if (cell.kind == Cell::Kind::Integer) {
            Statement::Use use(*_upsert);
            done = use.Bind(1, key).Bind(2, cell.integer).Run();
        } else {
            Statement::Use use(*_upsert);
            done = use.Bind(1, key).Bind(2, std::string_view(cell.text)).Run();
        }
        if (!done) return fail();
    }
    if (sqlite3_exec(_db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) return fail();
    return true;
}

#ifdef __EMSCRIPTEN__
namespace {
/// A browser keeps the file system in memory; the page copies it to IndexedDB (engine/platform/web/page.js).
void PersistInBrowser() {
    EM_ASM({
        if (Module.sandscanPersist) Module.sandscanPersist();
    });
}
}  // namespace
#endif

bool KeyValueStore::Flush(bool force) {
    if (_pending.empty() || !_db) return true;
    const auto now = std::chrono::steady_clock::now();
    const bool background = _failing && !force;
    if (background && now < _nextAttempt) return false;
    // A first failure is tried twice, each waiting for a lock; later background tries do not wait.
    sqlite3_busy_timeout(_db, background ? 0 : kBusyMilliseconds);
    std::string error;
    bool written = false;
    for (int attempt = 0; attempt < (background ? 1 : 2) && !written; ++attempt) written = WritePending(&error);
    sqlite3_busy_timeout(_db, kBusyMilliseconds);
    if (written) {
        _pending.clear();
#ifdef __EMSCRIPTEN__
        PersistInBrowser();
#endif
        if (_failing)
            _notices.push_back("Save file " + _path.string() + " can be written again; the progress kept in memory is saved.");
        _failing = false;
        return true;
    }
    _nextAttempt = now + kRetryGap;
    _lastError = "Save file " + _path.string() + " could not be written (" + error + ")";
    if (!_failing)
        _notices.push_back(_lastError + "; the progress is kept in memory and written when the file can be written again.");
    _failing = true;
    return false;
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
