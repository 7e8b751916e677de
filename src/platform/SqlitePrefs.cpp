#include "platform/SqlitePrefs.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>

namespace tw {

namespace fs = std::filesystem;

namespace {

// Damage means the bytes are wrong; anything else (permissions, missing directory, full disk)
// is about the location, and the file is left exactly where it is.
bool isDamage(int rc) {
    switch (rc & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT: return true;
        default: return rc == SQLITE_IOERR_SHORT_READ || rc == SQLITE_IOERR_READ;
    }
}

std::string sqlError(sqlite3* db, int rc) {
    std::string text = sqlite3_errstr(rc);
    const char* msg = db ? sqlite3_errmsg(db) : nullptr;
    if (msg && text != msg) text += std::string(": ") + msg;
    // "unable to open database file" alone does not say whether it was permissions or a path.
    int sys = db ? sqlite3_system_errno(db) : 0;
    if (sys != 0 && ((rc & 0xff) == SQLITE_CANTOPEN || (rc & 0xff) == SQLITE_IOERR)) text += std::string(": ") + std::strerror(sys);
    return text;
}

// Resets the statement and drops its bindings on every way out, so a borrowed key pointer
// never outlives the call that bound it.
struct StatementUse {
    sqlite3_stmt* stmt;
    ~StatementUse() {
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }
};

void bindKey(sqlite3_stmt* stmt, std::string_view key) {
    // An empty string_view may carry a null pointer, which SQLite would bind as NULL.
    sqlite3_bind_text(stmt, 1, key.data() ? key.data() : "", static_cast<int>(key.size()), SQLITE_STATIC);
}

// Runs a fixed statement to its end; `first` receives the first row's first column.
int runFixed(sqlite3* db, const char* sql, std::string* first = nullptr) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    bool seen = false;
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
        rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW && first && !seen) {
            const unsigned char* text = sqlite3_column_text(stmt, 0);
            *first = text ? reinterpret_cast<const char*>(text) : "";
            seen = true;
        }
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::string inQuotes(std::string_view s) { return "\"" + std::string(s) + "\""; }

}  // namespace

SqlitePrefs::SqlitePrefs(std::string path, Log& log) : path_(std::move(path)), log_(log) {
    std::string reason;
    Opened result = open(reason);
    if (result == Opened::Ok) return;

    if (result == Opened::Damaged) {
        close();
        std::string aside, error;
        if (!setAside(aside, error)) {
            log_.error("Preferences store " + inQuotes(path_) + " is damaged (" + reason +
                       ") and could not be moved aside (" + error +
                       "); it is left untouched. Preferences are kept in memory for this run and will not be saved.");
            return;
        }
        log_.error("Preferences store " + inQuotes(path_) + " is damaged (" + reason + "); moved it to " +
                   inQuotes(aside) + " and started a fresh store.");
        result = open(reason);
        if (result == Opened::Ok) return;
    }

    close();
    log_.error("Preferences store " + inQuotes(path_) + " cannot be used (" + reason +
               "). Preferences are kept in memory for this run and will not be saved.");
}

SqlitePrefs::~SqlitePrefs() { close(); }

