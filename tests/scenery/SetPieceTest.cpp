// Trigger-driven set pieces: the fixed members' end values and timings, the activation
// members, who may fire them (tag or name), and the configurable members.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/BoxCollider.h"
#include "platform/Rigidbody.h"
#include "platform/World.h"
#include "support/TestWorld.h"

namespace {

constexpr float kDt = 0.02f;  // one physics step per frame; the wheel enters in the first

// Angle in degrees of the turn that takes `a` to `b`. `q` and `−q` are the same rotation, hence
// the `fabs`. Rounding can push the dot product of two unit quaternions just over 1, where `acos`
// gives NaN, hence the `min`. A dot product of 0.7071 gives 2 · 45 = 90 degrees.
float angleBetween(tw::Quat a, tw::Quat b) {
    float d = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
    return 2 * std::acos(std::min(1.0f, d)) * tw::kRad2Deg;
}

// A trigger zone at the origin carrying `component`, and a wheel inside it.
std::string zoneWith(const std::string& component, const std::string& wheelName = "wheel", const std::string& wheelTag = "Frontwheel") {
    // Returns two JSON objects joined by a comma but without the enclosing brackets, so the caller
    // adds "[" and "]" and can append more objects. `component` may hold several components
    // separated by commas. The wheel has no position and no gravity: it starts at the zone's
    // centre and stays there, well inside the 4-unit box, unless a test moves it.
    return R"({"name":"Zone","components":[{"type":"BoxCollider","size":[4,4,4],"isTrigger":true},)" + component + R"(]},
              {"name":")" + wheelName + R"(","tag":")" + wheelTag + R"(","components":[{"type":"Rigidbody","useGravity":false},{"type":"BoxCollider","size":[0.5,0.5,0.5]}]})";
}

class SetPieceTest : public ::testing::Test {
protected:
    twtest::TestWorld w;
    // Has to find inactive objects too, because the activation test asks hidden ones for
    // `activeSelf()`. The result is used unchecked, so a misspelt name in a table row crashes the
    // test instead of failing it.
    tw::GameObject* obj(const char* name) { return w->findAny(name); }
    // A new, empty world for the next row of a table.
    void restart() { w = twtest::TestWorld(); }
};

