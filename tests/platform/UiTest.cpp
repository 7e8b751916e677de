// The UI model: scroll bars and their value-changed handler, animator triggers moving a
// popup, where elements sit and which one a pointer hits, the image fill clamp, the
// immediate-mode labels and the binnacle's registrations.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Animator.h"
#include "platform/Binnacle.h"
#include "platform/Button.h"
#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/GuiLabels.h"
#include "platform/Image.h"
#include "platform/ScrollBar.h"
#include "platform/UiLayout.h"
#include "platform/World.h"
#include "support/TestWorld.h"

namespace {

using tw::Vec2;
using tw::Vec3;

// Receives calls by name from scroll bars, animator events and buttons.
class Receiver : public tw::Behaviour {
public:
    std::string_view typeName() const override { return "Receiver"; }
    const tw::MethodTable& methods() const override {
        static const tw::MethodTable table{
            tw::method<&Receiver::onLever>("onLever"),
            tw::method<&Receiver::onShown>("onShown"),
        };
        return table;
    }
    void onLever(float v) { values.push_back(v); }
    void onShown() { ++shown; }
    std::vector<float> values;
    int shown = 0;
};

// Adds one label per GUI pass.
class LabelWriter : public tw::Behaviour {
public:
    std::string_view typeName() const override { return "LabelWriter"; }
    void onGui() override {
        world().gui().label({0, 10, 1920, 70}, "frame " + std::to_string(world().time().frameCount));
    }
};

void expectVec(Vec3 got, Vec3 want, float tol = 1e-3f) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.z, want.z, tol);
}

// --- scroll bar ---------------------------------------------------------------------------

class ScrollBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        w->types().add<Receiver>("Receiver");
        w.spawn(R"([
            {"name": "Ui", "components": [{"type": "Canvas"}], "children": [
                {"name": "Lever", "components": [{"type": "ScrollBar", "value": 0.5, "handleSize": 0.2,
                  "direction": "bottomToTop", "size": [80, 400], "target": "@Axis", "method": "onLever"}]}]},
            {"name": "Axis", "components": [{"type": "Receiver"}]}
        ])");
        lever = w->find("Lever")->getComponent<tw::ScrollBar>();
        axis = w->find("Axis")->getComponent<Receiver>();
    }
    twtest::TestWorld w;
    tw::ScrollBar* lever = nullptr;
    Receiver* axis = nullptr;
};

TEST_F(ScrollBarTest, HandlerGetsTheNewValueOnlyWhenTheValueChanges) {
    enum Op { Set, SetQuiet, Notify };
    struct Case {
        Op op;
        float arg;
        float value;                // the bar's value afterwards
        std::vector<float> calls;   // handler calls this step made
    };
    const Case cases[] = {
        // op, arg, value after, handler calls
        {Set, 0.75f, 0.75f, {0.75f}},   // a move calls the handler with the new position
        {Set, 0.75f, 0.75f, {}},        // the same value again is no change
        {Set, 1.4f, 1.0f, {1.0f}},      // clamped before it is stored and reported
        {Set, 2.0f, 1.0f, {}},          // clamps to the value it already has: no call
        {SetQuiet, 0.2f, 0.2f, {}},     // moving without notifying
        {Notify, 0.5f, 0.2f, {0.5f}},   // the throttle reset calls the handler, value untouched
        {Set, -1.0f, 0.0f, {0.0f}},     // full astern
    };
    for (const Case& c : cases) {
        axis->values.clear();
        if (c.op == Set) lever->setValue(c.arg);
        else if (c.op == SetQuiet) lever->setValueWithoutNotify(c.arg);
        else lever->notify(c.arg);
        EXPECT_FLOAT_EQ(lever->value(), c.value) << "arg " << c.arg;
        EXPECT_EQ(axis->values, c.calls) << "arg " << c.arg;
    }
}

