// Ocean: the accurate queries against the displaced surface itself (calm, storm, the steepest
// sea the cap allows), what the standard queries miss, what the wave scale, sea level and
// choppiness scale change and what they leave alone, the fast queries, folding, the normal,
// the default sea and determinism; the wave count a scene may ask for.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/Ocean.h"
#include "platform/Value.h"
#include "platform/World.h"
#include "support/TestWorld.h"

namespace {

using tw::Ocean;
using tw::OceanWave;
using tw::Vec2;
using tw::Vec3;

// The accurate queries stop within Ocean::kAccurateTolerance along x; on the default sea at
// scale 5 that is well under a millimetre of height.
constexpr float kHeightTol = 1e-3f;
constexpr float kGridTol = 2e-3f;

// The sea that is hardest to solve: a long swell and a short chop, both along x, summed far
// past the cap. Plain Newton steps circle here near coinciding crests.
std::vector<OceanWave> steepestSea() {
    OceanWave swell;
    swell.direction = {1, 0};
    swell.wavelength = 60;
    swell.amplitude = 0.5f;
    swell.steepness = 1.0f;
    OceanWave chop = swell;
    chop.wavelength = 5;
    chop.amplitude = 0.1f;
    chop.phase = 1.1f;
    return {swell, chop};
}

// Largest |accurate height − true height| and |solved grid x − grid x| over nx × nz grid
// points of a square patch.
struct Miss {
    float height = 0, grid = 0;
};
Miss accurateMiss(const Ocean& ocean, float x0, float z0, float span, int nx, int nz) {
    Miss miss;
    for (int i = 0; i < nx; ++i) {
        for (int j = 0; j < nz; ++j) {
            float x = x0 + span * static_cast<float>(i) / static_cast<float>(nx);
            float z = z0 + span * static_cast<float>(j) / static_cast<float>(nz);
            Vec3 p = ocean.surfacePoint(x, z);
            miss.height = std::max(miss.height, std::fabs(ocean.accurateWaterHeight(p.x, p.z) - p.y));
            miss.grid = std::max(miss.grid, std::fabs(p.x - ocean.accurateChoppiness(p.x, p.z) - x));
        }
    }
    return miss;
}

TEST(Ocean, AccurateQueriesLandOnTheDisplacedSurface) {
    struct Case {
        float x, z;
        double time;
        float waveScale;
    };
    const Case cases[] = {
        // x, z, time, wave scale
        {0, 0, 0, 1},             // origin at time 0: the phases alone
        {13.7f, -42.1f, 3.3, 1},  // a calm sea, off the axes
        {13.7f, -42.1f, 3.3, 5},  // the same place in a storm: heights ×5, same grid point
        {-250, 180, 71.9, 5},     // far from the origin, large phase arguments
        {1200, -900, 17, 5},      // a long route away: the reduction must hold
        {5.5f, 2.25f, 36000, 5},  // ten hours in: the phases are wrapped, not drifting
    };
    for (const Case& c : cases) {
        Ocean ocean;
        ocean.setWaveScale(c.waveScale);
        ocean.setTime(c.time);
        // A patch around the case's point, so crests and troughs are all crossed.
        Miss miss = accurateMiss(ocean, c.x, c.z, 40, 40, 40);
        EXPECT_LT(miss.height, kHeightTol) << "at " << c.x << ", " << c.z << ", t " << c.time << ", scale " << c.waveScale;
        EXPECT_LT(miss.grid, kGridTol) << "at " << c.x << ", " << c.z << ", t " << c.time << ", scale " << c.waveScale;
    }
}

TEST(Ocean, AccurateQueriesConvergeOnTheSteepestSeaTheCapAllows) {
    Ocean ocean;
    ocean.setWaves(steepestSea());
    ASSERT_FLOAT_EQ(ocean.horizontalSteepness(), Ocean::kMaxHorizontalSteepness);
    // Both waves run along x, so z adds nothing: many x and many times instead, to meet the
    // rare line-ups of swell and chop where Newton alone goes round in circles.
    Miss worst;
    for (int k = 0; k < 25; ++k) {
        ocean.setTime(0.37 * k);
        Miss miss = accurateMiss(ocean, -200, 0, 400, 4000, 1);
        worst.height = std::max(worst.height, miss.height);
        worst.grid = std::max(worst.grid, miss.grid);
    }
    // The seen surface is ten times steeper than the waves at the sharpest crests here,
    // so a grid miss of a millimetre shows up as a centimetre of height.
    EXPECT_LT(worst.grid, kGridTol);
    EXPECT_LT(worst.height, 10 * kHeightTol);

    struct Spot {
        double time;
        float x;
    };
    const Spot spots[] = {
        // time, grid x: places where Newton steps without the bracket missed by half a metre
        {0.40, 13.288f},   // swell crest just behind a chop crest
        {0.65, 23.530f},   // the same line-up a quarter period on
        {0.90, 21.550f},   // missed by almost a metre
        {1.15, -28.214f},  // on the other side of the origin
    };
    for (const Spot& spot : spots) {
        ocean.setTime(spot.time);
        Miss miss = accurateMiss(ocean, spot.x - 0.01f, 0, 0.02f, 40, 1);
        EXPECT_LT(miss.grid, kGridTol) << "t " << spot.time << ", x " << spot.x;
    }
}

TEST(Ocean, StandardHeightMissesTheDisplacedSurfaceUnlessChoppinessIsOff) {
    Ocean ocean;
    ocean.setWaveScale(5);
    ocean.setTime(12);
    float standardMiss = 0;
    for (int i = 0; i < 200; ++i) {
        Vec3 p = ocean.surfacePoint(0.5f * static_cast<float>(i), 3);
        standardMiss = std::max(standardMiss, std::fabs(ocean.waterHeight(p.x, p.z) - p.y));
    }
    // The displacement reaches over a metre; on storm slopes the standard height misses the
    // true one by about ten centimetres.
    EXPECT_GT(standardMiss, 0.05f);

    ocean.setChoppinessScale(0);
    EXPECT_EQ(ocean.horizontalSteepness(), 0);
    for (int i = 0; i < 200; ++i) {
        float x = 0.5f * static_cast<float>(i);
        Vec3 p = ocean.surfacePoint(x, 3);
        EXPECT_EQ(p.x, x);
        EXPECT_EQ(ocean.choppiness(x, 3), 0);
        EXPECT_EQ(ocean.accurateWaterHeight(x, 3), ocean.waterHeight(x, 3));
    }
}

TEST(Ocean, WaveScaleMultipliesVerticalAmplitudeOnly) {
    Ocean calm, storm;
    calm.setSeaLevel(1.5f);
    storm.setSeaLevel(1.5f);
    storm.setWaveScale(5);
    calm.setTime(8.25);
    storm.setTime(8.25);
    for (int i = 0; i < 50; ++i) {
        float x = -40 + 1.7f * static_cast<float>(i), z = 20 - 0.9f * static_cast<float>(i);
        EXPECT_NEAR(storm.waterHeight(x, z) - 1.5f, 5 * (calm.waterHeight(x, z) - 1.5f), 1e-5f);
        // The grid point under x does not depend on the wave scale, so neither does the
        // accurate answer's shape.
        EXPECT_NEAR(storm.accurateWaterHeight(x, z) - 1.5f, 5 * (calm.accurateWaterHeight(x, z) - 1.5f), 1e-5f);
        EXPECT_EQ(storm.choppiness(x, z), calm.choppiness(x, z));
        EXPECT_EQ(storm.accurateChoppiness(x, z), calm.accurateChoppiness(x, z));
        EXPECT_EQ(storm.surfacePoint(x, z).x, calm.surfacePoint(x, z).x);
    }
}

TEST(Ocean, SeaLevelShiftsEveryHeightAndNothingElse) {
    Ocean low, high;
    high.setSeaLevel(-2.75f);  // the tide going out
    low.setTime(5);
    high.setTime(5);
    for (int i = 0; i < 50; ++i) {
        float x = 3.1f * static_cast<float>(i), z = -1.3f * static_cast<float>(i);
        EXPECT_NEAR(high.waterHeight(x, z), low.waterHeight(x, z) - 2.75f, 1e-5f);
        EXPECT_NEAR(high.accurateWaterHeight(x, z), low.accurateWaterHeight(x, z) - 2.75f, 1e-5f);
        EXPECT_NEAR(high.surfacePoint(x, z).y, low.surfacePoint(x, z).y - 2.75f, 1e-5f);
        EXPECT_EQ(high.choppiness(x, z), low.choppiness(x, z));
    }
}

// The fast queries answer for the last place asked, at the current time; documented as exact.
TEST(Ocean, FastQueriesAnswerForTheLastPlaceAskedAtTheCurrentTime) {
    Ocean ocean;
    ocean.setTime(2);
    Ocean reference = ocean;
    EXPECT_EQ(ocean.fastChoppiness(), reference.choppiness(0, 0));  // nothing asked yet: the origin

    float standard = ocean.choppiness(31, -7);
    float accurate = ocean.accurateChoppiness(-12, 44);
    EXPECT_EQ(ocean.fastChoppiness(), standard);
    EXPECT_EQ(ocean.accurateFastChoppiness(), accurate);
    ocean.accurateWaterHeight(6, 6);  // the height query leaves its place too
    EXPECT_EQ(ocean.accurateFastChoppiness(), reference.accurateChoppiness(6, 6));

    // A new frame or a new set-up must not serve last frame's values.
    ocean.setTime(2.5);
    reference.setTime(2.5);
    ASSERT_NE(reference.choppiness(31, -7), standard);
    EXPECT_EQ(ocean.fastChoppiness(), reference.choppiness(31, -7));
    EXPECT_EQ(ocean.accurateFastChoppiness(), reference.accurateChoppiness(6, 6));
    ocean.setChoppinessScale(0);
    EXPECT_EQ(ocean.fastChoppiness(), 0);
    EXPECT_EQ(ocean.accurateFastChoppiness(), 0);
}

TEST(Ocean, SurfaceDoesNotFoldInAStormNorPastTheCap) {
    Ocean storm;
    storm.setWaveScale(5);
    Ocean steep;
    steep.setWaves(steepestSea());
    steep.setWaveScale(5);
    for (Ocean* ocean : {&storm, &steep}) {
        for (double t : {0.0, 3.0, 11.5}) {
            ocean->setTime(t);
            for (int j = 0; j < 40; ++j) {
                float z = -50 + 2.5f * static_cast<float>(j);
                float previousX = -1e9f;
                for (int i = 0; i < 400; ++i) {
                    float x = -100 + 0.5f * static_cast<float>(i);
                    ASSERT_GT(ocean->horizontalJacobian(x, z), 0.05f) << x << ", " << z << ", t " << t;
                    // And without the analytic Jacobian: displaced points keep their order.
                    float displaced = ocean->surfacePoint(x, z).x;
                    ASSERT_GT(displaced, previousX) << x << ", " << z << ", t " << t;
                    previousX = displaced;
                }
            }
        }
    }
}

TEST(Ocean, NormalIsPerpendicularToTheDisplacedSurface) {
    Ocean ocean;
    ocean.setWaveScale(5);
    ocean.setTime(6.6);
    constexpr float h = 1e-2f;
    for (int i = 0; i < 30; ++i) {
        float x = -20 + 3.3f * static_cast<float>(i), z = 7 - 1.9f * static_cast<float>(i);
        Vec3 alongX = ocean.surfacePoint(x + h, z) - ocean.surfacePoint(x - h, z);
        Vec3 alongZ = ocean.surfacePoint(x, z + h) - ocean.surfacePoint(x, z - h);
        Vec3 expected = cross(alongZ, alongX).normalized();
        Vec3 n = ocean.surfaceNormal(x, z);
        EXPECT_NEAR(n.length(), 1, 1e-5f);
        EXPECT_GT(dot(n, expected), 0.9999f) << x << ", " << z;
    }
}

TEST(Ocean, DefaultSeaIsCalmAtScaleOneAndRoughAtFive) {
    Ocean ocean;
    EXPECT_EQ(ocean.waves().size(), 8u);
    EXPECT_TRUE(ocean.canQuery());
    EXPECT_TRUE(ocean.enabled());
    for (const OceanWave& w : ocean.waves()) {
        EXPECT_GE(w.wavelength, 8 - 1e-3f);
        EXPECT_LE(w.wavelength, 60 + 1e-3f);
    }
    // Significant height = 4 × standard deviation of the surface, over space and time.
    auto significantHeight = [&ocean](float scale) {
        ocean.setWaveScale(scale);
        double sum = 0, sumSq = 0;
        int n = 0;
        for (int t = 0; t < 20; ++t) {
            ocean.setTime(7.3 * t);
            for (int i = 0; i < 50; ++i) {
                for (int j = 0; j < 50; ++j) {
                    double y = ocean.waterHeight(11.3f * static_cast<float>(i), 9.7f * static_cast<float>(j));
                    sum += y;
                    sumSq += y * y;
                    ++n;
                }
            }
        }
        double mean = sum / n;
        return 4 * std::sqrt(sumSq / n - mean * mean);
    };
    double calm = significantHeight(1), storm = significantHeight(5);
    EXPECT_GT(calm, 0.25);
    EXPECT_LT(calm, 0.45);
    EXPECT_GT(storm, 1.5);
    EXPECT_LT(storm, 2.5);
}

TEST(Ocean, DefaultSeaTurnsWithTheWindButGivenWavesDoNot) {
    Ocean ocean;
    ocean.setWind({0, -3}, 12);  // a southerly gale, direction not yet unit length
    EXPECT_NEAR(ocean.wind().x, 0, 1e-6f);
    EXPECT_NEAR(ocean.wind().y, -12, 1e-5f);
    EXPECT_NEAR(ocean.waves().front().direction.x, 0, 1e-6f);
    EXPECT_NEAR(ocean.waves().front().direction.y, -1, 1e-6f);

    ocean.setWind({0, 0}, 4);  // no direction: keep the old one
    EXPECT_NEAR(ocean.windDirection().y, -1, 1e-6f);

    std::vector<OceanWave> given(1);
    given[0].direction = {1, 0};
    ocean.setWaves(given);
    ocean.setWind({0, 1}, 8);
    EXPECT_EQ(ocean.waves().front().direction, (Vec2{1, 0}));
}

TEST(Ocean, WaveTravelsAlongItsDirectionAtItsSpeed) {
    struct Case {
        float speed, expectedSpeed;
    };
    const Case cases[] = {
        // speed given, speed the crests must travel at (m/s)
        {0, std::sqrt(9.81f * 20 / (2 * tw::kPi))},  // 0: deep water for a 20 m wave
        {3, 3},                                       // an explicit speed is kept
    };
    for (const Case& c : cases) {
        OceanWave w;
        w.direction = {3, 4};  // not unit length, and off both axes
        w.wavelength = 20;
        w.amplitude = 0.4f;
        w.speed = c.speed;
        w.phase = 0.3f;
        Ocean ocean;
        ocean.setWaves({w});
        for (int i = 0; i < 10; ++i) {
            float x = 2.3f * static_cast<float>(i), z = -1.1f * static_cast<float>(i);
            ocean.setTime(0);
            float before = ocean.waterHeight(x, z);
            ocean.setTime(1.5);
            float run = c.expectedSpeed * 1.5f;
            EXPECT_NEAR(ocean.waterHeight(x + 0.6f * run, z + 0.8f * run), before, 1e-4f) << "speed " << c.speed;
        }
    }
}

TEST(Ocean, SameWavesAndTimeGiveTheSameSurfaceHoweverTimeGotThere) {
    Ocean jumped, stepped;
    jumped.setTime(600);
    for (int frame = 1; frame < 30000; ++frame) stepped.setTime(frame * 0.02);
    stepped.setTime(600);
    for (int i = 0; i < 20; ++i) {
        float x = 4.4f * static_cast<float>(i), z = -2.2f * static_cast<float>(i);
        EXPECT_EQ(stepped.waterHeight(x, z), jumped.waterHeight(x, z));
        EXPECT_EQ(stepped.accurateWaterHeight(x, z), jumped.accurateWaterHeight(x, z));
        EXPECT_EQ(stepped.choppiness(x, z), jumped.choppiness(x, z));
    }
}

// The phases are wrapped every frame without the library's fmod; a wrap off by one rounding
// would make the waves jump at some times and not others.
TEST(Ocean, PhaseWrapIsTheLibraryRemainderToTheBit) {
    const double turn = 2 * 3.141592653589793238463;
    std::vector<double> phases{0.0, -0.0, 1e-300, -5e-324, turn, -turn, 3 * turn, 1e8, -4.2e8, 4.3e8, 1e15, -1e300,
                               std::numeric_limits<double>::infinity(), std::nan("")};
    // Across hours of play at the waves' angular speeds, and a few float steps either side of
    // whole turns, where the quotient is easily one off.
    std::uint64_t state = 12345;
    auto uniform = [&state] {
        state = state * 6364136223846793005u + 1442695040888963407u;
        return static_cast<double>(state >> 11) * 0x1p-53;
    };
    for (int i = 0; i < 100000; ++i) phases.push_back((uniform() - 0.3) * 3e5);
    for (int k = 1; k < 5000000; k += 997) {
        double atTurn = k * turn;
        for (int step = -3; step <= 3; ++step) {
            double a = atTurn;
            for (int s = 0; s < std::abs(step); ++s) a = std::nextafter(a, step < 0 ? 0.0 : 1e300);
            phases.push_back(a);
            phases.push_back(-a);
        }
    }
    for (double a : phases) {
        const double expected = std::fmod(a, turn), got = Ocean::wrapPhase(a);
        ASSERT_EQ(std::bit_cast<std::uint64_t>(got), std::bit_cast<std::uint64_t>(expected)) << std::hexfloat << a;
    }
}

// Every sea query sums all waves, so a scene listing tens of thousands made play crawl. The
// scene's count is held to the default sea's limit, with a warning when it had to be.
TEST(Ocean, SceneWaveCountIsHeldToItsRangeWithAWarning) {
    auto waves = [](int n) {
        std::string list;
        for (int i = 0; i < n; ++i) list += std::string(i ? "," : "") + R"({"wavelength": 20, "amplitude": 0.1, "phase": )" + std::to_string(i) + "}";
        return R"({"waves": [)" + list + "]}";
    };
    struct Case {
        std::string ocean;
        size_t waves;
        bool warned;
    };
    const Case cases[] = {
        // ocean                      waves                 warned
        {waves(3), 3, false},
        {waves(50000), Ocean::kMaxWaves, true},  // the first 32 kept
        {R"({"defaultWaves": 12})", 12, false},
        {R"({"defaultWaves": 1e9})", Ocean::kMaxWaves, true},
        {R"({"defaultWaves": 0})", 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ocean.substr(0, 60));
        twtest::TestWorld w;
        w->configureOcean(tw::Value::parseJson(c.ocean));
        ASSERT_EQ(w->ocean().waves().size(), c.waves);
        EXPECT_EQ(w->log().contains("outside its range"), c.warned);
    }
    twtest::TestWorld w;
    w->configureOcean(tw::Value::parseJson(waves(40)));
    EXPECT_EQ(w->ocean().waves().back().phase, 31.0f) << "the scene's own first waves, in order";
}

// Bit patterns, so that a batch answer differing in the last bit (or in a NaN) shows.
std::uint32_t bitsOf(float f) { return std::bit_cast<std::uint32_t>(f); }

// The seas the batch queries are checked on: the default, many waves (not a multiple of the
// batch width), a storm with strong choppiness, the steepest sea, no choppiness, and an odd
// number of blocks of four waves (the eight-lane sums take blocks in pairs).
std::vector<Ocean> batchSeas() {
    std::vector<Ocean> seas(6);
    seas[1].setDefaultWaves(13);
    seas[5].setDefaultWaves(10);
    seas[2].setDefaultWaves(5);
    seas[2].setChoppinessScale(3);
    seas[2].setWaveScale(5);
    seas[2].setSeaLevel(-1.5f);
    seas[3].setWaves(steepestSea());
    seas[4].setChoppinessScale(0);
    for (size_t i = 0; i < seas.size(); ++i) seas[i].setTime(3.7 + 11.0 * static_cast<double>(i));
    return seas;
}

TEST(Ocean, BatchQueriesGiveEachPointItsOwnAnswerToTheBit) {
    // Odd counts leave a part-filled last batch; far and NaN places go through as well.
    std::vector<float> xs, zs;
    for (int i = 0; i < 37; ++i) {
        xs.push_back(-180.0f + 9.7f * static_cast<float>(i));
        zs.push_back(55.0f - 3.1f * static_cast<float>(i * i % 17));
    }
    xs.insert(xs.end(), {1e7f, -3e9f, std::nanf(""), -0.0f, 0.0f});
    zs.insert(zs.end(), {2.0f, 1e6f, 4.0f, -0.0f, -0.0f});
    // Both ways of summing a batch, where the processor has the wider one.
    const bool wide = Ocean::wideSums();
    for (bool useWide : {false, true}) {
        Ocean::useWideSums(useWide);
        for (const Ocean& sea : batchSeas()) {
            for (size_t n : {size_t{1}, size_t{3}, size_t{4}, size_t{7}, xs.size()}) {
                SCOPED_TRACE(testing::Message() << sea.waves().size() << " waves, " << n << " points, "
                                                << (Ocean::wideSums() ? "eight" : "four") << " lanes");
                Ocean batch = sea, single = sea;
                std::vector<float> height(n), displaced(n), chop(n), accurate(n);
                batch.waterHeight(xs.data(), zs.data(), height.data(), n);
                batch.displacedWaterHeight(xs.data(), zs.data(), displaced.data(), n);
                EXPECT_EQ(bitsOf(batch.fastChoppiness()), bitsOf(single.choppiness(xs[n - 1], zs[n - 1])));
                batch.choppiness(xs.data(), zs.data(), chop.data(), n);
                batch.accurateWaterHeight(xs.data(), zs.data(), accurate.data(), n);
                for (size_t i = 0; i < n; ++i) {
                    SCOPED_TRACE(xs[i]);
                    EXPECT_EQ(bitsOf(height[i]), bitsOf(single.waterHeight(xs[i], zs[i])));
                    EXPECT_EQ(bitsOf(displaced[i]), bitsOf(single.waterHeight(xs[i] - single.choppiness(xs[i], zs[i]), zs[i])));
                    EXPECT_EQ(bitsOf(chop[i]), bitsOf(single.choppiness(xs[i], zs[i])));
                    EXPECT_EQ(bitsOf(accurate[i]), bitsOf(single.accurateWaterHeight(xs[i], zs[i])));
                }
                // The fast caches answer for the last point, as after the single queries.
                EXPECT_EQ(bitsOf(batch.fastChoppiness()), bitsOf(single.fastChoppiness()));
                EXPECT_EQ(bitsOf(batch.accurateFastChoppiness()), bitsOf(single.accurateFastChoppiness()));
            }
        }
    }
    Ocean::useWideSums(wide);
}

// Props ask for their floating height every frame; the answers must be those of the two
// accurate queries, to the queries' own tolerance, whatever happens between frames or between
// two asks: each solve starts from where the frames before put the prop's answer, and that
// guess must never lead it astray, however time runs.
TEST(Ocean, FloatingHeightIsTheTwoAccurateQueriesWhateverTheFramesDo) {
    for (const Ocean& sea : batchSeas()) {
        SCOPED_TRACE(testing::Message() << sea.waves().size() << " waves, chop " << sea.choppinessScale());
        Ocean props = sea, reference = sea;
        std::vector<Vec2> places{{3, 4}, {-40, 12.5f}, {77, -9}, {0, 0}, {15, 300}, {-900, 450}};
        double t = 20;
        for (int frame = 0; frame < 200; ++frame) {
            SCOPED_TRACE(frame);
            double step = 1.0 / 60;
            if (frame == 7) step = 0;         // paused: the same time again
            if (frame == 8) step = 0.004;     // slow motion
            if (frame == 30) step = -17;      // back to an earlier time: a level restarted
            if (frame == 50) step = 0.4;      // a hitch
            t += step;
            props.setTime(t);
            reference.setTime(t);
            if (frame == 4) places[1].x += 0.25f;                       // a prop pushed aside
            if (frame == 6) places.push_back({-5, -5});                 // one more prop
            if (frame == 8) places.erase(places.begin() + 2);           // one gone
            if (frame == 9) std::swap(places[0], places[3]);            // a new order
            if (frame >= 60) places[2].x += 0.01f;                      // one adrift for good
            for (size_t i = 0; i < places.size(); ++i) {
                if (frame == 10 && i == 2) {                            // the storm grows mid-frame
                    props.setWaveScale(props.waveScale() + 1);
                    reference.setWaveScale(reference.waveScale() + 1);
                }
                const bool displaced = frame < 20 ? (i + frame) % 5 != 0 : i != 4;
                const Vec2 p = places[i];
                const float c = displaced ? reference.accurateChoppiness(p.x, p.y) : 0.0f;
                const float expected = reference.accurateWaterHeight(p.x - c, p.y);
                EXPECT_NEAR(props.floatingHeight(p.x, p.y, displaced), expected, kHeightTol) << "prop " << i;
                EXPECT_NEAR(props.accurateFastChoppiness(), reference.accurateFastChoppiness(), kGridTol) << "prop " << i;
            }
        }
    }
}

// A level played again sets its sea up anew and floats its props exactly as the first time,
// not from the roots the last attempt left behind, whichever width the wave sums are taken at.
TEST(Ocean, PropsFloatTheSameWhenTheSeaIsSetUpAgain) {
    const std::vector<Vec2> places{{3, 4}, {-40, 12.5f}, {77, -9}};
    auto play = [&places](Ocean& ocean) {
        ocean.setDefaultWaves(8);
        ocean.setChoppinessScale(0.5f);
        std::vector<std::uint32_t> heights;
        for (int frame = 0; frame < 30; ++frame) {
            ocean.setTime(frame / 60.0);
            for (const Vec2& p : places) heights.push_back(bitsOf(ocean.floatingHeight(p.x, p.y, true)));
        }
        return heights;
    };
    Ocean fresh, again;
    const std::vector<std::uint32_t> first = play(fresh);
    play(again);
    EXPECT_EQ(play(again), first);
    // Nor does the width the sums are taken at matter.
    const bool wide = Ocean::wideSums();
    Ocean::useWideSums(!wide);
    Ocean other;
    EXPECT_EQ(play(other), first);
    Ocean::useWideSums(wide);
}

// A prop's heights do not hang on the props that ask after it: whether those move, skip a
// frame or come and go, the ones before keep their answers to the bit.
TEST(Ocean, PropsFloatTheSameWhateverThePropsAskingAfterThemDo) {
    auto play = [](bool laterOnesWander) {
        Ocean ocean;
        ocean.setChoppinessScale(0.5f);
        std::vector<std::uint32_t> heights;
        for (int frame = 0; frame < 60; ++frame) {
            ocean.setTime(frame / 60.0);
            heights.push_back(bitsOf(ocean.floatingHeight(3, 4, true)));
            heights.push_back(bitsOf(ocean.floatingHeight(-40, 12.5f, true)));
            if (!laterOnesWander || frame % 7 == 3) {
                ocean.floatingHeight(77, -9, true);
            } else if (frame % 5 == 1) {
                ocean.floatingHeight(77 + 0.1f * static_cast<float>(frame), -9, true);  // adrift
                ocean.floatingHeight(15, 300, false);                                  // and one more
            }  // else: none after them this frame
        }
        return heights;
    };
    EXPECT_EQ(play(true), play(false));
}

// A ship thrown thousands of kilometres out (or to a NaN position) still floats on a sea no
// higher than its waves: the fast sine once overflowed its quarter-turn count there.
TEST(Ocean, FarOutTheSeaStaysWithinItsWaves) {
    Ocean o;
    o.setWaveScale(5);
    float reach = 0;  // the highest a crest can stand above sea level
    for (const OceanWave& w : o.waves()) reach += std::fabs(w.amplitude) * o.waveScale();
    const float far[] = {1e7f, -3e9f, 1e12f, 3e38f, std::nanf("")};
    for (float x : far) {
        SCOPED_TRACE(x);
        for (float h : {o.waterHeight(x, x), o.accurateWaterHeight(x, 0), o.surfacePoint(0, x).y}) {
            ASSERT_TRUE(std::isfinite(h));
            EXPECT_LE(std::fabs(h - o.seaLevel()), reach * 1.001f);
        }
        EXPECT_TRUE(std::isfinite(o.choppiness(x, 0)));
    }
}

}  // namespace