// Each row runs in a world of its own and checks one piece at three moments. A row done at 2 s
// must not be at its end at 1.9 s, must be there at 2.04 s, and must still be there at 5.04 s. A
// member that moves several pieces therefore has one row per piece.
TEST_F(SetPieceTest, FixedMembersMoveTheirPiecesToTheirEndsOnTime) {
    struct Case {
        const char* member;   // the component, with its fields
        const char* target;   // object checked
        bool rotation;        // end value is Euler angles (else a position)
        // Euler angles are compared as rotations, not number by number, so another triple for the
        // same orientation also passes.
        tw::Vec3 end;
        float done;           // seconds after the wheel entered
    };
    const Case cases[] = {
        // member, target, rotation?, end, finished at
        {R"({"type":"Animation2","curveleft2":"@A","curverot":"@B"})", "A", false, {67.234f, 61.29729f, -4.735123f}, 2},
        {R"({"type":"Animation2","curveleft2":"@A","curverot":"@B"})", "B", false, {90.61884f, 51.54366f, 43.32632f}, 2},
        {R"({"type":"Animation2_3","curveanim":"@A"})", "A", false, {9.047461f, 85.91605f, -4.786154f}, 1},
        {R"({"type":"Animation3"})", "curveRight2", false, {69.98221f, 115.0199f, -5.111698f}, 1},  // found by name
        {R"({"type":"Animation3"})", "curveRot", false, {91.03265f, 47.7346f, -4.831588f}, 0.5f},
        {R"({"type":"Animation3"})", "curveRot", true, {300, 270, 90}, 0.5f},
        {R"({"type":"Animation4","cubemove":"@A"})", "A", false, {112.2627f, 60.71103f, -4.770049f}, 3},  // 1 s delay + 2 s
        // x and y only; every piece starts at z = 7 and keeps it
        {R"({"type":"Animation5","platform2":"@A","platform3":"@B","platform4":"@C","platform5":"@D"})", "A", false, {140, 52.40697f, 7}, 1.5f},
        {R"({"type":"Animation5","platform2":"@A","platform3":"@B","platform4":"@C","platform5":"@D"})", "B", false, {146, 52.13207f, 7}, 3.2f},
        {R"({"type":"Animation5","platform2":"@A","platform3":"@B","platform4":"@C","platform5":"@D"})", "C", false, {152, 51.85661f, 7}, 3.5f},
        {R"({"type":"Animation5","platform2":"@A","platform3":"@B","platform4":"@C","platform5":"@D"})", "D", false, {158, 51.57875f, 7}, 4},
        // the plank turns over 1.5 s; the second group starts at 1 s, while it still turns
        {R"({"type":"Animation6","rotateplanks":"@A","platform1_1":"@B","platform1_2":"@C","rotateplanks2":"@D","platform2_1":"@E","platform2_2":"@F"})", "A", true, {0, 0, 120}, 1.5f},
        {R"({"type":"Animation6","rotateplanks":"@A","platform1_1":"@B","platform1_2":"@C","rotateplanks2":"@D","platform2_1":"@E","platform2_2":"@F"})", "B", false, {-74.77985f, 93.3774f, -4.252806f}, 2},
        {R"({"type":"Animation6","rotateplanks":"@A","platform1_1":"@B","platform1_2":"@C","rotateplanks2":"@D","platform2_1":"@E","platform2_2":"@F"})", "C", false, {-74.77985f, 93.3774f, -5.790123f}, 2},
        {R"({"type":"Animation6","rotateplanks":"@A","platform1_1":"@B","platform1_2":"@C","rotateplanks2":"@D","platform2_1":"@E","platform2_2":"@F"})", "D", true, {0, 0, 120}, 3},
        {R"({"type":"Animation6","rotateplanks":"@A","platform1_1":"@B","platform1_2":"@C","rotateplanks2":"@D","platform2_1":"@E","platform2_2":"@F"})", "E", false, {-65, 95, -4.252806f}, 2},
        {R"({"type":"Animation6","rotateplanks":"@A","platform1_1":"@B","platform1_2":"@C","rotateplanks2":"@D","platform2_1":"@E","platform2_2":"@F"})", "F", false, {-65, 95, -5.790123f}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.member) + " -> " + c.target + (c.rotation ? " rotation" : " position"));
        restart();
        std::string pieces;
        // The same eight pieces are spawned for each row, whether its member uses them or not.
        // They start away from all the listed end positions and unrotated, so the "too early"
        // check can't pass by accident of placement.
        for (const char* n : {"A", "B", "C", "D", "E", "F", "curveRight2", "curveRot"})
            pieces += std::string(R"(,{"name":")") + n + R"(","position":[0,30,7]})";
        w.spawn("[" + zoneWith(c.member) + pieces + "]");
        tw::GameObject* t = obj(c.target);
        // The 0.05 degree limit leaves room for float rounding. `acos` is so steep near 1 that the
        // next float below 1 already reads as about 0.04 degrees, so a tighter limit could fail on
        // a piece that is in place.
        auto reached = [&] {
            return c.rotation ? angleBetween(t->transform().rotation(), tw::Quat::euler(c.end)) < 0.05f
                              : distance(t->transform().position(), c.end) < 1e-3f;
        };
        // Stops 0.1 s short of the end, which catches a duration or delay that is too short. The
        // shortest row, 0.5 s, is checked at 0.4 s.
        w.simulate(c.done - 0.1, kDt);
        EXPECT_FALSE(reached()) << "too early";
        // Ends 0.04 s after the nominal time. These two frames allow for the wheel being noticed
        // in a physics step and not at time zero.
        w.simulate(0.14, kDt);
        EXPECT_TRUE(reached()) << "not there on time";
        w.simulate(3, kDt);  // and it stays
        EXPECT_TRUE(reached());
    }
}

