#pragma once
// The ocean surface: a sum of Gerstner (trochoidal) waves, the one surface that the buoyancy
// floats on and the renderer draws.
//
// A grid point (x, z) of the calm sea moves to the surface point
//     (x + choppiness(x, z),  height(x, z),  z)
// where height = sea level + wave scale × Σ Aᵢ sin θᵢ and the horizontal displacement runs
// along world x only: choppiness = choppiness scale × Σ (sᵢ / kᵢ) dᵢx cos θᵢ, with
// θᵢ = kᵢ (dᵢ · (x, z)) − ωᵢ t + φᵢ. Keeping the displacement on x is what lets a single
// number (the "choppiness") say where the surface seen at x was computed: at x − choppiness.
//
// The wave scale (1 calm … 5 storm) multiplies the vertical amplitudes only; the horizontal
// displacement stays put, so a storm raises the waves without folding them. The surface
// cannot fold while |chop| × Σ |sᵢ| dᵢx² < 1; set-up caps that sum at kMaxHorizontalSteepness.
//
// Every query is a pure function of (waves, settings, time, position), except the two fast
// choppiness queries, which answer for the place of the last choppiness query of their kind,
// and floatingHeight(), whose solves start from the answers of the frames before.
// Single game thread; queries never allocate, except that floatingHeight() keeps a list as
// long as the props that use it.
//
// Index: waves and set-up · time · queries the buoyancy uses · surface for a renderer.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/Math.h"

namespace tw {

/// One wave of the sum. Plain data, as a scene file gives it.
struct OceanWave {
    Vec2 direction{1, 0};   ///< direction of travel on the sea plane (x = world x, y = world z); normalised on use
    float wavelength = 20;  ///< crest to crest, metres; clamped to at least 0.1
    float amplitude = 0.05f;  ///< crest height above the mean at wave scale 1, metres
    float steepness = 0.05f;  ///< k × D, D the horizontal displacement at choppiness 1; keep the waves' sum near 0.6
    float speed = 0;        ///< phase speed, m/s; 0 or less means deep water, √(g λ / 2π)
    float phase = 0;        ///< radians at time 0
};

class Ocean {
public:
    /// Above this total horizontal steepness along x the displacement is scaled down: past 1
    /// the surface folds over itself and the accurate queries lose their single answer.
    static constexpr float kMaxHorizontalSteepness = 0.9f;
    static constexpr int kMaxAccurateIterations = 10;
    /// The accurate queries stop once the surface found is this close (metres, along x; a few
    /// float steps of x more far from the origin).
    static constexpr float kAccurateTolerance = 1e-4f;
    /// Every query sums all waves: a scene gives at most this many (the default sea's limit).
    static constexpr int kMaxWaves = 32;

    /// A calm default sea (setDefaultWaves(8)), wind 5 m/s along +x, everything enabled.
    Ocean();

    // --- waves and set-up --------------------------------------------------------------
    /// Replaces the wave list. Per-wave constants are worked out here, not per query.
    void setWaves(std::vector<OceanWave> waves);
    const std::vector<OceanWave>& waves() const { return waves_; }
    /// A pleasant sea for a large ship, travelling with the wind: wavelengths 60 down to 8,
    /// about 0.35 m significant height at wave scale 1 (1.75 m at 5), steepness shares adding
    /// up to 0.6 (less of it lies along x). count is clamped to 1 … kMaxWaves. While the waves are
    /// these defaults, turning the wind turns them with it.
    void setDefaultWaves(int count = 8);

    /// Wind over the sea: direction on the plane (x = world x, y = world z) and speed in m/s.
    /// A zero direction keeps the previous one.
    void setWind(Vec2 direction, float speed);
    /// The wind vector (x = world x, y = world z), m/s: direction × speed.
    Vec2 wind() const { return windDirection_ * windSpeed_; }
    Vec2 windDirection() const { return windDirection_; }
    float windSpeed() const { return windSpeed_; }

    /// Wave-height scale, 1 calm … 5 storm: multiplies the vertical amplitudes only.
    void setWaveScale(float scale) { waveScale_ = scale; }
    float waveScale() const { return waveScale_; }

    /// Multiplies the horizontal displacement along x; 0 makes the surface purely vertical.
    void setChoppinessScale(float scale);
    float choppinessScale() const { return choppinessScale_; }
    /// chop × Σ sᵢ dᵢx² after the cap: the surface's worst-case compression along x.
    float horizontalSteepness() const { return horizontalSteepness_; }

