#pragma once
// Keeps a rigid body afloat on the ocean: a grid of points over the box collider's footprint,
// each pushed towards the water surface by a spring with a damper. Optional pushes from the
// waves' choppiness, the wind and the hull's pitch (sliding down a wave). Bodies no camera
// sees may skip the work. Switching it off lets the hull sink.
//
// One update runs per frame, or per physics step with useFixedUpdate (the ship templates use
// that: forces then act on exactly one step each, whatever the frame rate).
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Ocean.h"
#include "platform/Renderer.h"
#include "platform/Rigidbody.h"

class Buoyancy : public tw::Behaviour {
public:
    // --- set-up (scene) -------------------------------------------------------------
    float magnitude = 2;             ///< spring: N per metre a point lies below (or above) the surface
    float ypos = 0;                  ///< height of the sampling plane above the origin, local up
    float CenterOfMassOffset = -1;   ///< centre of mass at (0, this, 0), local
    float dampCoeff = 0.1f;          ///< N per m/s of a point's vertical velocity; sign ignored
    int SlicesX = 2;                 ///< points across the width (x), at least 2
    int SlicesZ = 2;                 ///< points along the length (z), at least 2
    int interpolation = 3;           ///< updates each point's force is averaged over; <= 0 none
    bool useFixedUpdate = false;     ///< update per physics step instead of per frame
    bool moreAccurate = false;       ///< accurate height and fast-choppiness queries
    bool ChoppynessAffectsPosition = false;
    float ChoppynessFactor = 0.2f;
    bool WindAffectsPosition = false;
    float WindFactor = 0.1f;
    bool xAngleAddsSliding = false;
    float slideFactor = 0.1f;
    bool cvisible = false;           ///< buoyancy only while a camera sees the body
    bool wvisible = false;           ///< wind push only while seen
    bool svisible = false;           ///< sliding push only while seen
    tw::Renderer* _renderer = nullptr;  ///< whose visibility counts; own or first child renderer if unset
    int renderQueue = 0;             ///< > 0: given to the renderer's material at start
    bool sink = false;               ///< sinking mode: extra downward shares of sinkForce
    float sinkForce = 3;             ///< total extra downward force while sinking, N

    // --- run-time state ---------------------------------------------------------------
    std::vector<tw::Vec3> blobs;       ///< the sample grid, local points
    std::vector<float> prevBoya;       ///< recent forces, intplt per point (point i at i × intplt)
    std::vector<float> sinkForces;     ///< each point's share of sinkForce
    tw::Rigidbody* rrigidbody = nullptr;
    bool useGravity = true;
    bool interpolate = false;
    int intplt = 0;
    float iF = 0;
    int tick = 0;
    int tack = 0;
    tw::Vec3 wpos{};
    tw::Vec3 cpos{};
    float bbboyancy = 0;
    float prevBuoyancy = 0;
    float accel = 0;                   ///< the sliding push, m/s²
    int prevAngleX = 0;
    int currAngleX = 0;
    bool visible = false;
    bool lastvisible = false;
    long long lastFrame = -15;
    tw::Ocean* ocean = nullptr;
    std::vector<tw::Vec3> pointsWorld;    ///< this update's sample points, world
    std::vector<float> queryX, queryZ, water;  ///< where the water is asked for, and its answers

    std::string_view typeName() const override { return "Buoyancy"; }
    void fields(tw::FieldReader& f) override;
    const tw::MethodTable& methods() const override;
    void onStart() override;
    void onUpdate() override;
    void onPhysicsStep() override;

    void Sink(bool isActive);

private:
    void update();
    void slide();
};
