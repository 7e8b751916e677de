#include "platform/SqlitePrefs.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <utility>
#include <vector>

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

// Stored values written from outside the game may hold any 64-bit value.
int clamp32(int64_t v) { return static_cast<int>(v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : v); }

std::string readBytes(const std::string& path, size_t limit = SIZE_MAX) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes;
    if (limit == SIZE_MAX) return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    bytes.resize(limit);
    in.read(bytes.data(), static_cast<std::streamsize>(limit));
    bytes.resize(static_cast<size_t>(in.gcount()));
    return bytes;
}

using Rows = std::vector<std::pair<std::string, int64_t>>;

// Every row of a store; false when it cannot be read.
bool readRows(const std::string& name, int flags, Rows& rows) {
    sqlite3* db = nullptr;
    bool ok = sqlite3_open_v2(name.c_str(), &db, flags, nullptr) == SQLITE_OK;
    sqlite3_stmt* stmt = nullptr;
    ok = ok && sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &stmt, nullptr) == SQLITE_OK;
    Rows got;
    int rc = SQLITE_DONE;
    while (ok && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const char* key = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        got.emplace_back(key ? std::string(key, static_cast<size_t>(sqlite3_column_bytes(stmt, 0))) : std::string(),
                         sqlite3_column_int64(stmt, 1));
    }
    ok = ok && rc == SQLITE_DONE;
    sqlite3_finalize(stmt);
    sqlite3_close_v2(db);
    if (ok) rows = std::move(got);
    return ok;
}

// A file name as an SQLite URI path.
std::string uriPath(const std::string& path) {
    std::string out;
    for (char c : path) {
        if (c == '%' || c == '?' || c == '#') {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
            out += hex;
        } else {
            out += c;
        }
    }
    return out;
}

// The store as it stands, without writing to it: a read-only file, folder or mount, or a
// store another game owns. The immutable form needs nothing beside the file.
bool readInPlace(const std::string& path, Rows& rows) {
    return readRows(path, SQLITE_OPEN_READONLY, rows) ||
           readRows("file:" + uriPath(path) + "?immutable=1", SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, rows);
}

uint32_t be32(const std::string& b, size_t at) {
    auto u = [&](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(b[at + i])); };
    return u(0) << 24 | u(1) << 16 | u(2) << 8 | u(3);
}

// What in the header makes SQLite refuse to write (byte 18) or read (19, 44-47; 0 is a store
// with no table yet) a file whose
// pages may be fine; empty when none of it.
std::string headerFault(const std::string& header) {
    if (header.size() < 100 || header.compare(0, 16, std::string("SQLite format 3\0", 16)) != 0) return {};
    const unsigned write = static_cast<unsigned char>(header[18]), read = static_cast<unsigned char>(header[19]);
    const uint32_t schema = be32(header, 44);
    if (write < 1 || write > 2) return "its header gives write version " + std::to_string(write);
    if (read < 1 || read > 2) return "its header gives read version " + std::to_string(read);
    if (schema > 4) return "its header gives schema format " + std::to_string(schema);
    return {};
}

// Reads a copy of the store (and its WAL) with those header fields set back to what SQLite
// writes, in a private temporary folder that is removed again.
bool readRepairedCopy(const std::string& path, Rows& rows) {
    std::error_code ec;
    std::string dir = (fs::temp_directory_path(ec) / "tw-prefs-repair-XXXXXX").string();
    if (ec || !mkdtemp(dir.data())) return false;
    const std::string copy = dir + "/prefs";
    const bool wal = fs::copy_file(path + "-wal", copy + "-wal", ec);
    std::string bytes = readBytes(path);
    bool ok = bytes.size() >= 100;
    if (ok) {
        bytes[18] = bytes[19] = static_cast<char>(wal ? 2 : 1);
        const uint32_t schema = be32(bytes, 44);
        if (schema > 4) bytes.replace(44, 4, std::string("\0\0\0\4", 4));
        std::ofstream(copy, std::ios::binary) << bytes;
        ok = readRows(copy, SQLITE_OPEN_READWRITE, rows);
    }
    fs::remove_all(dir, ec);
    return ok;
}

}  // namespace

