// The preferences store: the contract both stores keep, then what only the file on disk must
// survive — reopening, a writer killed mid-write, damaged files and unusable locations.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sqlite3.h>  // only to fabricate foreign rows and damaged files
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Log.h"
#include "platform/MemoryPrefs.h"
#include "platform/Prefs.h"
#include "platform/SqlitePrefs.h"
#include "platform/World.h"

namespace {

namespace fs = std::filesystem;

// ---- helpers -------------------------------------------------------------------------------

// A fresh directory per test; permissions a test took away are given back before removal.
class TempDir {
public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "tw-prefs-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
        for (auto it = fs::recursive_directory_iterator(path_, fs::directory_options::skip_permission_denied, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

std::string readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Compares file contents without printing them: they are binary and large.
::testing::AssertionResult sameBytes(const std::string& actual, const std::string& expected) {
    if (actual == expected) return ::testing::AssertionSuccess();
    size_t at = 0;
    while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) ++at;
    return ::testing::AssertionFailure() << actual.size() << " bytes where " << expected.size()
                                         << " were expected, first difference at byte " << at;
}

std::string errorsOf(const tw::Log& log) {
    std::string all;
    for (const auto& e : log.entries())
        if (e.level != tw::LogLevel::Info) all += e.text + "\n";
    return all;
}

tw::Log quietLog() {
    tw::Log log;
    log.setEcho(false);
    return log;
}

// Runs fixed SQL straight on a file, the way a foreign program or a broken disk might leave it.
void rawSql(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* err = nullptr;
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
    std::string message = err ? err : "";
    sqlite3_free(err);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

/// The value another connection finds committed in the file, or nothing.
std::optional<long long> committedValue(const fs::path& file, const char* key) {
    sqlite3* db = nullptr;
    std::optional<long long> value;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?", -1, &stmt, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(stmt, 1, key, -1, SQLITE_STATIC);
            if (sqlite3_step(stmt) == SQLITE_ROW) value = sqlite3_column_int64(stmt, 0);
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return value;
}

// A real store of some fifty pages, its WAL folded in, so there is something to damage.
void makeLargeStore(const fs::path& file) {
    {
        tw::Log log = quietLog();
        tw::SqlitePrefs prefs(file.string(), log);
        prefs.setInt("TotalCoins", 100000);
    }
    rawSql(file,
           "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 1999) "
           "INSERT INTO prefs (key, value) SELECT 'k' || i || '-padding-padding-padding-padding', i FROM n");
}

/// The files a store at `store` was set aside as (the main files, not their companions).
std::vector<fs::path> asideFiles(const fs::path& store) {
    static const std::regex name(R"(.*\.damaged-\d{8}-\d{6}(-\d+)?)");
    std::vector<fs::path> found;
    for (const auto& e : fs::directory_iterator(store.parent_path())) {
        std::string n = e.path().filename().string();
        if (n.rfind(store.filename().string() + ".damaged-", 0) == 0 && std::regex_match(n, name))
            found.push_back(e.path());
    }
    return found;
}

bool readInt(int fd, int& value) {
    char* p = reinterpret_cast<char*>(&value);
    size_t got = 0;
    while (got < sizeof value) {
        ssize_t n = read(fd, p + got, sizeof value - got);
        if (n <= 0) return false;
        got += static_cast<size_t>(n);
    }
    return true;
}

/// A child that sets "k<i>" = i from `first` on, adding 1 to "credits" with each, and reports i
/// through the pipe once both returned; it runs until killed. The parent's ends of `fds` stay.
pid_t startWriter(const fs::path& store, int first, int fds[2]) {
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        tw::Log log = quietLog();
        tw::SqlitePrefs p(store.string(), log);
        if (p.inMemory()) _exit(2);
        for (int i = first;; ++i) {
            p.setInt("k" + std::to_string(i), i);
            p.addIntSaturating("credits", 1);
            if (write(fds[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(3);
        }
    }
    close(fds[1]);
    return pid;
}

/// Runs `body` in a child process without root's power to ignore file permissions, and
/// returns what it printed into the pipe.
std::string runUnprivileged(const std::function<std::string()>& body) {
    int fds[2];
    if (pipe(fds) != 0) return "pipe failed";
    pid_t pid = fork();
    if (pid < 0) return "fork failed";
    if (pid == 0) {
        close(fds[0]);
        if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
        std::string out = body();
        ssize_t ignored = write(fds[1], out.data(), out.size());
        (void)ignored;
        _exit(0);
    }
    close(fds[1]);
    std::string out;
    char buf[4096];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) out += "\n[child failed, status " + std::to_string(status) + "]";
    return out;
}

// ---- the contract, for both stores ---------------------------------------------------------

template <class Store>
class Prefs : public ::testing::Test {
protected:
    Prefs() {
        if constexpr (std::is_same_v<Store, tw::MemoryPrefs>)
            prefs_ = std::make_unique<tw::MemoryPrefs>();
        else
            prefs_ = std::make_unique<tw::SqlitePrefs>((dir_.path() / "prefs.db").string(), log_);
    }
    void TearDown() override { EXPECT_EQ(errorsOf(log_), ""); }

    TempDir dir_;
    tw::Log log_ = quietLog();
    std::unique_ptr<tw::Prefs> prefs_;
};

struct StoreNames {
    template <class T>
    static std::string GetName(int) {
        return std::is_same_v<T, tw::MemoryPrefs> ? "MemoryPrefs" : "SqlitePrefs";
    }
};
using Stores = ::testing::Types<tw::MemoryPrefs, tw::SqlitePrefs>;
TYPED_TEST_SUITE(Prefs, Stores, StoreNames);

TYPED_TEST(Prefs, AbsentKeyReadsZeroOrTheGivenDefaultButAStoredZeroIsPresent) {
    tw::Prefs& p = *this->prefs_;
    EXPECT_EQ(p.getInt("TotalCoins"), 0);
    EXPECT_EQ(p.getInt("TotalCoins", 100000), 100000);
    EXPECT_FALSE(p.hasKey("TotalCoins"));

    p.setInt("TotalCoins", 0);
    EXPECT_TRUE(p.hasKey("TotalCoins"));
    EXPECT_EQ(p.getInt("TotalCoins", 100000), 0);
}

TYPED_TEST(Prefs, KeysMatchByExactBytes) {
    struct Row {
        std::string_view key;
        int value;
    };
    const Row rows[] = {
        // key                               value
        {"TruckId0", 11},                    // the ship lock prefix...
        {"TruckID", 12},                     // ...and the selected ship differ only in case
        {"it's", 13},                        // a quote must not end any SQL text
        {"x'); DELETE FROM prefs; --", 14},  // nor may a key smuggle in a statement
        {std::string_view{}, 15},            // empty key with a null data pointer
        {"anchor \xe2\x9a\x93", 16},         // UTF-8 bytes kept as they are
        {"Music ", 17},                      // trailing space is part of the key
        {"Music", 18},
    };
    tw::Prefs& p = *this->prefs_;
    for (const Row& r : rows) p.setInt(r.key, r.value);
    for (const Row& r : rows) {
        EXPECT_TRUE(p.hasKey(r.key)) << "key '" << r.key << "'";
        EXPECT_EQ(p.getInt(r.key, -1), r.value) << "key '" << r.key << "'";
    }
    EXPECT_FALSE(p.hasKey("truckid"));
}

TYPED_TEST(Prefs, DeleteKeyRemovesOnlyThatKeyAndDeleteAllEmptiesTheStore) {
    tw::Prefs& p = *this->prefs_;
    p.setInt("FirstRun", 1);
    p.setInt("Quality", 2);
    p.setInt("Control", 1);

    p.deleteKey("Quality");
    p.deleteKey("NeverWritten");
    EXPECT_FALSE(p.hasKey("Quality"));
    EXPECT_EQ(p.getInt("Quality"), 0);
    EXPECT_EQ(p.getInt("FirstRun"), 1);

    p.deleteAll();
    EXPECT_FALSE(p.hasKey("FirstRun"));
    EXPECT_FALSE(p.hasKey("Control"));
    p.setInt("FirstRun", 1);  // still usable afterwards
    EXPECT_EQ(p.getInt("FirstRun"), 1);
}

TYPED_TEST(Prefs, AddIntSaturatingStopsAtTheLimits) {
    struct Row {
        std::optional<int> start;  // nullopt: key absent
        int delta;
        int expected;
    };
    const Row rows[] = {
        // start           delta      expected
        {std::nullopt, 300, 300},               // absent counts as 0 (reward on a fresh store)
        {100000, -2500, 97500},                 // an ordinary purchase
        {100, -300, -200},                      // no floor at zero: only the 32-bit limits stop it
        {INT_MAX - 10, 10, INT_MAX},            // landing exactly on the limit
        {INT_MAX - 10, 11, INT_MAX},            // one past it
        {INT_MAX, INT_MAX, INT_MAX},            // the largest overflow
        {INT_MIN + 5, -5, INT_MIN},             // landing exactly on the lower limit
        {INT_MIN, -1, INT_MIN},                 // one past it
        {INT_MIN, INT_MIN, INT_MIN},            // the largest underflow
        {INT_MAX, INT_MIN, -1},                 // opposite signs never saturate
        {INT_MAX, 0, INT_MAX},                  // nothing added, nothing changed
    };
    tw::Prefs& p = *this->prefs_;
    for (const Row& r : rows) {
        p.deleteKey("TotalCoins");
        if (r.start) p.setInt("TotalCoins", *r.start);
        const std::string what = "start " + (r.start ? std::to_string(*r.start) : "absent") + ", delta " +
                                 std::to_string(r.delta);
        EXPECT_EQ(p.addIntSaturating("TotalCoins", r.delta), r.expected) << what;
        EXPECT_EQ(p.getInt("TotalCoins"), r.expected) << what;
    }
}

// ---- the file on disk ----------------------------------------------------------------------

class SqlitePrefs : public ::testing::Test {
protected:
    TempDir dir_;
    fs::path path_ = dir_.path() / "prefs.db";
    tw::Log log_ = quietLog();
};

TEST_F(SqlitePrefs, ValuesSurviveReopeningWithoutComplaint) {
    {
        tw::SqlitePrefs p(path_.string(), log_);
        EXPECT_FALSE(p.inMemory());
        EXPECT_EQ(p.path(), path_.string());
        p.setInt("TotalCoins", 100000);
        p.setInt("TotalCoins", 97000);  // the later write wins
        p.setInt("TruckId0", 0);
        p.setInt("high", INT_MAX);
        p.setInt("low", INT_MIN);
        p.setInt("Quality", 2);
        p.deleteKey("Quality");
    }
    {
        tw::SqlitePrefs p(path_.string(), log_);
        EXPECT_EQ(p.getInt("TotalCoins"), 97000);
        EXPECT_TRUE(p.hasKey("TruckId0"));
        EXPECT_EQ(p.getInt("TruckId0", -1), 0);
        EXPECT_EQ(p.getInt("high"), INT_MAX);
        EXPECT_EQ(p.getInt("low"), INT_MIN);
        EXPECT_FALSE(p.hasKey("Quality"));
        p.deleteAll();
    }
    {
        tw::SqlitePrefs p(path_.string(), log_);
        EXPECT_FALSE(p.hasKey("TotalCoins"));
        EXPECT_FALSE(p.hasKey("high"));
    }
    EXPECT_EQ(errorsOf(log_), "");
    EXPECT_TRUE(asideFiles(path_).empty());

    // The journal mode is kept in the file, so it can be checked from outside.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &stmt, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "wal");
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}

// A child writes "k<i>" = i and reports each i once it has returned; the parent kills it
// with SIGKILL mid-loop and checks that every reported value is there. Three rounds, so a store
// recovered from a kill is itself killed again.
TEST_F(SqlitePrefs, KilledWriterLeavesEveryReportedValueIntact) {
    constexpr int kReportsBeforeKill = 150;
    int next = 0;  // first index of the next round's writer
    for (int round = 0; round < 3; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t pid = startWriter(path_, next, fds);
        ASSERT_GE(pid, 0);
        int reports = 0, last = next - 1, value = 0;
        // Reading goes on after the kill: values committed just before it are in the pipe.
        while (readInt(fds[0], value)) {
            EXPECT_EQ(value, last + 1) << "reports arrive in order";
            last = value;
            if (++reports == kReportsBeforeKill) kill(pid, SIGKILL);
        }
        close(fds[0]);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "round " << round << ", status " << status;
        ASSERT_GE(reports, kReportsBeforeKill);

        tw::Log log = quietLog();
        tw::SqlitePrefs p(path_.string(), log);
        ASSERT_FALSE(p.inMemory());
        EXPECT_EQ(errorsOf(log), "") << "round " << round;
        int missing = 0;
        for (int i = 0; i <= last; ++i)
            if (p.getInt("k" + std::to_string(i), -1) != i) ++missing;
        EXPECT_EQ(missing, 0) << "of " << last + 1 << " reported values, round " << round;
        next = last + 1;
    }
    EXPECT_TRUE(asideFiles(path_).empty());
}

// The same at random moments, opening and recovery included, many times over: a writer setting
// "k<i>" and adding to "credits" is killed after a random delay; every value it reported must
// be there, and the credits count each reported add once (the add in flight at most once).
// TW_STORE_KILL_ROUNDS sets the rounds (a long run for a report: 2000 or more).
TEST_F(SqlitePrefs, WriterKilledAtRandomMomentsLosesNothingItReported) {
    const char* env = std::getenv("TW_STORE_KILL_ROUNDS");
    const int rounds = env ? std::max(1, std::atoi(env)) : 25;
    const unsigned seed = 20261226;
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delayUs(0, 40000);
    int next = 0, credits = 0, killedEarly = 0;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round) + ", seed " + std::to_string(seed));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t pid = startWriter(path_, next, fds);
        ASSERT_GE(pid, 0);
        usleep(static_cast<useconds_t>(delayUs(random)));
        kill(pid, SIGKILL);
        int last = next - 1, value = 0;
        while (readInt(fds[0], value)) last = value;
        close(fds[0]);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
        if (last < next) ++killedEarly;

        tw::Log log = quietLog();
        tw::SqlitePrefs p(path_.string(), log);
        ASSERT_FALSE(p.inMemory());
        ASSERT_EQ(errorsOf(log), "");
        int missing = 0;
        for (int i = 0; i <= last; ++i)
            if (p.getInt("k" + std::to_string(i), -1) != i) ++missing;
        ASSERT_EQ(missing, 0) << "of " << last + 1 << " reported values";
        const int reported = credits + (last - next + 1);
        const int stored = p.getInt("credits");
        ASSERT_GE(stored, reported);
        ASSERT_LE(stored, reported + 1);  // the add whose report the kill cut off
        credits = stored;
        // A value set after the last report may be there too; the next writer starts past it.
        next = last + 1;
        while (p.hasKey("k" + std::to_string(next))) ++next;
    }
    EXPECT_TRUE(asideFiles(path_).empty());
    // Most rounds must get past opening, or the kills test little.
    EXPECT_LT(killedEarly, rounds);
}

TEST_F(SqlitePrefs, DamagedFileIsSetAsideUntouchedAndAFreshStoreStarts) {
    struct Row {
        const char* what;
        std::function<void(const fs::path&)> damage;
    };
    const Row rows[] = {
        // what                  how the file at the store's path is damaged
        {"garbage",              // not a database at all
         [](const fs::path& f) { writeBytes(f, std::string(3000, '\x7f') + "not a database\n"); }},
        {"garbage with companions",  // a stale WAL left beside a fresh store would be replayed into it
         [](const fs::path& f) {
             writeBytes(f, "SQLite format 3 -- or so it claims\n");
             writeBytes(f.string() + "-wal", "stale write-ahead log");
             writeBytes(f.string() + "-shm", "stale index");
         }},
        {"truncated",            // cut short, as by a full disk or a bad copy
         [](const fs::path& f) {
             makeLargeStore(f);
             fs::resize_file(f, fs::file_size(f) / 2 + 100);
         }},
        {"page overwritten",     // right size, one page of junk: only the integrity check sees it
         [](const fs::path& f) {
             makeLargeStore(f);
             std::string bytes = readBytes(f);
             const size_t page = 4096, pages = bytes.size() / page;
             ASSERT_GE(pages, 10u);
             bytes.replace((pages / 2) * page, page, std::string(page, '\x5a'));
             writeBytes(f, bytes);
         }},
        {"one byte",             // shorter than a header: SQLite would quietly write a new store over it
         [](const fs::path& f) { writeBytes(f, "x"); }},
        {"foreign table",        // a sound database, but "prefs" is not the store's table
         [](const fs::path& f) { rawSql(f, "CREATE TABLE prefs (a, b); INSERT INTO prefs VALUES (1, 2)"); }},
    };
    const char* companions[] = {"-wal", "-shm", "-journal"};

    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        TempDir dir;
        const fs::path store = dir.path() / "prefs.db";
        r.damage(store);
        const std::string original = readBytes(store);
        std::vector<std::optional<std::string>> originalCompanions;
        for (const char* c : companions)
            originalCompanions.push_back(fs::exists(store.string() + c) ? std::optional(readBytes(store.string() + c))
                                                                       : std::nullopt);

        tw::Log log = quietLog();
        {
            tw::SqlitePrefs p(store.string(), log);
            EXPECT_FALSE(p.inMemory());
            EXPECT_FALSE(p.hasKey("TotalCoins"));
            p.setInt("TotalCoins", 4242);
        }

        std::vector<fs::path> aside = asideFiles(store);
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_TRUE(sameBytes(readBytes(aside[0]), original));
        for (size_t i = 0; i < std::size(companions); ++i) {
            if (originalCompanions[i]) {
                // The -shm is SQLite's scratch index, rebuilt from the WAL on every open; it only
                // has to travel with its file.
                if (std::string_view(companions[i]) == "-shm") {
                    EXPECT_TRUE(fs::exists(aside[0].string() + companions[i]));
                    continue;
                }
                EXPECT_TRUE(sameBytes(readBytes(aside[0].string() + companions[i]), *originalCompanions[i]))
                    << companions[i];
                // The fresh store may have made its own; it must not be the old one.
                if (fs::exists(store.string() + companions[i])) {
                    EXPECT_FALSE(sameBytes(readBytes(store.string() + companions[i]), *originalCompanions[i]))
                        << companions[i];
                }
            }
        }
        ASSERT_EQ(log.entries().size(), 1u) << errorsOf(log);
        EXPECT_EQ(log.entries()[0].level, tw::LogLevel::Error);
        const std::string& message = log.entries()[0].text;
        EXPECT_NE(message.find("damaged"), std::string::npos) << message;
        EXPECT_NE(message.find(store.string()), std::string::npos) << message;
        EXPECT_NE(message.find(aside[0].string()), std::string::npos) << message;

        tw::Log again = quietLog();
        tw::SqlitePrefs reopened(store.string(), again);
        EXPECT_EQ(reopened.getInt("TotalCoins"), 4242);
        EXPECT_EQ(errorsOf(again), "");
    }
}

TEST_F(SqlitePrefs, DamagedTwiceInARowKeepsBothAsideFiles) {
    // Within one second the timestamped name repeats; the second copy must not replace the first.
    const std::string first = "first damaged copy", second = "second damaged copy";
    writeBytes(path_, first);
    { tw::SqlitePrefs p(path_.string(), log_); }
    writeBytes(path_, second);
    { tw::SqlitePrefs p(path_.string(), log_); }

    std::vector<std::string> contents;
    for (const auto& f : asideFiles(path_)) contents.push_back(readBytes(f));
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{first, second}));
}

