#pragma once
// A circling vessel: the driving model of BoatController with the steering held hard over
// and the throttle taken from the player's lever, so it circles while the player is under
// way. Its fan parts spin with the throttle.
#include <vector>

#include "platform/AudioSource.h"
#include "platform/Behaviour.h"
#include "platform/Ref.h"
#include "platform/Rigidbody.h"
#include "ship/BoatController.h"

class AIBoatController : public tw::Behaviour {
public:
    // --- set-up (scene) -------------------------------------------------------------
    float m_FinalSpeed = 100;              ///< top forward thrust, N
    float m_InertiaFactor = 0.005f;        ///< thrust change per physics step, fraction of m_FinalSpeed
    float m_turningFactor = 2;             ///< yaw torque per unit of steering, N·m
    float m_accelerationTorqueFactor = 35; ///< pitch torque per unit of throttle, N·m
    float m_turningTorqueFactor = 35;      ///< roll torque per unit of steering, N·m
    std::vector<tw::Ref<tw::GameObject>> m_motors;
    bool m_enableAudio = true;
    tw::AudioSource* m_boatAudioSource = nullptr;
    float m_boatAudioMinPitch = 0.4f;
    float m_boatAudioMaxPitch = 1.2f;
    std::vector<tw::Ref<tw::GameObject>> fans = std::vector<tw::Ref<tw::GameObject>>(3);  ///< roll with the throttle

    // --- run-time state ---------------------------------------------------------------
    float m_verticalInput = 0;
    float m_horizontalInput = 0;
    tw::Rigidbody* m_rigidbody = nullptr;
    float accel = 0;
    float accelBreak = 0;

    std::string_view typeName() const override { return "AIBoatController"; }
    void fields(tw::FieldReader& f) override;
    void onStart() override;
    void onUpdate() override;
    void onPhysicsStep() override;

    void setInputs(float iVerticalInput, float iHorizontalInput);
    static float Lerp(float from, float to, float value);

private:
    std::vector<BoatController::PartPose> motorPoses_, fanPoses_;
};
