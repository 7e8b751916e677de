// Ocean queries, a million per iteration over a 730 × 580 m patch: the buoyancy asks one or
// two per hull point per update, in batches of a hull's points; and the props' floating
// heights, frame after frame. Counter per_query is the figure to watch (budgets: the standard
// height under 250 ns, the accurate one under 600 ns, eight waves, one core).
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/Ocean.h"

namespace {

constexpr int kQueries = 1000000;

template <typename Query>
void runQueries(benchmark::State& state, tw::Ocean& ocean, Query query) {
    double t = 0;
    for (auto _ : state) {
        ocean.setTime(t += 0.02);
        float sum = 0;
        for (int i = 0; i < kQueries; ++i) {
            float x = static_cast<float>(i % 1000) * 0.731f - 300;
            float z = static_cast<float>(i / 1000) * 0.577f - 250;
            sum += query(ocean, x, z);
        }
        benchmark::DoNotOptimize(sum);
    }
    // Seconds per query, printed with an SI prefix ("33n" is 33 ns).
    state.counters["per_query"] = benchmark::Counter(static_cast<double>(state.iterations()) * kQueries,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_WaterHeight(benchmark::State& state) {
    tw::Ocean ocean;
    runQueries(state, ocean, [](const tw::Ocean& o, float x, float z) { return o.waterHeight(x, z); });
}

void BM_AccurateWaterHeight(benchmark::State& state) {
    tw::Ocean ocean;
    ocean.setWaveScale(static_cast<float>(state.range(0)));
    runQueries(state, ocean, [](const tw::Ocean& o, float x, float z) { return o.accurateWaterHeight(x, z); });
}

void BM_Choppiness(benchmark::State& state) {
    tw::Ocean ocean;
    runQueries(state, ocean, [](const tw::Ocean& o, float x, float z) { return o.choppiness(x, z); });
}

// The worst sea the steepness cap lets through: all displacement along x, at the cap.
void BM_AccurateWaterHeightSteepestSea(benchmark::State& state) {
    tw::Ocean ocean;
    std::vector<tw::OceanWave> waves = ocean.waves();
    for (tw::OceanWave& w : waves) {
        w.direction = {1, 0};
        w.steepness = 1;
    }
    ocean.setWaves(waves);
    runQueries(state, ocean, [](const tw::Ocean& o, float x, float z) { return o.accurateWaterHeight(x, z); });
}

// Props riding the sea: each frame every prop asks where it floats, the way the props do in a
// level (a dozen or so, the same places frame after frame). per_query is per prop and frame.
void BM_FloatingHeight(benchmark::State& state) {
    tw::Ocean ocean;
    ocean.setChoppinessScale(0.5f);
    const int props = static_cast<int>(state.range(0));
    constexpr int kFrames = 10000;
    double t = 0;
    for (auto _ : state) {
        float sum = 0;
        for (int frame = 0; frame < kFrames; ++frame) {
            ocean.setTime(t += 1.0 / 60);
            for (int i = 0; i < props; ++i)
                sum += ocean.floatingHeight(static_cast<float>(i) * 13.7f - 80, static_cast<float>(i % 5) * 41.3f, true);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.counters["per_query"] = benchmark::Counter(static_cast<double>(state.iterations()) * kFrames * props,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// A ship's hull points asking for the standard height under the displaced surface, four at a
// time, as its buoyancy does every physics step. Arg 0 sums the waves four lanes wide, 1 eight
// lanes where the processor has them (the same answers). per_query is per point.
void BM_HullPoints(benchmark::State& state) {
    const bool wide = tw::Ocean::wideSums();
    tw::Ocean::useWideSums(state.range(0) != 0);
    if (state.range(0) != 0 && !tw::Ocean::wideSums()) state.SkipWithError("no eight-lane sums on this processor");
    tw::Ocean ocean;
    ocean.setChoppinessScale(0.5f);
    constexpr size_t kHull = 4;
    double t = 0;
    for (auto _ : state) {
        ocean.setTime(t += 0.02);
        float sum = 0;
        for (int i = 0; i < kQueries; i += static_cast<int>(kHull)) {
            float x[kHull], z[kHull], h[kHull];
            for (size_t j = 0; j < kHull; ++j) {
                x[j] = static_cast<float>((i + static_cast<int>(j)) % 1000) * 0.731f - 300;
                z[j] = static_cast<float>(i / 1000) * 0.577f - 250;
            }
            ocean.displacedWaterHeight(x, z, h, kHull);
            sum += h[0] + h[kHull - 1];
        }
        benchmark::DoNotOptimize(sum);
    }
    tw::Ocean::useWideSums(wide);
    state.counters["per_query"] = benchmark::Counter(static_cast<double>(state.iterations()) * kQueries,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(BM_WaterHeight)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AccurateWaterHeight)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Choppiness)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AccurateWaterHeightSteepestSea)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloatingHeight)->Arg(12)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HullPoints)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
