/*
 * Turns throttle and steering into thrust, torques, motor angles, wake tint and engine pitch.
 * onUpdate refreshes the two inputs, from the controls for the player and from the waypoint loop
 * for other ships, and onPhysicsStep works with the latest values. The thrust in accel carries
 * over from step to step, so the wake shows what the previous step left. The static steps keep no
 * state of their own: callers pass in thrust and poses, which lets another controller share them.
 */
#include "ship/BoatController.h"

#include <cmath>

#include "controls/SteeringWheel.h"
#include "platform/FieldReader.h"
#include "platform/Input.h"
#include "platform/Tween.h"
#include "ship/Buoyancy.h"

namespace {
constexpr float kNormalDrag = 2;          // the ship's drag in the water, restored after a hit
constexpr float kWaypointReached = 15;    // metres from a waypoint at which the next one is taken
constexpr float kMotorSwing = -70;        // motor yaw at full steering, degrees
constexpr float kWakeFadeSeconds = 2;
}  // namespace

void BoatController::fields(tw::FieldReader& f) {
    f.field("isPlayer", isPlayer);
    f.field("m_FinalSpeed", m_FinalSpeed);
    f.field("m_InertiaFactor", m_InertiaFactor);
    f.field("m_turningFactor", m_turningFactor);
    f.field("m_accelerationTorqueFactor", m_accelerationTorqueFactor);
    f.field("m_turningTorqueFactor", m_turningTorqueFactor);
    f.field("m_motors", m_motors);
    f.field("m_enableAudio", m_enableAudio);
    f.field("m_boatAudioSource", m_boatAudioSource);
    f.field("m_boatAudioMinPitch", m_boatAudioMinPitch);
    f.field("m_boatAudioMaxPitch", m_boatAudioMaxPitch);
    f.field("particleMat", particleMat);
    f.field("reverseParticleMat", reverseParticleMat);
    f.field("wayPoint", wayPoint);
    f.field("isBuoy", isBuoy);
    f.field("_Particle", _Particle);
    f.field("_crackers", _crackers);
    f.field("_fuelParticle", _fuelParticle);
    f.field("blastEffect", blastEffect);
}

const tw::MethodTable& BoatController::methods() const {
    // The lambda runs once, on first use, so the contact methods join the table before it becomes
    // const.
    static const tw::MethodTable table = [] {
        tw::MethodTable t{
            tw::method<&BoatController::resetDrag>("resetDrag"),
            tw::method<&BoatController::alphaValue>("alphaValue"),
            tw::method<&BoatController::becomePlayerShip>("becomePlayerShip"),
            tw::method<&BoatController::wreck>("wreck"),
        };
        addContactMethods(t);  // the contact rules' timed calls (BoatControllerContacts.cpp)
        return t;
    }();
    return table;
}

float BoatController::Lerp(float from, float to, float value) {
    if (value < 0) return from;
    if (value > 1) return to;
    return from + (to - from) * value;
}

void BoatController::setTint(tw::Material* m, float alpha) {
    if (m) m->setColor("_TintColor", {1, 1, 1, alpha});
}

void BoatController::onStart() {
    m_rigidbody = gameObject()->getComponent<tw::Rigidbody>();
    accelBreak = static_cast<float>(m_FinalSpeed * 0.3);  // 30 for 100, not the float product 30.000002
    if (isPlayer) setTint(particleMat, 0);  // the forward wake starts invisible
}

void BoatController::becomePlayerShip() {
    isPlayer = true;
    setEnabled(true);
    if (tw::isAlive(blastEffect)) blastEffect->setActive(false);
    if (auto* b = gameObject()->getComponent<Buoyancy>()) b->setEnabled(true);
}

void BoatController::wreck() {
    if (tw::isAlive(blastEffect)) blastEffect->setActive(true);
    // Disabling also leads to onDisabled, which fades the forward wake.
    setEnabled(false);
    if (auto* b = gameObject()->getComponent<Buoyancy>()) b->setEnabled(false);
}

void BoatController::setInputs(float iVerticalInput, float iHorizontalInput) {
    m_verticalInput = iVerticalInput;
    m_horizontalInput = iHorizontalInput;
}

void BoatController::resetDrag() {
    // m_rigidbody is null until onStart, so an earlier call looks the body up itself.
    if (auto* rb = m_rigidbody ? m_rigidbody : gameObject()->getComponent<tw::Rigidbody>()) rb->setDrag(kNormalDrag);
}

void BoatController::alphaValue(float newValue) { setTint(particleMat, newValue); }

void BoatController::onUpdate() {
    if (isPlayer) {
        m_verticalInput = input().getAxis("Vertical");
        m_horizontalInput = SteeringWheel::steering(input());
        return;
    }
    const int n = static_cast<int>(wayPoint.size());
    if (n == 0) return;
    // index is a public field and the list may be shorter than it, so a value out of range
    // restarts the loop at the first waypoint.
    if (index < 0 || index >= n) index = 0;
    auto at = [&](int i) { return wayPoint[static_cast<size_t>(i)].get(); };
    auto advance = [&] { index = index + 1 >= n ? 0 : index + 1; };
    tw::GameObject* target = at(index);
    if (!target || tw::distance(transform().position(), target->transform().position()) < kWaypointReached) advance();
    // An empty slot counts as reached, so a loop with gaps still goes round; a loop without
    // any waypoint leaves the inputs as they are.
    for (int tries = 0; tries < n && !at(index); ++tries) advance();
    // Read again, because either advance above may have moved index on.
    target = at(index);
    if (!target) return;
    tw::Vec3 l = transform().inverseTransformPoint(target->transform().position());
    float len = l.length();
    // The sideways share of the direction, in the ship's own axes: a waypoint at local (3, 0, 4)
    // is 5 away and gives 0.6 to the right, one dead ahead gives 0. The length test avoids
    // dividing by zero when the ship is exactly on it.
    m_horizontalInput = len > 0 ? l.x / len : 0;
    m_verticalInput = 1;
}