TEST_F(SqlitePrefs, UnusableLocationFallsBackToMemoryAndSaysSo) {
    struct Row {
        const char* what;
        std::function<fs::path(const fs::path& dir)> prepare;  // returns the store's path
    };
    const Row rows[] = {
        // what                        set-up
        {"read-only directory",        // nothing can be created there
         [](const fs::path& dir) {
             fs::create_directory(dir / "ro");
             fs::permissions(dir / "ro", fs::perms(0555));
             return dir / "ro" / "prefs.db";
         }},
        {"directory is a file",        // the data directory cannot even be made
         [](const fs::path& dir) {
             writeBytes(dir / "blocker", "x");
             return dir / "blocker" / "prefs.db";
         }},
        {"read-only store file",       // readable, but saving would fail: not damage, so left in place
         [](const fs::path& dir) {
             fs::create_directory(dir / "rw");
             fs::permissions(dir / "rw", fs::perms(0777));
             {
                 tw::Log log = quietLog();
                 tw::SqlitePrefs p((dir / "rw" / "prefs.db").string(), log);
                 p.setInt("TotalCoins", 5);
             }
             fs::permissions(dir / "rw" / "prefs.db", fs::perms(0444));
             return dir / "rw" / "prefs.db";
         }},
    };

    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        TempDir dir;
        fs::permissions(dir.path(), fs::perms(0755));  // the unprivileged child must get in
        const fs::path store = r.prepare(dir.path());
        const bool existed = fs::exists(store);
        const std::string before = existed ? readBytes(store) : "";

        const std::string out = runUnprivileged([&] {
            tw::Log log = quietLog();
            tw::SqlitePrefs p(store.string(), log);
            const int saved = p.getInt("TotalCoins");  // a readable file is played with, not ignored
            p.setInt("TotalCoins", 7);
            return std::string(p.inMemory() ? "memory" : "file") + "|" + std::to_string(saved) + "|" +
                   std::to_string(p.getInt("TotalCoins")) + "|" + (p.notSavedReason().empty() ? "saved" : "not saved") +
                   "|" + errorsOf(log);
        });

        EXPECT_EQ(out.rfind(std::string("memory|") + (existed ? "5" : "0") + "|7|not saved|", 0), 0u) << out;
        EXPECT_NE(out.find(store.string()), std::string::npos) << out;
        EXPECT_NE(out.find("kept in memory"), std::string::npos) << out;
        EXPECT_NE(out.find("will not be saved"), std::string::npos) << out;
        EXPECT_EQ(fs::exists(store), existed);
        if (existed) {
            EXPECT_TRUE(sameBytes(readBytes(store), before));
        }
        if (fs::is_directory(store.parent_path())) {
            EXPECT_TRUE(asideFiles(store).empty());
        }
    }
}

