// The game binary as a process, as demos and scripts start it:
//   HeadlessLevel/N:  `tidewright --headless` playing LevelN to the won screen with the autopilot,
//                     start-up included; counters "game_s" and "speedup" (game time over the
//                     process's wall time) and "libraries" (shared libraries the loader maps).
//   HeadlessStartUp:  the same program showing one frame of the menu: start-up and shut-down.
// Goal: every level at least 2,000× real time, and no window, GL or audio library loaded.
#include <benchmark/benchmark.h>

#include <chrono>
#include <sstream>
#include <stdlib.h>
#include <string>
#include <vector>

#include "support/GameProcess.h"

namespace {

// Shared libraries the loader maps for these arguments, those opened at run time included.
int librariesLoaded(const twtest::TempDir& dir, const std::vector<std::string>& args) {
    ::setenv("LD_DEBUG", "files", 1);
    const twtest::GameRun run = twtest::runGame(dir.path(), args);
    ::unsetenv("LD_DEBUG");
    int n = 0;
    std::istringstream err(run.err);
    for (std::string line; std::getline(err, line);)
        if (line.find("generating link map") != std::string::npos) ++n;
    return n;
}

void runProcess(benchmark::State& state, const std::vector<std::string>& extra) {
    twtest::TempDir dir;
    double gameSeconds = 0, wallSeconds = 0;
    std::vector<std::string> args{"--headless", "--network", "none", "--quiet"};
    args.insert(args.end(), extra.begin(), extra.end());
    for (auto _ : state) {
        std::vector<std::string> a = args;
        a.insert(a.end(), {"--data-dir", dir / ("data" + std::to_string(state.iterations()))});
        const auto t0 = std::chrono::steady_clock::now();
        const twtest::GameRun run = twtest::runGame(dir.path(), a);
        wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (run.exitCode != 0) {
            state.SkipWithError(run.err.c_str());
            return;
        }
        gameSeconds += run.summary()["game_time"].asNumber();
    }
    state.counters["game_s"] = gameSeconds / static_cast<double>(state.iterations());
    state.counters["speedup"] = wallSeconds > 0 ? gameSeconds / wallSeconds : 0;
    args.insert(args.end(), {"--data-dir", dir / "libraries"});
    state.counters["libraries"] = librariesLoaded(dir, args);
}

void HeadlessLevel(benchmark::State& state) {
    const std::string n = std::to_string(state.range(0));
    runProcess(state, {"--scene", "Level" + n, "--level", n, "--autopilot", "--until", "won", "--max-seconds", "400"});
}

void HeadlessStartUp(benchmark::State& state) { runProcess(state, {"--scene", "Menu", "--max-seconds", "0.02"}); }

}  // namespace

BENCHMARK(HeadlessLevel)->DenseRange(1, 9)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(HeadlessStartUp)->Unit(benchmark::kMillisecond)->Iterations(10);

BENCHMARK_MAIN();
