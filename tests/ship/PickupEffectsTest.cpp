// The small effects on hint markers, pop-ups, pickups, warning lights, obstacle markers and
// the frame-rate read-out.
#include <gtest/gtest.h>

#include <string>

#include "level/HelpManager.h"
#include "platform/Animator.h"
#include "platform/Light.h"
#include "platform/Prefs.h"
#include "platform/Text.h"
#include "platform/World.h"
#include "support/TestWorld.h"

namespace {

constexpr float kDt = 0.1f;

// Stands in for the tutorial manager: notes the overlay being hidden.
class OverlayRecorder : public HelpManager {
public:
    std::vector<double> hidden;
    std::string_view typeName() const override { return "OverlayRecorder"; }
    const tw::MethodTable& methods() const override {
        static const tw::MethodTable table{tw::method<&OverlayRecorder::HideFaded>("HideFaded")};
        return table;
    }
    void HideFaded(std::string) { hidden.push_back(world().time().time); }
};

TEST(DestroyTimed, MarkersGoAfterTheirTimeOrAtOnceOnceTheTutorialIsComplete) {
    struct Case {
        bool tutorialDone;
        bool isDestroy;
        bool isHint;
        double goneAt;  // < 0: stays
    };
    const Case cases[] = {
        // tutorial complete, isDestroy, isHint, removed at
        {false, true, true, 5.1},   // the default 5 s after its start in the first frame
        {false, false, true, -1},   // kept
        {true, false, true, 0.1},   // at the end of its first frame, isDestroy or not
        {true, true, false, 5.1},   // an effect copy lives its time whatever the tutorial
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.tutorialDone << " " << c.isDestroy << " " << c.isHint);
        twtest::TestWorld w;
        if (c.tutorialDone) w->prefs().setInt("TutorialComplete", 1);
        w.spawn(std::string(R"({"name":"Hint","components":[{"type":"DestroyTimed","isDestroy":)") +
                (c.isDestroy ? "true" : "false") + R"(,"isHint":)" + (c.isHint ? "true" : "false") + "}]}");
        double gone = -1;
        for (int i = 0; i < 80 && gone < 0; ++i) {
            w.stepFrame(kDt);
            if (!w->findAny("Hint")) gone = w->time().time;
        }
        EXPECT_NEAR(gone, c.goneAt, 1e-6);
    }
}

TEST(DestroyTimed, BobsBetweenItsTwoPositionsAndHidesTheOverlayAfterItsTime) {
    twtest::TestWorld w;
    w->types().add<OverlayRecorder>("OverlayRecorder");
    auto* help = w.spawn(R"({"name":"Help","components":[{"type":"OverlayRecorder"}]})")->getComponent<OverlayRecorder>();
    HelpManager::instance = help;
    auto* hint = w.spawn(R"({"name":"Hint","position":[0,1,0],"components":[{"type":"DestroyTimed","isfadeOut":true,
        "isMovement":true,"dir":"y","upPos":3,"downPos":1,"speed":1}]})");
    const float step = 0.125f;  // legs end exactly on frame ends
    const float expected[] = {3, 1, 3, 1};  // local y at 1, 2, 3, 4 s (linear legs of 1 s)
    for (int i = 0; i < 4; ++i) {
        while (w->time().time < i + 1 - 1e-9) w.stepFrame(step);
        EXPECT_NEAR(hint->transform().localPosition().y, expected[i], 1e-4f) << i + 1 << " s";
    }
    while (w->time().time < 5.5) w.stepFrame(step);
    ASSERT_EQ(help->hidden.size(), 1u);
    EXPECT_NEAR(help->hidden[0], 5.125, 1e-6);  // 5 s after its start in the first frame
    HelpManager::instance = nullptr;
}

TEST(ScaleEffectHandler, PopsInFromNothingEachTimeItIsShownWithTheAnimatorHeldMeanwhile) {
    twtest::TestWorld w;
    auto* g = w.spawn(R"({"name":"Popup","scale":[2,2,2],"components":[{"type":"Animator","states":{"idle":{}}},
        {"type":"ScaleEffectHandler","myAnimator":"@Popup","scaleTime":1,"scaleDelay":0.5}]})");
    auto* anim = g->getComponent<tw::Animator>();
    EXPECT_TRUE(w->log().contains("Popup: pops in"));
    EXPECT_EQ(g->transform().localScale(), tw::Vec3{});  // hidden through the delay
    EXPECT_FALSE(anim->enabled());
    w.simulate(0.9, kDt);
    const float mid = g->transform().localScale().x;
    EXPECT_GT(mid, 0.1f);
    EXPECT_LT(mid, 1.0f);
    w.simulate(0.8, kDt);
    EXPECT_NEAR(g->transform().localScale().x, 1, 1e-4f);  // full size is (1, 1, 1)
    EXPECT_TRUE(anim->enabled());

    g->setActive(false);
    g->setActive(true);
    w.simulate(0.9, kDt);
    g->setActive(false);  // hidden mid pop-in ...
    g->setActive(true);   // ... and shown again: from nothing once more
    EXPECT_EQ(g->transform().localScale(), tw::Vec3{});
    w.simulate(1.7, kDt);
    EXPECT_NEAR(g->transform().localScale().x, 1, 1e-4f);
}