// A header byte changed by a bad disk or tool made SQLite open the store read-only (byte 18)
// or refuse it (byte 47) although every value was intact: progress was lost for good.
TEST_F(SqlitePrefs, HeaderThatOnlyBlocksWritingIsRepairedKeepingTheValues) {
    struct Row {
        const char* what;
        size_t byte;
        char value;
    };
    const Row rows[] = {
        // what                       byte  new value
        {"write version 3",           18,   3},     // opened read-only: "attempt to write a readonly database"
        {"read version 7",            19,   7},     // refused outright
        {"schema format 20",          47,   20},    // "unsupported file format"
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        TempDir dir;
        const fs::path store = dir.path() / "prefs.db";
        makeLargeStore(store);
        std::string bytes = readBytes(store);
        bytes[r.byte] = r.value;
        writeBytes(store, bytes);

        tw::Log log = quietLog();
        {
            tw::SqlitePrefs p(store.string(), log);
            EXPECT_FALSE(p.inMemory());
            EXPECT_EQ(p.notSavedReason(), "");
            EXPECT_EQ(p.getInt("TotalCoins"), 100000);
            EXPECT_EQ(p.getInt("k1999-padding-padding-padding-padding"), 1999);
            p.addIntSaturating("TotalCoins", 500);  // the next win
        }
        ASSERT_EQ(log.entries().size(), 1u) << errorsOf(log);
        EXPECT_NE(log.entries()[0].text.find("copied its 2001 values into a fresh store"), std::string::npos)
            << log.entries()[0].text;
        std::vector<fs::path> aside = asideFiles(store);
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_TRUE(sameBytes(readBytes(aside[0]), bytes));  // the evidence, exactly as found

        tw::Log again = quietLog();
        tw::SqlitePrefs reopened(store.string(), again);
        EXPECT_EQ(reopened.getInt("TotalCoins"), 100500);
        EXPECT_EQ(errorsOf(again), "");
    }
}

