#pragma once
// The save file: one SQLite database of key -> integer | text, written through on every change.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

/// Values keep the type they were written with. GetInt of a text value gives the fallback;
/// GetString of an integer value gives its decimal text. Every setter is one committed write.
class KeyValueStore {
public:
    static constexpr const char* kFileName = "save.db";

    /// Opens `<dataDir>/save.db`, creating the directory and the file when missing. A file that cannot
    /// be read is moved aside to `save.db.broken-<UTC time>` and a fresh store is opened; when no file
    /// can be written the store lives in memory. Either way `*notice` gets one line for the player
    /// (and is cleared otherwise). Never returns null.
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

    /// The database file; empty for a store in memory.
    const std::filesystem::path& Path() const { return _path; }
    bool InMemory() const { return _path.empty(); }

private:
    class Statement;

    KeyValueStore(sqlite3* db, std::filesystem::path path);
    /// Null when the database at `file` cannot be opened, read, written or is not a save; `*busy` tells
    /// whether it failed only because another connection holds a lock.
    static std::unique_ptr<KeyValueStore> TryOpen(const std::filesystem::path& file, bool* busy);

    sqlite3* _db;
    std::filesystem::path _path;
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
};
