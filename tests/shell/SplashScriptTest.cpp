// The first screen: the title movie at creation, and StartGame's promoted link and menu.
#include "shell/SplashScript.h"

#include <gtest/gtest.h>

#include <string>

#include "online/ReadXML.h"
#include "platform/World.h"
#include "support/ClassWideState.h"
#include "support/TestWorld.h"

namespace {

// Drives the first screen inside a test world, without starting a process. Creating the component
// registers the instance and starts the movie; StartGame then may open the link held in
// ReadXML::crossPromoLink and requests the menu, which is loaded by the next stepFrame. That link
// is static and outlives a world, so it is reset after each test.
class SplashScriptTest : public ::testing::Test {
protected:
    twtest::TestWorld w;
    SplashScript* splash = nullptr;
    void SetUp() override {
        // Loaded before the spawn, since a later scene load would take the splash object away with
        // the old scene.
        ASSERT_TRUE(w->loadSceneNow("Level1"));  // any scene that is not the menu
        splash = w.spawn(R"({"name": "Splash", "components": [{"type": "SplashScript"}]})")->getComponent<SplashScript>();
    }
    void TearDown() override { twtest::resetClassWideState(); }
};

TEST_F(SplashScriptTest, RegistersAndPlaysTheTitleMovieWhenCreated) {
    EXPECT_EQ(SplashScript::instance.get(), splash);
    // No frame has been stepped yet, so the movie must start during creation itself.
    EXPECT_EQ(w->moviePlaying(), "Title.mp4");
}

TEST_F(SplashScriptTest, StartGameOpensThePromotedLinkOnlyWhenTappedThenTheMenu) {
    struct Case {
        const char* what;
        bool promoClicked;
        const char* link;  // ReadXML.crossPromoLink
        bool opened;
    };
    const Case cases[] = {
        {"promotion tapped", true, "https://example.org/ship-game", true},
        {"closed instead", false, "https://example.org/ship-game", false},
        {"tapped, no promotion known", true, "", false},
        {"tapped, a link that is not web", true, "file:///etc/passwd", false},  // refused by the platform
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new world for each case: the list of opened links starts empty and the scene is not
        // yet the menu.
        twtest::TestWorld tw;
        ASSERT_TRUE(tw->loadSceneNow("Level1"));
        auto* s = tw.spawn(R"({"name": "Splash", "components": [{"type": "SplashScript"}]})")->getComponent<SplashScript>();
        // Set again for each case, as the static value would otherwise carry over from the
        // previous one.
        ReadXML::crossPromoLink = c.link;
        s->StartGame(c.promoClicked);
        EXPECT_EQ(tw->linksOpened().size(), c.opened ? 1u : 0u);
        if (c.opened) {
            // Read only when a link is expected, because front() on an empty list is undefined.
            EXPECT_EQ(tw->linksOpened().front(), c.link);
        }
        tw.stepFrame();
        EXPECT_EQ(tw->sceneName(), "Menu");  // in every case
    }
}

TEST_F(SplashScriptTest, ButtonsReachStartGameByName) {
    ReadXML::crossPromoLink = "https://example.org/ship-game";
    // The method is found by its string name and gets the bool through Arg, so renaming StartGame
    // would break such callers without a compile error.
    splash->gameObject()->sendMessage("StartGame", tw::Arg{true});
    EXPECT_EQ(w->linksOpened().size(), 1u);
    w.stepFrame();
    EXPECT_EQ(w->sceneName(), "Menu");
}

}  // namespace
