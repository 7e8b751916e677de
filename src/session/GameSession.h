#pragma once
// The game session both frontends run: it creates the world, registers the types, applies the
// overrides, spawns the start-up objects and steps frames; tests, benchmarks and demos run it
// without a window, and a run ends with a one-line JSON summary.
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "platform/Value.h"

namespace tw { class World; }
class InputScript;
class Autopilot;

struct SessionOptions {
    std::string scene;        ///< start scene; the first scene when empty
    int level = 0;            ///< sets the running level number first when > 0
    double maxSeconds = 600;  ///< game seconds before the run stops
    float dt = 1.0f / 60;     ///< frame time, seconds
    std::string dataDir;      ///< saved state; the XDG data directory when empty
    std::string dumpFile;     ///< writes the active scene as JSON at the end
    std::string assetDir;     ///< the build's assets when empty
    unsigned seed = 12345;
    bool quiet = false;       ///< no log echo on stderr
    std::string inputFile;    ///< scripted input (see InputScript.h); none when empty
    std::string network;      ///< "none", "carrier" or "lan" overrides reachability; empty: the machine's
    std::vector<std::string> settings;  ///< "key=value" overrides of assets/settings.json, in order
    std::string ads;          ///< "finished", "skipped", "failed" or "none": what the ad provider gives
    /// Ends the run early: "won" (the complete screen has credited the coins), "lost" (the
    /// failed screen shows) or "scene:NAME" (that scene is active); empty runs to the limit.
    std::string until;
    bool autopilot = false;   ///< the demo captain drives the player's ship (Autopilot.h)
    bool demo = false;        ///< splash → menus → first level, won by the captain, with progress lines
    double speed = 0;         ///< headless: game seconds per wall second; 0 as fast as it can
    bool progress = false;    ///< a line on stdout per scene change, pickup, tenth of fuel, result
    // The desktop window (without --headless).
    std::string screenshotFile;  ///< renders `frames` frames at `dt`, saves the last as PNG, exits
    int frames = 0;              ///< frames at `dt` before the desktop exits; 0: until the window closes
    int width = 0, height = 0;   ///< window pixels; 0: as remembered (1280 × 720 the first time)
    bool fullscreen = false;
    std::string tourDir;         ///< renders the named screens of the game into this folder, exits
};

class GameSession {
public:
    /// The scene a normal launch starts with.
    static constexpr const char* kFirstScene = "Splash";

    explicit GameSession(SessionOptions opts);
    ~GameSession();

    /// Creates the world and the start scene; false (with `error()`) when that fails.
    bool start();
    /// Runs frames until the time limit; returns the process exit code.
    int run();
    /// One frame of `dt` seconds: due scripted commands, the autopilot, then the world's frame.
    void step(float dt);
    /// One frame of frameTime(): the fixed frame time, stretched while the game runs slowed.
    void step();
    /// Hands the helm to the demo captain or takes it back.
    void setAutopilot(bool on);
    bool autopilot() const { return opts_.autopilot; }
    /// The summary printed at the end; "ship" (position, speed m/s, heading degrees) is there
    /// when the scene has a player's ship (active, tagged "Player", with a rigid body).
    tw::Value summary() const;
    const std::string& error() const { return error_; }
    tw::World& world() { return *world_; }
    /// Whether the --until condition holds now (false without one).
    bool untilReached() const;
    /// Real seconds the next frame covers: dt, stretched while the game runs slowed.
    float frameTime() const;

private:
    void reportProgress();
    bool applyDemo();

    SessionOptions opts_;
    std::unique_ptr<tw::World> world_;
    std::unique_ptr<InputScript> input_;
    std::unique_ptr<Autopilot> autopilot_;
    std::string error_;
    double wallMs_ = 0;  // from the start scene's loading to the last frame
    std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
    std::string demoDir_;  // the demo's own saved game, removed at the end
    // What the progress lines last said.
    struct Shown {
        std::string scene, outcome = "none";
        int coins = 0, fuelTenths = -1;
    } shown_;
};

/// Parses the command line into options; returns false with a message in `error` (or the
/// help or version text with `helpShown`) when the run must not start.
bool parseSessionOptions(int argc, char** argv, SessionOptions& out, std::string& error, bool& helpShown,
                          bool& headless);

/// The programs' start: parses the command line, prints the help, version or error the way
/// both programs do, and returns the exit code when the run must not start (0 after the help,
/// 2 after a bad flag), or -1 when it may.
int parseCommandLine(int argc, char** argv, SessionOptions& out, bool& headless);
