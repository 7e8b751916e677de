// The tilt reader: seeded from the tilt at creation, a 1/60 linear blend per step, clamped,
// optionally flipped.
#include <gtest/gtest.h>

#include <cmath>

#include "controls/AccelerometerMovement.h"
#include "support/TestWorld.h"

namespace {

class AccelerometerMovementTest : public ::testing::Test {
protected:
    AccelerometerMovement* reader(const std::string& fields) {
        auto* g = w.spawn(R"({"name":"Tilt","components":[{"type":"AccelerometerMovement")" + fields + "}]}");
        return g->getComponent<AccelerometerMovement>();
    }
    twtest::TestWorld w;
};

TEST_F(AccelerometerMovementTest, CreationSetsTheDefaultsAndSeedsTheFilter) {
    w->input().setAcceleration({0.1f, -0.3f, -0.9f});
    auto* a = reader("");
    EXPECT_FLOAT_EQ(a->sensitiveness, 1);
    EXPECT_FLOAT_EQ(a->AccelerometerUpdateInterval, 0.01666667f);
    EXPECT_FLOAT_EQ(a->LowPassKernelWidthInSeconds, 1);
    EXPECT_FLOAT_EQ(a->filterFactor(), 0.01666667f);
    EXPECT_EQ(a->filterState(), (tw::Vec3{0.1f, -0.3f, -0.9f}));
}

TEST_F(AccelerometerMovementTest, ReadingsFollowTheTable) {
    struct Case {
        float seedY;       // filtered y when created (and held, so the blend keeps it)
        float yZero;       // accel_y_zero
        bool flipped;      // isFliped
        float expected;    // GetAccelerometerInput()
    };
    const Case cases[] = {
        // seed y  zero  flipped  result
        {-0.5f, 0, true, -0.5f},   // 0.5 before the flip
        {-0.5f, 0, false, 0.5f},   // the same tilt unflipped
        {0.25f, 0.5f, false, 0.25f},  // the level reading is subtracted from
        {-2.0f, 0, false, 1.0f},   // clamped to 1
        {-2.0f, 0, true, -1.0f},   // clamped before it is flipped
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "y " << c.seedY << " zero " << c.yZero << " flipped " << c.flipped);
        w->input().setAcceleration({0, c.seedY, 0});
        auto* a = reader(std::string(R"(,"accel_y_zero":)") + std::to_string(c.yZero) +
                         R"(,"isFliped":)" + (c.flipped ? "true" : "false"));
        EXPECT_FLOAT_EQ(a->GetAccelerometerInput(), c.expected);
        EXPECT_FLOAT_EQ(a->lastInput(), c.expected);
    }
}

TEST_F(AccelerometerMovementTest, FilterBlendsOneSixtiethTowardsTheTiltPerStep) {
    w->input().setAcceleration({0, 0, 0});
    auto* a = reader("");
    w->input().setAcceleration({0, -1, 0});
    float expectY = 0;
    for (int i = 0; i < 120; ++i) {
        expectY += (-1 - expectY) * 0.01666667f;
        tw::Vec3 f = a->LowPassFilterAccelerometer();
        ASSERT_NEAR(f.y, expectY, 1e-6f) << "step " << i;
    }
    // Two seconds of steps close most but not all of the gap.
    EXPECT_NEAR(expectY, -(1 - std::pow(1 - 0.01666667f, 120.0f)), 1e-5f);
    EXPECT_GT(a->GetAccelerometerInput(), 0.8f);
}

TEST_F(AccelerometerMovementTest, WithoutASkinTheGuiPassLeavesTheFilterAlone) {
    w->input().setAcceleration({0, 0, 0});
    auto* a = reader("");
    w->input().setAcceleration({0, -1, 0});
    w.stepFrame();
    w.stepFrame();
    EXPECT_EQ(a->filterState(), (tw::Vec3{0, 0, 0}));
}

TEST_F(AccelerometerMovementTest, ReadoutShowsRawAndSmoothedValuesAndStepsTheFilterOncePerPass) {
    w->input().setScreenSize({1080, 1920});
    w->input().setAcceleration({0, 0, 0});
    auto* a = reader(R"(,"sking":"Readout")");
    w->input().setAcceleration({0.5f, -1, 0});
    w.stepFrame();
    const auto& labels = w->gui().labels();
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels[0].rect, (tw::Rect{0, 10, 1080, 70}));
    EXPECT_EQ(labels[0].text, "acceleration X is 0.5");
    EXPECT_EQ(labels[0].style, "Readout");
    EXPECT_EQ(labels[1].rect, (tw::Rect{0, 50, 1080, 40}));
    // One step of the filter: y = -1/60, so the value is 1/60 (as float).
    EXPECT_FLOAT_EQ(a->lastInput(), 0.01666667f);
    EXPECT_EQ(labels[1].text.rfind("Smooth acce X is 0.01666", 0), 0u) << labels[1].text;
    w.stepFrame();
    EXPECT_NEAR(a->filterState().y, -(1 - std::pow(1 - 0.01666667f, 2.0f)), 1e-6f);
}

}  // namespace
