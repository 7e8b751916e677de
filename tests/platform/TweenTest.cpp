// Tweens: duration and speed, delay, world and local space, callbacks by name, stopping,
// the "from" form and rotations the shortest way.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Tween.h"
#include "platform/World.h"
#include "support/TestWorld.h"

namespace {

// Receives tween callbacks by name.
class Listener : public tw::Behaviour {
public:
    std::vector<float> values;
    std::vector<tw::Vec3> vectors;
    std::vector<std::string> done;
    std::string_view typeName() const override { return "Listener"; }
    // Maps the strings used by the tests in onUpdate and onComplete to members. The table is a
    // function-local static, so it is built on the first call and shared by every Listener.
    const tw::MethodTable& methods() const override {
        static const tw::MethodTable table{
            tw::method<&Listener::onValue>("onValue"),
            tw::method<&Listener::onVector>("onVector"),
            tw::method<&Listener::finished>("finished"),
        };
        return table;
    }
    void onValue(float v) { values.push_back(v); }
    void onVector(tw::Vec3 v) { vectors.push_back(v); }
    // Only the duration test sets onCompleteParams and checks the tag. The other tests complete
    // without parameters, so they check just how many entries arrive here.
    void finished(std::string tag) { done.push_back(tag); }
};

void expectVec(tw::Vec3 a, tw::Vec3 b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

class TweenTest : public ::testing::Test {
protected:
    twtest::TestWorld w;
    tw::GameObject* obj = nullptr;
    Listener* listener = nullptr;
    // Every test gets a fresh world. The listener sits on obj itself because a callback without a
    // named receiver goes to the tween's own target. The step runs one frame before any tween
    // exists, so the times in the tests count from their own first add.
    void SetUp() override {
        obj = w->createObject("Mover");
        listener = obj->addComponent<Listener>();
        w.stepFrame();
    }
    // Linear easing keeps the expected positions simple: start + (to - start) * elapsed /
    // duration. Tests adjust the returned definition before adding it.
    tw::TweenDef moveTo(tw::Vec3 to, float duration) {
        tw::TweenDef d;
        d.target = obj;
        d.property = tw::TweenProperty::Position;
        d.to = to;
        d.duration = duration;
        d.ease = tw::Ease::linear;
        return d;
    }
};

TEST_F(TweenTest, DurationFormArrivesOnTimeAndCompletesOnceByName) {
    tw::TweenDef d = moveTo({10, 0, 0}, 1);
    d.onComplete = "finished";
    d.onCompleteParams = std::string("arrived");
    w->tweens().add(d);
    // Fifty steps of 0.01 s are half the duration. One step moves 0.1, so the tolerance of 0.02
    // also catches a tween that is a single frame early or late.
    w.simulate(0.5, 0.01f);
    EXPECT_NEAR(obj->transform().position().x, 5, 0.02);
    EXPECT_TRUE(listener->done.empty());
    w.simulate(0.51, 0.01f);
    expectVec(obj->transform().position(), {10, 0, 0});
    EXPECT_EQ(listener->done, (std::vector<std::string>{"arrived"}));
    // Runs well past the end to show that a finished tween is removed and does not complete again.
    w.simulate(1);
    EXPECT_EQ(listener->done.size(), 1u);
    EXPECT_EQ(w->tweens().count(), 0u);
}

TEST_F(TweenTest, SpeedFormTakesDistanceOverSpeed) {
    obj->transform().setPosition({0, 0, 2});
    tw::TweenDef d = moveTo({0, 0, 12}, 99);  // the speed wins over the duration
    // From z 2 to 12 is a distance of 10, so at speed 5 the move takes 2 s. After 1 s z is 7; with
    // the 99 s duration it would be only about 2.1. The steps below stop at 1.98 s and then 2.02
    // s, on either side of the end.
    d.speed = 5;
    d.onComplete = "finished";
    w->tweens().add(d);
    w.simulate(1.0, 0.01f);
    EXPECT_NEAR(obj->transform().position().z, 7, 0.06);
    w.simulate(0.98, 0.01f);
    EXPECT_TRUE(listener->done.empty());
    w.simulate(0.04, 0.01f);
    EXPECT_EQ(listener->done.size(), 1u);
    EXPECT_NEAR(obj->transform().position().z, 12, 1e-4);
}

TEST_F(TweenTest, DelayHoldsStillAndTheStartIsTakenWhenTheDelayEnds) {
    tw::TweenDef d = moveTo({10, 0, 0}, 1);
    d.delay = 0.5f;
    w->tweens().add(d);
    w.simulate(0.3, 0.01f);
    expectVec(obj->transform().position(), {0, 0, 0});
    obj->transform().setPosition({4, 0, 0});  // moved by game code during the delay
    // The total is now 0.51 s, so the tween has run for about 0.01 s. It covers 4 to 10 in 1 s,
    // which puts x near 7 after another half second; a start captured at add time, x 0, would give
    // about 5.
    w.simulate(0.21, 0.01f);
    EXPECT_NEAR(obj->transform().position().x, 4, 0.1);  // starts from where it is now
    w.simulate(0.5, 0.01f);
    EXPECT_NEAR(obj->transform().position().x, 7, 0.1);
    w.simulate(0.5, 0.01f);
    EXPECT_NEAR(obj->transform().position().x, 10, 1e-4);
}

TEST_F(TweenTest, LocalAndWorldSpaceMoveTheSameChildDifferently) {
    tw::GameObject* parent = w->createObject("Parent");
    parent->transform().setPosition({100, 0, 0});
    parent->transform().setRotation(tw::Quat::euler(0, 90, 0));  // parent's x points along world -z
    obj->setParent(parent, false);
    obj->transform().setLocalPosition({0, 0, 0});

    tw::TweenDef local = moveTo({5, 0, 0}, 0.1f);
    local.local = true;
    w->tweens().add(local);
    w.simulate(0.2);
    expectVec(obj->transform().localPosition(), {5, 0, 0});
    expectVec(obj->transform().position(), {100, 0, -5});

    // The end point is now a world position, although the child still hangs under the turned
    // parent at x 100. To stand at world x 5 its local position has to become about (0, 0, -95).
    w->tweens().add(moveTo({5, 0, 0}, 0.1f));  // world
    w.simulate(0.2);
    expectVec(obj->transform().position(), {5, 0, 0});
}

TEST_F(TweenTest, PerUpdateCallbackGetsEachValueOnANamedObjectEndingOnTheEnd) {
    tw::GameObject* receiver = w->createObject("Receiver");
    auto* r = receiver->addComponent<Listener>();
    tw::TweenDef d;
    d.target = obj;
    d.property = tw::TweenProperty::Value;
    d.fromValue = 2;
    d.toValue = 4;
    d.duration = 0.5f;
    d.ease = tw::Ease::easeOutQuad;
    d.onUpdate = "onValue";
    d.onUpdateTarget = receiver;
    d.onComplete = "finished";
    d.onCompleteTarget = receiver;
    w->tweens().add(d);
    w.simulate(1);
    // Half a second at 60 updates per second gives about 30 values; one is left as slack for
    // rounding. The assertion also guards the index 14 used below.
    ASSERT_GE(r->values.size(), 29u);
    EXPECT_TRUE(listener->values.empty());  // only the named receiver hears it
    // This holds because easeOutQuad rises steadily; an easing that overshoots would fail here.
    for (size_t i = 1; i < r->values.size(); ++i) EXPECT_GE(r->values[i], r->values[i - 1]);
    EXPECT_FLOAT_EQ(r->values.back(), 4);
    // Index 14 is the fifteenth update, 0.25 s into 0.5 s. At half time easeOutQuad has covered
    // 0.75 of the way, so the value is 2 + 2 * 0.75 = 3.5.
    EXPECT_NEAR(r->values[14], tw::ease(tw::Ease::easeOutQuad, 2, 4, 15 / 30.0f), 0.02);
    EXPECT_EQ(r->done.size(), 1u);

    // Vector tweens report the vector.
    tw::TweenDef v = moveTo({1, 2, 3}, 0.1f);
    // No onUpdateTarget is set, so the call goes to obj's own listener.
    v.onUpdate = "onVector";
    w->tweens().add(v);
    w.simulate(0.2);
    ASSERT_FALSE(listener->vectors.empty());
    expectVec(listener->vectors.back(), {1, 2, 3});
}

TEST_F(TweenTest, StopAllOnAnObjectFreezesItWithoutCompletionAndSparesOthers) {
    tw::GameObject* other = w->createObject("Other");
    auto* otherListener = other->addComponent<Listener>();
    tw::TweenDef a = moveTo({10, 0, 0}, 1);
    a.onComplete = "finished";
    w->tweens().add(a);
    // The copy keeps the onComplete name, so a completion of either the move or the scale would
    // show up in obj's listener.
    tw::TweenDef s = a;
    s.property = tw::TweenProperty::Scale;
    s.to = {3, 3, 3};
    w->tweens().add(s);
    tw::TweenDef b = a;
    b.target = other;
    w->tweens().add(b);
    w.simulate(0.5, 0.01f);
    w->tweens().stopAll(obj);
    EXPECT_EQ(w->tweens().countOn(obj), 0u);
    const tw::Vec3 frozen = obj->transform().position();
    const tw::Vec3 frozenScale = obj->transform().localScale();
    // Brings the total to 1.5 s, past the 1 s duration, so an unstopped tween would have arrived
    // and completed by now.
    w.simulate(1, 0.01f);
    expectVec(obj->transform().position(), frozen);
    expectVec(obj->transform().localScale(), frozenScale);
    EXPECT_TRUE(listener->done.empty());
    expectVec(other->transform().position(), {10, 0, 0});
    EXPECT_EQ(otherListener->done.size(), 1u);
}

TEST_F(TweenTest, ScaleFromStartsAtTheGivenValueAndReturnsToTheCurrentOne) {
    obj->transform().setLocalScale({2, 2, 2});
    tw::TweenDef d;
    d.target = obj;
    d.property = tw::TweenProperty::Scale;
    d.to = {0, 0, 0};
    // Swaps the ends: the scale starts at to, which is 0, and runs up to the 2 it had before.
    // After one step of 0.01 s it is 0.02, and at half time 1.
    d.from = true;
    d.duration = 1;
    d.ease = tw::Ease::linear;
    w->tweens().add(d);
    w.stepFrame(0.01f);
    EXPECT_NEAR(obj->transform().localScale().x, 0.02, 1e-3);
    w.simulate(0.49, 0.01f);
    EXPECT_NEAR(obj->transform().localScale().y, 1, 0.02);
    w.simulate(0.6, 0.01f);
    expectVec(obj->transform().localScale(), {2, 2, 2});
}

TEST_F(TweenTest, RotationGoesTheShortestWayAcrossZero) {
    struct Case {
        float fromYaw, toYaw;
        float maxTurn;  // the largest angle the tween may sweep
    };
    const Case cases[] = {
        {350, 10, 20},    // across zero upwards, not back through 180
        {10, 350, 20},    // across zero downwards
        {90, 270, 180},   // exactly opposite: either way is 180
        {0, 720 + 30, 30},  // whole turns in the end value are not travelled
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.fromYaw) + " -> " + std::to_string(c.toYaw));
        obj->transform().setRotation(tw::Quat::euler(0, c.fromYaw, 0));
        tw::TweenDef d;
        d.target = obj;
        d.property = tw::TweenProperty::Rotation;
        d.to = {0, c.toYaw, 0};
        d.duration = 1;
        d.ease = tw::Ease::linear;
        w->tweens().add(d);
        float maxDev = 0;
        // 110 steps of 0.01 s outlast the 1 s duration, so the tween has ended before the next
        // case turns the same object.
        for (int i = 0; i < 110; ++i) {
            w.stepFrame(0.01f);
            float y = obj->transform().eulerAngles().y;
            // The remainder folds the difference into -180 to 180, so a yaw of 10 seen from 350
            // counts as 20, not 340. The final check folds the same way, which makes 30 equal to
            // 750.
            float dev = std::fabs(std::remainder(y - c.fromYaw, 360.0f));
            maxDev = std::max(maxDev, dev);
        }
        EXPECT_LE(maxDev, c.maxTurn + 0.01f);
        EXPECT_NEAR(std::remainder(obj->transform().eulerAngles().y - c.toYaw, 360.0f), 0, 1e-2);
    }
}

