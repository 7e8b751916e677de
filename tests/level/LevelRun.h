#pragma once
// A level to test against: the game's real templates (the LevelHUD, the ships, the game state
// and the sound manager) with small scenes written into a temporary asset folder, loaded the
// way a run reaches a level (the surviving game state and sound manager first).
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "audio/SoundManager.h"
#include "level/IngameUiManager.h"
#include "level/LevelFailScript.h"
#include "level/levelCompleteScript.h"
#include "menus/LevelSelectionScript.h"
#include "platform/Image.h"
#include "platform/Prefs.h"
#include "platform/World.h"
#include "shell/GameManager.h"
#include "support/TestWorld.h"

namespace leveltest {

namespace fs = std::filesystem;

// The smallest level: start marker, parking marker, arrow and the HUD template.
inline const char* kLevelScene = R"({"objects": [
    {"name": "Main Camera", "tag": "MainCamera", "position": [0, 10, -20], "components": [{"type": "AudioListener"}]},
    {"name": "PlayerPos", "position": [10, 0, 20], "rotation": [0, 90, 0]},
    {"name": "ParkHere", "position": [0, 0, 300]},
    {"name": "arrow", "position": [0, 5, 0]},
    {"template": "LevelHUD"}
]})";

inline const char* kPlainScene = R"({"objects": [{"name": "Main Camera", "tag": "MainCamera"}]})";

/// A temporary asset folder: the real templates, and scenes written here.
class TempAssets {
public:
    TempAssets() {
        std::string pattern = (fs::temp_directory_path() / "tw-level-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
        fs::create_directories(fs::path(path_) / "scenes");
        fs::create_directory_symlink(fs::path(TW_ASSET_DIR) / "templates", fs::path(path_) / "templates");
        for (int n = 1; n <= 9; ++n) writeScene("Level" + std::to_string(n), kLevelScene);
        writeScene("Menu", kPlainScene);
        writeScene("ShipSelection", kPlainScene);
    }
    ~TempAssets() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    TempAssets(const TempAssets&) = delete;
    TempAssets& operator=(const TempAssets&) = delete;

    void writeScene(const std::string& name, const std::string& json) const {
        std::ofstream(fs::path(path_) / "scenes" / (name + ".json")) << json;
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

inline tw::WorldOptions optionsFor(const TempAssets& a) {
    tw::WorldOptions o = twtest::testOptions();
    o.assetDir = a.path();
    return o;
}

/// One world playing one level.
class LevelRun {
public:
    static constexpr float kDt = 1.0f / 60;

    TempAssets assets;
    twtest::TestWorld w{optionsFor(assets)};

    LevelRun() { LevelSelectionScript::levelIndexNo = 1; }

    /// The game state and the sound manager (as a launch creates them), then the level scene.
    /// Nothing has run yet: the HUD registers in the first frame.
    void load(int level = 1, const std::string& scene = "") {
        LevelSelectionScript::levelIndexNo = level;
        w.spawn(R"([{"template": "GameManager"}, {"template": "SoundManager"}])");
        ASSERT_TRUE(w->loadSceneNow(scene.empty() ? "Level" + std::to_string(level) : scene));
    }
    /// load() and the first frame.
    void start(int level = 1) {
        load(level);
        w.stepFrame(kDt);
        ASSERT_NE(hud(), nullptr);
    }

    IngameUiManager* hud() { return IngameUiManager::instance.get(); }
    GameManager* gm() { return GameManager::instance.get(); }
    tw::Prefs& prefs() { return w->prefs(); }
    double now() { return w->time().time; }
    tw::GameObject* any(std::string_view name) { return w->findAny(name); }
    bool active(std::string_view name) {
        tw::GameObject* g = any(name);
        return g && g->activeInHierarchy();
    }
    /// Runs frames until the game clock reaches `t`.
    void advanceTo(double t, float dt = kDt) {
        for (int guard = 0; now() < t - 1e-6 && guard < 10000000; ++guard) w.stepFrame(dt);
    }
    void advance(double seconds, float dt = kDt) { advanceTo(now() + seconds, dt); }
    int played(std::string_view clip) { return w->audio().countPlayed(clip); }

    /// Decides the level as a parked ship does: the latch, then the completion routine.
    void park() {
        hud()->isGameOver = true;
        hud()->startRoutine("showLevelCompleteScreen");
    }
    /// Parks and runs until the complete screen has counted and credited the coins.
    void winWith(int coins, int bonus = 0) {
        hud()->coins = coins;
        hud()->bonus_coins = bonus;
        park();
        advance(3.0 + 3.2);  // screen at 3 s, credit 3 s after that (three stars)
    }
};

}  // namespace leveltest
