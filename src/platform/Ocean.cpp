#include "platform/Ocean.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <utility>

namespace tw {

namespace {

constexpr double kTwoPiD = 6.283185307179586476925;
constexpr float kTwoOverPi = 0.636619772367581343076f;
constexpr float kGravity = 9.81f;

// Waves are evaluated kLanes at a time, as one vector of floats (the compiler's vector
// extension: SSE on x86-64, plain code elsewhere): the arrays are padded with silent waves to
// a multiple of kLanes. Each lane does one wave's IEEE operations in a fixed order and the
// lanes are added in a fixed order at the end, so every target gives the same bits.
constexpr size_t kLanes = 4;
using Lanes = float __attribute__((vector_size(kLanes * sizeof(float))));
using IntLanes = int __attribute__((vector_size(kLanes * sizeof(int))));
// The eight-lane sums work on pairs of blocks; see Ocean::Sums.
constexpr size_t kWide = 2 * kLanes;
// The wave that lane l of wave j's eight lanes holds in pair p: block 2p's wave j in the low
// half, block 2p + 1's in the high half.
constexpr size_t pairWave(size_t p, size_t j, size_t l) { return p * kWide + (l / kLanes) * kLanes + j; }

inline Lanes load(const std::vector<float>& v, size_t at) {
    Lanes l;
    std::memcpy(&l, v.data() + at, sizeof l);
    return l;
}

// sin and cos in float without a library call: the library's would cost most of the time
// budget. Reduced to the nearest quarter turn q (π/2 split in three so that q × part stays
// exact up to |a| ≈ 12000 rad), then Taylor series on [−π/4, π/4], good to ~2e-7.
// Branch-free, so that random phases cannot mispredict.
// Phases are first held to where the rounding trick still works (|q| < 2²²): far beyond it
// (thousands of kilometres out, a NaN position) the quarter-turn count overflowed an int.
// The clamp sends a NaN to the lower bound, as the selections below spell out.
constexpr float kMaxPhase = 6.5e6f;

template <class V, class IV>
[[gnu::always_inline]] inline void sinCosHeld(const V& a, V& s, V& c) {
    constexpr float kRoundMagic = 12582912.0f;  // + and − 1.5 × 2²³ rounds to nearest
    constexpr float kP1 = 1.5703125f, kP2 = 4.837512969970703125e-4f, kP3 = 7.54978995489188216e-8f;
    V fq = (a * kTwoOverPi + kRoundMagic) - kRoundMagic;
    IV q = __builtin_convertvector(fq, IV);
    V r = ((a - fq * kP1) - fq * kP2) - fq * kP3;
    V r2 = r * r;
    V sr = r + r * r2 * (-1.0f / 6 + r2 * (1.0f / 120 + r2 * (-1.0f / 5040 + r2 * (1.0f / 362880))));
    V cr = 1 + r2 * (-0.5f + r2 * (1.0f / 24 + r2 * (-1.0f / 720 + r2 * (1.0f / 40320))));
    // Quadrant q: swap sin and cos on odd q, negate by the quadrant.
    V swap = __builtin_convertvector(q & 1, V);
    V ss = 1.0f - __builtin_convertvector(q & 2, V);
    V cs = 1.0f - __builtin_convertvector((q + 1) & 2, V);
    s = (sr + swap * (cr - sr)) * ss;
    c = (cr + swap * (sr - cr)) * cs;
}

inline void sinCos(Lanes a, Lanes& s, Lanes& c) {
    const Lanes lo = Lanes{} - kMaxPhase, hi = Lanes{} + kMaxPhase;
#if defined(__SSE__)
    // The processor's max and min are these very selections, one instruction each.
    a = __builtin_ia32_maxps(a, lo);
    a = __builtin_ia32_minps(a, hi);
#else
    a = a > lo ? a : lo;
    a = a < hi ? a : hi;
#endif
    sinCosHeld<Lanes, IntLanes>(a, s, c);
}

inline float laneSum(Lanes v) { return (v[0] + v[1]) + (v[2] + v[3]); }

Vec2 normalizedOr(Vec2 v, Vec2 fallback) {
    float l = v.length();
    return l > 1e-6f ? v * (1.0f / l) : fallback;
}

}  // namespace

Ocean::Ocean() { setDefaultWaves(8); }

// --- waves and set-up ------------------------------------------------------------------

void Ocean::setWaves(std::vector<OceanWave> waves) {
    waves_ = std::move(waves);
    defaultWaves_ = false;
    rebuild();
}

void Ocean::setDefaultWaves(int count) {
    defaultCount_ = std::clamp(count, 1, kMaxWaves);
    buildDefaultWaves();
    defaultWaves_ = true;
    rebuild();
}

void Ocean::buildDefaultWaves() {
    const int n = defaultCount_;
    // Significant height Hs = 4σ, σ² = Σ A² / 2 for a sum of sines: 0.35 m at scale 1.
    constexpr float kSignificantHeight = 0.35f;
    constexpr float kTotalSteepness = 0.6f;
    constexpr float kLongest = 60, kShortest = 8;
    const float windAngle = std::atan2(windDirection_.y, windDirection_.x);

    waves_.assign(static_cast<size_t>(n), OceanWave{});
    float sumSq = 0;
    for (int i = 0; i < n; ++i) {
        float t = n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0.0f;
        OceanWave& w = waves_[static_cast<size_t>(i)];
        w.wavelength = kLongest * std::pow(kShortest / kLongest, t);
        // Long swell runs with the wind; shorter waves fan out to either side, up to 60°,
        // so the crests cross and the sea never looks like corrugated iron.
        float spread = i == 0 ? 0.0f : (15.0f + 45.0f * t) * kDeg2Rad * ((i & 1) ? 1.0f : -1.0f);
        w.direction = {std::cos(windAngle + spread), std::sin(windAngle + spread)};
        w.amplitude = w.wavelength;  // equal vertical steepness; normalised below
        sumSq += w.amplitude * w.amplitude;
        w.steepness = kTotalSteepness / static_cast<float>(n);
        w.speed = 0;
        // Golden-ratio phases: spread evenly, never lining all crests up at the origin.
        double golden = static_cast<double>(i) * 0.6180339887498949;
        w.phase = static_cast<float>((golden - std::floor(golden)) * kTwoPiD);
    }
    const float sigma = kSignificantHeight / 4;
    const float norm = std::sqrt(2 * sigma * sigma / sumSq);
    for (OceanWave& w : waves_) w.amplitude *= norm;
}

void Ocean::setWind(Vec2 direction, float speed) {
    windDirection_ = normalizedOr(direction, windDirection_);
    windSpeed_ = speed;
    if (defaultWaves_) {
        buildDefaultWaves();
        rebuild();
    }
}

void Ocean::setChoppinessScale(float scale) {
    choppinessScale_ = scale;
    rebuild();
}

void Ocean::rebuild() {
    const size_t n = waves_.size();
    const size_t padded = (n + kLanes - 1) / kLanes * kLanes;
    // Padding waves have zero amplitude and displacement: they add exactly nothing.
    for (auto* v : {&kx_, &kz_, &amp_, &dispX_, &phaseNow_}) v->assign(padded, 0.0f);
    omega_.assign(padded, 0.0);
    phase0_.assign(padded, 0.0);
    float steepnessX = 0, displacement = 0;
    for (size_t i = 0; i < n; ++i) {
        const OceanWave& w = waves_[i];
        Vec2 d = normalizedOr(w.direction, {1, 0});
        float lambda = std::max(w.wavelength, 0.1f);
        float k = static_cast<float>(kTwoPiD) / lambda;
        kx_[i] = k * d.x;
        kz_[i] = k * d.y;
        amp_[i] = w.amplitude;
        dispX_[i] = w.steepness / k * d.x;
        steepnessX += std::fabs(w.steepness) * d.x * d.x;
        displacement += std::fabs(dispX_[i]);
        double speed = w.speed > 0 ? w.speed : std::sqrt(kGravity / k);
        omega_[i] = static_cast<double>(k) * speed;
        phase0_[i] = w.phase;
    }
    float total = std::fabs(choppinessScale_) * steepnessX;
    float cap = total > kMaxHorizontalSteepness ? kMaxHorizontalSteepness / total : 1.0f;
    chop_ = choppinessScale_ * cap;
    horizontalSteepness_ = total * cap;
    maxDisplacement_ = std::fabs(chop_) * displacement;
    // Wave j of blocks 2p and 2p + 1, each copied into its half of eight lanes.
    const size_t pairs = padded / kWide;
    pairWaves_.assign(pairs * kLanes * kPairFields * kWide, 0.0f);
    pairNow_.assign(pairs * kLanes * kWide, 0.0f);
    for (size_t p = 0; p < pairs; ++p) {
        for (size_t j = 0; j < kLanes; ++j) {
            float* at = &pairWaves_[(p * kLanes + j) * kPairFields * kWide];
            for (size_t l = 0; l < kWide; ++l) {
                const size_t i = pairWave(p, j, l);
                const float field[kPairFields] = {kx_[i], kz_[i], amp_[i], dispX_[i], dispX_[i] * kx_[i]};
                for (size_t f = 0; f < kPairFields; ++f) at[f * kWide + l] = field[f];
            }
        }
    }
    // A new sea (a scene loaded, a level played again): the props' places and roots on the
    // old one are no guide, and a level must float its props the same however it was reached.
    floatingPlaces_.clear();
    floatingAsked_.clear();
    floatingAnswers_.clear();
    floatingInOrder_ = true;
    floatingNext_ = 0;
    floatingTimes_ = {};
    refreshPhases();
}

// --- time ----------------------------------------------------------------------------

void Ocean::setTime(double seconds) {
    time_ = seconds;
    refreshPhases();
}

double Ocean::wrapPhase(double a) {
    // 2π in two parts of 26 and 27 bits: for a quotient q below 2²⁶, q × either part is exact,
    // and so is the remainder taken off in two steps; a quotient one off (a near a whole
    // number of turns) shows as a remainder outside [0, 2π) and is put right.
    constexpr double kHi = std::bit_cast<double>(std::bit_cast<std::uint64_t>(kTwoPiD) & ~((std::uint64_t{1} << 27) - 1));
    constexpr double kLo = kTwoPiD - kHi;
    const double m = std::fabs(a);
    if (!(m < 0x1p26 * kTwoPiD)) return std::fmod(a, kTwoPiD);  // also NaN and infinity
    const double q = static_cast<double>(static_cast<std::int64_t>(m / kTwoPiD));  // whole turns, truncated
    auto rest = [m](double turns) { return (m - turns * kHi) - turns * kLo; };
    double r = rest(q);
    if (r < 0)
        r = rest(q - 1);
    else if (r >= kTwoPiD)
        r = rest(q + 1);
    return std::copysign(r, a);
}

void Ocean::refreshPhases() {
    // Wrapped in double so that hours of play keep the waves as smooth as the first minute.
    for (size_t i = 0; i < phaseNow_.size(); ++i) {
        phaseNow_[i] = static_cast<float>(wrapPhase(omega_[i] * time_ - phase0_[i]));
    }
    // Lanes l of wave j of pair p, as rebuild() lays them out: four copies of each block's phase.
    float* now = pairNow_.data();
    for (size_t p = 0; p < pairNow_.size() / (kLanes * kWide); ++p) {
        for (size_t j = 0; j < kLanes; ++j, now += kWide) {
            std::fill_n(now, kLanes, phaseNow_[pairWave(p, j, 0)]);
            std::fill_n(now + kLanes, kLanes, phaseNow_[pairWave(p, j, kLanes)]);
        }
    }
    ++generation_;
}

// --- queries -----------------------------------------------------------------------------

template <class Body>
void Ocean::eachBlock(float x, float z, Body&& body) const {
    for (size_t b = 0; b < kx_.size(); b += kLanes) {
        Lanes s, c;
        sinCos(load(kx_, b) * x + load(kz_, b) * z - load(phaseNow_, b), s, c);
        body(b, s, c);
    }
}

Ocean::Sample Ocean::sample(float x, float z) const {
    Lanes h{}, dx{}, dxdx{};
    eachBlock(x, z, [&](size_t b, Lanes s, Lanes c) {
        h += load(amp_, b) * s;
        dx += load(dispX_, b) * c;
        dxdx -= load(dispX_, b) * load(kx_, b) * s;
    });
    return {laneSum(h), chop_ * laneSum(dx), chop_ * laneSum(dxdx)};
}

// Newton on f(x₀) = x₀ + dx(x₀) − x. f rises monotonically (slope ≥ 1 − the steepness cap),
// so the root is unique and lies within the largest possible displacement of x. Where a long
// and a short wave both sit at their steepest, Newton can overshoot or circle; the root stays
// bracketed, and a step that leaves the bracket, or follows one that failed to halve the
// miss, is replaced by halving the bracket.
struct Ocean::Newton {
    float x = 0, z = 0, tolerance = 0, lo = 0, hi = 0, x0 = 0, lastMiss = 0, bestMiss = 0;
    float bestX = 0, bestR = 0;  // where `best` was sampled, and its f there
    Sample best{};
    int it = 0;
    bool warm = false;  // started from a guess