// The end values alone would not show a wrong split between delay and travel, so this test looks
// at the moments when the platforms set off. It reads x, which starts at exactly 0; z would tell
// nothing, because this member leaves it alone.
TEST_F(SetPieceTest, Animation5WaitsForEachPlatformsDelay) {
    w.spawn("[" + zoneWith(R"({"type":"Animation5","platform2":"@A","platform3":"@B","platform4":"@C","platform5":"@D"})") +
            R"(,{"name":"A","position":[0,30,7]},{"name":"B","position":[0,30,7]},{"name":"C","position":[0,30,7]},{"name":"D","position":[0,30,7]}])");
    w.simulate(1.1, kDt);
    EXPECT_NE(obj("A")->transform().position().x, 0);
    EXPECT_EQ(obj("B")->transform().position().x, 0);  // starts at 1.2 s
    // Now at 1.6 s, between the start of C at 1.5 s and that of D at 2 s.
    w.simulate(0.5, kDt);
    EXPECT_NE(obj("C")->transform().position().x, 0);  // started at 1.5 s
    EXPECT_EQ(obj("D")->transform().position().x, 0);  // starts at 2 s
}

TEST_F(SetPieceTest, ActivationMembersHideAtStartAndSwapWhenTheWheelEnters) {
    struct Case {
        const char* member;
        // Names of objects to check. An empty list means that nothing is checked at that moment,
        // not that nothing may change.
        std::vector<const char*> hiddenAtStart, shownAfter, hiddenAfter;
        bool saysHi;
    };
    const Case cases[] = {
        // member, hidden at start, shown after firing, hidden after firing, logs "hi"
        {R"({"type":"Animation8"})", {"curve2_1"}, {"curve2_1"}, {}, true},
        {R"({"type":"Animation8_1"})", {"PinkCurve1_2", "circleround2"}, {"PinkCurve1_2", "circleround2"}, {"circleround"}, false},
        {R"({"type":"Animation8_2"})", {"ramp"}, {"ramp"}, {}, false},
        {R"({"type":"Animation8_3"})", {}, {}, {"platform3_anim"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.member);
        restart();
        // The wheel waits outside until the start moments are over.
        std::string scene = "[" + zoneWith(c.member);
        // All six objects exist in each row, so a member finds whichever names it looks for.
        for (const char* n : {"curve2_1", "circleround", "PinkCurve1_2", "circleround2", "ramp", "platform3_anim"})
            scene += std::string(R"(,{"name":")") + n + R"(","position":[0,50,0]})";
        w.spawn(scene + "]");
        // Moved out before the first frame runs. Otherwise the trigger could fire at once and show
        // the objects again before their hidden state is checked.
        obj("wheel")->transform().setPosition({100, 0, 0});
        w.stepFrame(kDt);
        for (const char* n : c.hiddenAtStart) EXPECT_FALSE(obj(n)->activeSelf()) << n;
        // Back in the middle of the zone; the five frames that follow give the physics time to
        // report the entry.
        obj("wheel")->transform().setPosition({0, 0, 0});
        w.simulate(0.1, kDt);
        for (const char* n : c.shownAfter) EXPECT_TRUE(obj(n)->activeSelf()) << n;
        for (const char* n : c.hiddenAfter) EXPECT_FALSE(obj(n)->activeSelf()) << n;
        // Checked in both directions: the rows with `false` fail if the line does turn up in the
        // log.
        EXPECT_EQ(w->log().contains(": the curve comes out"), c.saysHi);
    }
}

// The table above shows that this member hides both remaining objects at the start. If the absent
// one cut the handler short, they could stay hidden, so finding them active shows that it carried
// on.
TEST_F(SetPieceTest, MissingNamedObjectsAreSkippedAndTheRestStillHappens) {
    // Animation8_1 without "circleround": the other two still swap in.
    w.spawn("[" + zoneWith(R"({"type":"Animation8_1"})") + R"(,{"name":"PinkCurve1_2"},{"name":"circleround2"}])");
    w.simulate(0.1, kDt);
    EXPECT_TRUE(obj("PinkCurve1_2")->activeSelf());
    EXPECT_TRUE(obj("circleround2")->activeSelf());
}

// One zone carries three members and meets one wheel per row, so the same entry shows who answers
// to the tag and who to the name.
TEST_F(SetPieceTest, TheAnimationMembersAnswerTheTagAndTheOthersTheName) {
    struct Case {
        const char* name;
        const char* tag;
        // `namedFires` is the expectation for Rotateto. Moveto also accepts "rear wheel", so its
        // expectation is worked out from the name further down.
        bool animationFires, namedFires;
    };
    const Case cases[] = {
        // wheel name, wheel tag, Animation4 fires, Rotateto/Moveto fire
        {"hull", "Frontwheel", true, false},        // right tag, wrong name
        {"front wheel", "Untagged", false, true},   // right name, no tag
        {"rear wheel", "Untagged", false, false},   // Moveto takes it, Rotateto not: see below
        {"buoy", "Untagged", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        w.spawn("[" + zoneWith(R"({"type":"Animation4","cubemove":"@Cube"},{"type":"Rotateto","Objecttorotate":"@Gate","Rotateaxis":"y","Rotatevalue":90},
                                 {"type":"Moveto","Moveobj":"@Door","Moveaxis":"y","Movevalue":8,"Timetofinish":0.5})", c.name, c.tag) +
                R"(,{"name":"Cube"},{"name":"Gate"},{"name":"Door"}])");
        // Long enough for the slowest known piece, Animation4 with its 1 s delay and 2 s of
        // travel. Rotateto is given no duration here, so its default has to fit in as well.
        w.simulate(3.5, kDt);
        // The cube starts at x = 0, so any other value means that Animation4 has fired.
        EXPECT_EQ(obj("Cube")->transform().position().x != 0, c.animationFires);
        EXPECT_EQ(std::fabs(obj("Gate")->transform().eulerAngles().y - 90) < 1e-2f, c.namedFires);
        // Moveto's rule: either wheel name will do, and the tag plays no part. The "hull" row has
        // the right tag and still must leave the door at 0.
        const bool wheel = std::string(c.name) == "front wheel" || std::string(c.name) == "rear wheel";
        EXPECT_EQ(std::fabs(obj("Door")->transform().position().y - 8) < 1e-3f, wheel);
        EXPECT_EQ(w->log().contains("Zone: moves its object"), wheel);
    }
}

TEST_F(SetPieceTest, RotatetoAnswersHitsOnlyWithIscollision) {
    struct Case {
        bool iscollision;
        bool byTrigger;  // else by a hit on its solid collider
        bool turns;
    };
    const Case cases[] = {
        // Iscollision, trigger?, turns
        {false, true, true},    // the trigger always works
        {false, false, false},  // hits are ignored
        {true, false, true},    // hits work too
        {true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.iscollision << " " << c.byTrigger);
        restart();
        const std::string fields = std::string(R"({"type":"Rotateto","Objecttorotate":"@Gate","Rotateaxis":"z","Rotatevalue":45,"Easetyping":"linear","Timetofall":1,"Iscollision":)") +
                                   (c.iscollision ? "true" : "false") + "}";
        // The post is the trigger or the solid obstacle itself, depending on `isTrigger`. Its near
        // face is at x = −1 and the wheel's front at −2.75, so at 10 units per second they meet
        // after 0.175 s.
        w.spawn(std::string(R"([{"name":"Gate"},{"name":"Post","components":[{"type":"BoxCollider","size":[2,2,2],"isTrigger":)") +
                (c.byTrigger ? "true" : "false") + "}," + fields + R"(]},
                {"name":"front wheel","position":[-3,0,0],"components":[{"type":"Rigidbody","useGravity":false},{"type":"BoxCollider","size":[0.5,0.5,0.5]}]}])");
        obj("front wheel")->getComponent<tw::Rigidbody>()->setVelocity({10, 0, 0});
        // With the linear ease the gate has turned for about 0.4 s by now, roughly 18 of its 45
        // degrees, which is clear of the 1 degree threshold below.
        w.simulate(0.6, kDt);  // in contact after about 0.2 s; half way round at about 0.7 s
        EXPECT_EQ(obj("Gate")->transform().eulerAngles().z > 1, c.turns);
        // Takes the time to 1.6 s, past the end of the turn at about 1.2 s.
        w.simulate(1.0, kDt);
        if (c.turns) {
            EXPECT_NEAR(obj("Gate")->transform().eulerAngles().z, 45, 1e-2f);
        }
        // The log line belongs to the solid hit. A trigger entry turns the gate without it, even
        // when `Iscollision` is set.
        EXPECT_EQ(w->log().contains("Post: turned by a contact"), c.iscollision && !c.byTrigger);
    }
}

// Follows one zone through its whole cycle: a wheel tips the group and hands it to physics, a
// second wheel is ignored, Flashend makes the group kinematic again, and a third wheel tips it
// anew. The steps build on each other, so their order matters.
TEST_F(SetPieceTest, GrouprotaterTipsOnlyWhileKinematicAndFlashendRearmsIt) {
    w.spawn(R"([
        {"name":"Group","position":[0,-20,0],"components":[{"type":"Rigidbody","isKinematic":true,"useGravity":false},{"type":"BoxCollider"}]},
        {"name":"Tilt"},
        {"name":"G1","children":[{"name":"Circle","children":[{"name":"circleround","position":[3,4,5]}]}]},
        {"name":"G2"},
        {"name":"Stopper","position":[0,-40,0],"components":[{"type":"BoxCollider"}]},
        {"name":"Zone","components":[{"type":"BoxCollider","size":[4,4,4],"isTrigger":true},
            {"type":"Grouprotater","Rotateobject":"@Tilt","Rotaterparent":"@Group","Axis":"z","Timetofinish":1,"Rotvalue":40,
             "Group1":"@G1","Group2":"@G2","Diablecollidergrp":"@Stopper"}]},
        {"name":"front wheel","position":[100,0,0],"components":[{"type":"Rigidbody","useGravity":false},{"type":"BoxCollider","size":[0.5,0.5,0.5]}]},
        {"name":"Flashend","position":[200,0,0],"components":[{"type":"Rigidbody","useGravity":false},{"type":"BoxCollider","size":[0.5,0.5,0.5]}]}])");
    auto* body = obj("Group")->getComponent<tw::Rigidbody>();
    auto* wheel = obj("front wheel");
    // Puts the object in the zone for three physics steps and then takes it away for three.
    // Leaving matters: without it the next call would find the object still inside, and there
    // would be no new entry to react to.
    auto enter = [&](tw::GameObject* g, tw::Vec3 away) {
        g->transform().setPosition({0, 0, 0});
        w.simulate(0.06, kDt);
        g->transform().setPosition(away);
        w.simulate(0.06, kDt);
    };
    enter(wheel, {100, 0, 0});
    w.simulate(1.0, kDt);
    EXPECT_NEAR(obj("Tilt")->transform().eulerAngles().z, 40, 1e-2f);
    EXPECT_FALSE(body->isKinematic);  // physics has the group now
    EXPECT_FALSE(obj("Stopper")->getComponent<tw::BoxCollider>()->enabled());
    EXPECT_TRUE(w->log().contains("Zone: handed to physics"));

    // Set back by hand, so that a second tip could not hide behind the 40 degrees left by the
    // first.
    obj("Tilt")->transform().setEulerAngles({0, 0, 0});
    enter(wheel, {100, 0, 0});  // not kinematic: the wheel is ignored
    w.simulate(1.0, kDt);
    EXPECT_FLOAT_EQ(obj("Tilt")->transform().eulerAngles().z, 0);

    enter(obj("Flashend"), {200, 0, 0});
    EXPECT_TRUE(body->isKinematic);
    // The zone's own trigger is off from here on, so no further wheel can fire it until the test
    // enables it again below.
    EXPECT_FALSE(obj("Zone")->getComponent<tw::BoxCollider>()->enabled());
    EXPECT_FALSE(obj("G2")->activeSelf());
    auto* ring = obj("circleround");
    EXPECT_EQ(ring->parent(), nullptr);  // let go where it was
    // The circle's parents all stand at the origin, so its local (3, 4, 5) is also its world
    // position and has to survive the loss of the parent.
    EXPECT_NEAR(distance(ring->transform().position(), {3, 4, 5}), 0, 1e-4f);
    w.simulate(1.1, kDt);
    EXPECT_NEAR(ring->transform().localEulerAngles().x, 330, 1e-2f);

    // Re-armed: with its trigger on again, a wheel tips the group once more.
    obj("Zone")->getComponent<tw::BoxCollider>()->setEnabled(true);
    enter(wheel, {100, 0, 0});
    w.simulate(1.0, kDt);
    // The tilt was still 0 after the ignored wheel, so these 40 degrees come from the new entry.
    EXPECT_NEAR(obj("Tilt")->transform().eulerAngles().z, 40, 1e-2f);
    EXPECT_FALSE(body->isKinematic);
}

TEST_F(SetPieceTest, RopeJarSwingsBetweenMinusAndPlusItsAngleOneSecondPerHalfSwing) {
    w.spawn(R"({"name":"Jar","components":[{"type":"RopeJarAnimScript","axis":"z"}]})");  // 80 degrees, 1 s
    auto* jar = obj("Jar");
    // Euler angles are read here as 0 to 360, so the negative side of the swing has to be folded
    // back: 280 becomes −80.
    auto z = [&] {
        float a = jar->transform().eulerAngles().z;
        return a > 180 ? a - 360 : a;
    };
    // A power of two adds up without rounding, so frames end exactly on the sampled seconds and
    // half seconds. With 0.02 they could end slightly beside them.
    const float kStep = 0.125f;
    struct Sample { double at; float angle; };
    const Sample samples[] = {
        // seconds, angle (−180 ... 180)
        {1, -80},  // first step: out to −80
        {1.5, 0},  // easeInOutQuad passes the middle at half time
        {2, 80},
        {3, -80},
        {4, 80},
    };
    // The samples have to be in rising order, since time only runs forward. The small margin
    // prevents an extra frame if the clock is a hair short of the sample.
    for (const Sample& s : samples) {
        while (w->time().time < s.at - 1e-9) w.stepFrame(kStep);
        EXPECT_NEAR(z(), s.angle, 1e-2f) << s.at;
    }
}

TEST_F(SetPieceTest, RopeJarSlideRestsAtItsStartForOneStepThenGoesBackAndForth) {
    w.spawn(R"({"name":"Jar","components":[{"type":"RopeJarAnimScript","ismoveto":true,"moveaxis":"y","movefrom":2,"moveto":5,"movetime":1}]})");
    auto* jar = obj("Jar");
    const float kStep = 0.125f;
    // The jar spawns at y = 0, so the first 2 shows that it was brought to `movefrom`. The second
    // 2 is the rest, and after it the 3-unit legs alternate.
    const float expected[] = {2, 2, 5, 2, 5};  // at 1, 2, 3, 4, 5 s
    for (int i = 0; i < 5; ++i) {
        while (w->time().time < i + 1 - 1e-9) w.stepFrame(kStep);
        EXPECT_NEAR(jar->transform().position().y, expected[i], 1e-4f) << i + 1 << " s";
    }
    jar->setActive(false);  // stops with its object
    // Two more seconds are two `movetime` periods, enough for a chain that was still alive to
    // start another leg and show up in the tween count.
    w.simulate(2, kStep);
    EXPECT_EQ(w->tweens().countOn(jar), 0u);
}

}  // namespace
