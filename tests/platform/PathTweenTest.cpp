// Path tweens: paths through points, parts with length-proportional durations, relative
// placement, facing along the path, locked axes, closed paths, control by tween and object.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Path.h"
#include "platform/PathTween.h"
#include "platform/Tween.h"
#include "platform/World.h"
#include "support/TestWorld.h"

namespace {

constexpr float kDt = 0.125f;  // a power of two: part ends fall exactly on frame ends

// Waits on a path tween and notes the frame it resumed in.
class Waiter : public tw::Behaviour {
public:
    std::shared_ptr<tw::PathTween> tween;
    long long resumedFrame = -1;
    std::string_view typeName() const override { return "Waiter"; }
    tw::Routine wait() {
        co_await tween->waitForCompletion();
        resumedFrame = world().time().frameCount;
    }
};

class PathTweenTest : public ::testing::Test {
protected:
    twtest::TestWorld w;
    tw::GameObject* obj = w->createObject("Mover");

    // Segments of 10 (along x) and 30 (along y) units.
    static tw::Path lShape() { return tw::Path({{0, 0, 0}, {10, 0, 0}, {10, 30, 0}}); }
    std::shared_ptr<tw::PathTween> add(tw::Path p, float duration, bool speedBased = false, tw::Ease e = tw::Ease::linear) {
        tw::PathTweenDef d;
        d.target = obj;
        d.path = std::move(p);
        d.duration = duration;
        d.speedBased = speedBased;
        d.ease = e;
        d.paused = true;
        d.autoKill = false;
        return w->pathTweens().add(std::move(d));
    }
    // Frames until the tween completes (at most `limit`).
    int framesToComplete(tw::PathTween& t, int limit = 1000) {
        int n = 0;
        while (!t.isComplete() && n < limit) { w.stepFrame(kDt); ++n; }
        return n;
    }
    tw::Vec3 pos() const { return obj->transform().position(); }
};

TEST_F(PathTweenTest, PartsLastTheirShareOfThePathLengthInTimeAndSpeedModes) {
    struct Case {
        bool speedBased;
        float durationValue;  // seconds, or units per second
        int from, to;
        float seconds;        // expected length of the part
        tw::Vec3 end;
    };
    const Case cases[] = {
        // speedBased, value, from, to, seconds, end
        {false, 8, 0, 1, 2, {10, 0, 0}},     // 10 of 40 units: a quarter of 8 s
        {false, 8, 1, 2, 6, {10, 30, 0}},    // 30 of 40 units
        {false, 8, 1, -1, 6, {10, 30, 0}},   // −1 as the end is the last point
        {false, 8, -1, 1, 2, {10, 0, 0}},    // −1 as the start is the first point
        {false, 8, -1, -1, 8, {10, 30, 0}},  // the whole path
        {true, 5, 0, 1, 2, {10, 0, 0}},      // 10 units at 5 per second
        {true, 5, 1, -1, 6, {10, 30, 0}},    // 30 units at 5 per second
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.speedBased << " " << c.from << ".." << c.to);
        obj->transform().setPosition({});
        auto t = add(lShape(), c.durationValue, c.speedBased);
        t->play();
        t->restrictToPart(c.from, c.to);
        EXPECT_FLOAT_EQ(t->partDuration(), c.seconds);
        EXPECT_EQ(framesToComplete(*t), static_cast<int>(c.seconds / kDt));
        EXPECT_NEAR(distance(pos(), c.end), 0, 1e-4f);
        t->kill();
    }
}

TEST_F(PathTweenTest, EaseAppliesOverThePartNotTheWholePath) {
    auto t = add(lShape(), 8, false, tw::Ease::easeInOutQuad);
    t->play();
    t->restrictToPart(1, 2);  // 6 s over the 30-unit leg
    w->runFrames(12, kDt);    // 1.5 s: a quarter of the part, eased to 1/8 of it
    EXPECT_NEAR(pos().y, 30 * 0.125f, 1e-3f);
    w->runFrames(12, kDt);    // half way
    EXPECT_NEAR(pos().y, 15, 1e-3f);
}

