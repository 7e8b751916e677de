/*
 * Turns progress t, clamped to 0..1, into a value on the way from s to end along the chosen curve,
 * and converts curves to and from their text names through one table.
 */
#include "platform/Ease.h"

#include <cmath>

#include "platform/Math.h"

namespace tw {

namespace {
// Four parabolas of equal steepness, each shifted to its own low point, meeting at height 1. At t
// = 1/2.75 the first gives 1, and the second gives 0.25 + 0.75 = 1 too, then dips to 0.75 at
// 1.5/2.75.
float bounceOut(float t) {
    const float n1 = 7.5625f, d1 = 2.75f;
    if (t < 1 / d1) return n1 * t * t;
    if (t < 2 / d1) { t -= 1.5f / d1; return n1 * t * t + 0.75f; }
    if (t < 2.5f / d1) { t -= 2.25f / d1; return n1 * t * t + 0.9375f; }
    t -= 2.625f / d1;
    return n1 * t * t + 0.984375f;
}
}  // namespace

float ease(Ease e, float s, float end, float t) {
    t = clamp01(t);
    const float c = end - s;
    switch (e) {
        case Ease::linear: return s + c * t;
        case Ease::spring: {
            // Our own overshooting curve: passes the end and settles on it.
            float k = (std::sin(kPi * t * (0.2f + 2.5f * t * t * t)) * std::pow(1 - t, 2.2f) + t) * (1 + 1.2f * (1 - t));
            return s + c * k;
        }
        case Ease::easeOutQuad: return s - c * t * (t - 2);
        case Ease::easeInOutQuad:
            return t < 0.5f ? s + c * 2 * t * t : s + c * (1 - std::pow(-2 * t + 2, 2.0f) / 2);
        // At t = 1 the power is still 2^-10, about 0.001 of the distance short, so the end is
        // returned outright.
        case Ease::easeOutExpo: return t >= 1 ? end : s + c * (1 - std::pow(2.0f, -10 * t));
        case Ease::easeInExpo: return t <= 0 ? s : s + c * std::pow(2.0f, 10 * (t - 1));
        case Ease::easeOutBounce: return s + c * bounceOut(t);
        case Ease::easeOutElastic: {
            // Both ends are returned exactly, as the decaying sine does not quite reach them.
            if (t <= 0) return s;
            if (t >= 1) return end;
            const float c4 = 2 * kPi / 3;
            return s + c * (std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * c4) + 1);
        }
    }
    return end;
}

namespace {
struct Named { std::string_view name; Ease e; };
// A curve without a row here cannot be found by name, and easeName reports it as "linear".
constexpr Named kNames[] = {
    {"linear", Ease::linear},           {"spring", Ease::spring},
    {"easeOutQuad", Ease::easeOutQuad}, {"easeInOutQuad", Ease::easeInOutQuad},
    {"easeOutExpo", Ease::easeOutExpo}, {"easeInExpo", Ease::easeInExpo},
    {"easeOutBounce", Ease::easeOutBounce}, {"easeOutElastic", Ease::easeOutElastic},
};
}  // namespace

std::optional<Ease> easeFromName(std::string_view name) {
    for (auto& n : kNames)
        if (n.name == name) return n.e;
    return std::nullopt;
}

std::string_view easeName(Ease e) {
    for (auto& n : kNames)
        if (n.e == e) return n.name;
    return "linear";
}

}  // namespace tw
