// A whole level simulated headless, as tests and demos run it:
//   LevelFrame/N:   one frame (1/60 s) of LevelN in play, the autopilot driving, after 10 s
//                   of warm-up; counter "frame" is its wall time.
//   LevelRun/N:     LevelN from its first frame to the won screen with the autopilot;
//                   counters "game_s" (game seconds played), "speedup" (game time over
//                   wall time) and "speedup_cpu" (over the CPU time of the loop's thread,
//                   steadier on a busy machine). Goal: every level at least 2,000×.
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <string>

#include "platform/World.h"
#include "session/GameSession.h"

namespace {

SessionOptions levelOptions(int n, const std::string& dataDir) {
    SessionOptions o;
    o.scene = "Level" + std::to_string(n);
    o.level = n;
    o.autopilot = true;
    o.until = "won";
    o.network = "none";
    o.quiet = true;
    o.maxSeconds = 400;
    o.dataDir = dataDir;
    return o;
}

double threadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

std::string freshDataDir() {
    static int serial = 0;
    auto dir = std::filesystem::temp_directory_path() / ("tw-bench-level-" + std::to_string(::getpid()) + "-" +
                                                         std::to_string(serial++));
    std::filesystem::remove_all(dir);
    return dir.string();
}

void LevelFrame(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::string dir = freshDataDir();
    GameSession runner(levelOptions(n, dir));
    if (!runner.start()) {
        state.SkipWithError(runner.error().c_str());
        return;
    }
    tw::World& w = runner.world();
    while (w.time().time < 10) runner.step();
    for (auto _ : state) runner.step();
    state.counters["frame"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    std::filesystem::remove_all(dir);
}

void LevelRun(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    double gameSeconds = 0, wallSeconds = 0, cpuSeconds = 0;
    for (auto _ : state) {
        const std::string dir = freshDataDir();
        GameSession runner(levelOptions(n, dir));
        if (!runner.start()) {
            state.SkipWithError(runner.error().c_str());
            return;
        }
        auto t0 = std::chrono::steady_clock::now();
        const double c0 = threadCpuSeconds();
        runner.run();
        cpuSeconds += threadCpuSeconds() - c0;
        wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        gameSeconds += runner.world().time().time;
        std::filesystem::remove_all(dir);
    }
    state.counters["game_s"] = gameSeconds / static_cast<double>(state.iterations());
    state.counters["speedup"] = wallSeconds > 0 ? gameSeconds / wallSeconds : 0;
    state.counters["speedup_cpu"] = cpuSeconds > 0 ? gameSeconds / cpuSeconds : 0;
}

}  // namespace

BENCHMARK(LevelFrame)->Arg(2)->Arg(8)->Unit(benchmark::kMicrosecond);
BENCHMARK(LevelRun)->DenseRange(1, 9)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