TEST_F(ScrollBarTest, DragPutsTheHandleUnderThePointerAndReportsIt) {
    // Scale 1 on a 1920 x 1080 screen; the bar spans y 340 ... 740 at the centre, its
    // handle covers 80 px, so the handle's centre travels from 380 to 700.
    const Vec2 screen{1920, 1080};
    auto rect = tw::UiLayout::screenRect(lever->gameObject(), screen);
    ASSERT_TRUE(rect.has_value());
    EXPECT_FLOAT_EQ(rect->y, 340);
    EXPECT_FLOAT_EQ(rect->height, 400);
    struct Case {
        float y;
        float value;
    };
    const Case cases[] = {
        // pointer y, value
        {700, 1.0f},   // handle centre at the top end of its travel
        {900, 1.0f},   // past the end of the bar: clamped
        {540, 0.5f},   // the middle
        {380, 0.0f},   // bottom end of the travel
        {460, 0.25f},  // a quarter of the travel
    };
    for (const Case& c : cases) {
        lever->dragTo({960, c.y}, screen);
        EXPECT_NEAR(lever->value(), c.value, 1e-5f) << "y " << c.y;
    }
    ASSERT_FALSE(axis->values.empty());
    EXPECT_NEAR(axis->values.back(), 0.25f, 1e-5f);
    // Not interactable: a drag moves nothing.
    lever->interactable = false;
    lever->dragTo({960, 700}, screen);
    EXPECT_NEAR(lever->value(), 0.25f, 1e-5f);
}

// --- animator -------------------------------------------------------------------------------

class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        w->types().add<Receiver>("Receiver");
        w.spawn(R"({"name": "Popup", "position": [0, 0, 0], "components": [
            {"type": "Receiver"},
            {"type": "Animator",
             "states": {"hidden": {"position": [0, -800, 0]},
                        "shown": {"position": [0, 0, 0], "events": [{"time": 1, "method": "onShown"}]},
                        "closed": {"scale": [0, 0, 0]}},
             "transitions": [{"trigger": "down", "to": "shown", "duration": 0.4},
                             {"trigger": "up", "from": "shown", "to": "hidden", "duration": 0.4},
                             {"bool": "closed", "value": true, "to": "closed"}]}]})");
        popup = w->find("Popup");
        anim = popup->getComponent<tw::Animator>();
        receiver = popup->getComponent<Receiver>();
    }
    Vec3 pos() const { return popup->transform().localPosition(); }
    twtest::TestWorld w;
    tw::GameObject* popup = nullptr;
    tw::Animator* anim = nullptr;
    Receiver* receiver = nullptr;
};

TEST_F(AnimatorTest, TriggersSlideThePopupInAndOutAndAreRecorded) {
    // The first state is the initial one and poses the popup, whatever the scene said.
    EXPECT_EQ(anim->state(), "hidden");
    expectVec(pos(), {0, -800, 0});

    anim->setTrigger("down");
    EXPECT_EQ(anim->state(), "shown");
    w.simulate(0.2);
    EXPECT_GT(pos().y, -800 + 1);  // on its way, visibly
    EXPECT_LT(pos().y, -1);
    w.simulate(0.3);
    expectVec(pos(), {0, 0, 0});

    anim->setTrigger("up");
    w.simulate(0.5);
    EXPECT_EQ(anim->state(), "hidden");
    expectVec(pos(), {0, -800, 0});

    // "up" while hidden has no transition and is dropped, not kept for the next "down".
    anim->setTrigger("up");
    anim->setTrigger("down");
    w.simulate(0.5);
    EXPECT_EQ(anim->state(), "shown");
    expectVec(pos(), {0, 0, 0});

    // A message by name drives it too (buttons, other behaviours).
    popup->sendMessage("setTrigger", std::string("up"));
    EXPECT_EQ(anim->state(), "hidden");

    const std::vector<std::string> want{"down", "up", "up", "down", "up"};
    EXPECT_EQ(anim->triggersReceived(), want);
}

