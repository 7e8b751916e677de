#pragma once
// Drives one of the real ship templates on a real ocean in a real physics world and reads
// back what a player would notice: draft, speed, heading, tilt.
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>

#include "platform/BoxCollider.h"
#include "platform/Ocean.h"
#include "platform/Rigidbody.h"
#include "ship/BoatController.h"
#include "ship/Buoyancy.h"
#include "support/TestWorld.h"

namespace shiptest {

constexpr float kStep = 0.02f;  // one physics step per frame

class ShipRun {
public:
    /// waveScale 0 gives a flat sea at height 0.
    ShipRun(const std::string& templ, float waveScale, uint32_t seed = 12345)
        : w_(std::make_unique<twtest::TestWorld>(twtest::testOptions(seed))) {
        tw::Ocean& o = (*w_)->ocean();
        o.setDefaultWaves(8);
        o.setWaveScale(waveScale);
        ship_ = w_->spawn(R"({"template":")" + templ + R"(","name":")" + templ +
                          R"(","tag":"Player","overrides":[{"type":"BoatController","isPlayer":true}]})");
        rb_ = ship_->getComponent<tw::Rigidbody>();
        box_ = ship_->getComponent<tw::BoxCollider>();
        controller_ = ship_->getComponent<BoatController>();
        buoyancy_ = ship_->getComponent<Buoyancy>();
    }

    tw::World& world() { return w_->world(); }
    tw::GameObject* ship() const { return ship_; }
    tw::Rigidbody* body() const { return rb_; }
    BoatController* controller() const { return controller_; }
    Buoyancy* buoyancy() const { return buoyancy_; }

    void setInput(float throttle, float steering) {
        world().input().setAxis("Vertical", throttle);
        world().input().setAxis("Horizontal", steering);
    }
    void step() { world().frame(kStep); }
    /// Runs for `seconds`, calling `each` after every step.
    template <class F>
    void run(double seconds, F each) {
        int n = static_cast<int>(std::lround(seconds / kStep));
        for (int i = 0; i < n; ++i) {
            step();
            each();
        }
    }
    void run(double seconds) { run(seconds, [] {}); }

    tw::Vec3 position() const { return ship_->transform().position(); }
    float speed() const {
        tw::Vec3 v = rb_->velocity();
        return std::sqrt(v.x * v.x + v.z * v.z);
    }
    /// Heading in degrees, 0 … 360, clockwise from +z seen from above.
    float heading() const { return ship_->transform().eulerAngles().y; }
    /// Angle between the hull's up and the world's up, degrees.
    float tilt() const { return std::acos(std::clamp(ship_->transform().up().y, -1.0f, 1.0f)) * tw::kRad2Deg; }
    /// Bow up positive, degrees.
    float pitch() const { return std::asin(std::clamp(ship_->transform().forward().y, -1.0f, 1.0f)) * tw::kRad2Deg; }
    /// Starboard (right) side down positive, degrees.
    float roll() const { return -std::asin(std::clamp(ship_->transform().right().y, -1.0f, 1.0f)) * tw::kRad2Deg; }
    /// Depth of the keel (the box's bottom centre) below the water surface above it.
    float keelDepth() {
        tw::Vec3 keel = ship_->transform().transformPoint(box_->center() - tw::Vec3{0, box_->size().y * 0.5f, 0});
        return waterAt(keel) - keel.y;
    }
    /// Depth of the lowest bottom corner of the hull box below the water surface above it:
    /// the keel's depth when level; at or below 0 the hull has left the water.
    float draft() {
        float deepest = -1e9f;
        for (tw::Vec3 c : corners(-1)) deepest = std::max(deepest, waterAt(c) - c.y);
        return deepest;
    }
    /// Height of the lowest deck corner above the water surface under it; below 0 the deck
    /// edge is under water.
    float freeboard() {
        float lowest = 1e9f;
        for (tw::Vec3 c : corners(1)) lowest = std::min(lowest, c.y - waterAt(c));
        return lowest;
    }

private:
    // The four corners of the box's bottom (side −1) or top (+1), in world space.
    std::array<tw::Vec3, 4> corners(float side) const {
        tw::Vec3 h = box_->size() * 0.5f, c = box_->center();
        std::array<tw::Vec3, 4> out;
        for (int i = 0; i < 4; ++i)
            out[static_cast<size_t>(i)] = ship_->transform().transformPoint(
                c + tw::Vec3{(i & 1) ? h.x : -h.x, side * h.y, (i & 2) ? h.z : -h.z});
        return out;
    }
    float waterAt(tw::Vec3 p) { return world().ocean().accurateWaterHeight(p.x, p.z); }

    std::unique_ptr<twtest::TestWorld> w_;
    tw::GameObject* ship_ = nullptr;
    tw::Rigidbody* rb_ = nullptr;
    tw::BoxCollider* box_ = nullptr;
    BoatController* controller_ = nullptr;
    Buoyancy* buoyancy_ = nullptr;
};

}  // namespace shiptest
