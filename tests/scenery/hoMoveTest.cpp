// The waypoint mover: speed and time modes, speed changes, the four loop types, stops,
// pausing, messages, set-up repairs, and starting and stopping from outside.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Animation.h"
#include "platform/World.h"
#include "scenery/hoMove.h"
#include "support/TestWorld.h"

namespace {

constexpr float kDt = 0.125f;  // a power of two: segment ends fall exactly on frame ends

// Notes the messages the mover sends to its object, with where and when they came.
class Recorder : public tw::Behaviour {
public:
    struct Entry {
        std::string what;
        tw::Vec3 pos;
        double time;
    };
    std::vector<Entry> got;

    std::string_view typeName() const override { return "Recorder"; }
    const tw::MethodTable& methods() const override {
        static const tw::MethodTable table{
            tw::method<&Recorder::Reached>("Reached"), tw::method<&Recorder::Plain>("Plain"),
            tw::method<&Recorder::OnObj>("OnObj"),     tw::method<&Recorder::OnText>("OnText"),
            tw::method<&Recorder::OnNum>("OnNum"),     tw::method<&Recorder::OnV2>("OnV2"),
            tw::method<&Recorder::OnV3>("OnV3"),       tw::method<&Recorder::Halt>("Halt"),
        };
        return table;
    }
    void note(std::string s) { got.push_back({std::move(s), transform().position(), world().time().time}); }
    void Reached(float i) { note("R" + std::to_string(static_cast<int>(i))); }
    void Plain() { note("plain"); }
    void OnObj(tw::GameObject* g) { note(std::string("obj:") + (g ? g->name() : "null")); }
    void OnText(std::string s) { note("text:" + s); }
    void OnNum(float f) { std::ostringstream o; o << "num:" << f; note(o.str()); }
    void OnV2(tw::Vec2 v) { std::ostringstream o; o << "v2:" << v.x << "," << v.y; note(o.str()); }
    void OnV3(tw::Vec3 v) { std::ostringstream o; o << "v3:" << v.x << "," << v.y << "," << v.z; note(o.str()); }
    void Halt() { note("halt"); gameObject()->getComponent<hoMove>()->Stop(); }

    // The waypoints reached, in order, from the "Reached" messages.
    std::vector<int> visits() const {
        std::vector<int> v;
        for (auto& e : got)
            if (e.what[0] == 'R') v.push_back(std::stoi(e.what.substr(1)));
        return v;
    }
    const Entry* first(const std::string& what) const {
        for (auto& e : got)
            if (e.what == what) return &e;
        return nullptr;
    }
};

std::string vec(tw::Vec3 v) {
    char b[96];
    std::snprintf(b, sizeof b, "[%g,%g,%g]", v.x, v.y, v.z);
    return b;
}

// One "Reached" message with the waypoint's number on every waypoint.
std::string reachedMessages(size_t n) {
    std::string s = "\"_messages\":[";
    for (size_t i = 0; i < n; ++i)
        s += (i ? "," : "") + std::string(R"({"message":["Reached"],"type":["Numeric"],"num":[)") + std::to_string(i) + "]}";
    return s + "]";
}

const std::vector<tw::Vec3> kLine = {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {30, 0, 0}};
const std::vector<tw::Vec3> kEll = {{0, 0, 0}, {10, 0, 0}, {10, 30, 0}};  // legs of 10 and 30

class hoMoveTest : public ::testing::Test {
protected:
    void SetUp() override { w->types().add<Recorder>("Recorder"); }