// Killed between moving the damaged file and moving its WAL: the WAL stayed beside the path,
// where the fresh store's SQLite deleted it with the values it held.
TEST_F(SqlitePrefs, WalLeftBehindByAnInterruptedSetAsideJoinsItsFile) {
    const fs::path aside = dir_.path() / "prefs.db.damaged-20260101-120000";
    writeBytes(aside, "the damaged store");
    writeBytes(path_.string() + "-wal", "its write-ahead log");
    writeBytes(path_.string() + "-shm", "its index");
    {
        tw::SqlitePrefs p(path_.string(), log_);
        EXPECT_FALSE(p.inMemory());
        p.setInt("TotalCoins", 1);
    }
    EXPECT_TRUE(sameBytes(readBytes(aside.string() + "-wal"), "its write-ahead log"));
    EXPECT_TRUE(fs::exists(aside.string() + "-shm"));
    EXPECT_NE(errorsOf(log_).find("left behind"), std::string::npos) << errorsOf(log_);
    tw::Log again = quietLog();
    tw::SqlitePrefs reopened(path_.string(), again);
    EXPECT_EQ(reopened.getInt("TotalCoins"), 1);
}

// Two games on one data directory: the second reads the saved progress and saves nothing, so
// neither undoes the other's credits.
TEST_F(SqlitePrefs, SecondGameOnTheSameStorePlaysButDoesNotSave) {
    tw::SqlitePrefs first(path_.string(), log_);
    first.setInt("TotalCoins", 1000);
    tw::Log log = quietLog();
    {
        tw::SqlitePrefs second(path_.string(), log);
        EXPECT_TRUE(second.inMemory());
        EXPECT_EQ(second.getInt("TotalCoins"), 1000);
        EXPECT_NE(second.notSavedReason().find("another game"), std::string::npos) << second.notSavedReason();
        second.addIntSaturating("TotalCoins", 5);
        EXPECT_EQ(second.getInt("TotalCoins"), 1005);
    }
    EXPECT_NE(errorsOf(log).find("will not be saved"), std::string::npos) << errorsOf(log);
    EXPECT_EQ(first.addIntSaturating("TotalCoins", 1), 1001);
    EXPECT_EQ(errorsOf(log_), "");
}

