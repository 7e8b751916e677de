#include "platform/Ocean.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace tw {

namespace {

constexpr double kTwoPiD = 6.283185307179586476925;
constexpr double kHalfPiD = 1.570796326794896619231;
constexpr float kTwoOverPi = 0.636619772367581343076f;
constexpr float kGravity = 9.81f;

// sin and cos together, in float, without a library call: the queries make eight of these
// per pass and the library's would cost most of the time budget. Reduced to the nearest
// quarter turn (in double, so large arguments keep their fraction), then Taylor series on
// [−π/4, π/4], good to ~3e-8. Branch-free: wave phases are random, a switch mispredicts.
inline void sinCos(float a, float& s, float& c) {
    float qf = a * kTwoOverPi;
    int q = static_cast<int>(qf + (qf >= 0 ? 0.5f : -0.5f));
    float r = static_cast<float>(static_cast<double>(a) - static_cast<double>(q) * kHalfPiD);
    float r2 = r * r;
    float sr = r + r * r2 * (-1.0f / 6 + r2 * (1.0f / 120 + r2 * (-1.0f / 5040 + r2 * (1.0f / 362880))));
    float cr = 1 + r2 * (-0.5f + r2 * (1.0f / 24 + r2 * (-1.0f / 720 + r2 * (1.0f / 40320))));
    // Quadrant q: swap sin and cos on odd q, negate by the quadrant. Arithmetic, not jumps.
    float swap = static_cast<float>(q & 1);
    float ss = 1.0f - static_cast<float>(q & 2);
    float cs = 1.0f - static_cast<float>((q + 1) & 2);
    s = (sr + swap * (cr - sr)) * ss;
    c = (cr + swap * (sr - cr)) * cs;
}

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
    defaultCount_ = std::clamp(count, 1, 32);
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
    kx_.resize(n);
    kz_.resize(n);
    amp_.resize(n);
    dispX_.resize(n);
    omega_.resize(n);
    phase0_.resize(n);
    phaseNow_.resize(n);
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
    refreshPhases();
}

// --- time ----------------------------------------------------------------------------

void Ocean::setTime(double seconds) {
    time_ = seconds;
    refreshPhases();
}

void Ocean::refreshPhases() {
    // Wrapped in double so that hours of play keep the waves as smooth as the first minute.
    for (size_t i = 0; i < phaseNow_.size(); ++i) {
        phaseNow_[i] = static_cast<float>(std::fmod(omega_[i] * time_ - phase0_[i], kTwoPiD));
    }
    ++generation_;
}

// --- queries -----------------------------------------------------------------------------

Ocean::Sample Ocean::sample(float x, float z) const {
    float h = 0, dx = 0, dxdx = 0;
    const size_t n = kx_.size();
    for (size_t i = 0; i < n; ++i) {
        float s, c;
        sinCos(kx_[i] * x + kz_[i] * z - phaseNow_[i], s, c);
        h += amp_[i] * s;
        dx += dispX_[i] * c;
        dxdx -= dispX_[i] * kx_[i] * s;
    }
    return {seaLevel_ + waveScale_ * h, chop_ * dx, chop_ * dxdx};
}

Ocean::Sample Ocean::solveAccurate(float x, float z, float& gridX) const {
    // Newton on f(x₀) = x₀ + dx(x₀) − x. f rises monotonically (slope ≥ 1 − the steepness cap),
    // so the root is unique and lies within the largest possible displacement of x. Where a
    // long and a short wave both sit at their steepest, a Newton step can overshoot; the root
    // stays bracketed and such a step is replaced by halving the bracket.
    float lo = x - maxDisplacement_, hi = x + maxDisplacement_;
    float x0 = x;
    Sample s = sample(x0, z);
    for (int it = 1; it < kMaxAccurateIterations; ++it) {
        float r = x0 + s.dx - x;
        if (std::fabs(r) < kAccurateTolerance) break;
        (r > 0 ? hi : lo) = x0;
        float next = x0 - r / (1 + s.dxdx);
        x0 = next > lo && next < hi ? next : 0.5f * (lo + hi);
        s = sample(x0, z);
    }
    gridX = x0;
    return s;
}

float Ocean::waterHeight(float x, float z) const {
    float h = 0;
    const size_t n = kx_.size();
    for (size_t i = 0; i < n; ++i) {
        float s, c;
        sinCos(kx_[i] * x + kz_[i] * z - phaseNow_[i], s, c);
        h += amp_[i] * s;
    }
    return seaLevel_ + waveScale_ * h;
}

float Ocean::accurateWaterHeight(float x, float z) const {
    float gridX;
    Sample s = solveAccurate(x, z, gridX);
    accurateFast_ = {x, z, s.dx, generation_};
    return s.height;
}

float Ocean::choppiness(float x, float z) const {
    float dx = 0;
    const size_t n = kx_.size();
    for (size_t i = 0; i < n; ++i) {
        float s, c;
        sinCos(kx_[i] * x + kz_[i] * z - phaseNow_[i], s, c);
        dx += dispX_[i] * c;
    }
    dx *= chop_;
    fast_ = {x, z, dx, generation_};
    return dx;
}

float Ocean::accurateChoppiness(float x, float z) const {
    float gridX;
    Sample s = solveAccurate(x, z, gridX);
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

// --- surface for a renderer ----------------------------------------------------------------

Vec3 Ocean::surfacePoint(float x, float z) const {
    Sample s = sample(x, z);
    return {x + s.dx, s.height, z};
}

Vec3 Ocean::surfaceNormal(float x, float z) const {
    // Tangents of P(x, z) = (x + dx, h, z): ∂P/∂x = (1 + dx_x, h_x, 0), ∂P/∂z = (dx_z, h_z, 1);
    // their cross product ∂P/∂z × ∂P/∂x points up while the surface does not fold.
    float hx = 0, hz = 0, dxx = 0, dxz = 0;
    const size_t n = kx_.size();
    for (size_t i = 0; i < n; ++i) {
        float s, c;
        sinCos(kx_[i] * x + kz_[i] * z - phaseNow_[i], s, c);
        hx += amp_[i] * kx_[i] * c;
        hz += amp_[i] * kz_[i] * c;
        dxx -= dispX_[i] * kx_[i] * s;
        dxz -= dispX_[i] * kz_[i] * s;
    }
    hx *= waveScale_;
    hz *= waveScale_;
    float ax = 1 + chop_ * dxx, bx = chop_ * dxz;
    Vec3 normal{-hx, ax, bx * hx - hz * ax};
    return normal.normalized();
}

float Ocean::horizontalJacobian(float x, float z) const { return 1 + sample(x, z).dxdx; }

}  // namespace tw