    // A path "<name>Path" with the points as its children, and a mover "<name>" on it.
    // `fields` are the mover's set-up values besides its path (JSON members, no braces).
    hoMove* build(const std::vector<tw::Vec3>& pts, const std::string& fields, const std::string& name = "Mover",
                  const std::string& extraComponents = "", tw::Vec3 start = {}) {
        std::string path = R"({"name":")" + name + R"(Path","components":[{"type":"PathManager"}],"children":[)";
        for (size_t i = 0; i < pts.size(); ++i)
            path += (i ? "," : "") + std::string(R"({"name":"W)") + std::to_string(i) + R"(","position":)" + vec(pts[i]) + "}";
        path += "]}";
        std::string mover = R"({"name":")" + name + R"(","position":)" + vec(start) +
                            R"(,"components":[{"type":"hoMove","pathContainer":"@)" + name + R"(Path")" +
                            (fields.empty() ? "" : "," + fields) + R"(},{"type":"Recorder"})" + extraComponents + "]}";
        w.spawn("[" + path + "," + mover + "]");
        return w->findAny(name)->getComponent<hoMove>();
    }
    Recorder* rec(const std::string& name = "Mover") { return w->findAny(name)->getComponent<Recorder>(); }
    tw::Vec3 pos(const std::string& name = "Mover") { return w->findAny(name)->transform().position(); }
    // A new, empty world for the next row of a table.
    void restart() {
        w = twtest::TestWorld();
        SetUp();
    }
    void runTo(double t) {
        while (w->time().time < t - 1e-9) w.stepFrame(kDt);
    }

    twtest::TestWorld w;
};

TEST_F(hoMoveTest, SpeedAndTimeModesTimeEachSegmentOnAKnownPath) {
    struct Case {
        const char* fields;
        double probe;       // a time within the travel
        tw::Vec3 at;        // where the object is then
        double arrive1, arrive2;
    };
    const Case cases[] = {
        // fields, probe, at, arrive1, arrive2
        // speed mode: 5 units per second and a linear ease, whatever easetype says
        {R"("timeValue":"speed","speed":5,"easetype":"easeInOutQuad")", 0.5, {2.5f, 0, 0}, 2, 8},
        // time mode: 10 s for the 40-unit path, so 2.5 s and 7.5 s
        {R"("timeValue":"time","speed":10,"easetype":"linear")", 1.25, {5, 0, 0}, 2.5, 10},
        // time mode with an ease over each segment: a quarter of the second leg's 7.5 s
        // covers 1/8 of its 30 units
        {R"("timeValue":"time","speed":10,"easetype":"easeInOutQuad")", 2.5 + 1.875, {10, 3.75f, 0}, 2.5, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        restart();
        build(kEll, std::string(R"("pathtype":"Linear","onStart":true,"looptype":"none",)") + c.fields + "," + reachedMessages(3));
        runTo(c.probe);
        EXPECT_NEAR(distance(pos(), c.at), 0, 1e-3f);
        runTo(12);
        // A waypoint's message goes out in the frame after the arrival.
        ASSERT_EQ(rec()->visits(), (std::vector<int>{0, 1, 2}));
        EXPECT_NEAR(rec()->first("R1")->time - kDt, c.arrive1, 1e-6);
        EXPECT_NEAR(rec()->first("R2")->time - kDt, c.arrive2, 1e-6);
        EXPECT_NEAR(distance(rec()->first("R2")->pos, kEll[2]), 0, 1e-4f);
    }
}

TEST_F(hoMoveTest, ChangeSpeedScalesTheRunningTweenAndWaitsForOneThatIsNotBuiltYet) {
    struct Case {
        const char* mode;
        float scale;  // time scale after ChangeSpeed(10) on a mover started at 5
    };
    const Case cases[] = {
        {"speed", 2},   // twice the units per second
        {"time", 0.5f}, // twice the seconds for the path
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        restart();
        hoMove* m = build(kLine, std::string(R"("pathtype":"Linear","onStart":true,"speed":5,"timeValue":")") + c.mode + "\"");
        w.stepFrame(kDt);
        m->ChangeSpeed(10);
        EXPECT_FLOAT_EQ(m->tween->timeScale(), c.scale);
        EXPECT_FLOAT_EQ(m->speed, 10);
        EXPECT_FLOAT_EQ(m->originSpeed, 5);
    }

    // While it waits to drive onto the path there is no tween: only `speed` changes, and
    // the tween built afterwards carries it.
    restart();
    hoMove* m = build(kLine, R"("pathtype":"Linear","onStart":true,"speed":10,"moveToPath":true,"carStartForWait":1,)" +
                                 reachedMessages(4), "Mover", "", {-20, 0, 0});
    runTo(0.5);
    m->ChangeSpeed(20);
    EXPECT_EQ(m->tween, nullptr);
    runTo(1.125);
    ASSERT_NE(m->tween, nullptr);
    EXPECT_FLOAT_EQ(m->tween->timeScale(), 2);
    runTo(3);
    // 20 units onto the path at 20 per second: on waypoint 0 one second after setting off.
    ASSERT_NE(rec()->first("R0"), nullptr);
    EXPECT_NEAR(rec()->first("R0")->time, 2.125, 1e-6);
    EXPECT_NEAR(distance(rec()->first("R0")->pos, kLine[0]), 0, 1e-4f);
}

TEST_F(hoMoveTest, LoopWithoutClosePathJumpsBackAndWithItTravelsTheClosingSegment) {
    const std::vector<tw::Vec3> pts = {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}};
    build(pts, R"("pathtype":"Linear","onStart":true,"speed":10,"looptype":"loop")", "Open");
    build(pts, R"("pathtype":"Linear","onStart":true,"speed":10,"looptype":"loop","closePath":true)", "Closed");
    runTo(2.0);  // both on the last waypoint
    EXPECT_NEAR(pos("Open").x, 20, 1e-4f);
    EXPECT_NEAR(pos("Closed").x, 20, 1e-4f);
    runTo(2.125);  // open: straight back to waypoint 0 and a frame along the first segment
    EXPECT_NEAR(pos("Open").x, 1.25f, 1e-4f);
    EXPECT_NEAR(pos("Closed").x, 18.75f, 1e-4f);
    runTo(3.0);  // closed: half way home along the closing segment
    EXPECT_NEAR(pos("Closed").x, 10, 1e-4f);
    runTo(4.0);
    EXPECT_NEAR(pos("Closed").x, 0, 1e-4f);
    runTo(5.0);
    EXPECT_NEAR(pos("Closed").x, 10, 1e-4f);  // and round again
}

TEST_F(hoMoveTest, PingPongVisitsBackAndForthWithEndStopsAndMessagesOncePerTurn) {
    build(kLine, R"("pathtype":"Linear","onStart":true,"speed":10,"looptype":"pingPong","StopAtPoint":[0.5,0,0,1],)" +
                                 reachedMessages(4));
    runTo(14);
    std::vector<int> v = rec()->visits();
    ASSERT_GE(v.size(), 8u);
    EXPECT_EQ(std::vector<int>(v.begin(), v.begin() + 8), (std::vector<int>{0, 1, 2, 3, 2, 1, 0, 1}));
    // Each message comes where its waypoint is, also on the way back.
    for (auto& e : rec()->got) EXPECT_NEAR(distance(e.pos, kLine[std::stoi(e.what.substr(1))]), 0, 1e-4f) << e.what;
    // The end stops happen once per turn: 1 s at waypoint 3, 0.5 s at waypoint 0.
    std::vector<double> t;
    for (auto& e : rec()->got) t.push_back(e.time);
    EXPECT_NEAR(t[1] - t[0], 0.5 + 1, 1e-6);  // stop at 0, then a 10-unit segment
    EXPECT_NEAR(t[4] - t[3], 1 + 1, 1e-6);    // stop at 3, then back to 2
    EXPECT_NEAR(t[7] - t[6], 0.5 + 1, 1e-6);  // stop at 0 again, then on to 1
    EXPECT_NEAR(t[3] - t[2], 1, 1e-6);        // no stop at 2
    EXPECT_NEAR(t[6] - t[5], 1, 1e-6);        // the backward pass ends on 0 without a second stop there
}

TEST_F(hoMoveTest, RandomPassesVisitEveryWaypointOnceStartingWhereTheObjectStands) {
    const std::vector<tw::Vec3> square = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}, {5, 0, 20}};
    build(square, R"("pathtype":"Linear","onStart":true,"speed":20,"looptype":"random","seed":7,)" + reachedMessages(5));
    runTo(20);
    std::vector<int> v = rec()->visits();
    const size_t n = square.size();
    ASSERT_GE(v.size(), 3 * (n - 1) + 1);
    EXPECT_EQ(v[0], 0);  // the first pass starts on waypoint 0, where the object was placed
    std::set<std::vector<int>> orders;
    for (size_t pass = 0; pass < 3; ++pass) {
        // A pass of n − 1 segments covers n waypoints; the next begins on its last one.
        std::vector<int> order(v.begin() + pass * (n - 1), v.begin() + pass * (n - 1) + n);
        std::vector<int> sorted = order;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2, 3, 4})) << "pass " << pass;
        orders.insert(order);
    }
    EXPECT_GT(orders.size(), 1u);  // shuffled anew
    for (auto& e : rec()->got) EXPECT_NEAR(distance(e.pos, square[std::stoi(e.what.substr(1))]), 0, 1e-4f) << e.what;

    // The same seed gives the same walk.
    restart();
    build(square, R"("pathtype":"Linear","onStart":true,"speed":20,"looptype":"random","seed":7,)" + reachedMessages(5));
    runTo(20);
    EXPECT_EQ(rec()->visits(), v);
}

