#include "desktop/Tour.h"

#include <epoxy/gl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "desktop/DesktopApp.h"
#include "desktop/FrameRenderer.h"
#include "platform/Button.h"
#include "platform/GameObject.h"
#include "platform/Ocean.h"
#include "platform/Prefs.h"
#include "platform/World.h"
#include "session/Autopilot.h"
#include "session/LevelStaging.h"
#include "session/LevelStatus.h"

namespace fs = std::filesystem;

namespace {

bool active(tw::World& w, const char* name) {
    tw::GameObject* g = w.find(name);
    return g && g->activeInHierarchy();
}

tw::Vec3 position(tw::World& w, const char* name) {
    tw::GameObject* g = w.findAny(name);
    return g ? g->transform().position() : tw::Vec3{};
}

bool won(tw::World& w) { return LevelStatus::read(w).outcome == "won"; }

// The burning plane a few metres above the water, about to meet it.
constexpr float kPlaneLow = 10;
// Where it comes down: under the plane, on the water.
tw::Vec3 crashSpot(tw::World& w) {
    const tw::Vec3 p = position(w, "PlaneExplosion");
    return {p.x, 0, p.z};
}

// A fresh store per shot, so one shot's progress never shows in the next.
class ShotData {
public:
    ShotData() {
        std::string pattern = (fs::temp_directory_path() / "tidewright-tour-XXXXXX").string();
        if (mkdtemp(pattern.data())) path = pattern;
    }
    ~ShotData() {
        std::error_code ec;
        if (!path.empty()) fs::remove_all(path, ec);
    }
    std::string path;
};

std::string htmlEscape(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else if (c == '&') out += "&amp;";
        else if (c == '"') out += "&quot;";
        else out += c;
    }
    return out;
}

}  // namespace

const char* Tour::viewName(int view) {
    switch (view) {
        case 0: return "behind";
        case 1: return "cabin";
        case 2: return "side";
        case 3: return "top";
        default: return "";
    }
}

std::vector<Tour::Shot> Tour::shots() {
    std::vector<Shot> s;
    auto add = [&](Shot shot) { s.push_back(std::move(shot)); };
    // Without a network the splash moves on at once; with one that reaches nothing it waits
    // for the promotion document, as on a slow line.
    add({.name = "splash", .scene = "Splash", .lead = 1.5f, .network = "lan"});
    // The title comes in after three seconds, "tap to continue" after four.
    add({.name = "menu", .scene = "Menu", .lead = 5});
    add({.name = "settings", .scene = "Menu", .lead = 5, .buttons = {"SettingsBtn"}});
    add({.name = "settings_more", .scene = "Menu", .lead = 5, .buttons = {"SettingsBtn", "MoreSettingsBtn"}});
    add({.name = "credits", .scene = "Menu", .lead = 5, .buttons = {"CreditsBtn"}});
    for (int ship = 1; ship <= 5; ++ship) {
        Shot shot{.name = "shop_ship" + std::to_string(ship), .scene = "ShipSelection", .lead = 1.5f};
        for (int i = 1; i < ship; ++i) shot.buttons.push_back("rightArrow");
        add(shot);
    }
    // A player some way in: four levels open, the first three won with three, two and one stars.
    add({.name = "level_selection", .scene = "LevelSelection", .setup = [](tw::World& w) {
             w.prefs().setInt("TotalLevelUnlocked", 3);
             for (int level = 1; level <= 3; ++level) w.prefs().setInt("LevelStars" + std::to_string(level), 4 - level);
         }, .lead = 3.5f});
    add({.name = "loading", .scene = "Loading", .level = 2, .lead = 1.5f});
    // The tutorial's opening flight, once it nears the harbour it flies to.
    add({.name = "level1_intro", .scene = "Level1", .level = 1,
         .until = [](tw::World& w) { return active(w, "IntroCam") && position(w, "IntroCam").z > 560; }});
    for (int level = 1; level <= 9; ++level)
        for (int view = 0; view < 4; ++view) {
            Shot shot{.name = "level" + std::to_string(level) + "_" + viewName(view), .scene = "Level" + std::to_string(level),
                      .level = level, .view = view, .lead = 4};
            // The tutorial's views, not its opening flight: skipped as a player may.
            if (level == 1) shot.buttons = {"SkipButton"};
            add(shot);
        }
    // The panel's frame and its three buttons pop in one after another.
    add({.name = "pause", .scene = "Level2", .level = 2, .lead = 4, .buttons = {"PauseButton"}, .hold = 2.5f});
    // Once the score and the total have counted up.
    add({.name = "complete", .scene = "Level2", .level = 2, .autopilot = true, .until = won, .after = 4.0f});
    add({.name = "failed", .scene = "Level2", .level = 2, .lead = 3,
         .until = [](tw::World& w) { return active(w, "LevelFailed"); }, .after = 1.0f, .prepare = [](tw::World& w) { LevelStaging::wreckHull(w); }});
    // In the full storm: raining, and the waves done rising.
    add({.name = "storm", .scene = "Level4", .level = 4, .autopilot = true,
         .until = [last = std::make_shared<float>(0.0f)](tw::World& w) {
             const float waves = w.ocean().waveScale();
             const bool risen = waves > 1 && waves == *last;
             *last = waves;
             return risen && FrameRenderer::weather(w).rain > 0.5f;
         },
         .after = 1.0f});
    // The burning plane as it meets the water, seen over the ship from her far side: from
    // behind her it came down high at the left, behind the status panel.
    add({.name = "plane_crash", .scene = "Level5", .level = 5, .autopilot = true,
         .until = [](tw::World& w) { return active(w, "PlaneExplosion") && position(w, "PlaneExplosion").y < kPlaneLow; },
         .stage = [](tw::World& w) { LevelStaging::lookOverTheShipAt(w, crashSpot(w)); }});
    add({.name = "bridge", .scene = "Level6", .level = 6, .autopilot = true,
         .until = [](tw::World&) { return LevelStaging::bridgeOpening(); }, .after = 3.0f});
    return s;
}

