// Routines (coroutines owned by a behaviour) and timed calls by method name, on game time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/World.h"
#include "support/TestWorld.h"

namespace {

// A behaviour with named methods and routines that note what ran, and when.
class Clock : public tw::Behaviour {
public:
    std::vector<std::string> calls;
    std::vector<double> ringTimes;
    int liveGuards = 0;  // frames of routines still alive hold one each
    // Points at the object's own counter unless a test redirects it. A test that destroys the
    // Clock must aim it at an int of its own, because the counter is read after the Clock is gone.
    int* guards = &liveGuards;

    std::string_view typeName() const override { return "Clock"; }
    const tw::MethodTable& methods() const override {
        // Built on the first call and shared by all Clocks. The strings are the names that invoke
        // and startRoutine are given in the tests, so a new method called by name needs an entry
        // here.
        static const tw::MethodTable table{
            tw::method<&Clock::ring>("ring"),
            tw::method<&Clock::chime>("chime"),
            tw::method<&Clock::countdown>("countdown"),
            tw::method<&Clock::selfStopping>("selfStopping"),
            tw::method<&Clock::again>("again"),
        };
        return table;
    }
    void ring() {
        calls.push_back("ring");
        ringTimes.push_back(world().time().time);
    }
    void chime() { calls.push_back("chime"); }
    void again() {
        calls.push_back("again");
        // The limit counts all entries in calls, not just "again". Starting from an empty list,
        // the runs that bring it to 1 and 2 re-arm and the third stops.
        if (calls.size() < 3) invoke("again", 0.1f);  // re-arms itself, as game code does
    }