void SqlitePrefs::close() {
    for (sqlite3_stmt** s : {&get_, &set_, &delete_, &deleteAll_}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

SqlitePrefs::Opened SqlitePrefs::open(std::string& reason) {
    std::error_code ec;
    fs::path parent = fs::path(path_).parent_path();
    if (!parent.empty()) fs::create_directories(parent, ec);  // a failure shows up in the open below

    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        reason = sqlError(db_, rc);
        const std::string dir = parent.empty() ? std::string(".") : parent.string();
        if (ec)
            reason += "; creating its directory failed: " + ec.message();
        else if (access(dir.c_str(), W_OK | X_OK) != 0)  // SQLite's own errno is that of its last retry
            reason = "the directory " + inQuotes(dir) + " is not writable: " + std::strerror(errno);
        return Opened::Unusable;
    }
    sqlite3_extended_result_codes(db_, 1);
    // Until the file has passed its check, closing must not fold a WAL into it: a damaged
    // store is set aside exactly as it was found.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_busy_timeout(db_, 2000);
    // SQLite quietly opens a file it may not write read-only; every save would then fail.
    if (sqlite3_db_readonly(db_, "main") == 1) {
        reason = "the file is read-only";
        return Opened::Unusable;
    }
    auto failed = [&](int code) {
        reason = sqlError(db_, code);
        return isDamage(code) ? Opened::Damaged : Opened::Unusable;
    };

    // The check runs before anything is written, journal mode included.
    std::string verdict;
    if ((rc = runFixed(db_, "PRAGMA quick_check", &verdict)) != SQLITE_OK) return failed(rc);
    if (verdict != "ok") {
        // One line for the log: drop SQLite's "*** in database main ***" banner.
        const std::string banner = "*** in database main ***\n";
        if (verdict.rfind(banner, 0) == 0) verdict.erase(0, banner.size());
        for (char& c : verdict)
            if (c == '\n') c = ' ';
        reason = "integrity check failed: " + verdict;
        return Opened::Damaged;
    }

    // A table "prefs" of another shape is not a store this game wrote; find out before the
    // journal mode is switched, which already writes to the file.
    std::string tables;
    if ((rc = runFixed(db_, "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'prefs'", &tables)) !=
        SQLITE_OK)
        return failed(rc);
    if (tables != "0" && (rc = runFixed(db_, "SELECT key, value FROM prefs LIMIT 0")) != SQLITE_OK) {
        Opened result = failed(rc);
        reason = "not a preferences store: " + reason;
        return rc == SQLITE_ERROR ? Opened::Damaged : result;
    }

    std::string mode;
    if ((rc = runFixed(db_, "PRAGMA journal_mode=WAL", &mode)) != SQLITE_OK) return failed(rc);
    if (mode != "wal")  // some file systems lack shared memory; the rollback journal is still safe
        log_.warning("Preferences store " + inQuotes(path_) + " could not use its WAL journal (journal mode is \"" +
                     mode + "\").");
    if ((rc = runFixed(db_, "PRAGMA synchronous=FULL")) != SQLITE_OK) return failed(rc);
    if ((rc = runFixed(db_, "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)")) !=
        SQLITE_OK)
        return failed(rc);

    struct Prepared {
        sqlite3_stmt** stmt;
        const char* sql;
    };
    const Prepared statements[] = {
        {&get_, "SELECT value FROM prefs WHERE key = ?1"},
        {&set_, "INSERT INTO prefs (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = excluded.value"},
        {&delete_, "DELETE FROM prefs WHERE key = ?1"},
        {&deleteAll_, "DELETE FROM prefs"},
    };
    for (const auto& p : statements) {
        rc = sqlite3_prepare_v3(db_, p.sql, -1, SQLITE_PREPARE_PERSISTENT, p.stmt, nullptr);
        if (rc != SQLITE_OK) return failed(rc);
    }

    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return Opened::Ok;
}

bool SqlitePrefs::setAside(std::string& aside, std::string& error) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);

    static constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};
    const std::string base = path_ + ".damaged-" + stamp;
    auto taken = [](const std::string& name) {
        std::error_code ec;
        if (fs::symlink_status(name, ec).type() != fs::file_type::not_found) return true;
        for (const char* c : kCompanions)
            if (fs::symlink_status(name + c, ec).type() != fs::file_type::not_found) return true;
        return false;
    };
    aside = base;
    for (int n = 2; taken(aside); ++n) aside = base + "-" + std::to_string(n);

    std::error_code ec;
    fs::rename(path_, aside, ec);
    if (ec) {
        error = ec.message();
        return false;
    }
    // A stale WAL or journal left beside a fresh store would be replayed into it.
    for (const char* c : kCompanions) {
        const std::string from = path_ + c;
        if (fs::symlink_status(from, ec).type() == fs::file_type::not_found) continue;
        fs::rename(from, aside + c, ec);
        if (ec) {
            error = "moved the file to " + inQuotes(aside) + " but not " + inQuotes(from) + ": " + ec.message();
            return false;
        }
    }
    return true;
}

void SqlitePrefs::runWrite(sqlite3_stmt* stmt, std::string_view what, std::string_view key) {
    int rc = sqlite3_step(stmt);
    if (rc == SQLITE_DONE) return;
    log_.error("Preferences store " + inQuotes(path_) + ": could not " + std::string(what) + inQuotes(key) + " (" +
               sqlError(db_, rc) + ").");
}

int SqlitePrefs::getInt(std::string_view key, int defaultValue) {
    if (!db_) return memory_.getInt(key, defaultValue);
    StatementUse use{get_};
    bindKey(get_, key);
    int rc = sqlite3_step(get_);
    if (rc == SQLITE_ROW) {
        // A row from outside the game may hold any 64-bit value; keep it in range.
        int64_t v = sqlite3_column_int64(get_, 0);
        if (v > INT32_MAX) v = INT32_MAX;
        if (v < INT32_MIN) v = INT32_MIN;
        return static_cast<int>(v);
    }
    if (rc != SQLITE_DONE)
        log_.error("Preferences store " + inQuotes(path_) + ": could not read " + inQuotes(key) + " (" +
                   sqlError(db_, rc) + ").");
    return defaultValue;
}

void SqlitePrefs::setInt(std::string_view key, int value) {
    if (!db_) return memory_.setInt(key, value);
    StatementUse use{set_};
    bindKey(set_, key);
    sqlite3_bind_int64(set_, 2, value);
    runWrite(set_, "save ", key);
}

bool SqlitePrefs::hasKey(std::string_view key) {
    if (!db_) return memory_.hasKey(key);
    StatementUse use{get_};
    bindKey(get_, key);
    int rc = sqlite3_step(get_);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        log_.error("Preferences store " + inQuotes(path_) + ": could not look up " + inQuotes(key) + " (" +
                   sqlError(db_, rc) + ").");
    return rc == SQLITE_ROW;
}

void SqlitePrefs::deleteKey(std::string_view key) {
    if (!db_) return memory_.deleteKey(key);
    StatementUse use{delete_};
    bindKey(delete_, key);
    runWrite(delete_, "delete ", key);
}

void SqlitePrefs::deleteAll() {
    if (!db_) return memory_.deleteAll();
    StatementUse use{deleteAll_};
    int rc = sqlite3_step(deleteAll_);
    if (rc != SQLITE_DONE)
        log_.error("Preferences store " + inQuotes(path_) + ": could not delete all keys (" + sqlError(db_, rc) + ").");
}

}  // namespace tw
