#pragma once
// The demo-mode captain. It drives the player's ship with the two controls a player has, the
// throttle lever and the steering wheel, along the level's route: the destination pointer's
// points short of the berth (else, as when the pointer shows only the berth, the objects named
// "Waypoint…", in number order). It picks up the stars and fuel cans that lie within a small
// detour, steers round buoys, other ships and obstacles by looking ahead (giving way to what
// moves, waiting where the way is shut for now), and at the end of the route parks: in through
// the open side of the "Front" trigger, slowly, then full astern briefly to stop and the lever
// back to the middle.
//
// How: ten times a second it picks a goal (route point, pickup, a point on the berth's line)
// and a heading: a fan of headings round the goal's is tried against the obstacles ahead,
// and where the straight way is shut by fixed obstacles a grid search over the water finds
// the way round. Every frame a heading loop (from the ship's yaw authority: turning torque
// over yaw inertia) sets the wheel and a speed loop sets the lever. Ships here turn slowly,
// so speeds are limited by the turn each manoeuvre needs.
//
// It only reads the world and moves the controls, so the desktop can run it as a demo too.
// Call update() once per frame, before World::frame().
//
// Index
//   1. Settings and read-outs
//   2. Internal model: the ship, obstacles, route, parking geometry
//   3. Planning (route, pickups, berth, look-ahead, chart) and the controls (in the .cpp)
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"
#include "platform/PoseStamp.h"
#include "platform/Transform.h"
#include "platform/Ref.h"

namespace tw {
class BoxCollider;
class GameObject;
class Rigidbody;
class World;
struct WorldPose;
}  // namespace tw
class BoatController;

class Autopilot {
public:
    // --- 1. Settings and read-outs ----------------------------------------------------
    enum class Phase {
        Idle,        ///< no player's ship in the scene
        Route,       ///< steering for the next route point
        Pickup,      ///< a short detour for a star or a fuel can
        Approach,    ///< onto the line into the parking area's open side (round it if need be)
        Final,       ///< slowly in along the parking area's axis
        Stopping,    ///< inside: astern until the ship stands
        Parked,      ///< at rest inside, lever in the middle
        Recovering,  ///< stuck against something: backing off
        Finished,    ///< the level is decided; the ship is brought to rest
    };

    struct Settings {
        float planInterval = 0.1f;      ///< game seconds between two looks ahead
        float clearance = 3.0f;         ///< metres the hull keeps from obstacles when it can
        float hardClearance = 1.2f;     ///< metres it never plans to come closer than
        float parkingClearance = 0.4f;  ///< metres kept from the parking area's own borders
        float maxYawRate = 0.5f;        ///< rad/s asked for at most (believable for a ship)
        float steerRate = 2.5f;         ///< wheel travel per second, in full locks
        bool collectPickups = true;
    };

    Autopilot();
    explicit Autopilot(Settings s);
    ~Autopilot();

    /// One look at the world and one move of the controls.
    void update(tw::World& w);

    Phase phase() const { return phase_; }
    static std::string_view phaseName(Phase p);
    float leverPosition() const { return lever_; }  ///< 0 full astern, 0.5 stop, 1 full ahead
    float steering() const { return steer_; }       ///< −1 … 1, positive to the right
    tw::GameObject* ship() const { return ship_.get(); }
    /// What it steers for now: a route point, a pickup or the parking trigger.
    tw::GameObject* goal() const { return goal_.get(); }
    const std::vector<tw::Ref<tw::GameObject>>& route() const { return route_; }
    /// Route points reached so far.
    size_t reachedCount() const { return reached_.size(); }
    /// The speed it aims for, m/s, and the ship's forward speed.
    float targetSpeed() const { return vDes_; }
    float speed() const { return vFwd_; }

    // --- 2. Internal model --------------------------------------------------------------
    /// An oriented rectangle on the water plane (x, z as a 2-vector).
    struct Box2 {
        tw::Vec2 c, u{1, 0}, v{0, 1};  ///< centre and unit axes
        float hu = 0, hv = 0;          ///< half extents along u and v
        float yMin = 0, yMax = 0;      ///< vertical extent, world
    };
    /// First distance along a ray (origin o, unit direction d, length len) at which it comes
    /// within `r` of the box; len when it never does. Starting inside that margin counts as a
    /// hit at 0 unless the ray leads away from the box.
    static float rayHit(const Box2& b, tw::Vec2 o, tw::Vec2 d, float len, float r);
    /// Distance from a point to the box (0 inside).
    static float distanceTo(const Box2& b, tw::Vec2 p);
    /// The footprint of a box collider on the water plane.
    static Box2 footprint(const tw::BoxCollider& c);
    static Box2 footprint(const tw::BoxCollider& c, const tw::WorldPose& pose);

private:
    struct Obstacle {
        tw::Ref<tw::BoxCollider> collider;
        tw::Ref<tw::Rigidbody> body;  ///< a moving body's, for its predicted track
        bool parkingBorder = false;   ///< tagged "ParkingArea"
        bool vessel = false;          ///< "Ai" / "smallAi": kept farther from
        // Its footprint as last worked out, kept while its pose and its box stand: most of
        // what the captain steers round never moves.
        tw::PoseStamp stamp;
        tw::Vec3 size, center;  ///< the box it was worked out for
        tw::WorldPose pose;     ///< its collider's
        tw::Vec3 half;          ///< half extents in world metres
        tw::Vec2 middle;        ///< the box's centre on the water plane
        Box2 box;
        bool boxKept = false;   ///< `box` is worked out (only once it comes in range)
    };
    struct Blocker {
        Box2 box;
        float rHard = 0, rSoft = 0;
        bool fixed = true;  ///< charted (not a ship under way)
    };
    struct Parking {
        bool valid = false;
        tw::Ref<tw::GameObject> trigger;  ///< "Front", else "ParkHere"
        Box2 box;
        tw::Vec2 inward{0, 1};  ///< direction of travel into the area
        float depth = 0;        ///< half extent along `inward`
        float width = 0;        ///< half extent across
        float run = 0;          ///< length of the straight run in, outside the mouth
        tw::Vec2 entry;         ///< where the final run starts
    };

