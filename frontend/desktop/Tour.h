#pragma once
// A fixed walk through the game's screens for people to look at: each named shot starts the
// desktop game on a scene, plays it (headless-fast, the autopilot driving where a shot needs
// the ship somewhere), presses the buttons a player would, picks the camera view, then draws
// a few frames and saves the last one as DIR/<name>.png. DIR/index.json lists every shot
// (name, file, scene, view, game time, milliseconds per drawn frame) and DIR/index.html shows
// them side by side.
//
//   tidewright --tour DIR [--width W --height H]
#include <functional>
#include <string>
#include <vector>

#include "platform/Value.h"
#include "session/GameSession.h"

namespace tw { class World; }

class Tour {
public:
    struct Shot {
        std::string name;   ///< file name without ".png"
        std::string scene;  ///< start scene
        int level = 0;      ///< running level number, when > 0
        int view = -1;      ///< camera view in a level (0 behind … 3 top); -1 as the scene starts
        /// Before the first frame: stored progress the shot needs.
        std::function<void(tw::World&)> setup;
        float lead = 1.0f;  ///< game seconds played before anything else
        bool autopilot = false;  ///< the demo captain drives from the start
        /// Played further (up to `untilLimit` game seconds) until this holds, then `after`.
        std::function<bool(tw::World&)> until;
        float untilLimit = 240;
        float after = 0;
        /// Buttons pressed one after another (by object name), 0.6 s apart, after the lead.
        std::vector<std::string> buttons;
        float hold = 0.6f;  ///< seconds played after each button
        /// Reachability as --network takes it; "none" keeps every shot off the internet.
        std::string network = "none";
        /// Anything else the shot needs before the view is chosen.
        std::function<void(tw::World&)> prepare;
        /// Last, once the view is chosen: where its camera looks from for the picture.
        std::function<void(tw::World&)> stage;
    };

    /// Every shot, in the order the contact sheet shows them.
    static std::vector<Shot> shots();

    /// `base` carries the size, frame time, assets and quiet flag; its tour directory is DIR.
    explicit Tour(SessionOptions base);
    /// Renders every shot (or those whose name starts with `only`); the process exit code.
    int run(const std::string& only = "");
    const std::string& error() const { return error_; }

    /// The camera views' names as index.json writes them.
    static const char* viewName(int view);

private:
    bool takeShot(const Shot& s, tw::Value::Object& entry);
    bool writeIndex(const tw::Value::Array& entries);

    SessionOptions base_;
    std::string dir_;
    std::string error_;
};