TEST_F(hoMoveTest, StopDelayHoldsTheObjectWithTheIdleClipAndPauseEndsIt) {
    const std::string anim = R"(,{"type":"Animation","playAutomatically":false,"clips":[{"name":"walk","wrapMode":"loop"},{"name":"idle","wrapMode":"loop"}]})";
    hoMove* m = build({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}},
                      R"("pathtype":"Linear","onStart":true,"speed":10,"looptype":"none","StopAtPoint":[0,10,0],"walkAnim":"walk","idleAnim":"idle")",
                      "Mover", anim);
    auto* clip = w->findAny("Mover")->getComponent<tw::Animation>();
    runTo(0.5);
    EXPECT_EQ(clip->currentClip(), "walk");
    runTo(3);  // arrived at 1 s; the stop runs until 11.125 s
    EXPECT_NEAR(pos().x, 10, 1e-4f);
    EXPECT_EQ(clip->currentClip(), "idle");
    EXPECT_TRUE(m->tween->isPaused());

    m->Pause();  // ends the stop; the mover now holds until resumed
    runTo(4);
    EXPECT_NEAR(pos().x, 10, 1e-4f);
    m->Resume();  // the next segment starts without the rest of the stop
    EXPECT_EQ(clip->currentClip(), "walk");
    runTo(4.125);
    EXPECT_NEAR(pos().x, 11.25f, 1e-4f);
    runTo(5.25);
    EXPECT_NEAR(pos().x, 20, 1e-4f);
    EXPECT_EQ(clip->currentClip(), "idle");  // `none`: the movement is over
    EXPECT_EQ(m->tween, nullptr);
}

