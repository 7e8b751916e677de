#include "platform/Random.h"

namespace tw {

float Random::range(float lo, float hi) {
    // Full 32-bit draw over 2^32 - 1 so both ends can come up.
    double u = static_cast<double>(gen_()) / 4294967295.0;
    return static_cast<float>(lo + (static_cast<double>(hi) - lo) * u);
}

int Random::range(int lo, int hi) {
    if (hi <= lo) return lo;
    std::uniform_int_distribution<long long> d(lo, static_cast<long long>(hi) - 1);
    return static_cast<int>(d(gen_));
}

}  // namespace tw
