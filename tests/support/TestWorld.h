#pragma once
// Scene fixture for tests: a world with in-memory preferences, the game's types registered,
// a quiet captured log, and helpers to build objects from JSON and run frames.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "GameTypes.h"
#include "platform/Prefs.h"
#include "platform/World.h"

namespace twtest {

inline tw::WorldOptions testOptions(uint32_t seed = 12345) {
    tw::WorldOptions o;
    o.memoryPrefs = true;
    o.echoLog = false;
    o.seed = seed;
    return o;
}

class TestWorld {
public:
    explicit TestWorld(tw::WorldOptions o = testOptions()) : world_(std::make_unique<tw::World>(std::move(o))) {
        registerGameTypes(world_->types());
    }
    tw::World& world() { return *world_; }
    tw::World* operator->() { return world_.get(); }

    /// Builds objects from JSON (an object or an array of objects) into the scene.
    tw::GameObject* spawn(const std::string& json) {
        std::string err;
        tw::Value v = tw::Value::parseJson(json, &err);
        EXPECT_TRUE(err.empty()) << err;
        auto built = world_->spawn(v);
        return built.empty() ? nullptr : built.front();
    }
    void stepFrame(float dt = 1.0f / 60) { world_->frame(dt); }
    void simulate(double seconds, float dt = 1.0f / 60) { world_->simulate(seconds, dt); }

private:
    std::unique_ptr<tw::World> world_;
};

}  // namespace twtest
