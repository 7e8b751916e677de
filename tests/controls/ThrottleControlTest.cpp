// The throttle levers: the scroll-bar-to-axis handler (2p − 1), the throttle reset, full
// ahead, and the scripted lever move that goes through the handler.
#include <gtest/gtest.h>

#include "controls/ScrollBarAxis.h"
#include "controls/ThrottleControl.h"
#include "platform/ScrollBar.h"
#include "support/TestWorld.h"

namespace {

class ThrottleControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!w->types().has("ScrollBar")) w->types().add<tw::ScrollBar>("ScrollBar");
        // The HUD's two levers and the tutorial's, each bound to the "Vertical" handler.
        w.spawn(R"([
            {"name":"MainViewScroll","components":[{"type":"ScrollBar","method":"HandleInput","value":0.5},{"type":"ScrollBarAxis"}]},
            {"name":"CabinViewScroll","active":false,"components":[{"type":"ScrollBar","method":"HandleInput","value":0.5},{"type":"ScrollBarAxis"}]},
            {"name":"Throttle","components":[{"type":"ScrollBar","method":"HandleInput","value":0},{"type":"ScrollBarAxis","axisName":"Vertical"}]}
        ])");
        mainLever = lever("MainViewScroll");
        cabinLever = lever("CabinViewScroll");
    }
    tw::ScrollBar* lever(const char* name) { return w->findAny(name)->getComponent<tw::ScrollBar>(); }
    float axis() { return w->input().getAxis("Vertical"); }

    twtest::TestWorld w;
    tw::ScrollBar* mainLever = nullptr;
    tw::ScrollBar* cabinLever = nullptr;
};

TEST_F(ThrottleControlTest, MovingALeverSetsTheAxisToTwicePositionMinusOne) {
    struct Case {
        float position;  // lever value
        float axis;      // expected "Vertical"
    };
    const Case cases[] = {
        // position  axis
        {0.0f, -1.0f},  // bottom: full astern
        {0.5f, 0.0f},   // middle: stop
        {1.0f, 1.0f},   // top: full ahead
        {0.8f, 0.6f},   // in between, linear
    };
    for (const auto& c : cases) {
        mainLever->setValue(c.position);
        EXPECT_NEAR(axis(), c.axis, 1e-6f) << "position " << c.position;
    }
}

TEST_F(ThrottleControlTest, ThrottleResetWhileHoldingFullAheadStopsAndCentresBothLevers) {
    mainLever->setValue(1);
    cabinLever->setValueWithoutNotify(0.9f);
    ASSERT_EQ(axis(), 1);
    ThrottleControl::throttleReset(mainLever, cabinLever);
    w.stepFrame();
    EXPECT_EQ(axis(), 0);
    EXPECT_EQ(mainLever->value(), 0.5f);
    EXPECT_EQ(cabinLever->value(), 0.5f);
}

TEST_F(ThrottleControlTest, ThrottleResetToleratesMissingLevers) {
    mainLever->setValue(0);
    ThrottleControl::throttleReset(nullptr, cabinLever);
    EXPECT_EQ(cabinLever->value(), 0.5f);
    ThrottleControl::throttleReset(mainLever, nullptr);
    EXPECT_EQ(axis(), 0);
}

TEST_F(ThrottleControlTest, FullAheadCallsTheHandlerWithOneAndLeavesTheLeverWhereItWas) {
    ThrottleControl::fullAhead(w->find("Throttle"));
    EXPECT_EQ(axis(), 1);
    EXPECT_EQ(lever("Throttle")->value(), 0);
    ThrottleControl::fullAhead(nullptr);  // no tutorial lever: nothing happens
}

TEST_F(ThrottleControlTest, ScriptedThrottleGoesThroughTheFirstActiveLeverEvenAtItsOwnPosition) {
    // The inactive cabin lever is skipped; the main one is the first active.
    EXPECT_EQ(ThrottleControl::activeLever(w.world()), mainLever);
    ThrottleControl::fullAhead(w->find("Throttle"));  // axis +1, main lever still at 0.5
    ThrottleControl::setThrottle(w.world(), 0.5f);
    EXPECT_EQ(axis(), 0);
    ThrottleControl::setThrottle(w.world(), 0.25f);
    EXPECT_EQ(mainLever->value(), 0.25f);
    EXPECT_EQ(axis(), -0.5f);
    EXPECT_EQ(cabinLever->value(), 0.5f);
}

TEST_F(ThrottleControlTest, ScriptedThrottleWithoutALeverSetsTheAxisDirectly) {
    for (auto* name : {"MainViewScroll", "Throttle"}) w->find(name)->setActive(false);
    ASSERT_EQ(ThrottleControl::activeLever(w.world()), nullptr);
    ThrottleControl::setThrottle(w.world(), 0.75f);
    EXPECT_EQ(axis(), 0.5f);
}

TEST_F(ThrottleControlTest, TheActiveLeverFollowsLeversThatComeGoAndSwitchOnOrOff) {
    EXPECT_EQ(ThrottleControl::activeLever(w.world()), mainLever);
    // The cabin view: its lever takes over.
    w->find("MainViewScroll")->setActive(false);
    w->findAny("CabinViewScroll")->setActive(true);
    EXPECT_EQ(ThrottleControl::activeLever(w.world()), cabinLever);
    // Gone: the next one in scene order.
    w->destroy(w->find("CabinViewScroll"));
    w.stepFrame();
    EXPECT_EQ(ThrottleControl::activeLever(w.world()), lever("Throttle"));
    // A lever made later comes after the ones before it, and counts once they are off.
    w.spawn(R"({"name":"Late","components":[{"type":"ScrollBar","method":"HandleInput"},{"type":"ScrollBarAxis"}]})");
    EXPECT_EQ(ThrottleControl::activeLever(w.world()), lever("Throttle"));
    lever("Throttle")->setEnabled(false);
    EXPECT_EQ(ThrottleControl::activeLever(w.world()), lever("Late"));
    tw::GameObject* bare = w->createObject("Bare");
    w->destroy(lever("Late"));
    w.stepFrame();
    EXPECT_EQ(ThrottleControl::activeLever(w.world()), nullptr);
    // A lever given to an object that had none.
    bare->addComponent<ScrollBarAxis>();
    tw::ScrollBar* added = bare->addComponent<tw::ScrollBar>();
    added->method = "HandleInput";
    EXPECT_EQ(ThrottleControl::activeLever(w.world()), added);
    // Another world has its own levers; asking it leaves this one's answer alone.
    twtest::TestWorld other;
    EXPECT_EQ(ThrottleControl::activeLever(other.world()), nullptr);
    EXPECT_EQ(ThrottleControl::activeLever(w.world()), added);
}

}  // namespace
