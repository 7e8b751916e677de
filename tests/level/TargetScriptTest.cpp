// Target popups close themselves 4 s (of game time) after the scene starts them, with a
// springy shrink and a sound; notification volumes recognise the player's ship.
#include "level/TargetScript.h"

#include <gtest/gtest.h>

#include "audio/SoundManager.h"
#include "level/NotificationHandler.h"
#include "platform/BoxCollider.h"
#include "support/TestWorld.h"

namespace {

// Each test gets its own world holding a sound manager and one popup. Sounds are checked through
// the audio event record and the shrink through the x scale alone.
class TargetScriptTest : public ::testing::Test {
protected:
    twtest::TestWorld w;
    tw::GameObject* popup = nullptr;
    void SetUp() override {
        w.spawn(R"({"template": "SoundManager"})");
        popup = w.spawn(R"({"name": "TargetPopUp", "components": [{"type": "TargetScript"}]})");
        w.stepFrame();
    }
    int played(std::string_view clip) { return w->audio().countPlayed(clip); }
    float scale() { return popup->transform().localScale().x; }
};

TEST_F(TargetScriptTest, RoutinesCloseThePopupAfterFourSeconds) {
    struct Case {
        const char* routine;
        int popupSounds;  // "ingame_popup" at once
    };
    const Case cases[] = {
        // routine, popup sounds
        {"showTarget", 1},      // announces itself, then closes
        {"showTargetText", 0},  // closes without the popup sound
    };
    // Both cases reuse one popup, so the sound record and the scale are reset first: the previous
    // pass leaves the scale near 0 and its sounds counted.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.routine);
        w->audio().clearEvents();
        popup->transform().setLocalScale(tw::Vec3::one());
        popup->getComponent<TargetScript>()->startRoutine(c.routine);
        EXPECT_EQ(played("ingame_popup"), c.popupSounds);
        // 3.95 s and then 0.1 s more bracket the 4 s mark: silent at 3.95, one swish by 4.05.
        w.simulate(3.95);
        EXPECT_EQ(played("popup_swish"), 0);
        w.simulate(0.1);
        EXPECT_EQ(played("popup_swish"), 1);
        // Now at 4.45 s, just short of the 4.5 s at which the shrink begins.
        w.simulate(0.4);
        EXPECT_FLOAT_EQ(scale(), 1);  // 0.5 s delay before it shrinks
        // Reaches 4.95 s; a shrink begun at 4.5 s takes about 0.25 s, so it has ended by then.
        w.simulate(0.5);  // sqrt(3) / 7 s at speed 7
        EXPECT_NEAR(scale(), 0, 1e-4);
        EXPECT_TRUE(popup->activeSelf());  // closed at scale zero, still active
        EXPECT_EQ(played("ingame_popup"), c.popupSounds);
    }
}

TEST_F(TargetScriptTest, PausedGameKeepsThePopupOpen) {
    popup->getComponent<TargetScript>()->startRoutine("showTarget");
    w->time().timeScale = 0;
    // Counts frames, not seconds, because game time stands still at time scale 0.
    for (int i = 0; i < 600; ++i) w.stepFrame();
    EXPECT_EQ(played("popup_swish"), 0);
    w->time().timeScale = 1;
    w.simulate(4.05);
    EXPECT_EQ(played("popup_swish"), 1);
}

TEST(NotificationHandlerTest, CountsOnlyThePlayersShip) {
    twtest::TestWorld w;
    // The two ships differ only in name, tag and side, and both start well outside the 10-unit
    // trigger.
    w.spawn(R"([
        {"name": "Notice", "components": [{"type": "BoxCollider", "isTrigger": true, "size": [10, 10, 10]},
                                          {"type": "NotificationHandler", "notificationText": "Mind the bridge"}]},
        {"name": "Ship", "tag": "Player", "position": [0, 0, -30],
         "components": [{"type": "Rigidbody", "useGravity": false}, {"type": "BoxCollider", "size": [2, 2, 2]}]},
        {"name": "Other", "tag": "Ai", "position": [0, 0, 30],
         "components": [{"type": "Rigidbody", "useGravity": false}, {"type": "BoxCollider", "size": [2, 2, 2]}]}
    ])");
    auto* n = w->find("Notice")->getComponent<NotificationHandler>();
    EXPECT_EQ(n->notificationText, "Mind the bridge");
    w.stepFrame();
    w->find("Ship")->transform().setPosition({0, 0, 0});
    w->find("Other")->transform().setPosition({0, 0, 1});
    // Both hulls now overlap the trigger; counting the other ship too would give 2.
    w.simulate(0.2);
    EXPECT_EQ(n->playerEntries(), 1);
}

}  // namespace
