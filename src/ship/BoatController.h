#pragma once
// The ship's driving model: throttle and steering in, thrust and torques on the rigid body
// out, every physics step. The player's ship reads the throttle lever and the steering
// wheel each frame; any other ship steers for a loop of waypoints at full throttle.
// The same class carries the ship's contact rules (stars, fuel, damage, parking).
//
// Force units are the physics layer's newtons: with drag 2 the top speed is
// m_FinalSpeed / (2 × mass), and the turning rate comes from m_turningFactor against the
// body's yaw inertia and angular drag (see the ship templates for the chosen values).
#include <string_view>
#include <vector>

#include "platform/AudioSource.h"
#include "platform/Behaviour.h"
#include "platform/Material.h"
#include "platform/Ref.h"
#include "platform/Rigidbody.h"

class BoatController : public tw::Behaviour {
public:
    // --- set-up (scene) -------------------------------------------------------------
    bool isPlayer = false;                 ///< the player's ship; otherwise it follows wayPoint
    float m_FinalSpeed = 100;              ///< top forward thrust, N
    float m_InertiaFactor = 0.005f;        ///< thrust change per physics step, as a fraction of m_FinalSpeed
    float m_turningFactor = 2;             ///< yaw torque per unit of steering, N·m
    float m_accelerationTorqueFactor = 35; ///< pitch torque per unit of throttle, N·m
    float m_turningTorqueFactor = 35;      ///< roll torque per unit of steering, N·m
    std::vector<tw::Ref<tw::GameObject>> m_motors;  ///< rudders / propellers that swing with the steering
    bool m_enableAudio = true;
    tw::AudioSource* m_boatAudioSource = nullptr;   ///< the engine; its pitch follows the throttle
    float m_boatAudioMinPitch = 0.4f;
    float m_boatAudioMaxPitch = 1.2f;
    tw::Material* particleMat = nullptr;         ///< forward wake; "_TintColor" alpha follows the thrust
    tw::Material* reverseParticleMat = nullptr;  ///< reverse wake
    std::vector<tw::Ref<tw::GameObject>> wayPoint = std::vector<tw::Ref<tw::GameObject>>(5);

    // Contact rules (stars, fuel, damage, parking).
    bool isBuoy = false;                  ///< a non-player body that does not wreck when hit
    tw::GameObject* _Particle = nullptr;  ///< spark effect template; on a non-player ship its running effect
    tw::GameObject* _crackers = nullptr;  ///< star effect template; on a non-player ship its explosion
    tw::GameObject* _fuelParticle = nullptr;
    tw::GameObject* blastEffect = nullptr;  ///< the player's explosion, shown on the HUD's "wreck"

    // --- run-time state ---------------------------------------------------------------
    float m_verticalInput = 0;    ///< throttle, -1 … 1, positive forward
    float m_horizontalInput = 0;  ///< steering, -1 … 1, positive right
    tw::Rigidbody* m_rigidbody = nullptr;
    float accel = 0;              ///< current thrust along the ship's forward axis, N
    float accelBreak = 0;         ///< largest reverse thrust, set at start
    int index = 0;                ///< the waypoint being steered for
    int starCount = 0;            ///< stars collected in this level; the next free star slot

    std::string_view typeName() const override { return "BoatController"; }
    void fields(tw::FieldReader& f) override;
    const tw::MethodTable& methods() const override;
    void onStart() override;
    void onUpdate() override;
    void onPhysicsStep() override;
    void onDisabled() override;

    // Messages from the level's HUD, which sits below the ship's folder and so reaches the
    // ship by name (sendMessage) instead of by type.
    /// "becomePlayerShip": the HUD created this ship for the player: it drives and floats,
    /// its blast hidden.
    void becomePlayerShip();
    /// "wreck": the hull gave out: no power, no floating, the hull sinks under its blast.
    void wreck();

    void setInputs(float iVerticalInput, float iHorizontalInput);
    /// The rigid body's drag back to 2, the ship's normal "in the water" drag.
    void resetDrag();
    /// Forward wake alpha: "_TintColor" of particleMat = (1, 1, 1, newValue).
    void alphaValue(float newValue);
    /// from below 0, to above 1, linear in between.
    static float Lerp(float from, float to, float value);