    Newton() = default;
    Newton(float atX, float atZ, float maxDisplacement)
        // Far from the origin float spacing alone leaves a miss of a few ulps of x.
        : x(atX), z(atZ), tolerance(kAccurateTolerance + 4e-7f * std::fabs(atX)), lo(atX - maxDisplacement),
          hi(atX + maxDisplacement), x0(atX), lastMiss(2 * maxDisplacement + 1), bestMiss(lastMiss), bestX(atX) {}
    // The same solve from a guess; one outside the bracket (or NaN) is not taken.
    Newton(float atX, float atZ, float maxDisplacement, float start) : Newton(atX, atZ, maxDisplacement) {
        warm = start > lo && start < hi;
        if (warm) x0 = bestX = start;
    }
    // One more Newton step from the answer: the root to far better than the tolerance, the
    // place to start from when the same point is solved again a little later.
    float root() const { return bestX - bestR / (1 + best.dxdx); }

    // Takes the sample at x0 (the first one also as the best so far). False once solved,
    // `best` then holding the answer; otherwise x0 is where to sample next.
    bool step(const Sample& s) {
        const float r = x0 + s.dx - x;
        const float miss = std::fabs(r);
        if (it == 0 || miss < bestMiss) {
            best = s;
            bestX = x0;
            bestR = r;
        }
        if (miss < bestMiss) bestMiss = miss;
        if (miss < tolerance || it + 1 == kMaxAccurateIterations) return false;
        (r > 0 ? hi : lo) = x0;
        float next = x0 - r / (1 + s.dxdx);
        if (!(next > lo && next < hi) || miss > 0.5f * lastMiss) next = 0.5f * (lo + hi);
        lastMiss = miss;
        x0 = next;
        ++it;
        return true;
    }
};

Ocean::Sample Ocean::solveAccurate(float x, float z) const {
    Newton solve(x, z, maxDisplacement_);
    while (solve.step(sample(solve.x0, z))) {
    }
    return solve.best;
}

float Ocean::waterHeight(float x, float z) const {
    Lanes h{};
    eachBlock(x, z, [&](size_t b, Lanes s, Lanes) { h += load(amp_, b) * s; });
    return seaLevel_ + waveScale_ * laneSum(h);
}

float Ocean::accurateWaterHeight(float x, float z) const {
    Sample s = solveAccurate(x, z);
    accurateFast_ = {x, z, s.dx, generation_};
    return height(s);
}

float Ocean::choppiness(float x, float z) const {
    Lanes dx{};
    eachBlock(x, z, [&](size_t b, Lanes, Lanes c) { dx += load(dispX_, b) * c; });
    float value = chop_ * laneSum(dx);
    fast_ = {x, z, value, generation_};
    return value;
}

float Ocean::accurateChoppiness(float x, float z) const {
    Sample s = solveAccurate(x, z);
    accurateFast_ = {x, z, s.dx, generation_};
    return s.dx;
}

float Ocean::fastChoppiness() const {
    if (fast_.generation != generation_) choppiness(fast_.x, fast_.z);
    return fast_.value;
}

float Ocean::accurateFastChoppiness() const {
    if (accurateFast_.generation != generation_) accurateChoppiness(accurateFast_.x, accurateFast_.z);
    return accurateFast_.value;
}

// --- many points at once ----------------------------------------------------------------
//
// Here a lane holds a point, not a wave: wave i is added into accumulator i % kLanes of every
// point, the same accumulator and order as in the one-point sums above, and the accumulators
// are added up the same way, so each lane comes out with the bits of its one-point query.
// The waves of a point no longer wait on one another, which is what makes a batch cheap.

namespace {

// The sums of Ocean::Sample for kLanes points, one per lane.
struct PointSums {
    Lanes heightSum, dx, dxdx;
};

enum Need : unsigned { kHeight = 1, kDx = 2, kSlope = 4 };

// Up to kLanes points from (x, z) at `at` into lanes; the missing ones repeat the last point.
void gather(const float* x, const float* z, size_t at, size_t n, Lanes& lx, Lanes& lz) {
    for (size_t j = 0; j < kLanes; ++j) {
        const size_t i = std::min(at + j, n - 1);
        lx[j] = x[i];
        lz[j] = z[i];
    }
}

inline Lanes sumLanes(const Lanes* acc) { return (acc[0] + acc[1]) + (acc[2] + acc[3]); }

// Four points over the blocks of four waves from `first` on, wave b + j into accumulator j:
// the arrays are padded to whole blocks.
template <unsigned need>
[[gnu::always_inline]] inline void addBlocks(const std::vector<float>& kx, const std::vector<float>& kz,
                                             const std::vector<float>& now, const std::vector<float>& amp,
                                             const std::vector<float>& dispX, size_t first, Lanes x, Lanes z,
                                             Lanes* h, Lanes* dx, Lanes* dxdx) {
    static_assert(kLanes == 4);
    for (size_t b = first; b < kx.size(); b += kLanes) {
        Lanes s[kLanes], c[kLanes];
#pragma GCC unroll 4
        for (size_t j = 0; j < kLanes; ++j) sinCos(kx[b + j] * x + kz[b + j] * z - now[b + j], s[j], c[j]);
#pragma GCC unroll 4
        for (size_t j = 0; j < kLanes; ++j) {
            if (need & kHeight) h[j] += amp[b + j] * s[j];
            if (need & kDx) dx[j] += dispX[b + j] * c[j];
            if (need & kSlope) dxdx[j] -= dispX[b + j] * kx[b + j] * s[j];
        }
    }
}

#if defined(__x86_64__) && defined(__GNUC__)
#define TW_WIDE_SUMS 1
// Eight lanes where the processor has them: two blocks of waves for the same four points,
// block 2p in the low half and block 2p + 1 in the high half. Each half is added into the
// four-lane accumulators in turn, low first, which is the order of the four-lane sums; so
// every lane's operations, and hence its bits, are those of addBlocks. No fused
// multiply-adds: they would round differently.
using Wide = float __attribute__((vector_size(kWide * sizeof(float))));
using IntWide = int __attribute__((vector_size(kWide * sizeof(int))));

[[gnu::target("avx2"), gnu::always_inline]] inline Wide loadWide(const float* at) {
    Wide w;
    std::memcpy(&w, at, sizeof w);
    return w;
}
[[gnu::target("avx2"), gnu::always_inline]] inline Lanes lowHalf(Wide w) {
    return __builtin_shufflevector(w, w, 0, 1, 2, 3);
}
[[gnu::target("avx2"), gnu::always_inline]] inline Lanes highHalf(Wide w) {
    return __builtin_shufflevector(w, w, 4, 5, 6, 7);
}

[[gnu::target("avx2"), gnu::always_inline]] inline void sinCosWide(Wide a, Wide& s, Wide& c) {
    const Wide lo = Wide{} - kMaxPhase, hi = Wide{} + kMaxPhase;
    a = __builtin_ia32_maxps256(a, lo);
    a = __builtin_ia32_minps256(a, hi);
    sinCosHeld<Wide, IntWide>(a, s, c);
}

bool detectWideSums() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}
const bool kWideSumsAvailable = detectWideSums();
bool wideSumsOn = kWideSumsAvailable;
#else
constexpr bool kWideSumsAvailable = false;
bool wideSumsOn = false;
#endif

}  // namespace

