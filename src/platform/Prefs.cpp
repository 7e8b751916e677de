/*
 * Supplies a default clamped add built on the virtual getInt and setInt, and picks the per-user
 * data directory from the environment, creating it when absent.
 */
#include "platform/Prefs.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/Log.h"

namespace tw {

int Prefs::addIntSaturating(std::string_view key, int delta) {
    // Widened before adding so the sum cannot overflow: INT32_MAX plus 1 gives 2147483648, which
    // then clamps back.
    int64_t sum = static_cast<int64_t>(getInt(key)) + delta;
    if (sum > INT32_MAX) sum = INT32_MAX;
    if (sum < INT32_MIN) sum = INT32_MIN;
    int value = static_cast<int>(sum);
    setInt(key, value);
    return value;
}

namespace {

std::string homeDir() {
    const char* home = std::getenv("HOME");
    if (home && *home) return home;
    // No $HOME (started from a service manager, say): ask the password database.
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when there is no fixed limit. pw_dir points into this buffer, so returning
    // it as a string copies it in time.
    std::vector<char> buf(size > 0 ? static_cast<size_t>(size) : 16384);
    passwd pw{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found && found->pw_dir)
        return found->pw_dir;
    return ".";
}

}  // namespace

std::string defaultDataDir() {
    namespace fs = std::filesystem;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    fs::path base = (xdg && *xdg == '/') ? fs::path(xdg) : fs::path(homeDir()) / ".local" / "share";
    fs::path dir = base / "tidewright";
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        // Permissions are narrowed only on a newly created directory; a failure is logged and the
        // path still returned.
        if (fs::create_directories(dir, ec))
            fs::permissions(dir, fs::perms::owner_all, fs::perm_options::replace, ec);
        if (ec)
            Log::global().warning("Could not create the data directory \"" + dir.string() + "\": " + ec.message());
    }
    return dir.string();
}

}  // namespace tw