// Credits are added by the store itself: another writer's increments in between are kept.
// A batch's writes are read back at once, reach the file together when it ends (one commit),
// and a batch still open when the store goes is saved too; outside a batch each write commits.
TEST_F(SqlitePrefs, BatchedWritesReachTheFileTogetherWhenTheBatchEnds) {
    {
        tw::SqlitePrefs p(path_.string(), log_);
        p.setInt("before", 1);
        EXPECT_EQ(committedValue(path_, "before"), 1);
        p.beginBatch();
        p.setInt("coins", 400);
        EXPECT_EQ(p.addIntSaturating("coins", 100), 500);
        p.setInt("unlocked", 2);
        p.deleteKey("before");
        EXPECT_EQ(p.getInt("coins"), 500);
        EXPECT_FALSE(p.hasKey("before"));
        EXPECT_EQ(committedValue(path_, "coins"), std::nullopt);
        EXPECT_EQ(committedValue(path_, "before"), 1);
        p.endBatch();
        EXPECT_EQ(committedValue(path_, "coins"), 500);
        EXPECT_EQ(committedValue(path_, "unlocked"), 2);
        EXPECT_EQ(committedValue(path_, "before"), std::nullopt);
        p.setInt("after", 3);
        EXPECT_EQ(committedValue(path_, "after"), 3);
        p.beginBatch();
        p.setInt("open", 4);
    }
    tw::SqlitePrefs again(path_.string(), log_);
    EXPECT_EQ(again.getInt("open"), 4);
    EXPECT_EQ(errorsOf(log_), "");
}