bool Ocean::wideSums() { return wideSumsOn; }
void Ocean::useWideSums(bool on) { wideSumsOn = on && kWideSumsAvailable; }

// The sums of Ocean::Sample for four points, one per lane.
struct Ocean::Sums {
    template <unsigned need>
    static PointSums at(const Ocean& o, Lanes x, Lanes z) {
#ifdef TW_WIDE_SUMS
        if (wideSumsOn) return wide<need>(o, x, z);
#endif
        Lanes h[kLanes] = {}, dx[kLanes] = {}, dxdx[kLanes] = {};
        addBlocks<need>(o.kx_, o.kz_, o.phaseNow_, o.amp_, o.dispX_, 0, x, z, h, dx, dxdx);
        return {sumLanes(h), o.chop_ * sumLanes(dx), o.chop_ * sumLanes(dxdx)};
    }

#ifdef TW_WIDE_SUMS
    template <unsigned need>
    [[gnu::target("avx2")]] static PointSums wide(const Ocean& o, Lanes x, Lanes z) {
        Lanes h[kLanes] = {}, dx[kLanes] = {}, dxdx[kLanes] = {};
        const Wide x2 = __builtin_shufflevector(x, x, 0, 1, 2, 3, 0, 1, 2, 3);
        const Wide z2 = __builtin_shufflevector(z, z, 0, 1, 2, 3, 0, 1, 2, 3);
        const size_t pairs = o.kx_.size() / kWide;
        for (size_t p = 0; p < pairs; ++p) {
#pragma GCC unroll 4
            for (size_t j = 0; j < kLanes; ++j) {
                const float* k = &o.pairWaves_[(p * kLanes + j) * kPairFields * kWide];
                Wide s, c;
                sinCosWide(loadWide(k) * x2 + loadWide(k + kWide) * z2 - loadWide(&o.pairNow_[(p * kLanes + j) * kWide]),
                           s, c);
                if (need & kHeight) {
                    const Wide v = loadWide(k + 2 * kWide) * s;
                    h[j] = (h[j] + lowHalf(v)) + highHalf(v);
                }
                if (need & kDx) {
                    const Wide v = loadWide(k + 3 * kWide) * c;
                    dx[j] = (dx[j] + lowHalf(v)) + highHalf(v);
                }
                if (need & kSlope) {
                    const Wide v = loadWide(k + 4 * kWide) * s;
                    dxdx[j] = (dxdx[j] - lowHalf(v)) - highHalf(v);
                }
            }
        }
        // An odd block left over goes four lanes wide.
        addBlocks<need>(o.kx_, o.kz_, o.phaseNow_, o.amp_, o.dispX_, pairs * kWide, x, z, h, dx, dxdx);
        return {sumLanes(h), o.chop_ * sumLanes(dx), o.chop_ * sumLanes(dxdx)};
    }
#endif
};