TEST(StarRotation, SpinsAtItsRatesAboutItsLocalAxes) {
    twtest::TestWorld w;
    auto* g = w.spawn(R"({"name":"Star","components":[{"type":"StarRotation","y_rot":90}]})");
    w.simulate(1.0, kDt);
    EXPECT_NEAR(g->transform().localEulerAngles().y, 90, 1e-2f);
}

TEST(BlinkingLight, FlashesForATenthOfASecondEveryFivePointOneSeconds) {
    struct Case {
        bool odd;
        std::vector<double> onAt;  // times the light comes on
    };
    const Case cases[] = {
        // is_Odd, switched on at
        {true, {0.1, 5.2, 10.3}},  // at once (first frame), then every 5.1 s
        {false, {5.1, 10.2}},      // 5 s later than the odd ones
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.odd);
        twtest::TestWorld w;
        auto* g = w.spawn(std::string(R"({"name":"Lamp","components":[{"type":"Light","enabled":false},{"type":"BlinkingLight","is_Odd":)") +
                          (c.odd ? "true" : "false") + "}]}");
        auto* light = g->getComponent<tw::Light>();
        std::vector<double> on;
        double onSince = -1;
        for (int i = 0; i < 120; ++i) {
            const bool was = light->enabled();
            w.stepFrame(kDt);
            if (!was && light->enabled()) on.push_back(onSince = w->time().time);
            if (was && !light->enabled()) {
                EXPECT_NEAR(w->time().time - onSince, 0.1, 1e-6);
            }
        }
        ASSERT_EQ(on.size(), c.onAt.size());
        for (size_t i = 0; i < on.size(); ++i) EXPECT_NEAR(on[i], c.onAt[i], 1e-6);
    }
}

TEST(flashobstacle, ShowsItsChildAtOnceAndEveryThreeSeconds) {
    twtest::TestWorld w;
    w.spawn(R"([{"name":"Marker","active":false},{"name":"Flasher","components":[{"type":"flashobstacle","child":"@Marker"}]}])");
    auto* marker = w->findAny("Marker");
    w.stepFrame(kDt);
    EXPECT_TRUE(marker->activeSelf());
    w->findAny("Flasher")->sendMessage("Deactive");
    EXPECT_FALSE(marker->activeSelf());
    w.simulate(2.8, kDt);
    EXPECT_FALSE(marker->activeSelf());
    w.simulate(0.3, kDt);
    EXPECT_TRUE(marker->activeSelf());
}

TEST(FPSHUD, ShowsTheAverageRateOfEachIntervalWhateverTheTimeScale) {
    twtest::TestWorld w;
    auto* g = w.spawn(R"({"name":"Fps","components":[{"type":"Text"},{"type":"FPSHUD","_fpsText":"@Fps"}]})");
    auto* text = g->getComponent<tw::Text>();
    w.stepFrame(0.1f);  // start: the interval begins
    for (int i = 0; i < 4; ++i) w.stepFrame(0.1f);
    EXPECT_EQ(text->text, "");  // nothing before the first half second is over
    w.stepFrame(0.1f);
    EXPECT_EQ(text->text, "10.00 FPS");
    w->time().timeScale = 0.5f;  // game time runs slower; frames do not
    for (int i = 0; i < 22; ++i) w.stepFrame(0.05f);  // half a second of game time
    EXPECT_EQ(text->text, "20.00 FPS");
    w->time().timeScale = 0;  // frozen game time must not divide by zero
    for (int i = 0; i < 10; ++i) w.stepFrame(0.05f);
    EXPECT_EQ(text->text.find("inf"), std::string::npos);
    EXPECT_EQ(text->text.find("nan"), std::string::npos);
    w->time().timeScale = 1;
}

}  // namespace
