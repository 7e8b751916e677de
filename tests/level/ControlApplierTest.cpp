// Control commands: queued in the input until the next frame, then applied in order to the
// lever (through its handler), the wheel (held, then let go) or, without them, the axes.
#include <gtest/gtest.h>

#include "controls/SteeringWheel.h"
#include "platform/Input.h"
#include "platform/ScrollBar.h"
#include "support/TestWorld.h"

namespace {

using K = tw::ControlCommand::Kind;

struct Scene {
    bool applier, lever, wheel;
};

void build(twtest::TestWorld& w, const Scene& s) {
    if (!w->types().has("ScrollBar")) w->types().add<tw::ScrollBar>("ScrollBar");
    if (s.applier) w.spawn(R"({"name": "Controls", "components": [{"type": "ControlApplier"}]})");
    if (s.lever)
        w.spawn(R"({"name": "Lever", "components": [{"type": "ScrollBar", "method": "HandleInput", "value": 0.5},
                                                     {"type": "ScrollBarAxis", "axisName": "Vertical"}]})");
    if (s.wheel) w.spawn(R"({"name": "Wheel", "components": [{"type": "SteeringWheel", "maxAngle": 120}]})");
}

TEST(ControlApplier, CommandsReachTheControlsAtTheNextFrameInTheOrderTheyCame) {
    struct Case {
        const char* what;
        Scene scene;
        float lever;       // the lever's value after the frame (-1: no lever)
        float vertical;    // the "Vertical" axis after the frame
        float wheelAngle;  // degrees (ignored without a wheel)
        float horizontal;  // the "Horizontal" axis after the frame
    };
    // Throttle 0.3 then 0.9 (the later wins), steer -0.5: wheel at -60 of 120, axis untouched.
    const Case cases[] = {
        {"lever and wheel", {true, true, true}, 0.9f, 0.8f, -60, 0},
        {"no lever: the axis follows", {true, false, true}, -1, 0.8f, -60, 0},
        {"no wheel: the axis follows", {true, true, false}, 0.9f, 0.8f, 0, -0.5f},
        {"no applier: nothing moves", {false, true, true}, 0.5f, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        twtest::TestWorld w;
        build(w, c.scene);
        w.stepFrame();
        tw::Input& in = w->input();
        in.push({K::Throttle, 0.3f});
        in.push({K::Throttle, 0.9f});
        in.push({K::Steer, -0.5f});
        in.push({K::Tilt, 0, {0.25f, 0, -1}});
        EXPECT_EQ(in.getAxis("Vertical"), 0) << "applied before the frame";
        w.stepFrame(0);
        if (c.lever >= 0) {
            EXPECT_FLOAT_EQ(w->findAny("Lever")->getComponent<tw::ScrollBar>()->value(), c.lever);
        }
        EXPECT_NEAR(in.getAxis("Vertical"), c.vertical, 1e-6f);
        EXPECT_NEAR(in.getAxis("Horizontal"), c.horizontal, 1e-6f);
        if (c.scene.wheel) {
            EXPECT_NEAR(SteeringWheel::current()->angle(), c.wheelAngle, 1e-4f);
        }
        EXPECT_EQ(in.acceleration().x, c.scene.applier ? 0.25f : 0.0f);
    }
}

TEST(ControlApplier, ReleaseLetsTheWheelSpringBackOrCentresTheAxis) {
    for (bool wheel : {true, false}) {
        SCOPED_TRACE(wheel ? "wheel" : "axis");
        twtest::TestWorld w;
        build(w, {true, false, wheel});
        w.stepFrame();
        w->input().push({K::Steer, 1});
        w.stepFrame(0);
        if (wheel) EXPECT_TRUE(SteeringWheel::current()->held());
        else EXPECT_EQ(w->input().getAxis("Horizontal"), 1);
        w->input().push({K::Release});
        w.simulate(2);
        if (wheel) {
            EXPECT_FALSE(SteeringWheel::current()->held());
            EXPECT_NEAR(SteeringWheel::current()->angle(), 0, 1e-4f);
        } else {
            EXPECT_EQ(w->input().getAxis("Horizontal"), 0);
        }
    }
}

}  // namespace
