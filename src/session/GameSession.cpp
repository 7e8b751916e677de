#include "session/GameSession.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "GameTypes.h"
#include "menus/LevelSelectionScript.h"
#include "platform/AssetDir.h"
#include "platform/Network.h"
#include "platform/Prefs.h"
#include "platform/Rigidbody.h"
#include "platform/Settings.h"
#include "platform/Version.h"
#include "platform/World.h"
#include "session/Autopilot.h"
#include "session/InputScript.h"
#include "session/LevelStatus.h"
#include "shell/GameManager.h"

GameSession::GameSession(SessionOptions opts) : opts_(std::move(opts)) {}

GameSession::~GameSession() {
    world_.reset();
    if (!demoDir_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(demoDir_, ec);
    }
}

bool GameSession::applyDemo() {
    // A new player's game in a folder of its own, so the demo never touches a saved game
    // and always takes the same road: the menus into the first level, won by the captain.
    opts_.autopilot = true;
    opts_.progress = true;
    if (opts_.until.empty()) opts_.until = "won";
    if (opts_.network.empty()) opts_.network = "none";
    if (opts_.inputFile.empty())
        opts_.inputFile = (opts_.assetDir.empty() ? tw::defaultAssetDir() : opts_.assetDir) + "/demo/menus.input";
    if (opts_.dataDir.empty()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "tidewright-demo-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            error_ = "cannot make a folder for the demo's game";
            return false;
        }
        demoDir_ = opts_.dataDir = pattern;
    }
    return true;
}

bool GameSession::start() {
    if (opts_.demo && !applyDemo()) return false;
    if (!opts_.inputFile.empty()) {
        // A bad script stops the run before anything starts.
        input_ = std::make_unique<InputScript>();
        if (!input_->load(opts_.inputFile, error_)) return false;
    }
    tw::WorldOptions wo;
    wo.assetDir = opts_.assetDir;
    wo.dataDir = opts_.dataDir;
    wo.seed = opts_.seed;
    wo.echoLog = !opts_.quiet;
    world_ = std::make_unique<tw::World>(wo);
    registerGameTypes(world_->types());
    // Before any scene object exists, so nothing reads a setting or the network before these.
    for (const std::string& kv : opts_.settings)
        if (!world_->settings().setFromArgument(kv, &error_)) return false;
    if (!opts_.network.empty() && !world_->network().setOverride(opts_.network)) {
        error_ = "--network takes none, carrier or lan";
        return false;
    }
    if (!opts_.ads.empty()) {
        auto fill = tw::Ads::fillFromName(opts_.ads);
        if (!fill) {
            error_ = "--ads takes finished, skipped, failed or none";
            return false;
        }
        world_->ads().setFill(*fill);
    }
    // Layout (the dump's UI rectangles, pointer positions) follows the size asked for.
    if (opts_.width > 0 || opts_.height > 0) {
        const tw::Vec2 def = world_->input().screenSize();
        world_->input().setScreenSize({opts_.width > 0 ? static_cast<float>(opts_.width) : def.x,
                                       opts_.height > 0 ? static_cast<float>(opts_.height) : def.y});
    }
    std::string scene = opts_.scene.empty() ? kFirstScene : opts_.scene;
    if (!world_->sceneExists(scene)) {
        error_ = "no scene named \"" + scene + "\"";
        return false;
    }
    if (opts_.level > 0 && !world_->sceneExists("Level" + std::to_string(opts_.level))) {
        // NEXT and the loading scene would look for a level that is not there.
        error_ = "--level " + std::to_string(opts_.level) + ": there is no scene \"Level" + std::to_string(opts_.level) + "\"";
        return false;
    }
    if (opts_.level > 0) LevelSelectionScript::levelIndexNo = opts_.level;
    if (scene != kFirstScene) {
        // What a normal launch creates before any later scene: the surviving game state
        // and the sound manager.
        world_->spawn(tw::Value::parseJson(R"([{"template": "GameManager"}, {"template": "SoundManager"}])"));
    }
    if (!world_->loadSceneNow(scene)) {
        error_ = "scene \"" + scene + "\" could not be loaded";
        return false;
    }
    started_ = std::chrono::steady_clock::now();
    return true;
}