    void reset();
    bool acquireShip(tw::World& w);
    void refreshScene(tw::World& w);
    void buildRoute(tw::World& w);
    void computeParking(tw::World& w);
    void plan(tw::World& w);
    void gatherBlockers(tw::Vec2 s, float range, bool finalRun);
    float bestHeading(tw::Vec2 s, float goalHeading, float len, float& hitAlong);
    float clearAlong(tw::Vec2 s, tw::Vec2 d, float len, bool soft) const;
    /// The straight run from a to b keeps the hard margin of every fixed obstacle.
    bool clearRun(tw::Vec2 a, tw::Vec2 b) const;
    /// The water-plane velocity of a collider moved without a body (from its footprint's
    /// centre between two looks at least 0.05 s apart).
    tw::Vec2 trackedVelocity(const tw::BoxCollider* c, tw::Vec2 centre);
    /// Within an obstacle's hard margin plus half her length of it (charted obstacles only).
    bool nearFixedObstacle(tw::Vec2 p) const;
    /// Corner points round the fixed obstacles from `from` to `to` (both included), searched
    /// within `margin` metres around them; empty when the chart shows no way.
    std::vector<tw::Vec2> chartPath(tw::Vec2 from, tw::Vec2 to, float margin) const;
    tw::GameObject* choosePickup(tw::World& w, tw::Vec2 s, tw::Vec2 routeGoal);
    float turnLimitedSpeed(tw::Vec2 s, tw::Vec2 target) const;
    float yawRateCap() const;
    void measure(float dt);
    void control(tw::World& w, float dt);
    float leverFor(float thrustWanted) const;
    void applyControls(tw::World& w, float lever, float steer, float dt);
    bool insideParking(tw::Vec2 p, float shrink) const;

    Settings set_;
    Phase phase_ = Phase::Idle;

    // The ship and what its set-up tells about it.
    tw::Ref<tw::GameObject> ship_;
    tw::Ref<BoatController> boat_;
    tw::Ref<tw::Rigidbody> rb_;
    float halfWidth_ = 1.5f, halfLength_ = 4.5f, yLow_ = -1, yHigh_ = 2;
    float yawAuthority_ = 0.1f;  ///< rad/s² per unit of steering
    float yawDrag_ = 0.5f;       ///< 1/s

    // The scene, refreshed now and then.
    tw::World* world_ = nullptr;
    std::vector<Obstacle> obstacles_;
    std::vector<Blocker> blockers_;
    std::vector<tw::Ref<tw::GameObject>> route_;
    std::set<uint64_t> reached_;
    std::set<uint64_t> givenUp_;  ///< pickups it stopped chasing
    Parking parking_;
    bool parkingRun_ = false;  ///< the way into the berth is chosen
    bool circling_ = false;    ///< going out to come round onto the berth's line
    std::vector<tw::Vec2> path_;  ///< the charted way to pathGoal_, when the straight one is shut
    tw::Vec2 pathGoal_;
    double replanAt_ = 0;
    double nextRefresh_ = 0;
    double nextPlan_ = 0;
    double lastTime_ = -1;
    tw::Vec2 legStart_;

    // What the planner decided.
    tw::Ref<tw::GameObject> goal_;
    tw::Ref<tw::GameObject> pickup_;
    double pickupDeadline_ = 0;
    float headingCmd_ = 0;  ///< radians, 0 along +z, positive towards +x
    float vDes_ = 0;
    double stuckSince_ = -1;
    double recoverUntil_ = 0;
    /// Where a charted collider without a body of its own was last seen, and how fast it went.
    struct Motion {
        tw::Vec2 centre;
        double time = -1;
        tw::Vec2 velocity;
    };
    std::map<const tw::BoxCollider*, Motion> motion_;
    double shutSince_ = -1;     ///< since when the chart has shown no way to the goal
    double chartRetryAt_ = 0;   ///< a chart that found no way is tried again from then
    float recoverSteer_ = 0;

    // The controls and the speed loop.
    float lever_ = 0.5f;
    float steer_ = 0;
    float vFwd_ = 0;
    float vTop_ = 10;     ///< m/s at full thrust against the drag
    float heading_ = 0;   ///< radians, as headingCmd_
    float headingRate_ = 0;  ///< rad/s, smoothed
    bool haveHeading_ = false;
    float speedIntegral_ = 0;
    Phase lastPhase_ = Phase::Idle;
};