    /// Mean water height in world y, metres (the tide moves it).
    void setSeaLevel(float y) { seaLevel_ = y; }
    float seaLevel() const { return seaLevel_; }

    /// Whether height and choppiness may be queried now; when not, the buoyancy keeps its
    /// last values. The queries themselves still answer.
    void setQueryPermission(bool allowed) { queryPermission_ = allowed; }
    bool canQuery() const { return queryPermission_; }

    /// A disabled ocean is taken by the buoyancy as flat water at height 0.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool enabled() const { return enabled_; }

    // --- time --------------------------------------------------------------------------
    /// Seconds of game time, set by the loop every frame.
    void setTime(double seconds);
    double time() const { return time_; }
    /// std::fmod(radians, 2π) to the bit (the remainder is exact), at a fraction of its cost:
    /// the waves' phases are wrapped with it every frame.
    static double wrapPhase(double radians);

    // --- queries the buoyancy uses (world metres) -----------------------------------------
    /// Height of the surface computed at grid point (x, z), ignoring where the horizontal
    /// displacement moved it. Cheap; close to the true height where choppiness is small.
    float waterHeight(float x, float z) const;
    /// Height of the surface actually seen above (x, z): finds the grid point x₀ whose
    /// displaced x lands on x (Newton steps from x, early exit at kAccurateTolerance).
    float accurateWaterHeight(float x, float z) const;
    /// Horizontal displacement along x of grid point (x, z). The surface seen at x is,
    /// to first order, the one computed at x − this.
    float choppiness(float x, float z) const;
    /// The displacement c of the surface point seen above (x, z): it was computed at
    /// (x − c, z), so waterHeight(x − c, z) == accurateWaterHeight(x, z).
    float accurateChoppiness(float x, float z) const;
    /// choppiness() at the place of the last choppiness() call, now; a cached read within a
    /// frame, recomputed after setTime or a set-up change. (0, 0) before any call.
    float fastChoppiness() const;
    /// accurateChoppiness() at the place of the last accurateWaterHeight() or
    /// accurateChoppiness() call, now; cached like fastChoppiness().
    float accurateFastChoppiness() const;

    // --- the same queries for many points at once -----------------------------------------
    // out[i] gets what the one-point query gives for (x[i], z[i]), to the bit, and the fast
    // caches end as those n queries in order would leave them. Several points are worked on
    // side by side, so a batch costs far less than its points one after another.
    void waterHeight(const float* x, const float* z, float* out, size_t n) const;
    void choppiness(const float* x, const float* z, float* out, size_t n) const;
    void accurateWaterHeight(const float* x, const float* z, float* out, size_t n) const;
    /// waterHeight(x − c, z) with c = choppiness(x, z): the standard height under the displaced
    /// surface, as a hull point asks it, both queries in one go.
    void displacedWaterHeight(const float* x, const float* z, float* out, size_t n) const;

    /// Where a prop riding the surface at (x, z) floats: accurateWaterHeight(x − c, z) with
    /// c = accurateChoppiness(x, z), or c = 0 when `displaced` is false, each solved to those
    /// calls' tolerance, the fast cache too. Props keep their place from frame to frame, so
    /// the places asked for since the last time step are all solved together at the first ask
    /// after it, each solve starting where the roots of the last few steps, carried on in
    /// time, put it: mostly one sample of the waves each.
    float floatingHeight(float x, float z, bool displaced) const;

    /// Whether the batches above sum eight lanes at a time (where the processor has them) or
    /// four; both give the same bits. Off makes the four-lane sums checkable everywhere.
    static bool wideSums();
    static void useWideSums(bool on);

