// The order of one frame as World.h writes it down, and how game time drives the deferred
// work: waits and timed calls freeze at time scale 0 and stretch at 0.01 and 0.1.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/FieldReader.h"
#include "platform/Tween.h"
#include "platform/World.h"
#include "support/TestWorld.h"

namespace {

std::vector<std::string> gEvents;
void note(std::string s) { gEvents.push_back(std::move(s)); }

// Notes every moment it sees, prefixed by its label.
class Recorder : public tw::Behaviour {
public:
    std::string label;  // the object's name when the scene gives none
    bool actInUpdate = false;          // next update: destroy `victim`, request `nextScene`
    tw::GameObject* victim = nullptr;
    std::string nextScene;

    std::string_view typeName() const override { return "Recorder"; }
    void fields(tw::FieldReader& f) override { f.field("label", label); }
    const tw::MethodTable& methods() const override {
        static const tw::MethodTable table{
            tw::method<&Recorder::timed>("timed"),
            tw::method<&Recorder::tweenUpdate>("tweenUpdate"),
            tw::method<&Recorder::tweenDone>("tweenDone"),
            tw::method<&Recorder::waitAFrame>("waitAFrame"),
        };
        return table;
    }
    void onCreated() override {
        if (label.empty()) label = gameObject()->name();
        note(label + ".created");
    }
    void onEnabled() override { note(label + ".enabled"); }
    void onStart() override { note(label + ".start"); }
    void onPhysicsStep() override { note(label + ".physics"); }
    void onUpdate() override {
        note(label + ".update");
        if (!actInUpdate) return;
        actInUpdate = false;
        if (victim) world().destroy(victim);
        if (!nextScene.empty()) world().loadScene(nextScene);
    }
    void onLateUpdate() override { note(label + ".late"); }
    void onGui() override { note(label + ".gui"); }
    void onDisabled() override { note(label + ".disabled"); }
    void onDestroyed() override { note(label + ".destroyed"); }
    void onPointerDown(const tw::PointerEvent& e) override { note(label + ".down " + std::to_string(e.pointerId)); }
    void onPointerDrag(const tw::PointerEvent& e) override { note(label + ".drag " + std::to_string(e.pointerId)); }
    void onPointerUp(const tw::PointerEvent& e) override {
        note(label + ".up " + std::to_string(e.pointerId));
        if (victim) world().destroy(victim);
    }

