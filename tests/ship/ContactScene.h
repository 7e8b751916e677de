#pragma once
// A small level for the ship's contact rules: the real HUD template (which creates the
// player's ship "Player1" at the start marker), a parking marker with its "Front" trigger,
// and helpers that put pickups, obstacles and trigger volumes where the ship is, so Bullet
// reports real contacts to the real handlers.
#include <gtest/gtest.h>

#include <string>
#include <functional>

#include "audio/SoundManager.h"
#include "level/IngameUiManager.h"
#include "level/LevelRun.h"
#include "platform/AudioSource.h"
#include "platform/BoxCollider.h"
#include "platform/Material.h"
#include "platform/Renderer.h"
#include "platform/Rigidbody.h"
#include "ship/BoatController.h"

namespace shiptest {

// The level's fixed objects; tests add theirs after "EXTRA".
inline const char* kContactLevel = R"({"objects": [
    {"name": "Main Camera", "tag": "MainCamera", "position": [0, 10, -20], "components": [{"type": "AudioListener"}]},
    {"name": "PlayerPos", "position": [0, 0, 0]},
    {"name": "ParkHere", "tag": "Parking", "position": [0, 0, 200],
     "components": [{"type": "Renderer", "mesh": "plane", "size": [12, 0.05, 16],
                     "material": {"name": "ParkingMarker", "colors": {"_TintColor": [0, 1, 1, 0.3]}, "renderQueue": 3000}}],
     "children": [{"name": "Front", "components": [{"type": "BoxCollider", "isTrigger": true, "size": [9, 4, 14]}]}]},
    {"name": "arrow", "position": [0, 5, 0], "components": [{"type": "Renderer", "mesh": "arrow", "enabled": false}]},
    {"name": "Spark", "position": [0, -100, 0]},
    {"template": "LevelHUD"}EXTRA
]})";

/// One level run; tests that need a fresh level per table row make one per row.
class ContactScene {
public:
    static constexpr float kDt = leveltest::LevelRun::kDt;

    leveltest::LevelRun run;

    /// Loads the level with `extra` objects (a JSON list tail: `, {...}, {...}`) and runs its
    /// first frame; the HUD and the ship are in place afterwards.
    void startLevel(const std::string& extra = "") {
        std::string scene = kContactLevel;
        scene.replace(scene.find("EXTRA"), 5, extra);
        run.assets.writeScene("ContactLevel", scene);
        run.load(1, "ContactLevel");
        run.w.stepFrame(kDt);
        ASSERT_NE(hud(), nullptr);
        ASSERT_NE(ship(), nullptr);
    }

    IngameUiManager* hud() { return run.hud(); }
    tw::GameObject* ship() { return hud()->playerObj.get(); }
    BoatController* boat() { return ship()->getComponent<BoatController>(); }
    tw::Rigidbody* body() { return ship()->getComponent<tw::Rigidbody>(); }
    tw::Vec3 shipPos() { return ship()->transform().position(); }
    /// A point `ahead` metres in front of the ship's centre.
    tw::Vec3 bow(float ahead) { return shipPos() + ship()->transform().forward() * ahead; }

    static std::string vec(tw::Vec3 v) {
        return "[" + std::to_string(v.x) + "," + std::to_string(v.y) + "," + std::to_string(v.z) + "]";
    }
    /// A box at `pos`: a trigger volume or a solid obstacle, with a tag (may be empty).
    tw::GameObject* box(const std::string& name, const std::string& tag, tw::Vec3 pos, bool trigger,
                        tw::Vec3 size = {2, 3, 2}) {
        return run.w.spawn(R"({"name": ")" + name + R"(", "tag": ")" + tag + R"(", "position": )" + vec(pos) +
                           R"(, "components": [{"type": "BoxCollider", "isTrigger": )" + (trigger ? "true" : "false") +
                           R"(, "size": )" + vec(size) + "}]}");
    }
    /// A trigger volume around the whole ship, entered on the next physics step.
    tw::GameObject* around(const std::string& name, const std::string& tag = "") {
        return box(name, tag, shipPos(), true, {8, 8, 14});
    }

    /// Audible plays of a sound manager identifier.
    int sounds(int id) {
        tw::AudioSource* src = SoundManager::instance->sourceFor(id);
        return src && src->clip ? run.w->audio().countAudible(src->clip->name) : 0;
    }
    tw::Color parkingTint() {
        return run.any("ParkHere")->getComponent<tw::Renderer>()->material()->getColor("_TintColor");
    }
    void advance(double seconds) { run.advance(seconds); }
    void advanceTo(double t) { run.advanceTo(t); }
    double now() { return run.now(); }
    /// Runs frames until `done()` holds (at most `limit` seconds); the game time of that
    /// frame, which is when the contact's timed calls were scheduled from, or −1.
    template <class F>
    double stepUntil(F done, double limit = 1) {
        const double end = now() + limit;
        while (now() < end) {
            run.w.stepFrame(kDt);
            if (done()) return now();
        }
        return -1;
    }
};

}  // namespace shiptest
