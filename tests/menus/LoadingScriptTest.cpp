// The loading screen: the bar and its percentage, the truck's steps, the single level
// request, the spinning loaders, and the whole "Loading" scene reaching the level.
#include "menus/LoadingScript.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "menus/LevelSelectionScript.h"
#include "platform/Image.h"
#include "platform/Text.h"
#include "platform/World.h"
#include "shell/GameManager.h"
#include "support/ClassWideState.h"
#include "support/TestWorld.h"

namespace {

class LoadingScriptTest : public ::testing::Test {
protected:
    twtest::TestWorld w;
    LoadingScript* ls = nullptr;
    void SetUp() override {
        twtest::resetClassWideState();
        w.spawn(R"([
            {"template": "GameManager"},
            {"name": "Bar", "components": [{"type": "Image", "fillAmount": 0}]},
            {"name": "Truck", "position": [0, -250, 3]},
            {"name": "Percent", "components": [{"type": "Text"}]},
            {"name": "Loader", "components": [{"type": "LoadingScript", "fillBar": "@Bar", "truck": "@Truck",
                                               "loadingPercentage": "@Percent", "tempTruckPos": -500}]}
        ])");
        ls = w->find("Loader")->getComponent<LoadingScript>();
        ASSERT_NE(ls, nullptr);
    }
    std::string percent() { return w->find("Percent")->getComponent<tw::Text>()->text; }
    tw::Vec3 truck() { return w->find("Truck")->transform().localPosition(); }
};

TEST_F(LoadingScriptTest, PercentageShowsTheTruncatedWholeNumber) {
    struct Case {
        float value;
        const char* shown;
    };
    const Case cases[] = {
        {0.0f, "0%"},
        {0.999f, "99%"},  // truncated, never rounded up to a full bar
        {0.5f, "50%"},
        {0.019f, "1%"},
        {1.0f, "100%"},
    };
    for (const Case& c : cases) {
        ls->loaderFilling(c.value);
        EXPECT_EQ(percent(), c.shown) << c.value;
        EXPECT_FLOAT_EQ(w->find("Bar")->getComponent<tw::Image>()->fillAmount(), c.value);
    }
}

TEST_F(LoadingScriptTest, TruckMovesInStepsOfThreePointSevenPerPercent) {
    struct Case {
        float value;
        float x;  // start offset -500 plus whole percent × 3.7
    };
    const Case cases[] = {
        {0.0f, -500},
        {0.5f, -500 + 50 * 3.7f},
        {0.509f, -500 + 50 * 3.7f},  // within the same percent: no move
        {0.9f, -500 + 90 * 3.7f},    // 90 % is not yet past it: no request
        {0.91f, -500 + 91 * 3.7f},   // the request
        {1.0f, -500 + 370},
    };
    for (const Case& c : cases) {
        ls->truckRunning(c.value);
        EXPECT_NEAR(truck().x, c.x, 1e-3) << c.value;
        EXPECT_FLOAT_EQ(truck().y, -250);  // height and depth stay as the scene put them
        EXPECT_FLOAT_EQ(truck().z, 3);
        EXPECT_EQ(ls->onlyOnce, c.value >= 0.91f);
        EXPECT_EQ(w->routineCount(), c.value >= 0.91f ? 1u : 0u);
    }
}

TEST_F(LoadingScriptTest, LevelIsRequestedExactlyOnceAfterNinetyPercent) {
    LevelSelectionScript::levelIndexNo = 1;
    w.stepFrame();
    for (float v : {0.91f, 0.95f, 0.99f, 1.0f, 1.0f}) ls->truckRunning(v);
    EXPECT_TRUE(ls->onlyOnce);
    EXPECT_EQ(w->routineCount(), 1u);  // one delayed change on the game state
    w.simulate(0.2);
    EXPECT_EQ(w->sceneName(), "Level1");
    tw::Ref<tw::GameObject> camera = w->mainCamera();
    ASSERT_TRUE(camera);
    w.simulate(1);
    EXPECT_TRUE(camera);  // not loaded a second time
}

TEST_F(LoadingScriptTest, RequestNamesTheChosenLevel) {
    LevelSelectionScript::levelIndexNo = 42;
    ls->truckRunning(0.92f);
    w.simulate(0.2);
    // No "Level42" exists: the platform refuses and says which.
    EXPECT_TRUE(w->log().contains("scene not found: Level42"));
    LevelSelectionScript::levelIndexNo = 1;
}

TEST(LoadingScene, WholeSceneReachesTheLevelAtAboutFiveSeconds) {
    LevelSelectionScript::levelIndexNo = 1;
    twtest::TestWorld w;
    w.spawn(R"([{"template": "GameManager"}, {"template": "SoundManager"}])");
    ASSERT_TRUE(w->loadSceneNow("Loading"));
    std::string lastPercent;
    float lastFill = 0;
    int wheelChecks = 0;
    while (w->sceneName() == "Loading" && w->time().time < 10) {
        w.stepFrame();
        if (w->sceneName() != "Loading") break;
        lastPercent = w->find("Canvas/LoadingPercentage")->getComponent<tw::Text>()->text;
        lastFill = w->find("Canvas/LoadingBar")->getComponent<tw::Image>()->fillAmount();
        if (std::fabs(w->time().time - 1.0) < 0.5 / 60) {
            // The loaders spin: -300 and -100 degrees per second about their own z.
            EXPECT_NEAR(w->find("Canvas/Wheel1")->transform().localEulerAngles().z, 60, 0.5);
            EXPECT_NEAR(w->find("Canvas/Loader")->transform().localEulerAngles().z, 260, 0.5);
            ++wheelChecks;
        }
    }
    EXPECT_EQ(wheelChecks, 1);
    ASSERT_EQ(w->sceneName(), "Level1");
    // The truck passes 91 % at 4.9 s (easeOutQuad over 7 s); the change follows 0.1 s later.
    EXPECT_NEAR(w->time().time, 5.0, 2.5 / 60);
    // The bar on 8 s stands near 85 % then: the player never sees it full.
    EXPECT_NEAR(lastFill, 0.86, 0.02);
    EXPECT_TRUE(lastPercent == "85%" || lastPercent == "84%" || lastPercent == "86%") << lastPercent;
    EXPECT_TRUE(GameManager::instance);
}

}  // namespace
