#pragma once
// The preferences store on disk: one SQLite file (WAL journal, synchronous=FULL), each write
// its own committed transaction, so a crash or power cut loses at most the write in flight;
// inside a batch (one frame of the game) the batch's writes commit together when it ends.
// One game at a time owns a store (a lock file beside it); a second one plays with the saved
// values but saves nothing.
#include <string>

#include "platform/Log.h"
#include "platform/MemoryPrefs.h"
#include "platform/Prefs.h"

struct sqlite3;
struct sqlite3_stmt;

namespace tw {

class SqlitePrefs : public Prefs {
public:
    /// Opens (creating) the store at `path`. A damaged or unreadable file is logged with a clear
    /// message to `log`, moved aside as `<path>.damaged-YYYYMMDD-HHMMSS` (with "-2", "-3"... when
    /// that name is taken) together with its -wal/-shm/-journal companions, and a fresh store is
    /// created. A file whose header only claims a format it cannot be written in is repaired:
    /// its values go into a fresh store and it is set aside the same way. A store that cannot
    /// be written (read-only file, folder or mount; another game owning it) is read, and its
    /// values are kept in memory for this run. Never throws, never crashes. `log` must outlive
    /// the store: later failed reads and writes are reported there too.
    SqlitePrefs(std::string path, Log& log);
    ~SqlitePrefs() override;
    SqlitePrefs(const SqlitePrefs&) = delete;
    SqlitePrefs& operator=(const SqlitePrefs&) = delete;

    int getInt(std::string_view key, int defaultValue = 0) override;
    void setInt(std::string_view key, int value) override;
    bool hasKey(std::string_view key) override;
    void deleteKey(std::string_view key) override;
    void deleteAll() override;
    int addIntSaturating(std::string_view key, int delta) override;
    std::string notSavedReason() const override { return notSaved_; }
    void beginBatch() override { batching_ = true; }
    void endBatch() override;

    const std::string& path() const { return path_; }
    /// True when the file could not be used and nothing written now will outlive the run.
    bool inMemory() const { return db_ == nullptr; }

private:
    enum class Opened { Ok, Damaged, ReadOnly, Unusable };

    Opened open(std::string& reason);
    void close();
    bool setAside(std::string& aside, std::string& error);
    /// Companions of a set-aside that was cut short go to the aside file they belong to.
    void adoptOrphanedCompanions();
    /// Falls back to memory for the run, starting from what the file still holds (unless the
    /// values were read already), and says so once.
    void keepInMemory(const std::string& why, bool valuesRead = false);
    /// Steps a statement that writes one key; a write that did not commit is logged.
    void runWrite(sqlite3_stmt* stmt, std::string_view what, std::string_view key);
    /// Inside a batch, opens its transaction before the first write.
    void beforeWrite();

    std::string path_;
    Log& log_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* get_ = nullptr;
    sqlite3_stmt* set_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
    sqlite3_stmt* add_ = nullptr;
    int lockFd_ = -1;
    bool batching_ = false;
    bool inTransaction_ = false;  // the batch's transaction is open
    std::string notSaved_;
    MemoryPrefs memory_;  ///< used only when db_ is null
};

}  // namespace tw
