// The loop's passes skip what cannot need them (behaviours whose hook is the empty one, the
// start scan once everything has started); nothing that does need a moment may miss it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/World.h"
#include "support/TestWorld.h"

namespace {

std::vector<std::string> gLog;

// Each overrides one per-frame hook and logs its moments.
class OnlyUpdate : public tw::Behaviour {
public:
    std::string_view typeName() const override { return "OnlyUpdate"; }
    void onStart() override { gLog.push_back(gameObject()->name() + " start"); }
    void onUpdate() override { gLog.push_back(gameObject()->name() + " update"); }
};
class OnlyLate : public tw::Behaviour {
public:
    std::string_view typeName() const override { return "OnlyLate"; }
    void onLateUpdate() override { gLog.push_back(gameObject()->name() + " late"); }
    void onGui() override { gLog.push_back(gameObject()->name() + " gui"); }
};
class OnlyStep : public tw::Behaviour {
public:
    std::string_view typeName() const override { return "OnlyStep"; }
    void onPhysicsStep() override { gLog.push_back(gameObject()->name() + " step"); }
};
// At its start it switches on an object that waits for its own start; in its first update it
// adds an updating behaviour to a new object.
class Starter : public tw::Behaviour {
public:
    tw::GameObject* wakes = nullptr;
    std::string_view typeName() const override { return "Starter"; }
    void onStart() override {
        gLog.push_back("starter start");
        if (wakes) wakes->setActive(true);
    }
    void onUpdate() override {
        gLog.push_back("starter update");
        if (!spawned_) world().createObject("spawned")->addComponent<OnlyUpdate>();
        spawned_ = true;
    }

private:
    bool spawned_ = false;
};

TEST(LoopPasses, EveryHookThatIsUsedRunsEveryFrameAndLateComersStillStart) {
    gLog.clear();
    twtest::TestWorld tw;
    tw->createObject("u")->addComponent<OnlyUpdate>();
    tw->createObject("l")->addComponent<OnlyLate>();
    tw->createObject("s")->addComponent<OnlyStep>();
    tw::GameObject* later = tw->createObject("later");
    later->addComponent<OnlyUpdate>();
    later->setActive(false);
    for (int i = 0; i < 3; ++i) tw.stepFrame(0.02f);  // one physics step a frame
    EXPECT_EQ(gLog, (std::vector<std::string>{"u start", "s step", "u update", "l late", "l gui",  //
                                              "s step", "u update", "l late", "l gui",             //
                                              "s step", "u update", "l late", "l gui"}));
    // Everything has started by now; an object switched on, and a behaviour added to a running
    // object, still get their start before their first update.
    gLog.clear();
    later->setActive(true);
    tw->find("l")->addComponent<OnlyUpdate>();
    tw.stepFrame(0.02f);
    EXPECT_EQ(gLog, (std::vector<std::string>{"later start", "l start", "s step", "u update", "later update", "l update",
                                              "l late", "l gui"}));
}

TEST(LoopPasses, WhatComesOrGoesWhileTheLoopRunsGetsOrLosesItsMomentsFromTheNextPass) {
    gLog.clear();
    twtest::TestWorld tw;
    // Registered before the starter but switched on by the starter's start: it starts in the
    // same frame, at the start pass after the physics steps.
    tw::GameObject* sleeper = tw->createObject("sleeper");
    sleeper->addComponent<OnlyUpdate>();
    sleeper->setActive(false);
    tw->createObject("starter")->addComponent<Starter>()->wakes = sleeper;
    tw::GameObject* doomed = tw->createObject("doomed");
    doomed->addComponent<OnlyUpdate>();
    tw::GameObject* l = tw->createObject("l");
    auto* late = l->addComponent<OnlyLate>();
    tw.stepFrame(0.02f);
    EXPECT_EQ(gLog, (std::vector<std::string>{"starter start", "doomed start", "sleeper start", "sleeper update",
                                              "starter update", "doomed update", "l late", "l gui"}));
    // The spawned object's behaviour starts and updates from the next frame on. A destroyed
    // object is left out at once; a removed component still has this frame, then goes.
    gLog.clear();
    tw->destroy(doomed);
    tw->destroy(late);
    tw.stepFrame(0.02f);
    EXPECT_EQ(gLog, (std::vector<std::string>{"spawned start", "sleeper update", "starter update", "spawned update",
                                              "l late", "l gui"}));
    gLog.clear();
    tw.stepFrame(0.02f);
    EXPECT_EQ(gLog, (std::vector<std::string>{"sleeper update", "starter update", "spawned update"}));
}

}  // namespace