    // Counts up when a routine's body starts and down when its frame goes, whether the body ended
    // or was destroyed while waiting. The int must outlive the frame.
    struct Guard {
        int* n;
        explicit Guard(int* p) : n(p) { ++*n; }
        ~Guard() { --*n; }
    };
    // Started by name with an argument.
    tw::Routine countdown(int from) {
        // A local of the coroutine lives in its frame across each co_await. guards is read when
        // the body starts, so redirecting it later has no effect on this routine.
        Guard g(guards);
        // From 3 the entries fall at about 0, 0.1 and 0.2 s, with "liftoff" at 0.3 s. A start of 0
        // or less goes straight to "liftoff" without waiting.
        for (int i = from; i > 0; --i) {
            calls.push_back("count " + std::to_string(i));
            co_await tw::WaitSeconds{0.1f};
        }
        calls.push_back("liftoff");
    }
    tw::Routine selfStopping() {
        calls.push_back("before stop");
        co_await tw::NextFrame{};
        // The call returns into the frame that is still running, so the body goes on to the next
        // co_await. That wait must be the one it never comes back from.
        stopAllRoutines();
        co_await tw::NextFrame{};
        calls.push_back("after stop");
    }
};

class RoutineTest : public ::testing::Test {
protected:
    twtest::TestWorld w;
    Clock* clock = nullptr;
    void SetUp() override {
        clock = w->createObject("Clock")->addComponent<Clock>();
        // Game time has moved on before a test body begins, so tests that check times measure from
        // a start they read themselves.
        w.stepFrame();
    }
    int count(const std::string& what) const {
        return static_cast<int>(std::count(clock->calls.begin(), clock->calls.end(), what));
    }
};

TEST_F(RoutineTest, RoutineStartedByNameRunsAtOnceToItsFirstWaitThenOnGameTime) {
    clock->startRoutine("countdown", tw::Arg{3});
    EXPECT_EQ(clock->calls, (std::vector<std::string>{"count 3"}));  // before any frame
    EXPECT_EQ(w->routineCount(), 1u);
    w.simulate(0.05);
    EXPECT_EQ(clock->calls.size(), 1u);
    // This makes 0.35 s in all: the three waits of 0.1 s are over, with 0.05 s to spare for waits
    // that end a little late on a frame boundary.
    w.simulate(0.3);
    EXPECT_EQ(clock->calls, (std::vector<std::string>{"count 3", "count 2", "count 1", "liftoff"}));
    EXPECT_EQ(w->routineCount(), 0u);
    EXPECT_EQ(clock->liveGuards, 0);  // its frame was freed when it ended
}

TEST_F(RoutineTest, RoutineStartedDuringAFrameIsNotResumedInThatSameFrame) {
    struct Starter : tw::Behaviour {
        std::string_view typeName() const override { return "Starter"; }
        std::vector<long long> frames;
        bool go = false;
        tw::Routine twoFrames() {
            frames.push_back(world().time().frameCount);
            co_await tw::NextFrame{};
            frames.push_back(world().time().frameCount);
            co_await tw::NextFrame{};
            frames.push_back(world().time().frameCount);
        }
        void onUpdate() override {
            // The flag is cleared first so that one request starts one routine. Starting from
            // inside the update is the point: a routine pass later in the same frame could
            // otherwise resume it and record the same frame number twice.
            if (go) { go = false; startRoutine(twoFrames()); }
        }
    };
    auto* s = w->createObject("S")->addComponent<Starter>();
    w.stepFrame();
    s->go = true;
    // Three frames hold the three entries and the fourth is spare.
    w->runFrames(4, 1.0f / 60);
    ASSERT_EQ(s->frames.size(), 3u);
    EXPECT_EQ(s->frames[1], s->frames[0] + 1);
    EXPECT_EQ(s->frames[2], s->frames[0] + 2);
}

TEST_F(RoutineTest, WaitUntilResumesInTheFirstFrameItsConditionHolds) {
    bool open = false;
    long long resumedAt = -1;
    struct Gate : tw::Behaviour {
        std::string_view typeName() const override { return "Gate"; }
        tw::Routine wait(bool* open, long long* at) {
            // The lambda copies the pointer, not the bool, so it sees the test's later change.
            // Both pointers lead to locals of the test, which outlive the wait.
            co_await tw::WaitUntil{[open] { return *open; }};
            *at = world().time().frameCount;
        }
    };
    auto* g = w->createObject("G")->addComponent<Gate>();
    // The routine runs to its wait here with the condition false; -1 stays as the mark for "not
    // resumed".
    g->startRoutine(g->wait(&open, &resumedAt));
    w->runFrames(10, 1.0f / 60);
    EXPECT_EQ(resumedAt, -1);
    open = true;
    w.stepFrame();
    EXPECT_EQ(resumedAt, w->time().frameCount);
}

TEST_F(RoutineTest, RoutineEndsWithItsObjectWhetherDestroyedOrDeactivated) {
    struct Case {
        const char* how;
        bool destroy;  // else the object is deactivated
    };
    for (const Case c : {Case{"destroyed", true}, Case{"deactivated", false}}) {
        SCOPED_TRACE(c.how);
        // A fresh world per case keeps routineCount to this case's routine. The variable hides the
        // namespace of the same name, yet tw::Arg still compiles because lookup before :: ignores
        // variables.
        twtest::TestWorld tw;
        auto* k = tw->createObject("K")->addComponent<Clock>();
        tw.stepFrame();
        int frames = 0;
        // Must come before startRoutine, since the countdown picks up the pointer as it starts.
        // The count then stays readable after the Clock is destroyed.
        k->guards = &frames;
        k->startRoutine("countdown", tw::Arg{5});
        // At 0.15 s the countdown has noted 5 and 4 and sits in its second wait, so the case ends
        // it halfway.
        tw.simulate(0.15);
        ASSERT_EQ(frames, 1);
        const std::vector<std::string> before = k->calls;
        if (c.destroy) {
            // After the destroy and the next frame k dangles; only the reference, the world and
            // the local counter may be used.
            tw::Ref<Clock> ref = k;
            tw->destroy(k->gameObject());
            tw.stepFrame();
            EXPECT_FALSE(ref);
            EXPECT_EQ(tw->routineCount(), 0u);
            EXPECT_EQ(frames, 0);  // its frame was freed with it
        } else {
            k->gameObject()->setActive(false);
            // The four waits left need less than 0.5 s, so a routine still running would have
            // added to calls by now.
            tw.simulate(1.0);
            EXPECT_EQ(tw->routineCount(), 0u);
            EXPECT_EQ(frames, 0);  // destroyed, not merely parked
            EXPECT_EQ(k->calls, before);
            k->gameObject()->setActive(true);  // coming back does not revive it
            tw.simulate(1.0);
            EXPECT_EQ(k->calls, before);
        }
    }
}

// A routine's locals may reach its owner when they go (a guard that resets a flag on the
// behaviour): the frame must go while the owner still exists.
TEST_F(RoutineTest, RoutineFrameIsFreedBeforeItsOwnerWhenTheObjectIsDestroyed) {
    // Its destructor runs as the frame is freed and notes whether the reference to the owner still
    // holds at that moment.
    struct Watch {
        tw::Ref<tw::Behaviour> owner;
        bool* ownerAliveAtEnd;
        ~Watch() { *ownerAliveAtEnd = static_cast<bool>(owner); }
    };
    struct Holder : tw::Behaviour {
        std::string_view typeName() const override { return "Holder"; }
        tw::Routine hold(bool* aliveAtEnd) {
            Watch watch{this, aliveAtEnd};
            // Far longer than the test runs, so only destroying the object can end the frame.
            co_await tw::WaitSeconds{100};
        }
    };
    // Starts false, so the test also fails if the frame is never freed.
    bool aliveAtEnd = false;
    auto* h = w->createObject("H")->addComponent<Holder>();
    h->startRoutine(h->hold(&aliveAtEnd));
    w.stepFrame();
    w->destroy(h->gameObject());
    w.stepFrame();
    EXPECT_EQ(w->routineCount(), 0u);
    EXPECT_TRUE(aliveAtEnd);
}

TEST_F(RoutineTest, StopAllRoutinesFromInsideARoutineStopsItToo) {
    clock->startRoutine("selfStopping");
    clock->startRoutine("countdown", tw::Arg{3});
    // The first routine resumes a frame after its start and stops both, long before the
    // countdown's 0.3 s are up. Thirty frames make 0.5 s, enough for a surviving countdown to
    // reach "liftoff".
    w->runFrames(30, 1.0f / 60);
    EXPECT_EQ(count("before stop"), 1);
    EXPECT_EQ(count("after stop"), 0);
    EXPECT_EQ(count("liftoff"), 0);
    EXPECT_EQ(w->routineCount(), 0u);
    EXPECT_EQ(clock->liveGuards, 0);
}

TEST_F(RoutineTest, InvokeCallsOnceAfterTheDelayOfGameTime) {
    clock->invoke("ring", 0.5f);
    EXPECT_TRUE(clock->isInvoking("ring"));
    EXPECT_TRUE(clock->isInvoking());
    w.simulate(0.45);
    EXPECT_EQ(count("ring"), 0);
    // The two runs bracket the due time: nothing at 0.45 s, one call by 0.55 s.
    w.simulate(0.1);
    EXPECT_EQ(count("ring"), 1);
    EXPECT_FALSE(clock->isInvoking("ring"));
    w.simulate(2);
    EXPECT_EQ(count("ring"), 1);
}

TEST_F(RoutineTest, InvokeRepeatingCallsAtTheDelayThenEveryRateUntilCancelled) {
    const double t0 = w->time().time;
    clock->invokeRepeating("ring", 0.5f, 0.25f);
    // Ends between the fifth call at 1.5 s and a sixth at 1.75 s.
    w.simulate(1.53, 0.01f);
    ASSERT_EQ(count("ring"), 5);  // 0.5, 0.75, 1.0, 1.25, 1.5
    // A call may come up to one step of 0.01 s late, but lateness must not add up: the fifth call
    // is held to the same 0.011 s as the first.
    for (size_t i = 0; i < clock->ringTimes.size(); ++i)
        EXPECT_NEAR(clock->ringTimes[i] - t0, 0.5 + 0.25 * static_cast<double>(i), 0.011) << i;
    clock->cancelInvoke("ring");
    EXPECT_FALSE(clock->isInvoking("ring"));
    w.simulate(2);
    EXPECT_EQ(count("ring"), 5);
}

TEST_F(RoutineTest, CancelInvokeByNameLeavesOtherNamesAndCancelAllStopsEverything) {
    clock->invokeRepeating("ring", 0.1f, 0.1f);
    clock->invoke("chime", 0.3f);
    clock->cancelInvoke("ring");
    EXPECT_TRUE(clock->isInvoking("chime"));
    w.simulate(0.5);
    EXPECT_EQ(count("ring"), 0);
    EXPECT_EQ(count("chime"), 1);

    // calls keeps its entries from the first half, so a chime count that is still 1 at the end
    // means this second chime was cancelled.
    clock->invokeRepeating("ring", 0.1f, 0.1f);
    clock->invoke("chime", 0.3f);
    clock->cancelInvoke();
    EXPECT_FALSE(clock->isInvoking());
    w.simulate(0.5);
    EXPECT_EQ(count("ring"), 0);
    EXPECT_EQ(count("chime"), 1);
}

TEST_F(RoutineTest, NameWithNoReceiverIsNotAnErrorAndOtherCallsGoOn) {
    clock->invoke("noSuchMethod", 0.1f);
    clock->invoke("ring", 0.1f);
    clock->startRoutine("noSuchRoutine");
    w.simulate(0.2);
    EXPECT_EQ(count("ring"), 1);
    // The call without a receiver must leave the queue too, not wait there for a match.
    EXPECT_FALSE(clock->isInvoking());
    for (const auto& e : w->log().entries()) EXPECT_NE(e.level, tw::LogLevel::Error) << e.text;
}

TEST_F(RoutineTest, TimedCallsDueInTheSameFrameRunInDueOrderAndSelfReArmingWaits) {
    clock->invoke("chime", 0.3f);
    // Queued second but due first, so running in the order of queuing would give chime before
    // ring.
    clock->invoke("ring", 0.1f);
    w.stepFrame(0.5f);  // both are due in this one long frame
    EXPECT_EQ(clock->calls, (std::vector<std::string>{"ring", "chime"}));
    // Clearing is needed because again() stops by the length of calls; the two entries left from
    // above would make its first run the last.
    clock->calls.clear();
    clock->invoke("again", 0);
    w.stepFrame(0.01f);
    EXPECT_EQ(clock->calls.size(), 1u);  // the re-armed call is not run in the same pass
    // Time for the two re-armed calls, about 0.1 s apart; the third run does not re-arm, so the
    // count stays at 3.
    w.simulate(0.5);
    EXPECT_EQ(clock->calls.size(), 3u);
}

TEST_F(RoutineTest, TimedCallOnADestroyedObjectNeverRuns) {
    auto* other = w->createObject("Other")->addComponent<Clock>();
    other->invoke("ring", 0.1f);
    other->invokeRepeating("chime", 0.1f, 0.1f);
    // Both calls are still pending here. The pointer is not used after the next frame, which
    // completes the destruction.
    w->destroy(other->gameObject());
    w.stepFrame();
    w.simulate(1);  // a freed target is skipped, not called
    EXPECT_FALSE(w->isInvoking(nullptr));
}

// Disabling the behaviour, or deactivating its object, ends the calls it had; calls made
// after it is enabled again run as usual.
TEST_F(RoutineTest, TimedCallsEndWhenTheirBehaviourIsDisabledOrItsObjectDeactivated) {
    struct Case { const char* how; bool byObject; } cases[] = {
        {"component disabled", false},  // setEnabled(false) on the behaviour
        {"object deactivated", true},   // setActive(false) on its object
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        auto* other = w->createObject("Other")->addComponent<Clock>();
        w.stepFrame();
        other->invoke("ring", 0.1f);
        other->invokeRepeating("chime", 0.1f, 0.1f);
        if (c.byObject) other->gameObject()->setActive(false);
        else other->setEnabled(false);
        // Asked before any frame runs, so the calls must end within the disabling call itself.
        EXPECT_FALSE(other->isInvoking());
        w.simulate(0.5);
        EXPECT_TRUE(other->calls.empty());
        if (c.byObject) other->gameObject()->setActive(true);
        else other->setEnabled(true);
        // Calls that were merely held back would be due during this half second and show up in the
        // list.
        w.simulate(0.5);
        EXPECT_TRUE(other->calls.empty());  // ended, not paused
        other->invoke("ring", 0.1f);
        w.simulate(0.2);
        // The exact list also shows that the old repeating chime did not come back with the new
        // call.
        EXPECT_EQ(other->calls, (std::vector<std::string>{"ring"}));
        w->destroy(other->gameObject());
        w.stepFrame();
    }
}

TEST_F(RoutineTest, DelayedDestroyWaitsForGameTime) {
    tw::GameObject* g = w->createObject("Doomed");
    tw::Ref<tw::GameObject> ref = g;
    w->destroy(g, 0.5f);
    w.simulate(0.45);
    EXPECT_TRUE(ref);
    w->time().timeScale = 0;
    // About 1.7 s of frames pass with game time standing still, so the remaining 0.05 s of the
    // delay must not run down.
    w->runFrames(100, 1.0f / 60);
    EXPECT_TRUE(ref);
    w->time().timeScale = 1;
    w.simulate(0.1);
    EXPECT_FALSE(ref);
}

}  // namespace
