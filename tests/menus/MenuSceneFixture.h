#pragma once
// A menu scene loaded from the game's own scene file, after what the splash scene leaves
// behind (the surviving game manager and sound manager), with button presses as a player
// (or the headless `button NAME`) makes them.
#include <gtest/gtest.h>

#include <string>

#include "menus/LevelSelectionScript.h"
#include "online/ReadXML.h"
#include "platform/AudioSource.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Prefs.h"
#include "platform/Text.h"
#include "platform/World.h"
#include "shell/GameEnums.h"
#include "shell/GameManager.h"
#include "support/ClassWideState.h"
#include "support/TestWorld.h"

namespace menutest {

class MenuSceneFixture : public ::testing::Test {
protected:
    twtest::TestWorld w;

    void SetUp() override {
        // Class-wide values outlive worlds; each test starts as a fresh run of the game.
        twtest::resetClassWideState();
        w.spawn(R"([{"template": "GameManager"}, {"template": "SoundManager"}])");
        w.stepFrame();  // the game manager writes the first coins and ship locks
    }

    tw::Prefs& prefs() { return w->prefs(); }

    /// Loads the scene as a scene change would and runs its first frame.
    void open(const std::string& scene) {
        ASSERT_TRUE(w->loadSceneNow(scene));
        w.stepFrame();
    }

    /// Presses the active button of that name; false when there is none (hidden or locked).
    bool press(const std::string& name) {
        tw::GameObject* g = w->find(name);
        tw::Button* b = g ? g->getComponent<tw::Button>() : nullptr;
        return b && b->click();
    }

    bool isActive(const std::string& name) {
        tw::GameObject* g = w->findAny(name);
        EXPECT_NE(g, nullptr) << name;
        return g && g->activeInHierarchy();
    }

    tw::Image* image(const std::string& name) {
        tw::GameObject* g = w->findAny(name);
        return g ? g->getComponent<tw::Image>() : nullptr;
    }

    std::string text(const std::string& name) {
        tw::GameObject* g = w->findAny(name);
        tw::Text* t = g ? g->getComponent<tw::Text>() : nullptr;
        EXPECT_NE(t, nullptr) << name;
        return t ? t->text : std::string();
    }

    tw::AudioSource* source(const std::string& name) {
        tw::GameObject* g = w->findAny(name);
        return g ? g->getComponent<tw::AudioSource>() : nullptr;
    }

    /// Plays (restarts and one-shots) of the sound manager source on that object.
    int plays(const std::string& sourceObject) {
        int n = 0;
        for (const auto& e : w->audio().events())
            if (e.object == sourceObject && e.kind != tw::AudioEvent::Kind::Stop) ++n;
        return n;
    }
};

}  // namespace menutest
