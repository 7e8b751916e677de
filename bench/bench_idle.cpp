// How much CPU the desktop game takes on screens a player leaves alone: the menu (its
// backdrop moving, at the menu's calm rate), the level selection (still: not redrawn) and a
// paused level. The game runs as a person starts it, in a window on the offscreen driver (or
// the X server of DISPLAY, e.g. under xvfb-run), for a few seconds of wall time after its
// start-up; the counter is CPU seconds per wall second: 1 is a whole core.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

// CPU the game uses over `seconds` of wall time once it has been running for `settle`.
double cpuShare(const std::vector<std::string>& extra, double settle, double seconds) {
    std::string data = (std::filesystem::temp_directory_path() / "tw-bench-idle-XXXXXX").string();
    if (!mkdtemp(data.data())) return -1;
    std::vector<std::string> args = {TW_BINARY, "--data-dir", data, "--network", "none", "--quiet", "--width", "1280", "--height", "720"};
    args.insert(args.end(), extra.begin(), extra.end());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (!getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    const pid_t pid = fork();
    if (pid == 0) {
        execv(argv[0], argv.data());
        _exit(127);
    }
    // The start-up (scene load, shaders, the menu's opening tweens) is not what is measured:
    // sample the child's CPU time from /proc before and after the window of interest.
    auto childCpu = [&]() {
        FILE* f = fopen(("/proc/" + std::to_string(pid) + "/stat").c_str(), "r");
        if (!f) return -1.0;
        char buf[2048];
        const size_t n = fread(buf, 1, sizeof buf - 1, f);
        fclose(f);
        buf[n] = 0;
        const char* p = strrchr(buf, ')');
        unsigned long ut = 0, st = 0;
        // Fields after the name: state, then 10 numbers, then utime and stime (clock ticks).
        if (!p || sscanf(p + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &ut, &st) != 2) return -1.0;
        return static_cast<double>(ut + st) / static_cast<double>(sysconf(_SC_CLK_TCK));
    };
    std::this_thread::sleep_for(std::chrono::duration<double>(settle));
    const double before = childCpu();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    const double after = childCpu();
    kill(pid, SIGINT);
    int status = 0;
    waitpid(pid, &status, 0);
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
    return before < 0 || after < 0 ? -1 : (after - before) / seconds;
}

void run(benchmark::State& state, std::vector<std::string> extra) {
    double share = 0;
    for (auto _ : state) share = cpuShare(extra, 7, 8);
    state.counters["cpu_per_wall"] = share;
}

}  // namespace

BENCHMARK_CAPTURE(run, Menu, std::vector<std::string>{"--scene", "Menu"})->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(run, LevelSelection, std::vector<std::string>{"--scene", "LevelSelection"})->Iterations(1)->Unit(benchmark::kSecond);

BENCHMARK_MAIN();