TEST_F(AnimatorTest, AMovedStateTakesThePopupThereMidSlideAndLaterEntries) {
    anim->setTrigger("down");
    w.simulate(0.2);
    anim->moveState("shown", {0, 500, 0});  // the slide in stops where the state now is
    expectVec(pos(), {0, 500, 0});
    w.simulate(0.5);
    expectVec(pos(), {0, 500, 0});
    anim->moveState("hidden", {0, -900, 0});  // not the current state: nothing moves yet
    expectVec(pos(), {0, 500, 0});
    anim->setTrigger("up");
    w.simulate(0.5);
    expectVec(pos(), {0, -900, 0});
    anim->setTrigger("down");
    w.simulate(0.5);
    expectVec(pos(), {0, 500, 0});
}

TEST_F(AnimatorTest, StateEventsFireOnceAfterTheirTimeAndBoolsTakeTransitions) {
    anim->setTrigger("down");
    w.simulate(0.9);
    EXPECT_EQ(receiver->shown, 0);
    w.simulate(0.2);
    EXPECT_EQ(receiver->shown, 1);
    w.simulate(2.0);
    EXPECT_EQ(receiver->shown, 1);  // once per entry into the state

    anim->setBool("closed", false);  // wrong value: no transition
    EXPECT_EQ(anim->state(), "shown");
    anim->setBool("closed", true);
    EXPECT_TRUE(anim->getBool("closed"));
    EXPECT_EQ(anim->state(), "closed");
    expectVec(popup->transform().localScale(), {0, 0, 0});  // no duration: snaps

    anim->play("shown");  // re-entering restarts the state's events
    w.simulate(1.1);
    EXPECT_EQ(receiver->shown, 2);
    anim->play("nowhere");
    EXPECT_EQ(anim->state(), "shown");
    EXPECT_TRUE(w->log().contains("has no state nowhere"));
}

// --- layout and hit test ------------------------------------------------------------------------

// Two overlay canvases on a 1920 x 1080 screen at reference resolution (scale 1):
//   Main (sort 0): Back 400 x 400 at the centre, its child Front 100 x 100 on top of it, and
//                  a Label text over both; Corner 200 x 200 anchored top right at (-100, -100).
//   Modal (sort 1): Cover 300 x 300 at the centre.
class UiLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        w.spawn(R"([
            {"name": "Main", "components": [{"type": "Canvas", "sortOrder": 0}], "children": [
                {"name": "Back", "components": [{"type": "Image", "size": [400, 400]}, {"type": "Button", "method": "x"}],
                 "children": [
                    {"name": "Front", "components": [{"type": "Image", "size": [100, 100]}]},
                    {"name": "Label", "components": [{"type": "Text", "text": "hi", "size": [400, 400]}]}]},
                {"name": "Corner", "position": [-100, -100, 0], "components": [{"type": "Image", "size": [200, 200], "anchor": [1, 1]}]}]},
            {"name": "Modal", "components": [{"type": "Canvas", "sortOrder": 1}], "children": [
                {"name": "Cover", "components": [{"type": "Image", "size": [300, 300]}]}]}
        ])");
    }
    std::string hitName(Vec2 p, Vec2 screen = {1920, 1080}) {
        tw::GameObject* g = tw::uiHitTest(w.world(), p, screen);
        return g ? g->name() : "none";
    }
    twtest::TestWorld w;
};

TEST_F(UiLayoutTest, HitTestPicksTheTopMostTarget) {
    struct Case {
        Vec2 point;
        Vec2 screen;
        const char* hit;
    };
    const Case cases[] = {
        // point, screen, expected hit
        {{960, 540}, {1920, 1080}, "Cover"},   // the higher canvas covers the centre
        {{960 + 170, 540}, {1920, 1080}, "Back"},   // outside Cover, inside Back
        {{1800, 1000}, {1920, 1080}, "Corner"},    // anchored to the top-right corner
        {{1719, 1000}, {1920, 1080}, "none"},      // just left of Corner
        {{100, 100}, {1920, 1080}, "none"},        // empty screen
        {{480 + 90, 270}, {960, 540}, "Back"},     // half-size screen: everything at half scale
        {{900, 500}, {960, 540}, "Corner"},        // the corner follows the smaller screen
    };
    for (const Case& c : cases) EXPECT_EQ(hitName(c.point, c.screen), c.hit) << c.point.x << "," << c.point.y;
}

