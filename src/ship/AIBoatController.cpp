/*
 * Drives a ship with the static steps of BoatController while keeping its own thrust and part
 * poses. onUpdate stores throttle and steering each frame, and onPhysicsStep turns the stored
 * values into force, torque, part angles and engine pitch. onStart has to run first, as it finds
 * the rigid body and sets the reverse limit.
 */
#include "ship/AIBoatController.h"

#include "platform/FieldReader.h"
#include "platform/Input.h"

namespace {
constexpr float kFanTurn = -360;  // fan roll aimed at per unit of throttle, degrees
}

void AIBoatController::fields(tw::FieldReader& f) {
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
    f.field("fans", fans);
}

float AIBoatController::Lerp(float from, float to, float value) { return BoatController::Lerp(from, to, value); }

void AIBoatController::setInputs(float iVerticalInput, float iHorizontalInput) {
    m_verticalInput = iVerticalInput;
    m_horizontalInput = iHorizontalInput;
}

void AIBoatController::onStart() {
    m_rigidbody = gameObject()->getComponent<tw::Rigidbody>();
    accelBreak = static_cast<float>(m_FinalSpeed * 0.3);  // 30 for 100, not the float product 30.000002
}

void AIBoatController::onUpdate() {
    // Both inputs are overwritten here, so values given to setInputs last only until the next
    // update.
    m_verticalInput = input().getAxis("Vertical");
    m_horizontalInput = 1;
}

void AIBoatController::onPhysicsStep() {
    const float throttle = m_verticalInput;
    const float steering = m_horizontalInput;
    const float dt = time().fixedDeltaTime;

    accel = BoatController::nextThrust(accel, throttle, m_FinalSpeed, m_InertiaFactor, accelBreak);
    if (m_rigidbody) {
        m_rigidbody->addRelativeForce({0, 0, accel});
        m_rigidbody->addRelativeTorque(
            {-throttle * m_accelerationTorqueFactor, steering * m_turningFactor, -steering * m_turningTorqueFactor});
    }
    BoatController::swingMotors(m_motors, motorPoses_, steering, dt);

    // The roll read back stays within −180 … 180 while the aim is ±360, so a fan keeps turning.
    if (fanPoses_.size() != fans.size()) fanPoses_.assign(fans.size(), BoatController::PartPose{});
    // With a step of 0.02 s the share is 0.2: at full throttle a fan goes from 0 to −72, −129.6,
    // −175.7 and then −212.5, which is remembered as 147.5 and turns on from there.
    for (size_t i = 0; i < fans.size(); ++i)
        if (tw::GameObject* fan = fans[i].get()) BoatController::turnPart(*fan, fanPoses_[i], 2, throttle * kFanTurn, dt * 10);

    if (m_enableAudio && m_boatAudioSource) {
        // The pitch closes only a small part of the gap each step, 1% at 0.02 s, so the engine
        // sound glides.
        float target = BoatController::enginePitchTarget(throttle, m_boatAudioMinPitch, m_boatAudioMaxPitch);
        m_boatAudioSource->pitch = Lerp(m_boatAudioSource->pitch, target, dt * 0.5f);
    }
}