TEST_F(TweenTest, TimeScaleFreezesTweensUnlessTheyIgnoreIt) {
    tw::GameObject* ui = w->createObject("PausePanel");
    w->tweens().add(moveTo({10, 0, 0}, 1));
    tw::TweenDef d = moveTo({10, 0, 0}, 1);
    d.target = ui;
    d.ignoreTimeScale = true;
    w->tweens().add(d);
    w->time().timeScale = 0;
    // These frames add up to 2 s of unscaled time, twice the duration, while no scaled time
    // passes.
    w->runFrames(120, 1.0f / 60);
    expectVec(obj->transform().position(), {0, 0, 0});
    expectVec(ui->transform().position(), {10, 0, 0});
}

TEST_F(TweenTest, DestroyedTargetDropsItsTweenWithoutCompletion) {
    tw::GameObject* doomed = w->createObject("Doomed");
    tw::TweenDef d = moveTo({10, 0, 0}, 1);
    d.target = doomed;
    d.onComplete = "finished";
    // The receiver outlives the doomed target, so an empty list means that no completion was sent,
    // not that nobody was there to hear it.
    d.onCompleteTarget = obj;
    w->tweens().add(d);
    w.simulate(0.2);
    w->destroy(doomed);
    w.simulate(2);
    EXPECT_TRUE(listener->done.empty());
    EXPECT_EQ(w->tweens().count(), 0u);
}

