// The on-screen joystick: range from the screen width, whole-pixel knob moves, axis options
// and the class-wide delta that pointer up clears.
#include <gtest/gtest.h>

#include "controls/JoystickMobile.h"
#include "platform/UiLayout.h"
#include "support/ClassWideState.h"
#include "support/TestWorld.h"

namespace {

class JoystickMobileTest : public ::testing::Test {
protected:
    void SetUp() override { twtest::resetClassWideState(); }
    void TearDown() override { twtest::resetClassWideState(); }

    // A knob resting at (200, 150) on a screen `width` pixels wide, after its first frame.
    JoystickMobile* knob(int axes, float width = 1080) {
        w->input().setScreenSize({width, 1920});
        auto* g = w.spawn(R"({"name":"Knob","position":[200,150,0],
            "components":[{"type":"JoystickMobile","axesToUse":)" + std::to_string(axes) + "}]}");
        w.stepFrame();
        return g->getComponent<JoystickMobile>();
    }
    void drag(JoystickMobile* j, tw::Vec2 p) {
        w->pointerEvent(j->gameObject(), tw::World::PointerPhase::Drag, tw::PointerEvent{p, {}, 0});
        w->deliverPointerEvents();
    }
    twtest::TestWorld w;
};

TEST_F(JoystickMobileTest, DragsFollowTheTable) {
    struct Case {
        int axes;              // AxisOption value
        tw::Vec2 finger;       // pointer position, pixels (rest is at 200, 150)
        tw::Vec2 knobOffset;   // expected knob position minus rest
        tw::Vec2 delta;        // expected published delta
    };
    const Case cases[] = {
        // axes  finger          knob offset   delta
        {0, {700, 170}, {135, 20}, {-1.0f, 20.0f / 135}},     // 500 right, 20 up: x clamps at the range
        {0, {199.1f, 150}, {0, 0}, {0, 0}},                    // 0.9 left truncates to rest
        {0, {198.5f, 149.5f}, {-1, 0}, {1.0f / 135, 0}},       // truncation is towards zero, not down
        {0, {-400, -400}, {-135, -135}, {1, -1}},              // both axes clamp at -range
        {2, {700, 170}, {0, 20}, {0, 20.0f / 135}},            // OnlyVertical: x stays at rest
        {1, {250, 500}, {50, 0}, {-50.0f / 135, 0}},           // OnlyHorizontal: y stays at rest
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "axes " << c.axes << " finger " << c.finger.x << "," << c.finger.y);
        auto* j = knob(c.axes);
        EXPECT_EQ(j->MovementRange, 135);
        drag(j, c.finger);
        tw::Vec3 p = j->transform().position();
        EXPECT_FLOAT_EQ(p.x - 200, c.knobOffset.x);
        EXPECT_FLOAT_EQ(p.y - 150, c.knobOffset.y);
        EXPECT_FLOAT_EQ(JoystickMobile::delta.x, c.delta.x);
        EXPECT_FLOAT_EQ(JoystickMobile::delta.y, c.delta.y);
        w->destroy(j->gameObject());
        w.stepFrame();
    }
}

TEST_F(JoystickMobileTest, RangeIsScreenWidthOverEightInWholePixels) {
    // 1081 / 8 = 135.125: integer division keeps 135; the scene's 100 is always replaced.
    auto* j = knob(0, 1081);
    EXPECT_EQ(j->MovementRange, 135);
    EXPECT_TRUE(j->useX());
    EXPECT_TRUE(j->useY());
}

TEST_F(JoystickMobileTest, AxisOptionMayBeNamedInSceneData) {
    auto* g = w.spawn(R"({"name":"Knob","components":[{"type":"JoystickMobile","axesToUse":"OnlyVertical"}]})");
    auto* j = g->getComponent<JoystickMobile>();
    EXPECT_FALSE(j->useX());
    EXPECT_TRUE(j->useY());
}

// On a HUD canvas drawn at half its reference size, the knob still stays under the finger:
// 30 pixels on screen are 60 canvas units.
TEST_F(JoystickMobileTest, OnACanvasTheKnobFollowsTheFingerAtAnyScreenSize) {
    w->input().setScreenSize({960, 540});
    w.spawn(R"({"name":"HUD","layer":"UI","components":[{"type":"Canvas","renderMode":"overlay",
        "referenceResolution":[1920,1080],"matchWidthOrHeight":0.5,"screenMatchMode":"shrink"}],
        "children":[{"name":"Knob","layer":"UI","position":[250,250,0],"components":[
          {"type":"Image","size":[140,140],"anchor":[0,0]},{"type":"JoystickMobile","axesToUse":"OnlyHorizontal"}]}]})");
    w.stepFrame();
    tw::GameObject* g = w->findAny("Knob");
    auto* j = g->getComponent<JoystickMobile>();
    const auto rest = tw::UiLayout::screenRect(g, w->input().screenSize());
    ASSERT_TRUE(rest.has_value());
    const tw::Vec2 centre{rest->x + rest->width / 2, rest->y + rest->height / 2};
    drag(j, {centre.x + 30, centre.y + 10});
    EXPECT_FLOAT_EQ(g->transform().position().x - j->startPos().x, 60);
    EXPECT_FLOAT_EQ(JoystickMobile::delta.x, -60.0f / j->MovementRange);
    drag(j, {centre.x - 10, centre.y});
    EXPECT_FLOAT_EQ(g->transform().position().x - j->startPos().x, -20) << "measured from rest, not from the moved knob";
}

TEST_F(JoystickMobileTest, PointerUpReturnsTheKnobAndClearsDeltaAtOnce) {
    auto* j = knob(0);
    drag(j, {260, 90});
    ASSERT_NE(JoystickMobile::delta, (tw::Vec2{0, 0}));
    w->pointerEvent(j->gameObject(), tw::World::PointerPhase::Up, tw::PointerEvent{{260, 90}, {}, 0});
    w->deliverPointerEvents();
    EXPECT_EQ(JoystickMobile::delta, (tw::Vec2{0, 0}));
    EXPECT_EQ(j->transform().position(), (tw::Vec3{200, 150, 0}));
}

TEST_F(JoystickMobileTest, PointerDownAloneMovesNothing) {
    auto* j = knob(0);
    w->pointerEvent(j->gameObject(), tw::World::PointerPhase::Down, tw::PointerEvent{{400, 400}, {}, 0});
    w->deliverPointerEvents();
    EXPECT_EQ(JoystickMobile::delta, (tw::Vec2{0, 0}));
    EXPECT_EQ(j->transform().position(), (tw::Vec3{200, 150, 0}));
}

}  // namespace