Tour::Tour(SessionOptions base) : base_(std::move(base)), dir_(base_.tourDir) {}

int Tour::run(const std::string& only) {
    std::error_code ec;
    fs::create_directories(dir_, ec);
    if (ec || !fs::is_directory(dir_)) {
        error_ = "cannot make the tour folder " + dir_;
        return 2;
    }
    tw::Value::Array entries;
    int failed = 0;
    for (const Shot& s : shots()) {
        if (!only.empty() && s.name.rfind(only, 0) != 0) continue;
        tw::Value::Object entry;
        if (!takeShot(s, entry)) {
            std::fprintf(stderr, "tour: %s: %s\n", s.name.c_str(), error_.c_str());
            ++failed;
            continue;
        }
        if (!base_.quiet) std::printf("tour: %s\n", s.name.c_str());
        entries.emplace_back(std::move(entry));
    }
    if (!writeIndex(entries)) return 1;
    if (failed) {
        error_ = std::to_string(failed) + " shot(s) could not be taken";
        return 1;
    }
    return 0;
}

bool Tour::takeShot(const Shot& s, tw::Value::Object& entry) {
    using Clock = std::chrono::steady_clock;
    ShotData data;
    SessionOptions o = base_;
    o.tourDir.clear();
    o.scene = s.scene;
    o.level = s.level;
    o.dataDir = data.path;
    o.network = s.network;
    if (s.network != "none")
        for (const char* key : {"promotionDocument", "otherGamesDocument"})
            o.settings.push_back(std::string(key) + "=http://127.0.0.1:9/");
    o.ads = "none";
    o.quiet = true;
    o.width = base_.width > 0 ? base_.width : 1280;
    o.height = base_.height > 0 ? base_.height : 720;
    const std::string file = s.name + ".png";
    o.screenshotFile = (fs::path(dir_) / file).string();
    // Class-wide state outlives scenes, so one shot's bridge must not open the next one's.
    LevelStaging::forgetBridge();

    DesktopApp app(o);
    if (app.open() != DesktopApp::OpenResult::Ok) {
        error_ = app.error();
        return false;
    }
    tw::World& w = app.world();
    if (s.setup) s.setup(w);
    std::unique_ptr<Autopilot> pilot;
    if (s.autopilot) pilot = std::make_unique<Autopilot>();
    const float dt = o.dt;
    auto play = [&](float seconds) {
        // Counted in frames: a paused game (time scale 0) must still get there.
        for (int n = static_cast<int>(seconds / dt + 0.5f); n > 0; --n) {
            if (pilot) pilot->update(w);
            app.update(dt);
        }
    };
    play(s.lead);
    if (s.prepare) s.prepare(w);
    if (s.until) {
        for (int n = static_cast<int>(s.untilLimit / dt); n > 0 && !s.until(w); --n) play(dt);
        if (!s.until(w)) {
            error_ = "what the shot waits for did not happen within " + std::to_string(static_cast<int>(s.untilLimit)) + " s";
            return false;
        }
        play(s.after);
    }
    for (const std::string& name : s.buttons) {
        tw::GameObject* g = w.find(name);
        tw::Button* b = g ? g->getComponent<tw::Button>() : nullptr;
        if (!b || !b->click()) {
            error_ = "no active button named \"" + name + "\"";
            return false;
        }
        play(s.hold);
    }
    if (s.view >= 0) {
        if (!LevelStaging::showView(w, s.view)) {
            error_ = "the scene has no camera views";
            return false;
        }
        play(0.5f);
    }
    if (s.stage) s.stage(w);
    // A few drawn frames, so what only drawing settles (trails, fades of the renderer) has;
    // the last ones are timed to the end of the GPU's work.
    constexpr int kDrawn = 6, kTimed = 4;
    double ms = 0;
    for (int i = 0; i < kDrawn; ++i) {
        const auto t0 = Clock::now();
        if (pilot) pilot->update(w);
        app.frame(dt);
        glFinish();
        if (i >= kDrawn - kTimed) ms += std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    }
    if (!app.saveScreenshot(o.screenshotFile, error_)) return false;
    entry.emplace_back("name", s.name);
    entry.emplace_back("file", file);
    entry.emplace_back("scene", w.sceneName());
    entry.emplace_back("view", s.view >= 0 ? tw::Value(viewName(s.view)) : tw::Value(nullptr));
    entry.emplace_back("game_time", w.time().time);
    entry.emplace_back("ms_per_frame", ms / kTimed);
    // The 3D geometry of the last frame: what the shot costs the renderer.
    const SceneRenderer::Counts& counts = app.renderer().scene().counts();
    entry.emplace_back("triangles", static_cast<double>(counts.triangles));
    entry.emplace_back("draw_calls", counts.drawCalls);
    return true;
}

