// The animation component: keyframed clips on the object and its children, wrap modes,
// play and cross-fade by name, clips from scene data.
#include <gtest/gtest.h>

#include "platform/Animation.h"
#include "platform/World.h"
#include "support/TestWorld.h"

namespace {

constexpr float kDt = 0.125f;

// "slide": x from 0 to 10 over 1 s; "home": x held at 0; "turn": a child's yaw 0 -> 270.
const char* kProp = R"({"name":"Prop","components":[{"type":"Animation","clip":"slide","playAutomatically":false,
    "clips":[{"name":"slide","length":1,"wrapMode":"%WRAP%","position":[[0,0,0,0],[1,10,0,0]]},
             {"name":"home","length":1,"wrapMode":"loop","position":[[0,0,0,0]]},
             {"name":"turn","length":2,"tracks":[{"path":"Arm","rotation":[[0,0,0,0],[2,0,270,0]]}]}]}],
    "children":[{"name":"Arm","position":[0,1,0]}]})";

std::string prop(const std::string& wrap) {
    std::string s = kProp;
    s.replace(s.find("%WRAP%"), 6, wrap);
    return s;
}

TEST(Animation, WrapModesDecideThePoseAfterTheClipsEnd) {
    struct Case {
        const char* wrap;
        float at;         // seconds after play
        float x;          // expected local x
        bool playing;
    };
    const Case cases[] = {
        // wrap, at, x, playing
        {"once", 0.5f, 5, true},           // between the keys: linear
        {"once", 1.25f, 10, false},        // stops on its last pose
        {"loop", 1.25f, 2.5f, true},       // starts over
        {"pingPong", 1.25f, 7.5f, true},   // comes back
        {"clampForever", 1.25f, 10, true}, // holds the last pose, still playing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.wrap) + " at " + std::to_string(c.at));
        twtest::TestWorld w;
        auto* g = w.spawn(prop(c.wrap));
        auto* a = g->getComponent<tw::Animation>();
        w.stepFrame(kDt);
        EXPECT_FALSE(a->isPlaying());  // playAutomatically off
        ASSERT_TRUE(a->play("slide"));
        EXPECT_FLOAT_EQ(g->transform().localPosition().x, 0);  // posed at once
        w->runFrames(static_cast<int>(c.at / kDt), kDt);
        EXPECT_NEAR(g->transform().localPosition().x, c.x, 1e-4f);
        EXPECT_EQ(a->isPlaying(), c.playing);
    }
}

TEST(Animation, CrossFadeBlendsFromTheCurrentPoseAndReplayingDoesNotRestart) {
    twtest::TestWorld w;
    auto* g = w.spawn(prop("loop"));
    auto* a = g->getComponent<tw::Animation>();
    a->play("slide");
    w->runFrames(4, kDt);  // x = 5
    a->play("slide");      // already playing: goes on
    w->runFrames(2, kDt);
    EXPECT_NEAR(g->transform().localPosition().x, 7.5f, 1e-4f);

    ASSERT_TRUE(a->crossFade("home", 0.5f));
    EXPECT_EQ(a->currentClip(), "home");
    w->runFrames(2, kDt);  // half the fade: half way from 7.5 to 0
    EXPECT_NEAR(g->transform().localPosition().x, 3.75f, 1e-4f);
    w->runFrames(2, kDt);
    EXPECT_NEAR(g->transform().localPosition().x, 0, 1e-4f);
    EXPECT_TRUE(a->isPlaying("home"));
}

TEST(Animation, TracksPoseChildrenAndTurnPastHalfACircle) {
    twtest::TestWorld w;
    auto* g = w.spawn(prop("once"));
    auto* arm = g->findChild("Arm");
    auto* a = g->getComponent<tw::Animation>();
    a->play("turn");
    w->runFrames(8, kDt);  // half the clip: 135 degrees, not the short way to −90
    EXPECT_NEAR(arm->transform().localEulerAngles().y, 135, 1e-2f);
    w->runFrames(8, kDt);
    EXPECT_NEAR(arm->transform().localEulerAngles().y, 270, 1e-2f);
    EXPECT_FLOAT_EQ(arm->transform().localPosition().y, 1);  // untouched channels stay
    EXPECT_FLOAT_EQ(g->transform().localPosition().x, 0);
}

TEST(Animation, UnknownClipIsRefusedWithOneWarningAndDefaultClipPlaysAtStart) {
    twtest::TestWorld w;
    auto* g = w.spawn(R"({"name":"Walker","components":[{"type":"Animation",
        "clips":[{"name":"walk","wrapMode":"loop","position":[[0,0,0,0],[0.5,0,1,0],[1,0,0,0]]}]}]})");
    auto* a = g->getComponent<tw::Animation>();
    w.stepFrame(kDt);
    EXPECT_TRUE(a->isPlaying("walk"));  // first clip is the default; plays by itself
    EXPECT_FLOAT_EQ(a->clips.front().length, 1);  // from the last key
    EXPECT_FALSE(a->play("run"));
    EXPECT_FALSE(a->crossFade("run", 0.2f));
    EXPECT_TRUE(a->isPlaying("walk"));
    EXPECT_TRUE(w->log().contains("animation clip not found: run on Walker"));
    g->sendMessage("play", std::string("walk"));  // reachable by name too
    EXPECT_TRUE(a->isPlaying("walk"));
}

}  // namespace