void Ocean::waterHeight(const float* x, const float* z, float* out, size_t n) const {
    for (size_t at = 0; at < n; at += kLanes) {
        Lanes lx, lz;
        gather(x, z, at, n, lx, lz);
        const Lanes h = seaLevel_ + waveScale_ * Sums::at<kHeight>(*this, lx, lz).heightSum;
        for (size_t j = 0; j < kLanes && at + j < n; ++j) out[at + j] = h[j];
    }
}

void Ocean::choppiness(const float* x, const float* z, float* out, size_t n) const {
    for (size_t at = 0; at < n; at += kLanes) {
        Lanes lx, lz;
        gather(x, z, at, n, lx, lz);
        const Lanes dx = Sums::at<kDx>(*this, lx, lz).dx;
        for (size_t j = 0; j < kLanes && at + j < n; ++j) out[at + j] = dx[j];
    }
    if (n > 0) fast_ = {x[n - 1], z[n - 1], out[n - 1], generation_};
}

void Ocean::displacedWaterHeight(const float* x, const float* z, float* out, size_t n) const {
    for (size_t at = 0; at < n; at += kLanes) {
        Lanes lx, lz;
        gather(x, z, at, n, lx, lz);
        const Lanes c = Sums::at<kDx>(*this, lx, lz).dx;
        const Lanes h = seaLevel_ + waveScale_ * Sums::at<kHeight>(*this, lx - c, lz).heightSum;
        for (size_t j = 0; j < kLanes && at + j < n; ++j) out[at + j] = h[j];
        if (at + kLanes >= n) fast_ = {x[n - 1], z[n - 1], c[n - 1 - at], generation_};
    }
}