TEST_F(PathTweenTest, RelativePathStartsWhereThePropertyIsWhenItStarts) {
    obj->transform().setPosition({100, 0, 0});
    tw::Path p = lShape();
    p.setRelative();
    auto t = add(p, 4);
    obj->transform().setPosition({100, 5, 0});  // moved again before the first play
    t->play();
    framesToComplete(*t);
    EXPECT_NEAR(distance(pos(), {110, 35, 0}), 0, 1e-4f);
    EXPECT_NEAR(distance(t->origin(), {100, 5, 0}), 0, 1e-4f);
}

TEST_F(PathTweenTest, CurvedPathPassesEveryPointBendsBetweenThemAndKeepsItsSpeed) {
    tw::Path curve({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}}, tw::Path::Type::Curved);
    EXPECT_GT(curve.length(), 20.0f);  // longer than the straight legs
    EXPECT_LT(curve.length(), 25.0f);
    auto t = add(curve, 4, true);  // 4 units per second
    t->play();
    t->restrictToPart(0, 1);
    const int half = static_cast<int>(t->partDuration() / kDt / 2);
    w->runFrames(half, kDt);
    EXPECT_LT(pos().z, -0.1f);  // it swings out before turning towards the third point
    framesToComplete(*t);
    EXPECT_NEAR(distance(pos(), {10, 0, 0}), 0, 1e-4f);

    // Constant speed along the curve: the distance covered per frame stays at 4 × dt.
    t->restrictToPart(1, 2);
    tw::Vec3 last = pos();
    for (int i = 0; i < 20; ++i) {
        w.stepFrame(kDt);
        EXPECT_NEAR(distance(pos(), last), 4 * kDt, 0.01f) << "frame " << i;
        last = pos();
    }
}

TEST_F(PathTweenTest, LookAheadIsKeptWithinItsRange) {
    struct Case { float given, kept; };
    const Case cases[] = {
        // given, kept
        {0, 0.0001f},       // zero would look at the object's own position
        {-3, 0.0001f},      // negative: clamped up
        {0.25f, 0.25f},     // inside the range: unchanged
        {1, 0.9999f},       // a whole path ahead is the end point itself
        {NAN, 0.0001f},     // garbage from data
    };
    for (const Case& c : cases) {
        tw::Path p = lShape();
        p.orientToPath(c.given);
        EXPECT_FLOAT_EQ(p.lookAhead(), c.kept) << c.given;
    }
}

TEST_F(PathTweenTest, ClosedPathEndsBackAtTheFirstPointThroughTheClosingSegment) {
    tw::Path square({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}});
    square.closePath();
    EXPECT_EQ(square.segmentCount(), 4);
    EXPECT_FLOAT_EQ(square.length(), 40);
    EXPECT_FLOAT_EQ(square.distanceAtPoint(4), 40);
    auto t = add(square, 8);
    t->play();
    t->restrictToPart(3, -1);  // the closing segment: a quarter of the path
    EXPECT_FLOAT_EQ(t->partDuration(), 2);
    w->runFrames(8, kDt);
    EXPECT_NEAR(distance(pos(), {0, 0, 5}), 0, 1e-4f);
    framesToComplete(*t);
    EXPECT_NEAR(distance(pos(), {0, 0, 0}), 0, 1e-4f);
}

TEST_F(PathTweenTest, FacesAlongThePathAndLockedAxesKeepTheirValues) {
    // Up a ramp along +x: facing follows x; a locked y position keeps the object level,
    // and then it faces straight along x, not up the ramp.
    obj->transform().setPosition({0, 2, 0});
    tw::Path ramp({{0, 2, 0}, {20, 12, 0}});
    ramp.orientToPath(0.1f).lockPosition(tw::PathAxisY);
    auto t = add(ramp, 4);
    t->play();
    w->runFrames(8, kDt);  // a quarter of the way
    EXPECT_NEAR(pos().x, 5, 1e-3f);
    EXPECT_FLOAT_EQ(pos().y, 2);
    tw::Vec3 f = obj->transform().forward();
    EXPECT_NEAR(f.x, 1, 1e-3f);
    EXPECT_NEAR(f.y, 0, 1e-3f);

    // A locked yaw keeps the heading the object had while the path turns it.
    t->kill();
    obj->transform().setPosition({});
    obj->transform().setEulerAngles({0, 0, 0});
    tw::Path side({{0, 0, 0}, {10, 0, 0}});
    side.orientToPath(0.1f, tw::PathAxisY);
    auto u = add(side, 2);
    u->play();
    w->runFrames(4, kDt);
    EXPECT_NEAR(obj->transform().forward().z, 1, 1e-3f);
    EXPECT_NEAR(pos().x, 2.5f, 1e-3f);
}

