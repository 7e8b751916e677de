#pragma once
// Sits on the plane body: when the body reaches the crash zone (an object named
// "PlaneCrash"), the explosion goes off, the body falls under gravity and spins for 5 s.
//
// Scene data: {"type": "PlaneCrashManager", "Explosion": "@Explosion", "Explosion1": "@Explosion1"}
// The body needs a Rigidbody (kinematic while it flies) and a solid BoxCollider: the crash
// zone is a trigger, and two triggers never meet. An AutoRotator on the body (disabled in
// the scene) is the spin.
#include "platform/Behaviour.h"

class PlaneCrashManager : public tw::Behaviour {
public:
    /// Registered before the first frame.
    static inline tw::Ref<PlaneCrashManager> instance;
    /// How long the falling plane spins.
    static constexpr float kSpinSeconds = 5;

    // --- set-up (scene) -------------------------------------------------------------------
    tw::GameObject* Explosion = nullptr;   ///< shown when the body enters the crash zone
    tw::GameObject* Explosion1 = nullptr;  ///< the second explosion, set off by the ship's "PlaneCrash" rule

    std::string_view typeName() const override { return "PlaneCrashManager"; }
    void fields(tw::FieldReader& f) override;
    const tw::MethodTable& methods() const override;
    void onStart() override;
    void onTriggerEnter(tw::BoxCollider& other) override;

    /// The plane's path message lands on the plane's own object; when the body is the plane
    /// itself, this passes the drop on to the level's LevelManager.
    void BlastPlaneHere();

private:
    void AutoRotateOff();
};