    // --- surface for a renderer -----------------------------------------------------------
    /// Where grid point (x, z) of the calm sea is now.
    Vec3 surfacePoint(float x, float z) const;
    /// Unit upward normal of the displaced surface at the point that grid point (x, z) moved to.
    Vec3 surfaceNormal(float x, float z) const;
    /// Determinant of the horizontal mapping (x, z) → (x + choppiness, z) at a grid point;
    /// positive wherever the surface does not fold.
    float horizontalJacobian(float x, float z) const;

private:
    struct Sample {
        float heightSum;  // vertical sum at wave scale 1: the height is sea level + scale × this
        float dx;         // horizontal displacement along x
        float dxdx;       // ∂dx/∂x
    };
    float height(const Sample& s) const { return seaLevel_ + waveScale_ * s.heightSum; }
    void rebuild();
    void refreshPhases();
    void buildDefaultWaves();
    // Calls body(first wave, sin θ, cos θ) for each block of waves at (x, z), θ as above.
    template <class Body>
    void eachBlock(float x, float z, Body&& body) const;
    Sample sample(float x, float z) const;
    // The sample at the grid point x₀ that solves x₀ + dx(x₀) = x.
    struct Newton;
    Sample solveAccurate(float x, float z) const;
    // out[i] = solveAccurate(x[i], z[i]), several points side by side.
    // With `start`, each point's solve begins at start[i] (a guess near the answer) instead of
    // at x[i]; with `root`, root[i] gets the root itself, far closer than the answer's tolerance.
    void solveAccurate(const float* x, const float* z, Sample* out, size_t n, const float* start = nullptr,
                       float* root = nullptr) const;
    // The same for the points which[0 … n) (0 … n when `which` is null), side by side in lanes.
    void solveLanes(const float* x, const float* z, Sample* out, size_t n, const std::uint32_t* which,
                    const float* start, float* root) const;
    void refreshFloating() const;
    struct Sums;  // the wave sums of several points at once

    // Set-up.
    std::vector<OceanWave> waves_;
    Vec2 windDirection_{1, 0};
    float windSpeed_ = 5;
    float waveScale_ = 1;
    float choppinessScale_ = 1;
    float seaLevel_ = 0;
    bool queryPermission_ = true;
    bool enabled_ = true;
    bool defaultWaves_ = false;
    int defaultCount_ = 8;
    double time_ = 0;

    // Per-wave constants, structure of arrays padded with silent waves to a multiple of 4.
    std::vector<float> kx_, kz_;    // wave number k × direction
    std::vector<float> amp_;        // vertical amplitude at wave scale 1
    std::vector<float> dispX_;      // (s / k) × direction x: displacement along x at chop 1
    std::vector<double> omega_, phase0_;
    std::vector<float> phaseNow_;   // ωt − φ wrapped to one turn, refreshed by setTime
    // The same per pair of blocks for the eight-lane sums: for each wave j of a block, eight
    // copies (four of block 2p's wave, four of block 2p + 1's) of kx, kz, amp, dispX and
    // dispX × kx, then of phaseNow_ in pairNow_.
    static constexpr size_t kPairFields = 5;
    std::vector<float> pairWaves_, pairNow_;
    float chop_ = 1;                // choppiness scale × steepness cap, applied to dispX_
    float horizontalSteepness_ = 0;
    float maxDisplacement_ = 0;     // bound on |choppiness| anywhere: brackets the accurate solve
    std::uint64_t generation_ = 1;  // bumps whenever the choppiness may have changed

    // Fast choppiness caches.
    struct FastCache {
        float x = 0, z = 0;
        float value = 0;
        std::uint64_t generation = 0;  // 0: never computed
    };
    mutable FastCache fast_, accurateFast_;

    // floatingHeight(): the places of the last batch, in the order asked, with the answers
    // solved for them at the current generation, and the places asked for since (see
    // floatingInOrder_). An answer holds the unscaled height sum, so a change of wave scale or
    // sea level between two asks still gives the exact height.
    static constexpr float kNone = __builtin_nanf("");
    struct Place {
        float x = 0, z = 0;
        bool displaced = false;
    };
    struct Answer {
        float c = 0;          // the displacement under (x, z), or 0
        float heightSum = 0;  // at (x − c, z)
        float dx = 0;         // at (x − c, z): what the fast cache holds afterwards
        // The roots of the two solves (under (x, z), under (x − c, z)) in the last `known`
        // batches that asked for this place at this turn, newest first.
        float roots[2][3] = {};
        int known = 0;
    };
    static bool same(const Place& a, const Place& b);
    static constexpr size_t kMaxFloating = 4096;
    mutable std::vector<Place> floatingPlaces_, floatingAsked_;
    mutable std::vector<Answer> floatingAnswers_;
    mutable std::vector<float> floatingX_, floatingZ_, floatingRoot_, floatingStart_[2];
    mutable std::vector<Sample> floatingSamples_;
    mutable std::vector<std::uint32_t> retry_;  // solveAccurate(): the points whose guess missed
    mutable std::array<double, 3> floatingTimes_{};  // the game time of the last three batches, newest first
    mutable std::uint64_t floatingGeneration_ = 0;
    mutable size_t floatingNext_ = 0;
    // Every ask since the last batch was the next of its places: floatingAsked_ is left empty
    // and stands for floatingPlaces_[0 … floatingNext_).
    mutable bool floatingInOrder_ = true;
};

}  // namespace tw
