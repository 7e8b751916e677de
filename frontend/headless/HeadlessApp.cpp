/*
 * Plays one GameSession from start to summary; a failed start returns 2 and prints no summary.
 */
#include "headless/HeadlessApp.h"

#include <cstdio>

int HeadlessApp::run() {
    GameSession runner(opts_);
    if (!runner.start()) {
        std::fprintf(stderr, "error: %s\n", runner.error().c_str());
        return 2;
    }
    int rc = runner.run();
    std::printf("%s\n", runner.summary().toJson().c_str());
    return rc;
}