void Ocean::solveAccurate(const float* x, const float* z, Sample* out, size_t n, const float* start,
                          float* root) const {
    if (!start) {
        solveLanes(x, z, out, n, nullptr, nullptr, root);
        return;
    }
    // Most guesses are within the tolerance already, so they are sampled four at a time
    // without the lanes' bookkeeping; only the points whose guess missed (or fell outside the
    // bracket) go through the full solves, from the guess again.
    constexpr unsigned kAll = kHeight | kDx | kSlope;
    retry_.clear();
    for (size_t at = 0; at < n; at += kLanes) {
        Lanes lx, lz;
        gather(start, z, at, n, lx, lz);
        const PointSums s = Sums::at<kAll>(*this, lx, lz);
        for (size_t j = 0; j < kLanes && at + j < n; ++j) {
            const size_t i = at + j;
            Newton first(x[i], z[i], maxDisplacement_, start[i]);
            if (first.warm && !first.step({s.heightSum[j], s.dx[j], s.dxdx[j]})) {
                out[i] = first.best;
                if (root) root[i] = first.root();
            } else {
                retry_.push_back(static_cast<std::uint32_t>(i));
            }
        }
    }
    if (!retry_.empty()) solveLanes(x, z, out, retry_.size(), retry_.data(), start, root);
}