TEST_F(UiLayoutTest, OrderRaycastFlagScaleAndActivityDecideWhatIsHit) {
    const Vec2 centre{960, 540};
    auto* modal = w->find("Modal")->getComponent<tw::Canvas>();
    modal->sortOrder = -1;  // now below Main: the later child Front is on top there
    EXPECT_EQ(hitName(centre), "Front");
    // Draw order: the lower canvas first, then depth first; the text label drawn over
    // Front is not a raycast target, so Front is what the centre hits.
    std::vector<std::string> order;
    for (const auto& e : tw::UiLayout::drawList(w.world(), {1920, 1080})) order.push_back(e.object->name());
    const std::vector<std::string> want{"Cover", "Back", "Front", "Label", "Corner"};
    EXPECT_EQ(order, want);

    w->find("Main/Back/Front")->getComponent<tw::Image>()->raycastTarget = false;
    EXPECT_EQ(hitName(centre), "Back");
    // A press there reaches Back's button.
    tw::Button* b = tw::UiLayout::buttonAt(w.world(), centre, {1920, 1080});
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->gameObject()->name(), "Back");

    // A popup grown from nothing covers nothing: Back and its children at scale 0.
    w->find("Main/Back")->transform().setLocalScale({0, 0, 0});
    EXPECT_EQ(hitName(centre), "Cover");
    w->find("Main/Back")->transform().setLocalScale({1, 1, 1});

    w->find("Main/Back")->setActive(false);
    EXPECT_EQ(hitName(centre), "Cover");
    w->find("Modal")->getComponent<tw::Canvas>()->setEnabled(false);
    EXPECT_EQ(hitName(centre), "none");
}

TEST_F(UiLayoutTest, ParentsMoveTheirChildrenAndCameraCanvasesFollowTheirCamera) {
    // Sliding a panel carries its children.
    w->findAny("Back")->transform().setLocalPosition({300, 0, 0});
    auto r = tw::UiLayout::screenRect(w->findAny("Front"), {1920, 1080});
    ASSERT_TRUE(r);
    EXPECT_FLOAT_EQ(r->x, 960 + 300 - 50);

    // A camera canvas lays out over its camera's viewport, and is gone with the camera off.
    w.spawn(R"([{"name": "Cam", "components": [{"type": "Camera", "rect": [0.5, 0, 0.5, 1]}]},
                {"name": "Cabin", "components": [{"type": "Canvas", "renderMode": "camera", "worldCamera": "@Cam",
                  "sortOrder": 9, "referenceResolution": [960, 1080]}],
                 "children": [{"name": "Wheel", "components": [{"type": "Image", "size": [100, 100]}]}]}])");
    auto wheel = tw::UiLayout::screenRect(w->find("Wheel"), {1920, 1080});
    ASSERT_TRUE(wheel);
    EXPECT_FLOAT_EQ(wheel->x, 960 + 480 - 50);  // centre of the right half
    w->find("Cam")->getComponent<tw::Camera>()->setEnabled(false);
    EXPECT_FALSE(tw::UiLayout::screenRect(w->find("Wheel"), {1920, 1080}));
}

TEST(Canvas, ScaleFactorBlendsWidthAndHeightInLogSpace) {
    tw::Canvas c;
    struct Case {
        Vec2 screen;
        float match;
        float scale;
    };
    const Case cases[] = {
        // screen, match, scale
        {{1920, 1080}, 0.5f, 1.0f},        // the reference itself
        {{2560, 1440}, 0.5f, 4.0f / 3},    // same shape, bigger
        {{1080, 1920}, 0.5f, 1.0f},        // portrait: 0.5625 wide × 1.777 high, geometric mean 1
        {{1080, 1920}, 0.0f, 0.5625f},     // matching the width only
        {{1080, 1920}, 1.0f, 1920.0f / 1080},  // matching the height only
    };
    for (const Case& k : cases) {
        c.matchWidthOrHeight = k.match;
        EXPECT_NEAR(c.scaleFactor(k.screen), k.scale, 1e-4f) << k.screen.x << "x" << k.screen.y;
    }
}

