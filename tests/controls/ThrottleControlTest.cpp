// The throttle levers: the scroll-bar-to-axis handler (2p − 1), the throttle reset, full
// ahead, the scripted lever move that goes through the handler, and one setting on the
// levers of every view in a real level.
#include <gtest/gtest.h>

#include <memory>

#include "controls/ScrollBarAxis.h"
#include "controls/ThrottleControl.h"
#include "level/IngameUiManager.h"
#include "platform/Input.h"
#include "platform/ScrollBar.h"
#include "platform/World.h"
#include "session/GameSession.h"
#include "support/LevelSession.h"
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

TEST_F(ThrottleControlTest, ShowingTheSettingMovesEveryThrottleLeverShownOrNotWithoutItsHandler) {
    ThrottleControl::fullAhead(w->find("Throttle"));  // axis +1, every lever where it was
    tw::GameObject* other = w.spawn(
        R"({"name":"Rudder","components":[{"type":"ScrollBar","method":"HandleInput","value":0.3},{"type":"ScrollBarAxis","axisName":"Horizontal"}]})");
    ThrottleControl::showSetting(w.world());
    for (auto* name : {"MainViewScroll", "CabinViewScroll", "Throttle"}) EXPECT_EQ(lever(name)->value(), 1) << name;
    EXPECT_EQ(other->getComponent<tw::ScrollBar>()->value(), 0.3f) << "a lever of another axis stays";
    EXPECT_EQ(axis(), 1);
    EXPECT_EQ(w->input().getAxis("Horizontal"), 0) << "no handler was called";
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

// The real Level2 through its control commands, as the keys drive it: the outside views and
// the cabin each have their own lever, and whichever the player moved, the one in reach after
// the camera button shows the throttle the ship runs at.
TEST(ThrottleAcrossViews, EveryViewsLeverShowsTheThrottleTheShipRunsAt) {
    using K = tw::ControlCommand::Kind;
    twtest::TempDir dir;
    GameSession session(twtest::levelOptions(dir, 2));
    ASSERT_TRUE(session.start()) << session.error();
    auto play = [&](float seconds) {
        for (int n = static_cast<int>(seconds * 60 + 0.5f); n > 0; --n) session.step(1.0f / 60);
    };
    play(1);
    IngameUiManager* hud = IngameUiManager::instance.get();
    ASSERT_TRUE(hud && hud->MainViewScroll && hud->CabinViewScroll);
    tw::World& w = session.world();

    struct Step {
        int view;        // the view the camera button has reached (0 behind, 1 cabin, 2 side, 3 top)
        float throttle;  // then set there on the lever in reach
    };
    const Step steps[] = {
        {1, 0.25f},  // full ahead from behind, seen in the cabin, eased astern there
        {2, 0.5f},   // seen from the side, stopped
        {3, 0.8f},   // seen from the top, ahead again
        {0, 1.0f},   // back behind, full ahead
        {1, 1.0f},   // and in the cabin once more
    };
    w.input().push({K::Throttle, 1});
    play(0.1f);
    float running = 1;
    for (const Step& s : steps) {
        SCOPED_TRACE("view " + std::to_string(s.view));
        w.input().push({K::Camera});
        play(0.1f);
        ASSERT_EQ(hud->camCount, s.view);
        EXPECT_EQ(ThrottleControl::activeLever(w), s.view == 1 ? hud->CabinViewScroll : hud->MainViewScroll)
            << "the lever of the view is the one in reach";
        EXPECT_NEAR(w.input().getAxis("Vertical"), running * 2 - 1, 1e-5f) << "switching views leaves the throttle";
        EXPECT_NEAR(hud->MainViewScroll->value(), running, 1e-5f) << "the outside views' lever";
        EXPECT_NEAR(hud->CabinViewScroll->value(), running, 1e-5f) << "the cabin's lever";
        w.input().push({K::Throttle, s.throttle});
        play(0.1f);
        running = s.throttle;
        EXPECT_NEAR(w.input().getAxis("Vertical"), running * 2 - 1, 1e-5f);
    }
}

}  // namespace