// A callback that starts tweens (chained animations) must not disturb the call in progress:
// every behaviour of the receiver still hears the same name.
TEST_F(TweenTest, CallbackThatStartsManyTweensDoesNotDisturbTheCallInProgress) {
    struct Chainer : tw::Behaviour {
        std::string_view typeName() const override { return "Chainer"; }
        const tw::MethodTable& methods() const override {
            static const tw::MethodTable table{tw::method<&Chainer::onValue>("onValue")};
            return table;
        }
        void onValue(float) {
            // onValue comes with every update, so the flag limits the burst to the first call.
            if (started) return;
            started = true;
            // Starting this many from inside a callback makes it likely that storage has to grow
            // meanwhile. A reference to the running tween or its method name, held across the
            // call, could then dangle.
            for (int i = 0; i < 200; ++i) {
                tw::TweenDef d;
                d.target = gameObject();
                d.property = tw::TweenProperty::Value;
                d.duration = 10;
                d.name = "chained tween with a name long enough to live on the heap " + std::to_string(i);
                tween(d);
            }
        }
        bool started = false;
    };
    tw::GameObject* g = w->createObject("Chain");
    g->addComponent<Chainer>();
    auto* second = g->addComponent<Listener>();  // after the chainer on the same object
    tw::TweenDef d;
    d.target = g;
    d.property = tw::TweenProperty::Value;
    d.duration = 1;
    d.onUpdate = "onValue";
    w->tweens().add(d);
    w.stepFrame();
    EXPECT_EQ(second->values.size(), 1u);
    // The first tween plus the 200 chained ones. None can have ended after a single frame, as they
    // last 1 s and 10 s.
    EXPECT_EQ(w->tweens().count(), 201u);
}

}  // namespace