SqlitePrefs::SqlitePrefs(std::string path, Log& log) : path_(std::move(path)), log_(log) {
    adoptOrphanedCompanions();
    std::error_code ec;
    fs::path parent = fs::path(path_).parent_path();
    if (!parent.empty()) fs::create_directories(parent, ec);  // a failure shows up in the open below
    // Two games writing one store would undo each other's credits and purchases.
    lockFd_ = ::open((path_ + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lockFd_ >= 0 && flock(lockFd_, LOCK_EX | LOCK_NB) != 0) {
        keepInMemory("another game is running with this data directory");
        return;
    }

    std::string reason;
    Opened result = open(reason);
    if (result == Opened::Ok) return;

    if (result == Opened::ReadOnly && headerFault(readBytes(path_, 100)).empty()) {
        keepInMemory(reason);  // a read-only file, folder or mount: nothing to repair
        return;
    }
    if (result == Opened::ReadOnly) {
        close();
        // A header that only declares the file read-only or of an unknown format: the values
        // are fine, so they move into a fresh store and the file is kept as evidence.
        Rows rows;
        if (readRepairedCopy(path_, rows)) {
            for (const auto& [k, v] : rows) memory_.setInt(k, clamp32(v));
            std::string aside, error;
            if (!setAside(aside, error)) {
                keepInMemory(reason + "; moving it aside failed: " + error, true);
                return;
            }
            std::string again;
            if (open(again) == Opened::Ok) {
                runFixed(db_, "BEGIN IMMEDIATE");
                for (const auto& [k, v] : rows) setInt(k, clamp32(v));
                if (runFixed(db_, "COMMIT") == SQLITE_OK) {
                    memory_.deleteAll();
                    log_.error("Preferences store " + inQuotes(path_) + " could not be written (" + reason +
                               "); moved it to " + inQuotes(aside) + " and copied its " + std::to_string(rows.size()) +
                               " values into a fresh store.");
                    return;
                }
            }
            keepInMemory(reason + "; moved it to " + inQuotes(aside) + ", but a fresh store could not be made: " + again,
                         true);
            return;
        }
        result = Opened::Damaged;  // its header lies and no value can be read: damage
    }

    if (result == Opened::Damaged) {
        close();
        std::string aside, error;
        if (!setAside(aside, error)) {
            log_.error("Preferences store " + inQuotes(path_) + " is damaged (" + reason +
                       ") and could not be moved aside (" + error +
                       "); it is left untouched. Preferences are kept in memory for this run and will not be saved.");
            notSaved_ = "the damaged store " + inQuotes(path_) + " could not be moved aside";
            return;
        }
        log_.error("Preferences store " + inQuotes(path_) + " is damaged (" + reason + "); moved it to " +
                   inQuotes(aside) + " and started a fresh store.");
        result = open(reason);
        if (result == Opened::Ok) return;
    }

    keepInMemory(reason);
}

void SqlitePrefs::keepInMemory(const std::string& why, bool valuesRead) {
    close();
    Rows rows;
    std::error_code ec;
    const bool read = valuesRead || (fs::exists(path_, ec) && readInPlace(path_, rows));
    for (const auto& [k, v] : rows) memory_.setInt(k, clamp32(v));
    notSaved_ = "the preferences store " + inQuotes(path_) + " cannot be used: " + why;
    log_.error("Preferences store " + inQuotes(path_) + " cannot be used (" + why + "). " +
               (read ? "Its saved values were read; they and every change" : "Preferences") +
               " are kept in memory for this run and will not be saved.");
}

void SqlitePrefs::adoptOrphanedCompanions() {
    std::error_code ec;
    if (fs::symlink_status(path_, ec).type() != fs::file_type::not_found) return;
    static constexpr const char* kCompanions[] = {"-wal", "-journal", "-shm"};
    bool any = false;
    for (const char* c : kCompanions) any = any || fs::symlink_status(path_ + c, ec).type() != fs::file_type::not_found;
    if (!any) return;
    // A set-aside cut short between its renames: the main file went, its log stayed. The log
    // joins the newest aside file that lacks one; SQLite would delete it beside a fresh store.
    const fs::path file(path_);
    const fs::path dir = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    const std::string prefix = file.filename().string() + ".damaged-";
    std::string home;
    timespec newest{};
    for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind(prefix, 0) != 0) continue;
        bool companion = false;
        for (const char* c : kCompanions)
            companion = companion || (name.size() > std::strlen(c) && name.compare(name.size() - std::strlen(c), std::string::npos, c) == 0);
        if (companion) continue;
        const std::string candidate = it->path().string();
        std::error_code e2;
        if (fs::symlink_status(candidate + "-wal", e2).type() != fs::file_type::not_found ||
            fs::symlink_status(candidate + "-journal", e2).type() != fs::file_type::not_found)
            continue;
        struct stat st{};
        if (::stat(candidate.c_str(), &st) != 0) continue;
        if (home.empty() || st.st_ctim.tv_sec > newest.tv_sec ||
            (st.st_ctim.tv_sec == newest.tv_sec && st.st_ctim.tv_nsec > newest.tv_nsec)) {
            home = candidate;
            newest = st.st_ctim;
        }
    }
    if (home.empty()) home = path_ + ".damaged-orphaned";
    for (const char* c : kCompanions) {
        const std::string from = path_ + c;
        if (fs::symlink_status(from, ec).type() == fs::file_type::not_found) continue;
        fs::rename(from, home + c, ec);
        if (ec)
            log_.error("Preferences store " + inQuotes(path_) + ": could not move the left-over " + inQuotes(from) +
                       " to " + inQuotes(home + c) + " (" + ec.message() + ").");
        else
            log_.warning("Preferences store " + inQuotes(path_) + ": moved " + inQuotes(from) +
                         ", left behind when the damaged store was set aside, to " + inQuotes(home + c) + ".");
    }
}