    // The force-model steps shared with AIBoatController.
    /// One physics step of the thrust rule: ramps by m_FinalSpeed × m_InertiaFactor per step,
    /// not by the step length.
    static float nextThrust(float accel, float throttle, float finalSpeed, float inertiaFactor, float accelBreak);
    /// What a controller remembers of a part it turns, so that a part nobody else moved is not
    /// read back through Euler angles every step.
    struct PartPose {
        unsigned version = 0;  ///< the part's transform version after our last write
        tw::Vec3 euler{};      ///< local Euler angles we wrote
        bool known = false;
    };
    /// Yaws each motor part towards steering × −70 degrees (its yaw read back in −180 … 180).
    static void swingMotors(const std::vector<tw::Ref<tw::GameObject>>& motors, std::vector<PartPose>& poses,
                            float steering, float stepLength);
    /// Turns one part's local Euler angle `axis` (0 x, 1 y, 2 z), read back in −180 … 180,
    /// towards `target` by Lerp with `t`, keeping the other two.
    static void turnPart(tw::GameObject& part, PartPose& pose, int axis, float target, float t);
    /// The engine pitch target: max × |throttle|, 0.7 of that in reverse, never below min.
    static float enginePitchTarget(float throttle, float minPitch, float maxPitch);

    // ===== Contact rules and named triggers (BoatControllerContacts.cpp) =====================
    // Pickups, hits, the wreck of a computer-driven ship, parking, and the level's named
    // trigger volumes (events, announcements, bridge, tutorial). The set-up fields they use
    // (isBuoy, _Particle, _crackers, _fuelParticle, blastEffect) and starCount are above.

    /// One row of the hit table: what a hit on an obstacle with this tag costs the player.
    struct DamageRow {
        std::string_view tag;  ///< the other object's tag; empty: any other obstacle
        float damage;          ///< lowered from the damage bar
        bool throttleReset;    ///< both levers back to the middle
        float drag;            ///< the body's drag after the hit; 0 leaves it
        bool scheduleResetDrag;///< resetDrag 2 s later
        bool destroyOther;     ///< the obstacle is removed (buoys)
        int sound;             ///< SoundManager::Sounds
    };
    /// The first row matching the tag; the last row ("any other") when none does.
    static const DamageRow& damageRowFor(std::string_view tag);
    /// The parking window: the thrust must be strictly inside (−10, 10).
    static bool thrustParks(float thrust) { return thrust > -10 && thrust < 10; }

    void onTriggerEnter(tw::BoxCollider& other) override;
    void onTriggerStay(tw::BoxCollider& other) override;
    void onTriggerExit(tw::BoxCollider& other) override;
    void onCollisionEnter(const tw::Collision& c) override;

    // Timed calls by name (game time).
    void onflashstar();     ///< hides the flying star, shows the flash of slot starCount
    void offstar();         ///< hides that flash, lights slot starCount, starCount + 1
    void onFuelFlashBar();  ///< hides the fuel icon and refuels
    tw::Routine blastLater();  ///< showBlast one second after a wreck
    void showBlast();       ///< switches on _crackers (a wrecked computer-driven ship's explosion)
    void resumeTimeScale(); ///< time scale 1 and the tutorial's backdrop dismissed
    void StopAnimation();   ///< the bridge leaves stop swinging
    void DelayExplosion();  ///< the plane's second explosion
    /// The tutorial's display reveal (the same as CheckCollision::displayUI).
    void displayUI();

    // Effect spawners: a copy of the template at a world position, as a child of the ship.
    void CreateParticleOnCollision(tw::Vec3 position);
    void CreateParticleOnCollisionCoin(tw::Vec3 position);
    void CreateParticleOnCollisionFuel(tw::Vec3 position);

    /// Adds the contact rules' timed calls to the class's method table.
    static void addContactMethods(tw::MethodTable& table);

private:
    static void setTint(tw::Material* m, float alpha);
    std::vector<PartPose> motorPoses_;
};