    void timed() { note(label + ".timed"); }
    void tweenUpdate(float) { note(label + ".tweenUpdate"); }
    void tweenDone() { note(label + ".tweenDone"); }
    tw::Routine waitAFrame() {
        note(label + ".routine begun");
        co_await tw::NextFrame{};
        note(label + ".routine resumed");
    }
};

std::string testDataDir() { return TW_TEST_DATA_DIR; }

class FrameOrderTest : public ::testing::Test {
protected:
    void SetUp() override { gEvents.clear(); }
    twtest::TestWorld w{[] {
        auto o = twtest::testOptions();
        o.assetDir = testDataDir();
        return o;
    }()};
    Recorder* addRecorder(const std::string& label) {
        return w->createObject(label)->addComponent<Recorder>();
    }
};

TEST_F(FrameOrderTest, OneFrameRunsEveryMomentInTheWrittenOrder) {
    w->types().add<Recorder>("Recorder");
    Recorder* a = addRecorder("A");
    Recorder* b = addRecorder("B");
    w.stepFrame(0.04f);  // both started; 0.04 s owes exactly two physics steps per frame

    // Deferred work set up between frames, all due in the next one.
    a->startRoutine("waitAFrame");
    a->invoke("timed", 0);
    tw::TweenDef t;
    t.target = a->gameObject();
    t.property = tw::TweenProperty::Value;
    t.duration = 0.001f;
    t.onUpdate = "tweenUpdate";
    t.onComplete = "tweenDone";
    a->tween(t);
    a->actInUpdate = true;
    a->victim = b->gameObject();
    a->nextScene = "FrameOrderNext";
    ASSERT_EQ(gEvents.back(), "A.routine begun");  // ran at once up to its first wait
    gEvents.clear();

    w.stepFrame(0.04f);
    const std::vector<std::string> expected{
        "A.physics", "B.physics", "A.physics", "B.physics",  // physics steps first
        "A.update",                                           // B is marked: no more moments
        "A.routine resumed", "A.timed", "A.tweenUpdate", "A.tweenDone",
        "A.late", "A.gui",
        "B.disabled", "B.destroyed",                          // end of frame: the marked go
        "A.disabled", "A.destroyed",                          // then the scene load
        "N.created", "N.enabled",
    };
    EXPECT_EQ(gEvents, expected);
    EXPECT_EQ(w->sceneName(), "FrameOrderNext");

    gEvents.clear();
    w.stepFrame(0.04f);
    const std::vector<std::string> next{"N.start", "N.physics", "N.physics", "N.update", "N.late", "N.gui"};
    EXPECT_EQ(gEvents, next);
}

TEST_F(FrameOrderTest, StartComesBeforeTheFirstPhysicsStepAndWaitsForTheBehaviourToBeEnabled) {
    addRecorder("A");
    Recorder* b = addRecorder("B");
    b->setEnabled(false);
    EXPECT_EQ(gEvents, (std::vector<std::string>{"A.created", "A.enabled", "B.created", "B.enabled", "B.disabled"}));
    gEvents.clear();
    w.stepFrame(0.02f);
    w.stepFrame(0.02f);
    EXPECT_EQ(gEvents, (std::vector<std::string>{"A.start", "A.physics", "A.update", "A.late", "A.gui", "A.physics",
                                                  "A.update", "A.late", "A.gui"}));
    b->setEnabled(true);
    gEvents.clear();
    w.stepFrame(0.02f);
    EXPECT_EQ(gEvents, (std::vector<std::string>{"B.start", "A.physics", "B.physics", "A.update", "B.update", "A.late",
                                                  "B.late", "A.gui", "B.gui"}));
    // Disabling and enabling again gives the moments again, but never a second start.
    b->setEnabled(false);
    b->setEnabled(true);
    gEvents.clear();
    w.stepFrame(0.02f);
    EXPECT_EQ(std::count(gEvents.begin(), gEvents.end(), "B.start"), 0);
    EXPECT_EQ(std::count(gEvents.begin(), gEvents.end(), "B.update"), 1);
}

TEST_F(FrameOrderTest, PhysicsStepsFollowScaledTimeAndAreCappedForASlowFrame) {
    addRecorder("A");
    w.stepFrame(0.02f);
    auto steps = [&](float dt) {
        gEvents.clear();
        w.stepFrame(dt);
        return std::count(gEvents.begin(), gEvents.end(), "A.physics");
    };
    EXPECT_EQ(steps(0.1f), 5);
    w->time().timeScale = 0.5f;
    EXPECT_EQ(steps(0.08f), 2);
    w->time().timeScale = 0;
    EXPECT_EQ(steps(0.1f), 0);
    w->time().timeScale = 1;
    EXPECT_EQ(steps(5.0f), tw::World::kMaxPhysicsSteps);  // no spiral
    EXPECT_EQ(steps(0.02f), 1);                            // and no debt left behind
}

// How long a 0.1 s wait of game time takes in frames of 1/60 s at each time scale.
TEST_F(FrameOrderTest, RoutineWaitsAndTimedCallsStretchWithTheTimeScale) {
    struct Case {
        float scale;
        float wait;
        int frames;  // expected frames until both have fired
    };
    const Case cases[] = {
        {1.0f, 0.1f, 6},      // normal play
        {0.1f, 0.1f, 60},     // the tutorial's slow motion: 0.1 s takes a second
        {0.01f, 0.1f, 600},   // the HUD's pause button: a hundred times slower
        {0.5f, 0.25f, 30},    // an in-between scale, another wait
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        twtest::TestWorld tw;
        tw::GameObject* g = tw->createObject("Waiter");
        struct Waiter : tw::Behaviour {
            std::string_view typeName() const override { return "Waiter"; }
            const tw::MethodTable& methods() const override {
                static const tw::MethodTable table{tw::method<&Waiter::ring>("ring")};
                return table;
            }
            long long routineFrame = -1, timedFrame = -1;
            float wait = 0;
            void ring() { timedFrame = world().time().frameCount; }
            tw::Routine sleep() {
                co_await tw::WaitSeconds{wait};
                routineFrame = world().time().frameCount;
            }
        };
        auto* wt = g->addComponent<Waiter>();
        wt->wait = c.wait;
        tw.stepFrame();
        tw->time().timeScale = c.scale;
        const long long start = tw->time().frameCount;
        wt->startRoutine(wt->sleep());
        wt->invoke("ring", c.wait);
        for (int i = 0; i < c.frames * 2 && (wt->routineFrame < 0 || wt->timedFrame < 0); ++i) tw.stepFrame();
        EXPECT_NEAR(wt->routineFrame - start, c.frames, 1);
        EXPECT_NEAR(wt->timedFrame - start, c.frames, 1);
    }
}

TEST_F(FrameOrderTest, NothingOnGameTimeElapsesAtTimeScaleZeroButRealTimeWaitsDo) {
    struct Sleeper : tw::Behaviour {
        std::string_view typeName() const override { return "Sleeper"; }
        const tw::MethodTable& methods() const override {
            static const tw::MethodTable table{tw::method<&Sleeper::ring>("ring")};
            return table;
        }
        bool game = false, real = false, rang = false;
        void ring() { rang = true; }
        tw::Routine onGameTime() { co_await tw::WaitSeconds{0.1f}; game = true; }
        tw::Routine onRealTime() { co_await tw::WaitRealSeconds{0.1f}; real = true; }
    };
    auto* s = w->createObject("S")->addComponent<Sleeper>();
    w.stepFrame();
    w->time().timeScale = 0;
    s->startRoutine(s->onGameTime());
    s->startRoutine(s->onRealTime());
    s->invoke("ring", 0.1f);
    const double frozenAt = w->time().time;
    w->runFrames(1000, 1.0f / 60);
    EXPECT_FALSE(s->game);
    EXPECT_FALSE(s->rang);
    EXPECT_TRUE(s->real);
    EXPECT_EQ(w->time().time, frozenAt);
    w->time().timeScale = 1;
    w->runFrames(7, 1.0f / 60);
    EXPECT_TRUE(s->game);
    EXPECT_TRUE(s->rang);
}

TEST_F(FrameOrderTest, PointerEventsBetweenFramesReachControlsAtTheStartOfTheNextFrame) {
    using Phase = tw::World::PointerPhase;
    w->types().add<Recorder>("Recorder");
    Recorder* a = addRecorder("A");
    Recorder* b = addRecorder("B");
    w.stepFrame(0.02f);
    gEvents.clear();

    // Ids tell the events apart; B's drag comes after A's up, which destroys B.
    w->pointerEvent(a->gameObject(), Phase::Down, {{10, 10}, {}, 1});
    w->pointerEvent(a->gameObject(), Phase::Drag, {{12, 10}, {2, 0}, 2});
    w->pointerEvent(b->gameObject(), Phase::Drag, {{12, 10}, {}, 3});
    a->victim = b->gameObject();
    w->pointerEvent(a->gameObject(), Phase::Up, {{12, 10}, {}, 4});
    w->pointerEvent(b->gameObject(), Phase::Drag, {{12, 10}, {}, 5});
    EXPECT_TRUE(gEvents.empty());  // nothing is handed over between frames

    w.stepFrame(0.02f);
    const std::vector<std::string> expected{
        "A.down 1", "A.drag 2", "B.drag 3", "A.up 4",  // queued order, before anything else
        "A.physics", "A.update", "A.late", "A.gui",    // B is marked: no drag 5, no more moments
        "B.disabled", "B.destroyed",
    };
    EXPECT_EQ(gEvents, expected);

    // An event still queued when its object is torn down with the scene is dropped.
    a->victim = nullptr;
    w->pointerEvent(a->gameObject(), Phase::Down, {{10, 10}, {}, 6});
    ASSERT_TRUE(w->loadSceneNow("FrameOrderNext"));
    gEvents.clear();
    w.stepFrame(0.02f);
    EXPECT_EQ(std::count(gEvents.begin(), gEvents.end(), "A.down 6"), 0);
    EXPECT_EQ(gEvents.front(), "N.start");
}

TEST_F(FrameOrderTest, SceneLoadRequestedMidFrameWaitsForTheEndOfThatFrame) {
    w->types().add<Recorder>("Recorder");
    Recorder* a = addRecorder("A");
    w.stepFrame();
    static bool sawOldScene;  // the watcher is gone with its scene when we look
    sawOldScene = false;
    struct Late : tw::Behaviour {
        std::string_view typeName() const override { return "Late"; }
        void onLateUpdate() override { sawOldScene = world().find("A") != nullptr && world().sceneName().empty(); }
    };
    w->createObject("Late")->addComponent<Late>();
    w.stepFrame();
    a->actInUpdate = true;
    a->nextScene = "FrameOrderNext";
    w.stepFrame();
    EXPECT_TRUE(sawOldScene);  // late update of that frame still ran in the old scene
    EXPECT_EQ(w->sceneName(), "FrameOrderNext");
    EXPECT_EQ(w->find("A"), nullptr);
    EXPECT_NE(w->find("N"), nullptr);
    EXPECT_FALSE(w->sceneLoadPending());
}

}  // namespace
