// The named ease curves against the standard formulas, written here independently in the
// classic (t, b, c, d) form, and our own overshooting `spring`.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/Ease.h"
#include "platform/Tween.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// The reference curves: time t of duration d, start b, change c.
double refLinear(double t, double b, double c, double d) { return c * t / d + b; }
double refOutQuad(double t, double b, double c, double d) {
    t /= d;
    return -c * t * (t - 2) + b;
}
double refInOutQuad(double t, double b, double c, double d) {
    t /= d / 2;
    if (t < 1) return c / 2 * t * t + b;
    t -= 1;
    return -c / 2 * (t * (t - 2) - 1) + b;
}
double refOutExpo(double t, double b, double c, double d) {
    return t == d ? b + c : c * (-std::pow(2, -10 * t / d) + 1) + b;
}
double refInExpo(double t, double b, double c, double d) {
    return t == 0 ? b : c * std::pow(2, 10 * (t / d - 1)) + b;
}
double refOutBounce(double t, double b, double c, double d) {
    if ((t /= d) < 1 / 2.75) return c * (7.5625 * t * t) + b;
    if (t < 2 / 2.75) { t -= 1.5 / 2.75; return c * (7.5625 * t * t + .75) + b; }
    if (t < 2.5 / 2.75) { t -= 2.25 / 2.75; return c * (7.5625 * t * t + .9375) + b; }
    t -= 2.625 / 2.75;
    return c * (7.5625 * t * t + .984375) + b;
}
double refOutElastic(double t, double b, double c, double d) {
    if (t == 0) return b;
    if ((t /= d) == 1) return b + c;
    const double p = d * .3, s = p / 4;
    return c * std::pow(2, -10 * t) * std::sin((t * d - s) * (2 * kPi) / p) + c + b;
}
double refSpring(double t, double b, double c, double) {
    return b + c * (std::sin(kPi * t * (0.2 + 2.5 * t * t * t)) * std::pow(1 - t, 2.2) + t) * (1 + 1.2 * (1 - t));
}

TEST(Ease, EveryCurveMatchesItsStandardFormulaAtQuarterPoints) {
    struct Case {
        tw::Ease ease;
        double (*ref)(double, double, double, double);
    };
    const Case cases[] = {
        {tw::Ease::linear, refLinear},
        {tw::Ease::spring, refSpring},
        {tw::Ease::easeOutQuad, refOutQuad},
        {tw::Ease::easeInOutQuad, refInOutQuad},  // the two halves meet at 0.5
        {tw::Ease::easeOutExpo, refOutExpo},      // lands exactly on the end, not 0.999
        {tw::Ease::easeInExpo, refInExpo},        // starts exactly on the start
        {tw::Ease::easeOutBounce, refOutBounce},  // 0.25, 0.5, 0.75 fall in three different bounces
        {tw::Ease::easeOutElastic, refOutElastic},
    };
    // Both directions: a curve that forgets the sign of the change fails the second.
    const std::pair<float, float> ranges[] = {{2, 12}, {5, -3}};
    for (const Case& c : cases) {
        for (auto [s, e] : ranges) {
            for (float t : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}) {
                SCOPED_TRACE(std::string(tw::easeName(c.ease)) + " from " + std::to_string(s) + " at t=" +
                             std::to_string(t));
                EXPECT_NEAR(tw::ease(c.ease, s, e, t), c.ref(t, s, e - s, 1), 1e-4);
            }
        }
    }
}

TEST(Ease, ProgressIsClampedToZeroOne) {
    for (auto [name, e] : {std::pair{"linear", tw::Ease::linear}, std::pair{"spring", tw::Ease::spring},
                           std::pair{"easeOutElastic", tw::Ease::easeOutElastic},
                           std::pair{"easeInExpo", tw::Ease::easeInExpo}}) {
        SCOPED_TRACE(name);
        EXPECT_FLOAT_EQ(tw::ease(e, 2, 12, -0.5f), 2);
        EXPECT_FLOAT_EQ(tw::ease(e, 2, 12, 1.5f), 12);
    }
}

TEST(Ease, SpringOvershootsTheEndAndSettlesOnIt) {
    float peak = 0;
    float peakAt = 0;
    for (int i = 0; i <= 1000; ++i) {
        float t = i / 1000.0f;
        float v = tw::ease(tw::Ease::spring, 0, 10, t);
        if (v > peak) { peak = v; peakAt = t; }
    }
    EXPECT_GT(peak, 10.5f);   // clearly past the end
    EXPECT_LT(peakAt, 1.0f);  // before the end of the tween
    EXPECT_FLOAT_EQ(tw::ease(tw::Ease::spring, 0, 10, 1), 10);
    EXPECT_NEAR(tw::ease(tw::Ease::spring, 0, 10, 0.999f), 10, 0.05);  // settled, no jump at the end
    EXPECT_FLOAT_EQ(tw::ease(tw::Ease::spring, 0, 10, 0), 0);
}

TEST(Ease, NamesRoundTripAndTheDefaultIsEaseOutExpo) {
    const char* names[] = {"linear", "spring", "easeOutQuad", "easeInOutQuad",
                           "easeOutExpo", "easeInExpo", "easeOutBounce", "easeOutElastic"};
    for (const char* n : names) {
        auto e = tw::easeFromName(n);
        ASSERT_TRUE(e.has_value()) << n;
        EXPECT_EQ(tw::easeName(*e), n);
    }
    EXPECT_FALSE(tw::easeFromName("easeoutexpo").has_value());  // names are exact
    EXPECT_FALSE(tw::easeFromName("").has_value());
    EXPECT_EQ(tw::TweenDef{}.ease, tw::Ease::easeOutExpo);
}

}  // namespace