// --- image fill, labels, binnacle ---------------------------------------------------------------

TEST(Image, FillAmountIsKeptInZeroToOneFromCodeAndFromData) {
    twtest::TestWorld w;
    auto* img = w.spawn(R"({"name": "Bar", "components": [{"type": "Image", "fillAmount": 3}]})")->getComponent<tw::Image>();
    EXPECT_FLOAT_EQ(img->fillAmount(), 1);
    struct Case {
        float set, fill;
    };
    const Case cases[] = {
        // set, fill
        {0.3f, 0.3f},    // inside the range: kept
        {-0.2f, 0.0f},   // a hit larger than what is left stops at empty
        {1.5f, 1.0f},    // over-full stops at full
    };
    for (const Case& c : cases) {
        img->setFillAmount(c.set);
        EXPECT_FLOAT_EQ(img->fillAmount(), c.fill) << c.set;
    }
    // The damage rule "lower by 0.6, then by 0.6" ends at exactly 0, not below.
    img->setFillAmount(1);
    img->setFillAmount(img->fillAmount() - 0.6f);
    img->setFillAmount(img->fillAmount() - 0.6f);
    EXPECT_EQ(img->fillAmount(), 0.0f);
}

TEST(GuiLabels, EachGuiPassStartsFromAnEmptyList) {
    twtest::TestWorld w;
    w->createObject("Readout")->addComponent<LabelWriter>();
    w.stepFrame();
    w.stepFrame();
    ASSERT_EQ(w->gui().labels().size(), 1u);
    EXPECT_EQ(w->gui().labels()[0].text, "frame 2");
    EXPECT_FLOAT_EQ(w->gui().labels()[0].rect.height, 70);
    EXPECT_TRUE(w->gui().contains("frame 2"));
    // The scene dump shows what the player sees.
    EXPECT_NE(w->dumpScene().toJson().find("frame 2"), std::string::npos);
}

TEST(Binnacle, RegistrationsLastUntilRemovedOrDestroyed) {
    twtest::TestWorld w;
    w.spawn(R"([{"name": "Star", "position": [10, 0, 10]},
                {"name": "Park", "position": [-10, 0, 0]},
                {"name": "Marker", "components": [{"type": "Image", "sprite": "parkIcon", "color": [0, 1, 0, 1]}]},
                {"name": "Ship"}])");
    tw::Binnacle& b = w->binnacle();
    tw::GameObject* star = w->find("Star");
    tw::GameObject* park = w->find("Park");
    b.registerObject(star, "starIcon");
    b.registerObject(park, w->find("Marker")->getComponent<tw::Image>());
    b.registerObject(star, "starIcon2");  // again: the marker is replaced, not doubled
    ASSERT_EQ(b.size(), 2u);
    auto list = b.tracked();
    EXPECT_EQ(list[0].owner(), star);
    EXPECT_EQ(list[0].sprite(), "starIcon2");
    EXPECT_EQ(list[1].sprite(), "parkIcon");
    EXPECT_EQ(list[1].color(), tw::Color(0, 1, 0, 1));

    // Compass bearings from a ship looking along +z.
    const tw::Transform& ship = w->find("Ship")->transform();
    EXPECT_NEAR(tw::Binnacle::bearing(ship, *star), 45, 1e-3f);
    EXPECT_NEAR(tw::Binnacle::bearing(ship, *park), -90, 1e-3f);

    b.removeObject(park);
    EXPECT_FALSE(b.isTracked(park));
    w->destroy(star);  // a collected star leaves the display with its object
    w.stepFrame();
    EXPECT_EQ(b.size(), 0u);
    b.removeObject(nullptr);  // nothing registered under it: no change, no fault
}

}  // namespace