float GameSession::frameTime() const {
    // While the game runs slowed (the tutorial's slow-motion lessons at a tenth of the pace) a
    // frame covers dt / scale of real time, so it still moves game time on by dt: a lesson then
    // costs no more frames than play. The time scale, game-time waits and real-time tweens all
    // hold as they are; real time is only sampled more coarsely, at most ten times as coarsely.
    const float scale = world_->time().timeScale;
    return scale > 0 && scale < 1 ? opts_.dt / std::max(scale, 0.1f) : opts_.dt;
}

void GameSession::step() { step(frameTime()); }

void GameSession::step(float dt) {
    tw::World& w = *world_;
    if (opts_.autopilot && !autopilot_) autopilot_ = std::make_unique<Autopilot>();
    // Scripted commands apply at the start of the first frame whose game time reaches
    // theirs; the frame advances time by dt × time scale, computed as the loop does.
    if (input_) input_->applyDue(w, w.time().time + dt * w.time().timeScale);
    if (autopilot_) autopilot_->update(w);
    w.frame(dt);
    wallMs_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started_).count();
    if (opts_.progress) reportProgress();
}

void GameSession::setAutopilot(bool on) {
    opts_.autopilot = on;
    if (!on) autopilot_.reset();
}

void GameSession::reportProgress() {
    tw::World& w = *world_;
    const LevelStatus s = LevelStatus::read(w);
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "[%7.1f s] ", w.time().time);
    auto line = [&](const std::string& text) {
        std::printf("%s%s\n", stamp, text.c_str());
        std::fflush(stdout);
    };
    if (w.sceneName() != shown_.scene) {
        shown_ = Shown{};
        shown_.scene = w.sceneName();
        line("scene " + shown_.scene);
    }
    if (!s.inLevel) return;
    if (s.coins > shown_.coins) line("star picked up: " + std::to_string(s.coins) + " coins");
    shown_.coins = s.coins;
    // Fuel in tenths, so the terminal shows the tank going down without a line a frame.
    const int tenth = static_cast<int>(s.fuel * 10 + 0.5f);
    if (tenth != shown_.fuelTenths) {
        shown_.fuelTenths = tenth;
        line("fuel " + std::to_string(tenth * 10) + " %, hull " + std::to_string(static_cast<int>(s.hull * 100 + 0.5f)) +
             " %");
    }
    if (s.outcome != shown_.outcome) {
        shown_.outcome = s.outcome;
        if (s.outcome == "won") line("won: " + std::to_string(s.stars) + " stars, " + std::to_string(s.coins) + " coins");
        else if (s.outcome == "lost") line("lost: " + s.failText);
    }
}

int GameSession::run() {
    const auto t0 = std::chrono::steady_clock::now();
    tw::World& w = *world_;
    // Time scale 0 freezes game time; the frame budget keeps such a run finite.
    // Slow-motion lessons run at a tenth of the pace: leave room for twice that.
    const long long maxFrames = static_cast<long long>(opts_.maxSeconds / opts_.dt * 20) + 10;
    // Half a frame of tolerance: float frame times must not add a frame past the limit.
    while (w.time().time < opts_.maxSeconds - 0.5 * opts_.dt * w.time().timeScale && w.time().frameCount < maxFrames) {
        // Game time runs far ahead of the clock here: a fetch is waited for before the frame
        // that may need it, so a run gives the same result on any machine.
        w.finishFetches();
        step();
        if (untilReached()) break;
        if (opts_.speed > 0) {
            // Paced for a person watching: game time runs `speed` times as fast as the clock.
            const auto due = t0 + std::chrono::duration<double>(w.time().time / opts_.speed);
            std::this_thread::sleep_until(std::chrono::time_point_cast<std::chrono::steady_clock::duration>(due));
        }
    }
    if (!opts_.dumpFile.empty()) {
        std::ofstream out(opts_.dumpFile);
        if (out) out << w.dumpScene().toJson(1) << "\n" << std::flush;
        // A full disk shows only when the bytes are flushed.
        if (!out) {
            std::fprintf(stderr, "error: cannot write the dump to %s\n", opts_.dumpFile.c_str());
            return 1;
        }
    }
    return 0;
}