void Ocean::solveLanes(const float* x, const float* z, Sample* out, size_t n, const std::uint32_t* which,
                       const float* start, float* root) const {
    // Each lane runs one point's Newton steps; a lane whose point is solved takes the next
    // point at once, so the lanes stay busy however many steps each point needs.
    Newton lane[kLanes];
    long point[kLanes];  // which point a lane solves; −1: none left
    size_t next = 0;
    auto begin = [&](size_t j) {
        point[j] = -1;
        if (next == n) return;
        const size_t i = which ? which[next] : next;
        ++next;
        point[j] = static_cast<long>(i);
        lane[j] = start ? Newton(x[i], z[i], maxDisplacement_, start[i]) : Newton(x[i], z[i], maxDisplacement_);
    };
    for (size_t j = 0; j < kLanes; ++j) begin(j);
    constexpr unsigned kAll = kHeight | kDx | kSlope;
    while (true) {
        bool busy = false;
        Lanes lx{}, lz{};
        for (size_t j = 0; j < kLanes; ++j) {
            lx[j] = lane[j].x0;
            lz[j] = lane[j].z;
            busy |= point[j] >= 0;
        }
        if (!busy) break;
        const PointSums s = Sums::at<kAll>(*this, lx, lz);
        for (size_t j = 0; j < kLanes; ++j) {
            if (point[j] < 0 || lane[j].step({s.heightSum[j], s.dx[j], s.dxdx[j]})) continue;
            out[point[j]] = lane[j].best;
            if (root) root[point[j]] = lane[j].root();
            begin(j);
        }
    }
}

