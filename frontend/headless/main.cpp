// tidewright: the game. --headless runs the loop without window or audio and prints a
// JSON summary; see README.md for the flags.
#include <cstdio>

#include "headless/HeadlessRunner.h"

int main(int argc, char** argv) {
    HeadlessOptions opts;
    std::string error;
    bool help = false, headless = false;
    if (!parseHeadlessOptions(argc, argv, opts, error, help, headless)) {
        std::fprintf(help ? stdout : stderr, "%s\n", error.c_str());
        if (!help) std::fprintf(stderr, "Run with --help for the list of flags.\n");
        return help ? 0 : 2;
    }
    HeadlessRunner runner(opts);
    if (!runner.start()) {
        std::fprintf(stderr, "error: %s\n", runner.error().c_str());
        return 2;
    }
    int rc = runner.run();
    std::printf("%s\n", runner.summary().toJson().c_str());
    return rc;
}