TEST_F(hoMoveTest, ResumeAffectsOnlyItsOwnMover) {
    hoMove* a = build(kLine, R"("pathtype":"Linear","onStart":true,"speed":10)", "A");
    hoMove* b = build(kLine, R"("pathtype":"Linear","onStart":true,"speed":10)", "B");
    runTo(0.5);
    a->Pause();
    b->Pause();
    a->Resume();
    runTo(1.0);
    EXPECT_NEAR(pos("A").x, 10, 1e-4f);
    EXPECT_NEAR(pos("B").x, 5, 1e-4f);
    EXPECT_TRUE(b->waiting);
}

TEST_F(hoMoveTest, MessagesCarryTheArgumentOfTheirType) {
    build({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}}, R"("pathtype":"Linear","onStart":true,"looptype":"none","_messages":[
        {"message":["Plain","OnObj","OnText","OnNum","OnV2","OnV3","","NoSuchMethod"],
         "type":["None","Object","Text",3,"Vector2","Vector3","None","Numeric"],
         "obj":[null,"@MoverPath",null,null,null,null,null,null],
         "text":["","","hello","","","","",""],
         "num":[0,0,0,2.5,0,0,0,1],
         "vect2":[[0,0],[0,0],[0,0],[0,0],[1,2],[0,0],[0,0],[0,0]],
         "vect3":[[0,0,0],[0,0,0],[0,0,0],[0,0,0],[0,0,0],[1,2,3],[0,0,0],[0,0,0]]}])");
    w.stepFrame(kDt);
    struct Case { size_t index; const char* expected; };
    const Case cases[] = {
        // index in the record's order, what the receiver got
        {0, "plain"},         // None: no argument
        {1, "obj:MoverPath"}, // Object: from obj
        {2, "text:hello"},    // Text: from text
        {3, "num:2.5"},       // Numeric, type given by number: from num
        {4, "v2:1,2"},        // Vector2: from vect2
        {5, "v3:1,2,3"},      // Vector3: from vect3
    };
    // The empty name is skipped and the unknown method reaches nobody, quietly.
    ASSERT_EQ(rec()->got.size(), std::size(cases));
    for (const Case& c : cases) EXPECT_EQ(rec()->got[c.index].what, c.expected);
    // The one record was fitted to the three waypoints.
    EXPECT_EQ(w->findAny("Mover")->getComponent<hoMove>()->_messages.size(), 3u);
}

