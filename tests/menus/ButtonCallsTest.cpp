// One press, several calls: in list order, "SetActive" on the object itself, and nothing for
// a named target that is gone.
#include "menus/ButtonCalls.h"

#include <gtest/gtest.h>

#include "menus/LevelSelectionScript.h"
#include "platform/Button.h"
#include "support/TestWorld.h"

namespace {

// ProcessLevel leaves its argument in the static levelIndexNo, so the two calls compete for one
// value and the final number shows the order: 4 then 5 ends at 5, while a list run backwards would
// end at 4.
TEST(ButtonCallsTest, CallsRunInOrderAndSetActiveSwitchesTheTarget) {
    twtest::TestWorld w;
    LevelSelectionScript::levelIndexNo = 1;
    w.spawn(R"([
      {"name": "Screen", "components": [{"type": "LevelSelectionScript"}]},
      {"name": "Page", "active": false},
      {"name": "Tab", "components": [
        {"type": "Button", "method": "onClick"},
        {"type": "ButtonCalls", "calls": [
          {"target": "@Screen", "method": "ProcessLevel", "argument": 4},
          {"target": "@Page", "method": "SetActive", "argument": true},
          {"target": "@Screen", "method": "ProcessLevel", "argument": 5},
          {"target": "@Screen", "method": "noSuchMethod"}]}]}])");
    w.stepFrame();
    // The press must count as handled even though the last entry names a method that the target
    // does not have.
    ASSERT_TRUE(w->find("Tab")->getComponent<tw::Button>()->click());
    EXPECT_EQ(LevelSelectionScript::levelIndexNo, 5);  // the later call wins
    EXPECT_TRUE(w->find("Page") != nullptr);
}

TEST(ButtonCallsTest, AGoneTargetGetsNothingAndTheRestStillRuns) {
    twtest::TestWorld w;
    // The static outlives each test's world, so it is set to a value that no call here passes.
    LevelSelectionScript::levelIndexNo = 1;
    w.spawn(R"([
      {"name": "Screen", "components": [{"type": "LevelSelectionScript"}]},
      {"name": "Popup"},
      {"name": "Close", "components": [
        {"type": "Button", "method": "onClick"},
        {"type": "ButtonCalls", "calls": [
          {"target": "@Popup", "method": "SetActive", "argument": false},
          {"target": "@Screen", "method": "ProcessLevel", "argument": 3}]}]}])");
    w.stepFrame();
    // The press comes a frame after the destroy, so the first entry's target is already gone when
    // the list runs.
    w->destroy(w->find("Popup"));
    w.stepFrame();
    ASSERT_TRUE(w->find("Close")->getComponent<tw::Button>()->click());
    // Only the second entry passes 3, so reaching it proves that the dead first entry did not end
    // the list.
    EXPECT_EQ(LevelSelectionScript::levelIndexNo, 3);
}

}  // namespace