bool GameSession::untilReached() const {
    if (opts_.until.empty() || !world_) return false;
    if (opts_.until.rfind("scene:", 0) == 0) return world_->sceneName() == opts_.until.substr(6);
    return LevelStatus::read(*world_).outcome == opts_.until;
}

tw::Value GameSession::summary() const {
    tw::Value::Object o;
    o.emplace_back("scene", world_ ? world_->sceneName() : "");
    o.emplace_back("game_time", world_ ? world_->time().time : 0.0);
    o.emplace_back("frames", world_ ? static_cast<double>(world_->time().frameCount) : 0.0);
    o.emplace_back("wall_ms", wallMs_);
    if (world_) {
        for (tw::GameObject* g : world_->findAllWithTag("Player")) {
            auto* body = g->getComponent<tw::Rigidbody>();
            if (!body) continue;
            tw::Vec3 p = g->transform().position();
            tw::Vec3 f = g->transform().forward();
            // Yaw of the forward axis: 0 along +z, 90 along +x.
            double heading = std::atan2(f.x, f.z) * tw::kRad2Deg;
            if (heading < 0) heading += 360;
            if (heading >= 360) heading -= 360;
            tw::Value::Object ship;
            ship.emplace_back("position", tw::Value::Array{p.x, p.y, p.z});
            ship.emplace_back("speed", body->velocity().length());
            ship.emplace_back("heading", heading);
            o.emplace_back("ship", tw::Value(std::move(ship)));
            break;
        }
    }
    if (world_) {
        const LevelStatus level = LevelStatus::read(*world_);
        o.emplace_back("outcome", level.outcome);
        o.emplace_back("fail_text", level.failText);
        o.emplace_back("coins", level.coins);
        o.emplace_back("stars", level.stars);
        o.emplace_back("fuel", level.inLevel ? tw::Value(level.fuel) : tw::Value(nullptr));
        o.emplace_back("hull", level.inLevel ? tw::Value(level.hull) : tw::Value(nullptr));
        GameManager* gm = GameManager::instance.get();
        tw::Prefs& prefs = world_->prefs();
        o.emplace_back("total_coins", prefs.getInt(gm && &gm->world() == world_.get() ? gm->TotalCoins : "TotalCoins"));
        o.emplace_back("levels_unlocked", prefs.getInt("TotalLevelUnlocked"));
        const std::string notSaved = prefs.notSavedReason();
        if (!notSaved.empty()) o.emplace_back("progress_not_saved", notSaved);
    }
    return tw::Value(std::move(o));
}

