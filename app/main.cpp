// tidewright: the game. --headless runs the loop without window or audio and prints a JSON
// summary; everything else (the window, --screenshot, --tour) is the desktop program's, which
// this one hands over to with the same arguments. Kept apart so that a headless run loads
// only what it uses: no windowing, GL or audio library. See README.md for the flags.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

#include "headless/HeadlessApp.h"

namespace {

#ifdef TW_DESKTOP_PROGRAM
// The desktop program sits next to this one; replacing this process keeps the exit code,
// signals and standard streams exactly as if it had been started directly.
int handOverToDesktop(char** argv) {
    std::error_code ec;
    std::filesystem::path desktop = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) desktop = argv[0];
    desktop.replace_filename(TW_DESKTOP_PROGRAM);
    ::execv(desktop.c_str(), argv);
    std::fprintf(stderr, "error: cannot start the desktop frontend %s: %s\n", desktop.c_str(), std::strerror(errno));
    return 2;
}
#endif

}  // namespace

int main(int argc, char** argv) {
    SessionOptions opts;
    bool headless = false;
    if (const int rc = parseCommandLine(argc, argv, opts, headless); rc >= 0) return rc;
#ifdef TW_DESKTOP_PROGRAM
    if (!headless || !opts.tourDir.empty()) return handOverToDesktop(argv);
#else
    if (!headless && (!opts.screenshotFile.empty() || !opts.tourDir.empty())) {
        std::fprintf(stderr, "error: this build has no desktop frontend for --screenshot or --tour\n");
        return 2;
    }
#endif
    return HeadlessApp(opts).run();
}