SqlitePrefs::~SqlitePrefs() {
    endBatch();
    close();
    if (lockFd_ >= 0) ::close(lockFd_);  // releases the lock
}

void SqlitePrefs::close() {
    for (sqlite3_stmt** s : {&get_, &set_, &delete_, &deleteAll_, &add_}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

SqlitePrefs::Opened SqlitePrefs::open(std::string& reason) {
    std::error_code ec;
    fs::path parent = fs::path(path_).parent_path();
    if (!parent.empty() && !fs::is_directory(parent, ec)) fs::create_directories(parent, ec);

    // Shorter than a header: SQLite would quietly start a new store over it.
    const uintmax_t size = fs::file_size(path_, ec);
    if (!ec && size > 0 && size < 100) {
        reason = "the file holds only " + std::to_string(size) + " bytes";
        return Opened::Damaged;
    }
    ec.clear();
    const std::string fault = headerFault(readBytes(path_, 100));
    if (!fault.empty()) {
        reason = fault;
        return Opened::ReadOnly;
    }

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
        return Opened::ReadOnly;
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
        // One statement, so a credit cannot fall between another writer's read and write.
        {&add_,
         "INSERT INTO prefs (key, value) VALUES (?1, max(-2147483648, min(2147483647, ?2))) ON CONFLICT (key) DO "
         "UPDATE SET value = max(-2147483648, min(2147483647, value + ?2)) RETURNING value"},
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

void SqlitePrefs::beforeWrite() {
    if (!batching_ || inTransaction_) return;
    // IMMEDIATE: the write lock is taken here, so no write of the batch can find it taken.
    int rc = runFixed(db_, "BEGIN IMMEDIATE");
    if (rc == SQLITE_OK) inTransaction_ = true;
    else  // the writes then commit one by one, as outside a batch
        log_.error("Preferences store " + inQuotes(path_) + ": could not begin a batch of writes (" + sqlError(db_, rc) +
                   ").");
}

void SqlitePrefs::endBatch() {
    batching_ = false;
    if (!inTransaction_) return;
    inTransaction_ = false;
    // A failed write may have rolled the transaction back already; nothing is left to commit.
    if (!db_ || sqlite3_get_autocommit(db_)) return;
    int rc = runFixed(db_, "COMMIT");
    if (rc == SQLITE_OK) return;
    log_.error("Preferences store " + inQuotes(path_) + ": could not save a batch of writes (" + sqlError(db_, rc) + ").");
    runFixed(db_, "ROLLBACK");
}

void SqlitePrefs::runWrite(sqlite3_stmt* stmt, std::string_view what, std::string_view key) {
    beforeWrite();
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
    if (rc == SQLITE_ROW) return clamp32(sqlite3_column_int64(get_, 0));  // a foreign row may hold any 64-bit value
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

int SqlitePrefs::addIntSaturating(std::string_view key, int delta) {
    if (!db_) return memory_.addIntSaturating(key, delta);
    beforeWrite();
    StatementUse use{add_};
    bindKey(add_, key);
    sqlite3_bind_int64(add_, 2, delta);
    int rc = sqlite3_step(add_);
    int64_t value = 0;
    if (rc == SQLITE_ROW) {
        value = sqlite3_column_int64(add_, 0);
        rc = sqlite3_step(add_);
    }
    if (rc != SQLITE_DONE) {
        log_.error("Preferences store " + inQuotes(path_) + ": could not add to " + inQuotes(key) + " (" +
                   sqlError(db_, rc) + ").");
        return getInt(key);
    }
    return clamp32(value);
}

void SqlitePrefs::deleteAll() {
    if (!db_) return memory_.deleteAll();
    beforeWrite();
    StatementUse use{deleteAll_};
    int rc = sqlite3_step(deleteAll_);
    if (rc != SQLITE_DONE)
        log_.error("Preferences store " + inQuotes(path_) + ": could not delete all keys (" + sqlError(db_, rc) + ").");
}

}  // namespace tw