bool parseSessionOptions(int argc, char** argv, SessionOptions& out, std::string& error, bool& helpShown,
                          bool& headless) {
    CLI::App app{"Tidewright: steer a passenger ship across an animated sea."};
    app.set_version_flag("--version", std::string(tw::kGameName) + " " + std::string(tw::gameVersion()),
                         "print the name and version, then exit");
    app.add_flag("--headless", headless, "run without window or audio device");
    app.add_option("--scene", out.scene, "start at this scene (after what a normal launch creates first)");
    app.add_option("--level", out.level, "running level number, set before the scene starts")->check(CLI::Range(1, 99));
    // NaN passes every comparison, and a huge limit overflows the frame budget: both refused.
    const CLI::Validator finite(
        [](std::string& v) {
            char* end = nullptr;
            const double d = std::strtod(v.c_str(), &end);
            return std::isfinite(d) && end != v.c_str() && *end == '\0' ? std::string() : "expected a finite number";
        },
        "FINITE");
    app.add_option("--max-seconds", out.maxSeconds, "game seconds before the run stops")
        ->check(finite & CLI::PositiveNumber & CLI::Range(0.0, 1.0e7));
    app.add_option("--dt", out.dt, "frame time in seconds")->check(finite & CLI::Range(0.0001, 1.0));
    app.add_option("--data-dir", out.dataDir, "keep all saved state in this directory");
    app.add_option("--dump", out.dumpFile, "write the active scene as JSON at the end");
    app.add_option("--assets", out.assetDir, "asset directory (scenes, templates)");
    app.add_option("--seed", out.seed, "seed of the shared random generator");
    app.add_flag("--quiet", out.quiet, "no log lines on stderr");
    app.add_option("--until", out.until, "end the run once: won | lost | scene:NAME")
        ->check(CLI::Validator(
            [](std::string& v) {
                if (v == "won" || v == "lost" || (v.rfind("scene:", 0) == 0 && v.size() > 6)) return std::string();
                return std::string("expected won, lost or scene:NAME");
            },
            "won|lost|scene:NAME"));
    app.add_flag("--demo", out.demo,
                 "the demo: from the splash through the menus into the first level, won by the demo captain, "
                 "with progress lines (a game of its own unless --data-dir is given)");
    app.add_option("--speed", out.speed, "pace the headless run at this many game seconds per second (0: as fast as it can)")
        ->check(CLI::Range(0.0, 1000.0));
    app.add_flag("--progress", out.progress, "print a line on stdout as the run goes: scene changes, pickups, fuel, the result");
    app.add_flag("--autopilot", out.autopilot, "the demo captain drives the player's ship: the route, pickups, parking");
    app.add_option("--input", out.inputFile, "scripted input: lines TIME throttle P | steer S | button NAME | tilt X Y Z");
    app.add_option("--network", out.network, "network reachability: none, carrier or lan (default: the machine's)")
        ->check(CLI::IsMember({"none", "carrier", "lan"}));
    app.add_option("--setting", out.settings, "override a build setting, key=value (repeatable)")
        ->allow_extra_args(false)
        ->take_all();
    app.add_option("--ads", out.ads, "what the simulated ad provider gives: finished, skipped, failed or none")
        ->check(CLI::IsMember({"finished", "skipped", "failed", "none"}));
    app.add_option("--screenshot", out.screenshotFile, "desktop: render --frames frames and save the last as PNG (no display needed)");
    app.add_option("--frames", out.frames, "desktop: frames to run at --dt, then exit")->check(CLI::Range(1, 100000000));
    app.add_option("--width", out.width, "desktop: window width in pixels")->check(CLI::Range(64, 16384));
    app.add_option("--height", out.height, "desktop: window height in pixels")->check(CLI::Range(64, 16384));
    app.add_flag("--fullscreen", out.fullscreen, "desktop: start fullscreen");
    app.add_option("--tour", out.tourDir, "desktop: render the named screens into DIR as PNG files with index.json and index.html");
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        error = app.help();
        helpShown = true;
        return false;
    } catch (const CLI::CallForVersion& e) {
        error = e.what();
        helpShown = true;
        return false;
    } catch (const CLI::ParseError& e) {
        error = e.what();
        return false;
    }
    return true;
}

int parseCommandLine(int argc, char** argv, SessionOptions& out, bool& headless) {
    std::string error;
    bool help = false;
    if (parseSessionOptions(argc, argv, out, error, help, headless)) return -1;
    std::fprintf(help ? stdout : stderr, "%s\n", error.c_str());
    if (!help) std::fprintf(stderr, "Run with --help for the list of flags.\n");
    return help ? 0 : 2;
}