TEST_F(hoMoveTest, StopAtPointIsPaddedWithZerosOrCreatedButNeverCut) {
    struct Case {
        const char* field;
        std::vector<float> expected;
    };
    const Case cases[] = {
        // scene value, after StartMove on a 4-waypoint path
        {"", {0, 0, 0, 0}},                         // missing: created
        {R"(,"StopAtPoint":[3])", {3, 0, 0, 0}},    // short: kept at the front, zeros after
        {R"(,"StopAtPoint":[1,2,3,4,5])", {1, 2, 3, 4, 5}},  // long: unchanged
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        restart();
        hoMove* m = build(kLine, std::string(R"("pathtype":"Linear","onStart":true)") + c.field);
        w.stepFrame(kDt);
        EXPECT_EQ(m->StopAtPoint, c.expected);
    }
}

TEST_F(hoMoveTest, MissingPathWarnsAndNothingMoves) {
    w.spawn(R"({"name":"Lost","position":[1,2,3],"components":[{"type":"hoMove","onStart":true}]})");
    runTo(1);
    EXPECT_TRUE(w->log().contains("Lost has no path! Please set Path Container."));
    EXPECT_EQ(w->findAny("Lost")->transform().position(), (tw::Vec3{1, 2, 3}));
    EXPECT_EQ(w->pathTweens().count(), 0u);
}

TEST_F(hoMoveTest, StartPeopleWalkStartsOnlyAMoverThatDidNotStartItself) {
    hoMove* self = build(kLine, R"("pathtype":"Linear","onStart":true,"speed":10)", "Self");
    hoMove* plane = build(kLine, R"("pathtype":"Linear","onStart":false,"speed":10)", "Plane");
    runTo(0.5);
    EXPECT_EQ(w->pathTweens().countOn(plane->gameObject()), 0u);
    self->StartPeopleWalk();
    plane->gameObject()->sendMessage("StartPeopleWalk");
    EXPECT_TRUE(w->log().contains("Plane: people start walking"));
    runTo(1.5);
    EXPECT_EQ(w->pathTweens().countOn(self->gameObject()), 1u);  // not a second chain
    EXPECT_NEAR(pos("Self").x, 15, 1e-4f);
    EXPECT_NEAR(pos("Plane").x, 10, 1e-4f);
}

