#pragma once
// Drives one of the real ship templates on a real ocean in a real physics world and reads
// back what a player would notice: draft, speed, heading, tilt.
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
    float draft() {
        tw::Vec3 keel = ship_->transform().transformPoint(box_->center() - tw::Vec3{0, box_->size().y * 0.5f, 0});
        return world().ocean().accurateWaterHeight(keel.x, keel.z) - keel.y;
    }
    /// Height of the deck (the box's top centre) above the water surface under it.
    float freeboard() {
        tw::Vec3 deck = ship_->transform().transformPoint(box_->center() + tw::Vec3{0, box_->size().y * 0.5f, 0});
        return deck.y - world().ocean().accurateWaterHeight(deck.x, deck.z);
    }

private:
    std::unique_ptr<twtest::TestWorld> w_;
    tw::GameObject* ship_ = nullptr;
    tw::Rigidbody* rb_ = nullptr;
    tw::BoxCollider* box_ = nullptr;
    BoatController* controller_ = nullptr;
    Buoyancy* buoyancy_ = nullptr;
};

}  // namespace shiptest