void Ocean::accurateWaterHeight(const float* x, const float* z, float* out, size_t n) const {
    Sample batch[kLanes];
    for (size_t at = 0; at < n; at += kLanes) {
        const size_t m = std::min(kLanes, n - at);
        solveAccurate(x + at, z + at, batch, m);
        for (size_t j = 0; j < m; ++j) out[at + j] = height(batch[j]);
        if (at + m == n) accurateFast_ = {x[n - 1], z[n - 1], batch[m - 1].dx, generation_};
    }
}

// Places are compared bit for bit: −0 and 0 are not the same query.
bool Ocean::same(const Place& a, const Place& b) {
    return std::memcmp(&a.x, &b.x, sizeof a.x) == 0 && std::memcmp(&a.z, &b.z, sizeof a.z) == 0 &&
           a.displaced == b.displaced;
}

void Ocean::refreshFloating() const {
    // The places asked for in the last time step are this one's batch. A place asked at the
    // same turn in the batches before starts both solves where those batches' roots, carried
    // on through time, put it now: props barely move between steps, so the solves mostly end
    // at their first sample.
    // Asked in the order of the last batch, the places are its first floatingNext_ (a prop
    // or more gone from the end), each with its roots.
    if (floatingInOrder_) floatingPlaces_.resize(floatingNext_);
    const std::vector<Place>& asked = floatingInOrder_ ? floatingPlaces_ : floatingAsked_;
    const size_t n = asked.size();
    // The guess is the polynomial through the roots known, at this time: w[m] weighs the
    // roots' offsets from the newest one when m + 1 are known. Time must have run forwards
    // through them; else the newest root alone is the guess.
    const std::array<double, 3> was = floatingTimes_;
    const double t = time_;
    float w[3][2] = {};
    if (t > was[0] && was[0] > was[1]) {
        w[1][0] = static_cast<float>((t - was[0]) / (was[1] - was[0]));
        if (was[1] > was[2]) {
            w[2][0] = static_cast<float>((t - was[0]) * (t - was[2]) / ((was[1] - was[0]) * (was[1] - was[2])));
            w[2][1] = static_cast<float>((t - was[0]) * (t - was[1]) / ((was[2] - was[0]) * (was[2] - was[1])));
        }
    }
    floatingAnswers_.resize(n);
    floatingX_.resize(n);
    floatingZ_.resize(n);
    floatingRoot_.resize(n);
    floatingSamples_.resize(n);
    for (auto& start : floatingStart_) start.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const Place& p = asked[i];
        Answer& a = floatingAnswers_[i];
        if (!floatingInOrder_ && (i >= floatingPlaces_.size() || !same(floatingPlaces_[i], p))) a.known = 0;
        floatingX_[i] = p.x;
        floatingZ_[i] = p.z;
        const float* wk = w[std::max(a.known, 1) - 1];
        for (size_t k = 0; k < 2; ++k) {
            const float* r = a.roots[k];
            floatingStart_[k][i] = a.known == 0 ? kNone : r[0] + wk[0] * (r[1] - r[0]) + wk[1] * (r[2] - r[0]);
        }
    }
    if (!floatingInOrder_) floatingPlaces_.swap(floatingAsked_);
    floatingAsked_.clear();
    floatingInOrder_ = true;
    floatingGeneration_ = generation_;
    floatingTimes_ = {time_, was[0], was[1]};
    floatingNext_ = 0;
    auto keep = [](Answer& a, size_t k, float root) {
        float* r = a.roots[k];
        r[2] = r[1];
        r[1] = r[0];
        r[0] = root;
    };
    // First the displacement under each place, then the height where it came from.
    solveAccurate(floatingX_.data(), floatingZ_.data(), floatingSamples_.data(), n, floatingStart_[0].data(),
                  floatingRoot_.data());
    for (size_t i = 0; i < n; ++i) {
        Answer& a = floatingAnswers_[i];
        keep(a, 0, floatingRoot_[i]);
        a.c = floatingPlaces_[i].displaced ? floatingSamples_[i].dx : 0.0f;
        floatingX_[i] -= a.c;
    }
    solveAccurate(floatingX_.data(), floatingZ_.data(), floatingSamples_.data(), n, floatingStart_[1].data(),
                  floatingRoot_.data());
    for (size_t i = 0; i < n; ++i) {
        Answer& a = floatingAnswers_[i];
        keep(a, 1, floatingRoot_[i]);
        a.heightSum = floatingSamples_[i].heightSum;
        a.dx = floatingSamples_[i].dx;
        a.known = std::min(a.known + 1, 3);
    }
}

