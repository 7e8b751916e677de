/*
 * Drives the game's world from the command line. parseHeadlessOptions fills the options, start()
 * reads the input script and builds the world with its types and scene, run() steps it at a fixed
 * dt, and summary() reports the outcome. run() dereferences world_, so start() must have returned
 * true first; summary() also copes with no world. When start() fails, error_ holds the text for
 * the caller to print.
 */
#include "headless/HeadlessRunner.h"

#include <CLI/CLI.hpp>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>

#include "GameTypes.h"
#include "headless/InputScript.h"
#include "menus/LevelSelectionScript.h"
#include "platform/Rigidbody.h"
#include "platform/World.h"

HeadlessRunner::HeadlessRunner(HeadlessOptions opts) : opts_(std::move(opts)) {}
HeadlessRunner::~HeadlessRunner() = default;

bool HeadlessRunner::start() {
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
    // Types go in before any spawn or load, because scene data and templates refer to them by
    // name.
    registerGameTypes(world_->types());
    std::string scene = opts_.scene.empty() ? kFirstScene : opts_.scene;
    if (!world_->sceneExists(scene)) {
        error_ = "no scene named \"" + scene + "\"";
        return false;
    }
    // Set before the load, so the scene's objects can read the level as they are created; zero or
    // less leaves the static unchanged.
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
    return true;
}

int HeadlessRunner::run() {
    auto t0 = std::chrono::steady_clock::now();
    tw::World& w = *world_;
    // Time scale 0 freezes game time; the frame budget keeps such a run finite.
    const long long maxFrames = static_cast<long long>(opts_.maxSeconds / opts_.dt * 4) + 10;
    // The 1e-9 margin absorbs rounding in the summed time, which could otherwise cost an extra
    // frame. With maxSeconds 10 and dt 0.5 the budget is 10 / 0.5 * 4 + 10 = 90 frames: time scale
    // 1 needs 20, while a scale held at 0 ends the loop at 90.
    while (w.time().time < opts_.maxSeconds - 1e-9 && w.time().frameCount < maxFrames) {
        // Scripted commands apply at the start of the first frame whose game time reaches
        // theirs; the frame advances time by dt × time scale, computed as the loop does.
        if (input_) input_->applyDue(w, w.time().time + opts_.dt * w.time().timeScale);
        w.frame(opts_.dt);
    }
    wallMs_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    // Runs after the clock is read, so wall_ms leaves the dump out.
    if (!opts_.dumpFile.empty()) {
        std::ofstream out(opts_.dumpFile);
        if (!out) {
            std::fprintf(stderr, "error: cannot write the dump to %s\n", opts_.dumpFile.c_str());
            return 1;
        }
        out << w.dumpScene().toJson(1) << "\n";
    }
    return 0;
}

tw::Value HeadlessRunner::summary() const {
    tw::Value::Object o;
    o.emplace_back("scene", world_ ? world_->sceneName() : "");
    o.emplace_back("game_time", world_ ? world_->time().time : 0.0);
    o.emplace_back("frames", world_ ? static_cast<double>(world_->time().frameCount) : 0.0);
    o.emplace_back("wall_ms", wallMs_);
    if (world_) {
        // Only the first Player object with a Rigidbody is reported; if there is none, the "ship"
        // key is absent.
        for (tw::GameObject* g : world_->findAllWithTag("Player")) {
            auto* body = g->getComponent<tw::Rigidbody>();
            if (!body) continue;
            tw::Vec3 p = g->transform().position();
            tw::Vec3 f = g->transform().forward();
            // Yaw of the forward axis: 0 along +z, 90 along +x.
            double heading = std::atan2(f.x, f.z) * tw::kRad2Deg;
            // atan2 gives -180 to 180, so -90 (facing -x) becomes 270. A tiny negative angle plus
            // 360 can round to exactly 360, which the next test turns into 0.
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
    return tw::Value(std::move(o));
}

// Options not given keep the values they had in out. For --help it returns false with the help
// text in error and helpShown set, so the caller can tell it from a bad flag.
bool parseHeadlessOptions(int argc, char** argv, HeadlessOptions& out, std::string& error, bool& helpShown,
                          bool& headless) {
    CLI::App app{"Tidewright: steer a passenger ship across an animated sea."};
    app.add_flag("--headless", headless, "run without window or audio device");
    app.add_option("--scene", out.scene, "start at this scene (after what a normal launch creates first)");
    app.add_option("--level", out.level, "running level number, set before the scene starts")->check(CLI::Range(1, 99));
    app.add_option("--max-seconds", out.maxSeconds, "game seconds before the run stops")->check(CLI::PositiveNumber);
    // run() divides by dt, so this range must keep excluding zero.
    app.add_option("--dt", out.dt, "frame time in seconds")->check(CLI::Range(0.0001, 1.0));
    app.add_option("--data-dir", out.dataDir, "keep all saved state in this directory");
    app.add_option("--dump", out.dumpFile, "write the active scene as JSON at the end");
    app.add_option("--assets", out.assetDir, "asset directory (scenes, templates)");
    app.add_option("--seed", out.seed, "seed of the shared random generator");
    app.add_flag("--quiet", out.quiet, "no log lines on stderr");
    app.add_option("--input", out.inputFile, "scripted input: lines TIME throttle P | steer S | button NAME | tilt X Y Z");
    // CallForHelp derives from ParseError, so its handler has to come first or --help would be
    // reported as an error.
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        error = app.help();
        helpShown = true;
        return false;
    } catch (const CLI::ParseError& e) {
        error = e.what();
        return false;
    }
    return true;
}
