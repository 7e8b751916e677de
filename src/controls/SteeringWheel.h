#pragma once
// Ship reads it as: SteeringWheel::steering(input()) — the live wheel's angle / maxAngle, or the "Horizontal" axis when the scene has no wheel.
//
// The on-screen steering wheel: one per level scene, reached through its class-wide
// instance. It turns with a drag around its centre (its position, in screen pixels), stops
// at ±maxAngle, and springs back to centre once released. A positive angle steers right.
#include "platform/Behaviour.h"

namespace tw { class Input; }

class SteeringWheel : public tw::Behaviour {
public:
    // --- set-up (scene) -------------------------------------------------------------
    float maxAngle = 90;       ///< degrees either way from centre; typical 90 … 180
    float returnSpeed = 360;   ///< degrees per real second back to centre once released

    // --- class-wide -------------------------------------------------------------------
    /// The scene's wheel, set when its object is created; tests false once it is gone.
    static inline tw::Ref<SteeringWheel> instance;
    /// The live wheel, or nullptr.
    static SteeringWheel* current() { return instance.get(); }
    /// The steering value, -1 … 1: the live wheel's normalized(), else the "Horizontal" axis
    /// (scenes without a wheel, scripted input, keys).
    static float steering(const tw::Input& in);

    std::string_view typeName() const override { return "SteeringWheel"; }
    void fields(tw::FieldReader& f) override;
    void onCreated() override;
    void onUpdate() override;
    void onPointerDown(const tw::PointerEvent& e) override;
    void onPointerDrag(const tw::PointerEvent& e) override;
    void onPointerUp(const tw::PointerEvent& e) override;

    /// Degrees, -maxAngle … maxAngle; positive is to the right (clockwise on screen).
    float angle() const { return angle_; }
    /// angle / maxAngle, -1 … 1 (0 with no usable maximum).
    float normalized() const;
    /// Holds the wheel at an angle (clamped), as a finger would, until release().
    void hold(float degrees);
    void release();
    bool held() const { return held_; }

private:
    void setAngle(float degrees);
    bool pointerAngle(tw::Vec2 p, float& degrees) const;

    float angle_ = 0;
    bool held_ = false;
    bool tracking_ = false;     // the last pointer angle is known
    float lastPointerDeg_ = 0;  // pointer bearing around the centre, degrees anticlockwise
};