float Ocean::floatingHeight(float x, float z, bool displaced) const {
    if (floatingGeneration_ != generation_) refreshFloating();
    // Props ask in the same order every frame: the next answer is usually the one wanted.
    const Place asked{x, z, displaced};
    const size_t i = floatingNext_++;
    const bool hit = i < floatingPlaces_.size() && same(floatingPlaces_[i], asked);
    // While every ask is the next place of the batch the asks need no list of their own; at
    // the first that is not, the list is written out from the batch's places.
    if (floatingInOrder_ && !hit) {
        floatingAsked_.assign(floatingPlaces_.begin(), floatingPlaces_.begin() + static_cast<std::ptrdiff_t>(i));
        floatingInOrder_ = false;
    }
    // Bounded, should something ask again and again within one time step.
    if (!floatingInOrder_ && floatingAsked_.size() < kMaxFloating) floatingAsked_.push_back(asked);
    if (!hit) {
        const float c = displaced ? accurateChoppiness(x, z) : 0.0f;
        return accurateWaterHeight(x - c, z);
    }
    const Answer& a = floatingAnswers_[i];
    accurateFast_ = {x - a.c, z, a.dx, generation_};
    return seaLevel_ + waveScale_ * a.heightSum;
}

// --- surface for a renderer ----------------------------------------------------------------

Vec3 Ocean::surfacePoint(float x, float z) const {
    Sample s = sample(x, z);
    return {x + s.dx, height(s), z};
}

Vec3 Ocean::surfaceNormal(float x, float z) const {
    // Tangents of P(x, z) = (x + dx, h, z): ∂P/∂x = (1 + dx_x, h_x, 0), ∂P/∂z = (dx_z, h_z, 1);
    // their cross product ∂P/∂z × ∂P/∂x points up while the surface does not fold.
    Lanes hx{}, hz{}, dxx{}, dxz{};
    eachBlock(x, z, [&](size_t b, Lanes s, Lanes c) {
        const Lanes amp = load(amp_, b), disp = load(dispX_, b), kx = load(kx_, b), kz = load(kz_, b);
        hx += amp * kx * c;
        hz += amp * kz * c;
        dxx -= disp * kx * s;
        dxz -= disp * kz * s;
    });
    float ax = 1 + chop_ * laneSum(dxx), bx = chop_ * laneSum(dxz);
    float slopeX = waveScale_ * laneSum(hx), slopeZ = waveScale_ * laneSum(hz);
    Vec3 normal{-slopeX, ax, bx * slopeX - slopeZ * ax};
    return normal.normalized();
}

float Ocean::horizontalJacobian(float x, float z) const { return 1 + sample(x, z).dxdx; }

}  // namespace tw