namespace {
// Saves two keys in its update and looks at the file in between.
class FrameSaver : public tw::Behaviour {
public:
    std::string_view typeName() const override { return "FrameSaver"; }
    void onUpdate() override {
        prefs().setInt("LevelStars2", 3);
        seenMidFrame = committedValue(file, "LevelStars2");
        prefs().addIntSaturating("TotalCoins", 400);
    }
    fs::path file;
    std::optional<long long> seenMidFrame;
};
}  // namespace

// The world holds a batch over each frame: what a frame saves is on disk once frame() returns.
TEST_F(SqlitePrefs, WhatAFrameSavesIsOnDiskWhenTheFrameEnds) {
    tw::WorldOptions o;
    o.dataDir = dir_.path().string();
    o.echoLog = false;
    tw::World world(o);
    auto* saver = world.createObject("Saver")->addComponent<FrameSaver>();
    saver->file = dir_.path() / "prefs.sqlite";
    world.frame(1.0f / 60);
    EXPECT_EQ(saver->seenMidFrame, std::nullopt);
    EXPECT_EQ(committedValue(saver->file, "LevelStars2"), 3);
    EXPECT_EQ(committedValue(saver->file, "TotalCoins"), 400);
}

TEST_F(SqlitePrefs, CreditsFromTwoWritersAllArrive) {
    constexpr int kOurs = 300;
    tw::SqlitePrefs p(path_.string(), log_);
    p.setInt("TotalCoins", 0);
    int done[2], count[2];
    ASSERT_EQ(pipe(done), 0);
    ASSERT_EQ(pipe(count), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // A second writer straight on the file, as another process would be, adding 1 at a
        // time until we are done; fast commits, so some land between a read and a write of ours.
        close(done[1]);
        close(count[0]);
        sqlite3* db = nullptr;
        if (sqlite3_open(path_.c_str(), &db) != SQLITE_OK) _exit(2);
        sqlite3_busy_timeout(db, 5000);
        sqlite3_exec(db, "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);
        fcntl(done[0], F_SETFL, O_NONBLOCK);
        int theirs = 0;
        char c;
        while (read(done[0], &c, 1) < 0 && errno == EAGAIN) {
            if (sqlite3_exec(db, "UPDATE prefs SET value = value + 1 WHERE key = 'TotalCoins'", nullptr, nullptr,
                             nullptr) != SQLITE_OK)
                _exit(3);
            ++theirs;
            // A breath between commits: the file lock is not fair, and a writer that takes it
            // again at once could hold ours off past its busy time-out on a loaded machine.
            usleep(200);
        }
        sqlite3_close(db);
        if (write(count[1], &theirs, sizeof theirs) != static_cast<ssize_t>(sizeof theirs)) _exit(4);
        _exit(0);
    }
    close(done[0]);
    close(count[1]);
    for (int i = 0; i < kOurs; ++i) p.addIntSaturating("TotalCoins", 1);
    close(done[1]);
    int theirs = 0;
    ASSERT_TRUE(readInt(count[0], theirs));
    close(count[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_GT(theirs, 0);
    EXPECT_EQ(p.getInt("TotalCoins"), kOurs + theirs);
    EXPECT_EQ(errorsOf(log_), "");
}

// A file layer over SQLite's default one that runs `once` the first time after arming that a
// connection to `store` takes the write lock of its write-ahead log: the moment between
// anything the connection read and its write, where another process's commit can land.
class BeforeWriteLock {
public:
    BeforeWriteLock(const fs::path& store, std::function<void()> once) : store_(store.string()), once_(std::move(once)) {
        real_ = sqlite3_vfs_find(nullptr);
        vfs_ = *real_;
        vfs_.zName = "before-write-lock";
        vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
        vfs_.pAppData = this;
        vfs_.xOpen = open;
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~BeforeWriteLock() { sqlite3_vfs_unregister(&vfs_); }
    BeforeWriteLock(const BeforeWriteLock&) = delete;
    BeforeWriteLock& operator=(const BeforeWriteLock&) = delete;
    void arm() { armed_ = true; }
    bool fired() const { return fired_; }
    /// The default layer's name, for connections that must not be hooked themselves.
    const char* realName() const { return real_->zName; }

private:
    struct File {
        sqlite3_file base;
        sqlite3_file* real;
        BeforeWriteLock* hook;
        bool store;
    };
    static sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

    static int open(sqlite3_vfs* vfs, const char* name, sqlite3_file* f, int flags, int* outFlags) {
        auto* self = static_cast<BeforeWriteLock*>(vfs->pAppData);
        auto* file = reinterpret_cast<File*>(f);
        file->real = reinterpret_cast<sqlite3_file*>(file + 1);
        file->hook = self;
        file->store = name && self->store_ == name && (flags & SQLITE_OPEN_MAIN_DB);
        const int rc = self->real_->xOpen(self->real_, name, file->real, flags, outFlags);
        file->base.pMethods = rc == SQLITE_OK ? &methods() : nullptr;
        return rc;
    }
    static int shmLock(sqlite3_file* f, int offset, int n, int flags) {
        auto* file = reinterpret_cast<File*>(f);
        BeforeWriteLock& h = *file->hook;
        // Offset 0 is the write lock of the write-ahead log.
        if (file->store && h.armed_ && offset == 0 && (flags & SQLITE_SHM_LOCK) && (flags & SQLITE_SHM_EXCLUSIVE)) {
            h.armed_ = false;
            h.fired_ = true;
            h.once_();
        }
        return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
    }
    static const sqlite3_io_methods& methods() {
        static const sqlite3_io_methods m = {
            3,
            [](sqlite3_file* f) { return real(f)->pMethods->xClose(real(f)); },
            [](sqlite3_file* f, void* b, int n, sqlite3_int64 o) { return real(f)->pMethods->xRead(real(f), b, n, o); },
            [](sqlite3_file* f, const void* b, int n, sqlite3_int64 o) { return real(f)->pMethods->xWrite(real(f), b, n, o); },
            [](sqlite3_file* f, sqlite3_int64 size) { return real(f)->pMethods->xTruncate(real(f), size); },
            [](sqlite3_file* f, int flags) { return real(f)->pMethods->xSync(real(f), flags); },
            [](sqlite3_file* f, sqlite3_int64* size) { return real(f)->pMethods->xFileSize(real(f), size); },
            [](sqlite3_file* f, int l) { return real(f)->pMethods->xLock(real(f), l); },
            [](sqlite3_file* f, int l) { return real(f)->pMethods->xUnlock(real(f), l); },
            [](sqlite3_file* f, int* out) { return real(f)->pMethods->xCheckReservedLock(real(f), out); },
            [](sqlite3_file* f, int op, void* arg) { return real(f)->pMethods->xFileControl(real(f), op, arg); },
            [](sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); },
            [](sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); },
            [](sqlite3_file* f, int page, int size, int extend, void volatile** p) {
                return real(f)->pMethods->xShmMap(real(f), page, size, extend, p);
            },
            shmLock,
            [](sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); },
            [](sqlite3_file* f, int del) { return real(f)->pMethods->xShmUnmap(real(f), del); },
            [](sqlite3_file* f, sqlite3_int64 o, int n, void** p) { return real(f)->pMethods->xFetch(real(f), o, n, p); },
            [](sqlite3_file* f, sqlite3_int64 o, void* p) { return real(f)->pMethods->xUnfetch(real(f), o, p); },
        };
        return m;
    }

    std::string store_;
    std::function<void()> once_;
    sqlite3_vfs* real_ = nullptr;
    sqlite3_vfs vfs_{};
    bool armed_ = false, fired_ = false;
};

// The credit race made to happen every time: another game's credit commits just as ours takes
// the write lock. A credit read first and written later overwrites it; one statement adds to it.
TEST_F(SqlitePrefs, ACreditCommittedJustBeforeOursWritesIsKept) {
    sqlite3* other = nullptr;
    BeforeWriteLock hook(path_, [&] {
        EXPECT_EQ(sqlite3_exec(other, "UPDATE prefs SET value = value + 1 WHERE key = 'TotalCoins'", nullptr, nullptr, nullptr),
                  SQLITE_OK)
            << sqlite3_errmsg(other);
    });
    tw::SqlitePrefs p(path_.string(), log_);
    p.setInt("TotalCoins", 100);
    ASSERT_EQ(sqlite3_open_v2(path_.c_str(), &other, SQLITE_OPEN_READWRITE, hook.realName()), SQLITE_OK);
    sqlite3_busy_timeout(other, 5000);
    hook.arm();
    p.addIntSaturating("TotalCoins", 5);
    sqlite3_close(other);
    EXPECT_TRUE(hook.fired());
    EXPECT_EQ(p.getInt("TotalCoins"), 106) << "the other game's credit was overwritten";
    EXPECT_EQ(errorsOf(log_), "");
}

TEST_F(SqlitePrefs, StoredValuesBeyond32BitsReadClamped) {
    struct Row {
        const char* key;
        int expected;
    };
    const Row rows[] = {
        // key       expected
        {"above", INT_MAX},    // 2^31: one past the largest int
        {"below", INT_MIN},    // -2^31 - 1: one past the smallest
        {"huge", INT_MAX},     // 2^40: would wrap to 0 if cut to 32 bits
        {"hugeNeg", INT_MIN},  // -2^40
        {"edge", INT_MAX},     // 2^31 - 1 itself, unchanged
    };
    { tw::SqlitePrefs p(path_.string(), log_); }
    rawSql(path_,
           "INSERT INTO prefs VALUES ('above', 2147483648), ('below', -2147483649), "
           "('huge', 1099511627776), ('hugeNeg', -1099511627776), ('edge', 2147483647)");
    tw::SqlitePrefs p(path_.string(), log_);
    for (const Row& r : rows) EXPECT_EQ(p.getInt(r.key), r.expected) << r.key;
    EXPECT_EQ(errorsOf(log_), "");
}

// ---- the data directory --------------------------------------------------------------------

// Sets an environment variable for one scope and puts the old value back.
class EnvVar {
public:
    EnvVar(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    ~EnvVar() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(DefaultDataDir, FollowsXdgDataHomeElseHomeAndCreatesTheDirectory) {
    struct Row {
        const char* xdg;  // nullptr: unset; "@" is replaced by the temp directory
        const char* expected;  // below the temp directory
    };
    const Row rows[] = {
        // XDG_DATA_HOME     expected
        {"@/xdg", "xdg/tidewright"},                         // set: used as given
        {nullptr, "home/.local/share/tidewright"},           // unset: the XDG default under $HOME
        {"", "home/.local/share/tidewright"},                // empty counts as unset
        {"relative/data", "home/.local/share/tidewright"},   // relative paths are to be ignored
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.xdg ? r.xdg : "(unset)");
        TempDir tmp;
        std::string xdg = r.xdg ? std::regex_replace(r.xdg, std::regex("@"), tmp.path().string()) : "";
        EnvVar home("HOME", (tmp.path() / "home").c_str());
        EnvVar data("XDG_DATA_HOME", r.xdg ? xdg.c_str() : nullptr);

        const std::string dir = tw::defaultDataDir();
        EXPECT_EQ(fs::path(dir), tmp.path() / r.expected);
        EXPECT_TRUE(fs::is_directory(dir));
        EXPECT_FALSE(fs::exists("relative/data"));
    }
}

}  // namespace
