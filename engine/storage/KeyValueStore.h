#pragma once
// The save file: one SQLite database of key -> integer | text, written through on every change.
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

/// Values keep the type they were written with. GetInt reads an integer, or a text or real that holds one
/// exactly; GetString of an integer value gives its decimal text. Every setter is one committed write.
/// A value that cannot be read as asked is left as it is in the file: the key gives the fallback, later
/// writes to it stay in memory for the session, and a notice says so once.
/// A write that fails is kept in memory (reads see it) and written with the next write that succeeds.
class KeyValueStore {
public:
    static constexpr const char* kFileName = "save.db";

    /// Opens `<dataDir>/save.db`, creating the directory and the file when missing, and holds the folder's
    /// lock for the life of the store. A file that cannot be read (or fails its integrity check) is moved
    /// aside to `save.db.broken-<UTC time>` and a fresh store is opened. A readable save that cannot be
    /// written (read-only, or the folder is in use by another game) is copied into memory and never moved;
    /// when no file can be used at all the store lives in memory. Either way `*notice` gets one line for
    /// the player (and is cleared otherwise). Never returns null.
    static std::unique_ptr<KeyValueStore> Open(const std::filesystem::path& dataDir, std::string* notice = nullptr);
    /// A store that lives in memory only.
    static std::unique_ptr<KeyValueStore> OpenInMemory();

    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    bool HasKey(std::string_view key);
    int GetInt(std::string_view key, int fallback = 0);
    void SetInt(std::string_view key, int value);
    std::string GetString(std::string_view key, std::string fallback = "");
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);
    /// Every key, in ascending byte order.
    std::vector<std::string> Keys();
    /// Runs `changes`; the writes they make are committed together in one transaction (a kill never
    /// keeps half of them). Nested calls join the outermost one.
    void WriteTogether(const std::function<void()>& changes);
    /// Writes the values whose write failed. Without `force` a store whose writes fail tries again at
    /// most every two seconds and does not wait for a lock; with it, it waits as a first write does.
    bool Flush(bool force = false);

    /// The database file; empty for a store in memory.
    const std::filesystem::path& Path() const { return _path; }
    bool InMemory() const { return _path.empty(); }
    /// Writes reach a file: false for a store in memory and while writes fail.
    bool Writable() const { return !InMemory() && _pending.empty(); }
    /// Why the store is not writable (or was not, last); empty when it never failed.
    const std::string& LastError() const { return _lastError; }
    /// Values changed this session that no file holds yet.
    size_t Unwritten() const { return _pending.size(); }
    /// One-line messages for the player raised since the last call (a failed write, an unreadable value).
    std::vector<std::string> TakeNotices() { return std::exchange(_notices, {}); }

    /// A value as stored; Missing for no key (or a deletion waiting to be written), Other for blob or NULL.
    struct Cell {
        enum class Kind { Missing, Integer, Real, Text, Other } kind = Kind::Missing;
        long long integer = 0;
        double real = 0;
        std::string text;
    };

private:
    class Statement;

    KeyValueStore(sqlite3* db, std::filesystem::path path);
    /// A store in memory holding a copy of the database at `file`; null when it cannot be read.
    static std::unique_ptr<KeyValueStore> CopyIntoMemory(const std::filesystem::path& file);
    Cell Lookup(std::string_view key);
    void Put(std::string_view key, Cell cell);
    /// The file's value of `key` cannot be read as asked: keep it and hold this session's writes in memory.
    void Shield(std::string_view key, const std::string& what);
    bool WritePending(std::string* error);
    /// Null when the database at `file` cannot be opened, read, written or is not a save; `*busy` tells
    /// whether it failed only because another connection holds a lock.
    static std::unique_ptr<KeyValueStore> TryOpen(const std::filesystem::path& file, bool* busy);

    sqlite3* _db;
    std::filesystem::path _path;
    int _lockFd = -1;
    int _batchDepth = 0;
    bool _failing = false;
    std::chrono::steady_clock::time_point _nextAttempt{};
    std::string _lastError;
    std::vector<std::string> _notices;
    std::map<std::string, Cell, std::less<>> _pending;  // written this session, not yet in the file
    std::map<std::string, Cell, std::less<>> _shadow;   // this session's values of shielded keys
    std::set<std::string, std::less<>> _shielded;
    std::unique_ptr<Statement> _select;
    std::unique_ptr<Statement> _upsert;
    std::unique_ptr<Statement> _delete;
    std::unique_ptr<Statement> _keys;
};

/// The store the game reads and writes through static calls. Install the opened save store at start-up;
/// with none installed a store in memory is used.
class PlayerPrefs {
public:
    /// Does not take ownership. Null uninstalls; the next call then starts a fresh store in memory.
    static void Install(KeyValueStore* store);
    static KeyValueStore& Store();

    static bool HasKey(std::string_view key) { return Store().HasKey(key); }
    static int GetInt(std::string_view key, int fallback = 0) { return Store().GetInt(key, fallback); }
    static void SetInt(std::string_view key, int value) { Store().SetInt(key, value); }
    static std::string GetString(std::string_view key, std::string fallback = "") {
        return Store().GetString(key, std::move(fallback));
    }
    static void SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }
    static void DeleteKey(std::string_view key) { Store().DeleteKey(key); }
    static void WriteTogether(const std::function<void()>& changes) { Store().WriteTogether(changes); }
};
