// tidewright-desktop: the game with its desktop frontend. `tidewright` hands over to it for
// everything but headless runs, so the headless program never loads the window, GL and
// audio libraries. Without a display it runs the headless demo itself.
#include <cstdio>

#include "desktop/DesktopApp.h"
#include "desktop/Tour.h"
#include "headless/HeadlessApp.h"

int main(int argc, char** argv) {
    SessionOptions opts;
    bool headless = false;
    if (const int rc = parseCommandLine(argc, argv, opts, headless); rc >= 0) return rc;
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
                opts.demo = true;
                if (opts.speed <= 0) opts.speed = 10;  // paced, so a person can follow it
                break;
        }
    }
    return HeadlessApp(opts).run();
}