bool Tour::writeIndex(const tw::Value::Array& entries) {
    tw::Value::Object index;
    index.emplace_back("width", base_.width > 0 ? base_.width : 1280);
    index.emplace_back("height", base_.height > 0 ? base_.height : 720);
    index.emplace_back("shots", tw::Value(entries));
    std::ofstream json(fs::path(dir_) / "index.json");
    json << tw::Value(std::move(index)).toJson(1) << "\n";

    std::ofstream html(fs::path(dir_) / "index.html");
    html << "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Tidewright tour</title>\n"
            "<style>body{background:#111;color:#ddd;font:14px sans-serif;margin:16px}"
            "div.s{display:inline-block;margin:6px;vertical-align:top}"
            "img{width:320px;border:1px solid #444;display:block}</style></head><body>\n"
            "<h1>Tidewright tour</h1>\n";
    for (const tw::Value& e : entries) {
        const std::string file = htmlEscape(e["file"].asString());
        char info[96];
        std::snprintf(info, sizeof info, "%.1f s, %.1f ms/frame", e["game_time"].asNumber(), e["ms_per_frame"].asNumber());
        html << "<div class=\"s\"><a href=\"" << file << "\"><img src=\"" << file << "\" alt=\"\"></a>"
             << htmlEscape(e["name"].asString()) << "<br><small>" << htmlEscape(e["scene"].asString()) << ", " << info
             << "</small></div>\n";
    }
    html << "</body></html>\n";
    if (!json || !html) {
        error_ = "cannot write the tour's index in " + dir_;
        return false;
    }
    return true;
}
