#pragma once
// The shared random generator. Seedable so runs and tests repeat.
#include <cstdint>
#include <random>

namespace tw {

class Random {
public:
    explicit Random(uint32_t seed = 12345) : gen_(seed) {}
    void seed(uint32_t s) { gen_.seed(s); }
    /// Uniform float in [lo, hi], both ends included.
    float range(float lo, float hi);
    /// Uniform integer in [lo, hi), the top excluded; lo when hi <= lo.
    int range(int lo, int hi);
    /// Uniform in [0, 1].
    float value() { return range(0.0f, 1.0f); }

private:
    std::mt19937 gen_;
};

}  // namespace tw
