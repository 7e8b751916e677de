// tidewright: the game. It opens the desktop window (when the build has it and there is a
// display); --headless runs the loop without window or audio and prints a JSON summary; see
// README.md for the flags.
#include <cstdio>

#include "headless/HeadlessApp.h"
#ifdef TW_HAS_DESKTOP
#include "desktop/DesktopApp.h"
#include "desktop/Tour.h"
#endif

int main(int argc, char** argv) {
    HeadlessOptions opts;
    std::string error;
    bool help = false, headless = false;
    if (!parseHeadlessOptions(argc, argv, opts, error, help, headless)) {
        std::fprintf(help ? stdout : stderr, "%s\n", error.c_str());
        if (!help) std::fprintf(stderr, "Run with --help for the list of flags.\n");
        return help ? 0 : 2;
    }
#ifdef TW_HAS_DESKTOP
    if (!opts.tourDir.empty()) {
        Tour tour(opts);
        const int rc = tour.run();
        if (rc != 0) std::fprintf(stderr, "error: %s\n", tour.error().c_str());
        return rc;
    }
    if (!headless) {
        DesktopApp app(opts);
        switch (app.open()) {
            case DesktopApp::OpenResult::Ok: {
                const int rc = app.run();
                if (rc != 0) std::fprintf(stderr, "error: %s\n", app.error().c_str());
                return rc;
            }
            case DesktopApp::OpenResult::Failed:
                std::fprintf(stderr, "error: %s\n", app.error().c_str());
                return 2;
            case DesktopApp::OpenResult::NoDisplay:
                std::printf("No display found: running the headless demo instead.\n");
                std::fflush(stdout);
                opts.autopilot = true;
                break;
        }
    }
#else
    if (!headless && (!opts.screenshotFile.empty() || !opts.tourDir.empty())) {
        std::fprintf(stderr, "error: this build has no desktop frontend for --screenshot or --tour\n");
        return 2;
    }
#endif
    return HeadlessApp(opts).run();
}
