// The game-state object: first-launch coins and ship locks, later launches, deleteData,
// and the delayed scene change that outlives its caller's scene.
#include "shell/GameManager.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/Prefs.h"
#include "platform/World.h"
#include "support/TestWorld.h"

namespace {

namespace fs = std::filesystem;

// A data directory of its own, so that launches share one real store on disk.
class TempDir {
public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "tw-gm-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// One run of the game up to the first frame: the game-state object from its template.
struct Launch {
    twtest::TestWorld w;
    explicit Launch(const std::string& dataDir, const std::string& overrides = "")
        : w([&] {
              auto o = twtest::testOptions();
              o.memoryPrefs = false;
              o.dataDir = dataDir;
              return o;
          }()) {
        std::string json = R"({"template": "GameManager")";
        if (!overrides.empty()) json += R"(, "overrides": [{"type": "GameManager", )" + overrides + "}]";
        w.spawn(json + "}");
        w.stepFrame();
    }
    tw::Prefs& prefs() { return w->prefs(); }
};

void expectFirstLaunchValues(tw::Prefs& p) {
    EXPECT_EQ(p.getInt("TotalCoins"), 100000);
    const int locks[] = {0, 1, 1, 1, 1};  // ship 0 owned, the others locked
    for (int n = 0; n < 5; ++n) {
        EXPECT_TRUE(p.hasKey("TruckId" + std::to_string(n))) << n;
        EXPECT_EQ(p.getInt("TruckId" + std::to_string(n), -1), locks[n]) << n;
    }
    EXPECT_FALSE(p.hasKey("TruckID"));  // the selected ship (capital D) is not written here
}

TEST(GameManager, FirstLaunchWritesCoinsAndShipLocks) {
    TempDir dir;
    Launch first(dir.path());
    expectFirstLaunchValues(first.prefs());
    ASSERT_TRUE(GameManager::instance);
    EXPECT_TRUE(GameManager::instance->gameObject()->survivesSceneLoad());
}

TEST(GameManager, LaterLaunchLeavesCoinsAndLocksEvenWithALockKeyMissing) {
    TempDir dir;
    {
        Launch first(dir.path());
        first.prefs().setInt("TotalCoins", 1234);
        first.prefs().setInt("TruckId2", 0);     // bought
        first.prefs().deleteKey("TruckId3");     // lost somehow
    }
    Launch later(dir.path());
    EXPECT_EQ(later.prefs().getInt("TotalCoins"), 1234);
    EXPECT_EQ(later.prefs().getInt("TruckId2"), 0);
    EXPECT_FALSE(later.prefs().hasKey("TruckId3"));  // not rewritten: coins mark the initialisation
    EXPECT_EQ(later.prefs().getInt("TruckId1"), 1);
}

TEST(GameManager, DeleteDataMakesEveryLaunchAFirstLaunch) {
    TempDir dir;
    for (int launch = 0; launch < 3; ++launch) {
        SCOPED_TRACE(launch);
        Launch run(dir.path(), R"("deleteData": true)");
        expectFirstLaunchValues(run.prefs());
        EXPECT_FALSE(run.prefs().hasKey("FirstRun"));  // everything else went too
        run.prefs().setInt("TotalCoins", 5);
        run.prefs().setInt("TruckId1", 0);
        run.prefs().setInt("FirstRun", 1);
    }
}

TEST(GameManager, SceneSetsTheStartingCoinsAndTheKeyNames) {
    TempDir dir;
    Launch run(dir.path(), R"("totalCoinsNumber": 250, "TotalCoins": "Coins", "TruckID": "Ship")");
    EXPECT_EQ(run.prefs().getInt("Coins"), 250);
    EXPECT_FALSE(run.prefs().hasKey("TotalCoins"));
    EXPECT_EQ(run.prefs().getInt("Ship0", -1), 0);
    EXPECT_EQ(run.prefs().getInt("Ship4", -1), 1);
    // The captain's subtitles come from the template, one entry per level.
    EXPECT_EQ(GameManager::instance->captainVoiceText.size(), 10u);
    EXPECT_EQ(GameManager::instance->captainVoiceText[0].captainsVoiceText[0], "Welcome aboard, Captain!");
}

class ChangeSceneTest : public ::testing::Test {
protected:
    twtest::TestWorld w;
    GameManager* gm = nullptr;
    void SetUp() override {
        w.spawn(R"({"template": "GameManager"})");
        ASSERT_TRUE(w->loadSceneNow("Menu"));
        w.stepFrame();
        gm = GameManager::instance.get();
        ASSERT_NE(gm, nullptr);
    }
};

TEST_F(ChangeSceneTest, ChangesAfterATenthOfASecondOfGameTime) {
    gm->startRoutine("changeScene", tw::Arg{std::string("Level1")});
    const double asked = w->time().time;
    while (w->sceneName() == "Menu" && w->time().time - asked < 1) w.stepFrame();
    EXPECT_EQ(w->sceneName(), "Level1");
    EXPECT_NEAR(w->time().time - asked, 0.1, 1.5 / 60);
    EXPECT_EQ(GameManager::instance.get(), gm);  // the game state lives on
    EXPECT_EQ(w->routineCount(), 0u);
}

TEST_F(ChangeSceneTest, DoesNotHappenAtTimeScaleZeroUntilTheScaleIsRaised) {
    w->time().timeScale = 0;
    gm->startRoutine(gm->changeScene("Level1"));
    w->runFrames(600, 1.0f / 60);  // ten seconds on the wall
    EXPECT_EQ(w->sceneName(), "Menu");
    w->time().timeScale = 1;
    w.simulate(0.12);
    EXPECT_EQ(w->sceneName(), "Level1");
}

TEST_F(ChangeSceneTest, SurvivesTheUnloadingOfTheCallersScene) {
    // A menu behaviour starts the change on the game state, and its own scene is then
    // replaced before the change is due: the change still happens.
    struct MenuButton : tw::Behaviour {
        std::string_view typeName() const override { return "MenuButton"; }
        void press() {
            GameManager::instance->startRoutine(GameManager::instance->changeScene("Loading"));
            world().loadScene("Level1");
        }
    };
    tw::Ref<MenuButton> button = w->createObject("ContinueButton")->addComponent<MenuButton>();  // of the menu scene
    button->press();
    w.stepFrame();
    EXPECT_EQ(w->sceneName(), "Level1");
    EXPECT_FALSE(button);
    w.simulate(0.1);
    EXPECT_EQ(w->sceneName(), "Loading");
}

TEST_F(ChangeSceneTest, EachRequestPerformsItsOwnLoad) {
    gm->startRoutine(gm->changeScene("Level1"));
    w.simulate(0.05);
    gm->startRoutine(gm->changeScene("Menu"));
    while (w->sceneName() == "Menu") w.stepFrame();
    EXPECT_EQ(w->sceneName(), "Level1");
    tw::Ref<tw::GameObject> firstCamera = w->mainCamera();
    w.simulate(0.1);
    EXPECT_EQ(w->sceneName(), "Menu");  // the second request is not swallowed by the first
    EXPECT_FALSE(firstCamera);
}

}  // namespace