TEST_F(PathTweenTest, PauseTimeScaleAndKillControlOneTweenOrEveryTweenOfAnObject) {
    tw::GameObject* other = w->createObject("Other");
    auto t = add(lShape(), 8);
    tw::PathTweenDef d;
    d.target = other;
    d.path = lShape();
    d.duration = 8;
    auto o = w->pathTweens().add(d);  // not created paused: runs from its first frame
    t->play();

    w->runFrames(4, kDt);  // 0.5 s
    EXPECT_NEAR(pos().x, 2.5f, 1e-4f);
    w->pathTweens().pause(obj);  // only this object's tweens
    EXPECT_TRUE(t->isPaused());
    EXPECT_FALSE(o->isPaused());
    w->runFrames(4, kDt);
    EXPECT_NEAR(pos().x, 2.5f, 1e-4f);
    EXPECT_NEAR(other->transform().position().x, 5, 1e-4f);

    w->pathTweens().play(obj);
    t->setTimeScale(0.5f);
    w->runFrames(8, kDt);  // 1 s at half speed: 0.5 s of path time
    EXPECT_NEAR(pos().x, 5, 1e-4f);
    t->setTimeScale(-2);  // nonsense counts as standing still
    EXPECT_EQ(t->timeScale(), 0);

    w->pathTweens().kill(obj);
    EXPECT_TRUE(t->isKilled());
    EXPECT_EQ(w->pathTweens().countOn(obj), 0u);
    EXPECT_EQ(w->pathTweens().countOn(other), 1u);
    t->play();  // a killed tween stays dead
    t->setTimeScale(1);
    w->runFrames(4, kDt);
    EXPECT_NEAR(pos().x, 5, 1e-4f);
}

TEST_F(PathTweenTest, RoutineWaitResumesTheFrameAfterCompletionOrKill) {
    auto* waiter = obj->addComponent<Waiter>();
    auto t = add(tw::Path({{0, 0, 0}, {1, 0, 0}}), 1);
    t->play();
    waiter->tween = t;
    waiter->startRoutine(waiter->wait());
    const long long start = w->time().frameCount;
    w->runFrames(8, kDt);  // completes in the 8th frame
    EXPECT_TRUE(t->isComplete());
    EXPECT_EQ(waiter->resumedFrame, -1);
    w.stepFrame(kDt);
    EXPECT_EQ(waiter->resumedFrame, start + 9);

    // A kept tween that is killed mid-part releases its waiter too.
    t->restrictToPart(0, 1);
    waiter->resumedFrame = -1;
    waiter->startRoutine(waiter->wait());
    w->runFrames(2, kDt);
    t->kill();
    w->runFrames(2, kDt);
    EXPECT_NE(waiter->resumedFrame, -1);
}

TEST_F(PathTweenTest, AutoKilledAndOrphanedTweensLeaveTheSystem) {
    tw::PathTweenDef d;
    d.target = obj;
    d.path = lShape();
    d.duration = 1;
    auto t = w->pathTweens().add(d);  // autoKill by default
    w->runFrames(8, kDt);
    EXPECT_TRUE(t->isComplete());
    EXPECT_TRUE(t->isKilled());
    EXPECT_EQ(w->pathTweens().count(), 0u);

    auto kept = add(lShape(), 4);
    kept->play();
    w->destroy(obj);
    w->runFrames(2, kDt);  // its object is gone: no crash, the tween ends
    EXPECT_TRUE(kept->isKilled());
    EXPECT_EQ(w->pathTweens().count(), 0u);
}

TEST_F(PathTweenTest, RunsAfterThePlainTweensOfTheFrame) {
    // Both move the object in every frame; what the frame leaves is the path tween's.
    tw::TweenDef plain;
    plain.target = obj;
    plain.to = {0, 0, 100};
    plain.duration = 10;
    plain.ease = tw::Ease::linear;
    w->tweens().add(plain);
    auto t = add(lShape(), 8);
    t->play();
    w->runFrames(4, kDt);
    EXPECT_NEAR(distance(pos(), {2.5f, 0, 0}), 0, 1e-4f);
}

}  // namespace