TEST_F(hoMoveTest, StopKeepsTheObjectWhereItIsAndResetPutsItOnWaypointZero) {
    hoMove* m = build(kLine, R"("pathtype":"Linear","onStart":true,"speed":10,"sizeToAdd":2,)" + reachedMessages(4));
    runTo(1.5);
    EXPECT_NEAR(distance(pos(), {15, 2, 0}), 0, 1e-4f);  // waypoints raised by sizeToAdd
    w->findAny("Mover")->sendMessage("Stop");
    const size_t heard = rec()->got.size();
    runTo(3);
    EXPECT_NEAR(distance(pos(), {15, 2, 0}), 0, 1e-4f);
    EXPECT_EQ(rec()->got.size(), heard);  // the routines ended with it
    EXPECT_EQ(w->pathTweens().count(), 0u);
    m->Reset();
    EXPECT_EQ(m->currentPoint, 0);
    EXPECT_NEAR(distance(pos(), {0, 2, 0}), 0, 1e-4f);
}

TEST_F(hoMoveTest, AMessageThatStopsTheMoverEndsItsPassOnTheSpot) {
    hoMove* m = build(kLine, R"("pathtype":"Linear","onStart":true,"speed":10,"_messages":[
        {"message":[""]},{"message":["Halt"]},{"message":[""]},{"message":[""]}])");
    runTo(3);
    EXPECT_EQ(rec()->got.size(), 1u);
    EXPECT_NEAR(pos().x, 10, 1e-4f);  // stopped on waypoint 1
    EXPECT_EQ(m->tween, nullptr);
    EXPECT_EQ(w->pathTweens().count(), 0u);
}

TEST_F(hoMoveTest, SetPathSwitchesToANewPathFromItsFirstWaypoint) {
    hoMove* m = build(kLine, R"("pathtype":"Linear","onStart":true,"speed":10)");
    w.spawn(R"({"name":"Detour","components":[{"type":"PathManager"}],"children":[{"name":"D0","position":[0,0,50]},{"name":"D1","position":[0,0,60]}]})");
    runTo(0.5);
    m->gameObject()->sendMessage("SetPath", w->findAny("Detour"));
    runTo(1.0);
    EXPECT_NEAR(distance(pos(), {0, 0, 55}), 0, 1e-4f);
    EXPECT_EQ(m->waypoints.size(), 2u);
}

TEST_F(hoMoveTest, MoveToPathWaitsThenDrivesOntoWaypointZeroAndFollowsThePath) {
    build(kLine, R"("pathtype":"Curved","onStart":true,"speed":10,"looptype":"none","moveToPath":true,"carStartForWait":1,)" +
                     reachedMessages(4), "Mover", "", {-20, 0, 5});
    runTo(1.0);
    EXPECT_EQ(pos(), (tw::Vec3{-20, 0, 5}));
    runTo(8);
    ASSERT_EQ(rec()->visits(), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_NEAR(distance(rec()->first("R0")->pos, kLine[0]), 0, 1e-4f);
    EXPECT_NEAR(distance(pos(), kLine[3]), 0, 1e-4f);
}

TEST_F(hoMoveTest, GetMessageOptionGrowsTheRecordsItNeeds) {
    hoMove* m = build(kLine, R"("pathtype":"Linear")");
    MessageOptions* opt = m->GetMessageOption(2, 1);
    ASSERT_NE(opt, nullptr);
    EXPECT_EQ(m->_messages.size(), 4u);
    EXPECT_EQ(opt->message.size(), 2u);
    EXPECT_EQ(opt->vect3.size(), 2u);
    EXPECT_EQ(opt->type[1], MessageOptions::ValueType::None);
    EXPECT_EQ(m->_messages[0].message.size(), 1u);
    EXPECT_EQ(m->GetMessageOption(9, 0), nullptr);  // no such waypoint
}

TEST_F(hoMoveTest, APathOfOneWaypointStandsStillInsteadOfLoopingForever) {
    hoMove* m = build({{4, 0, 0}}, R"("pathtype":"Linear","onStart":true,"looptype":"loop",)" + reachedMessages(1));
    runTo(1);
    EXPECT_EQ(rec()->visits(), (std::vector<int>{0}));
    EXPECT_NEAR(pos().x, 4, 1e-4f);
    EXPECT_EQ(m->tween, nullptr);
}

}  // namespace