float BoatController::nextThrust(float accel, float throttle, float finalSpeed, float inertiaFactor, float accelBreak) {
    // For 100 and 0.005 the step is 0.5 N, so full throttle from rest needs about 200 physics
    // steps to reach 100.
    const float step = finalSpeed * inertiaFactor;
    if (throttle > 0) {
        if (accel < finalSpeed) accel = (accel + step) * throttle;
    } else if (throttle == 0) {
        // Coasting moves the thrust one step towards zero. Both tests run in the same call, so a
        // remainder below one step can stay: 0.3 drops to −0.2 and returns to 0.3.
        if (accel > 0) accel -= step;
        if (accel < 0) accel += step;
    } else {
        // Reverse ignores how far the lever is pulled and changes twice as fast: 1 N per step in
        // the example, about 130 steps from 100 down to −30.
        if (accel > -accelBreak) accel += -2 * step;
    }
    return accel;
}

void BoatController::turnPart(tw::GameObject& part, PartPose& pose, int axis, float target, float t) {
    tw::Transform& tr = part.transform();
    // The remembered angles count only while the transform's version is the one our last write
    // left; after a change from elsewhere the angles are read back.
    tw::Vec3 e = pose.known && tr.version() == pose.version ? pose.euler : tr.localEulerAngles();
    float* a = axis == 0 ? &e.x : axis == 1 ? &e.y : &e.z;
    // Folds the upper half of the circle to negative angles: 270 becomes −90, so a motor aiming at
    // −70 turns 20 degrees and not 340.
    float now = *a > 180 ? *a - 360 : *a;
    float next = Lerp(now, target, t);
    // The first call for a part writes even without a change, since only a write fills the pose.
    if (pose.known && tr.version() == pose.version && next == now) return;  // settled: nothing to write
    *a = next;
    tr.setLocalEulerAngles(e);
    // Remember the angles as a read-back would give them after the ±180 fold, so that a part
    // aiming past ±180 (a spinning fan) keeps wrapping, and one that settles stays put.
    auto fold = [](float d) {
        // For example, 190 gives −170, and −180 gives 180.
        if (d > -180 && d <= 180) return d;
        float w = std::fmod(d, 360.0f);
        if (w > 180) w -= 360;
        if (w <= -180) w += 360;
        return w;
    };
    // The version must be read after the write above; an older one would never match and would
    // force a read-back at each step.
    pose = {tr.version(), {fold(e.x), fold(e.y), fold(e.z)}, true};
}

void BoatController::swingMotors(const std::vector<tw::Ref<tw::GameObject>>& motors, std::vector<PartPose>& poses,
                                 float steering, float stepLength) {
    // A changed motor count drops the remembered poses, so that each index belongs to its motor
    // again.
    if (poses.size() != motors.size()) poses.assign(motors.size(), PartPose{});
    // At 0.02 s a motor covers 0.2 of the remaining angle per step: with full right steering 0
    // goes to −14, then −25.2, closing in on −70.
    for (size_t i = 0; i < motors.size(); ++i)
        if (tw::GameObject* m = motors[i].get()) turnPart(*m, poses[i], 1, steering * kMotorSwing, stepLength * 10);
}

float BoatController::enginePitchTarget(float throttle, float minPitch, float maxPitch) {
    // With limits 0.4 and 1.2, half throttle gives 0.6, full reverse 0.84, and idle is raised to
    // 0.4.
    float target = maxPitch * std::fabs(throttle);
    if (throttle < 0) target *= 0.7f;
    if (target < minPitch) target = minPitch;
    return target;
}

void BoatController::onPhysicsStep() {
    const float throttle = m_verticalInput;
    const float steering = m_horizontalInput;
    const float dt = time().fixedDeltaTime;

    if (isPlayer) {
        // A thrust of 50 out of 100 gives the forward wake alpha 0.5, and −30 gives the reverse
        // wake 0.3. m_FinalSpeed must not be 0 here.
        float a = accel / m_FinalSpeed;
        if (a > 0)
            setTint(particleMat, a);
        else
            setTint(reverseParticleMat, std::fabs(a));
    }

    accel = nextThrust(accel, throttle, m_FinalSpeed, m_InertiaFactor, accelBreak);

    if (m_rigidbody) {
        m_rigidbody->addRelativeForce({0, 0, accel});
        m_rigidbody->addRelativeTorque(
            {-throttle * m_accelerationTorqueFactor, steering * m_turningFactor, -steering * m_turningTorqueFactor});
    }

    swingMotors(m_motors, motorPoses_, steering, dt);

    if (m_enableAudio && m_boatAudioSource) {
        float target = enginePitchTarget(throttle, m_boatAudioMinPitch, m_boatAudioMaxPitch);
        m_boatAudioSource->pitch = Lerp(m_boatAudioSource->pitch, target, dt * 0.5f);
    }
}

void BoatController::onDisabled() {
    // The forward wake fades out over 2 s once the ship stops driving.
    if (gameObject()->isDestroyed()) return;
    // The tween hands its values to alphaValue by name, so that entry in methods() must stay for
    // the fade to work.
    tw::TweenDef t;
    t.target = gameObject();
    t.property = tw::TweenProperty::Value;
    t.fromValue = 1;
    t.toValue = 0;
    t.duration = kWakeFadeSeconds;
    t.ease = tw::Ease::easeOutQuad;
    t.onUpdate = "alphaValue";
    tween(t);
}
