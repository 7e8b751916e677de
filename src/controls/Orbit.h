#pragma once
// The follow camera of the two outside views: trails the view's anchor on the player's ship
// ("CamPos" behind, "SidePos" to the side) at `distance` and `height`, with damped yaw and
// height. It follows in every view; the camera switcher only turns its camera on and off.
#include "platform/Behaviour.h"

class Orbit : public tw::Behaviour {
public:
    /// Registered before the first frame.
    static inline tw::Ref<Orbit> instance;

    // --- set-up (scene); onStart replaces the first four with the game's values ----------
    float height = 1;         ///< units above the anchor once settled (3.5 from start)
    float distance = 2;       ///< horizontal units behind the anchor (10 from start)
    float damp_height = 0;    ///< fraction of the height gap closed per second (10 from start)
    float damp_rotation = 0;  ///< fraction of the yaw gap closed per second (3 from start)
    tw::Vec3 rot_offset{};    ///< y: the view's yaw offset, degrees (0 behind, −35 side)

    // --- run-time ----------------------------------------------------------------------
    tw::Ref<tw::GameObject> player;  ///< the anchor followed now

    /// Yaw offset of the side anchor's views (cabin and side).
    static constexpr float kSideYawOffset = -35;

    std::string_view typeName() const override { return "Orbit"; }
    void fields(tw::FieldReader& f) override;
    void onStart() override;
    void onLateUpdate() override;

    /// Angle interpolation in degrees: from `a` towards `b` by `t` (clamped to 0 … 1), the
    /// shorter way round, so 350 → 10 passes through 0, not 180. The result is not wrapped
    /// into 0 … 360 (350 → 10 at 1 gives 370).
    static float lerpAngle(float a, float b, float t);

    tw::GameObject* startAnchor() const { return startPos.get(); }
    tw::GameObject* sideAnchor() const { return sidePos.get(); }

private:
    tw::Ref<tw::GameObject> startPos;  // "CamPos"
    tw::Ref<tw::GameObject> sidePos;   // "SidePos"
};
