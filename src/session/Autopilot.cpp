#include "session/Autopilot.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <queue>

#include "level/PointerScript.h"
#include "platform/BoxCollider.h"
#include "platform/PhysicsScene.h"
#include "platform/Rigidbody.h"
#include "platform/World.h"
#include "session/LevelStatus.h"
#include "ship/BoatController.h"

namespace {

using tw::Vec2;
using tw::Vec3;

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kDeg = tw::kDeg2Rad;
constexpr float kPickupRange = 160;  // metres: stars and cans farther off are not considered yet
constexpr long long kChartCells = 90000;  // the chart's grid size at most; coarser cells beyond

// A chart coordinate in cells as an int held to lo … hi, clamped while still a float: an
// obstacle of absurd size (or a NaN) must not overflow the conversion.
int cellIndex(float cells, int lo, int hi) {
    return static_cast<int>(std::min(static_cast<float>(hi), std::max(static_cast<float>(lo), cells)));
}
constexpr double kShutWaitSeconds = 45;   // the longest she waits for a shut way to open

Vec2 flat(Vec3 v) { return {v.x, v.z}; }
float dot2(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
Vec2 unit2(Vec2 a) {
    float l = a.length();
    return l > 1e-6f ? a * (1 / l) : Vec2{0, 1};
}
Vec2 perp(Vec2 a) { return {a.y, -a.x}; }  // to the right of a, seen from above
/// Heading of a direction on the water: 0 along +z, positive towards +x (a right turn).
float headingOf(Vec2 d) { return std::atan2(d.x, d.y); }
Vec2 dirOf(float h) { return {std::sin(h), std::cos(h)}; }
float wrapPi(float a) { return std::remainder(a, 2 * tw::kPi); }
float approach(float from, float to, float maxStep) {
    if (to > from) return std::min(to, from + maxStep);
    return std::max(to, from - maxStep);
}

bool isUnder(const tw::GameObject* g, const tw::GameObject* root) {
    for (; g; g = g->parent())
        if (g == root) return true;
    return false;
}

// The tag that counts for a collider: its own object's, else the nearest tagged parent's.
const std::string& tagOf(const tw::GameObject* g) {
    static const std::string untagged = "Untagged";
    for (; g; g = g->parent())
        if (g->tag() != untagged) return g->tag();
    return untagged;
}

// "Waypoint2" before "Waypoint10": compare the text, then the trailing number.
bool naturalLess(const std::string& a, const std::string& b) {
    auto split = [](const std::string& s, std::string& head, long long& num) {
        size_t i = s.size();
        while (i > 0 && std::isdigit(static_cast<unsigned char>(s[i - 1]))) --i;
        head = s.substr(0, i);
        num = -1;
        if (i < s.size()) {
            num = 0;
            for (size_t k = i; k < s.size() && num < 1'000'000'000'000LL; ++k) num = num * 10 + (s[k] - '0');
        }
    };
    std::string ha, hb;
    long long na, nb;
    split(a, ha, na);
    split(b, hb, nb);
    if (ha != hb) return ha < hb;
    if (na != nb) return na < nb;
    return a < b;
}

}  // namespace

// --- geometry --------------------------------------------------------------------------------

float Autopilot::rayHit(const Box2& b, Vec2 o, Vec2 d, float len, float r) {
    const Vec2 rel = o - b.c;
    const float ox = dot2(rel, b.u), oy = dot2(rel, b.v);
    const float dx = dot2(d, b.u), dy = dot2(d, b.v);
    const float ex = b.hu + r, ey = b.hv + r;
    if (std::fabs(ox) <= ex && std::fabs(oy) <= ey) {
        // Already inside the margin: only a course that opens the distance is free. The
        // distance to a convex box keeps growing once it grows.
        float nx = ox - std::clamp(ox, -b.hu, b.hu), ny = oy - std::clamp(oy, -b.hv, b.hv);
        if (nx == 0 && ny == 0) {
            nx = ox;
            ny = oy;
        }
        return nx * dx + ny * dy > 0 ? len : 0;
    }
    float t0 = 0, t1 = len;
    auto slab = [&](float o1, float d1, float e) {
        if (std::fabs(d1) < 1e-9f) return std::fabs(o1) <= e;
        float ta = (-e - o1) / d1, tb = (e - o1) / d1;
        if (ta > tb) std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        return t0 <= t1;
    };
    if (!slab(ox, dx, ex) || !slab(oy, dy, ey)) return len;
    return t0;
}

float Autopilot::distanceTo(const Box2& b, Vec2 p) {
    const Vec2 rel = p - b.c;
    const float x = std::max(0.0f, std::fabs(dot2(rel, b.u)) - b.hu);
    const float y = std::max(0.0f, std::fabs(dot2(rel, b.v)) - b.hv);
    return std::sqrt(x * x + y * y);
}

Autopilot::Box2 Autopilot::footprint(const tw::BoxCollider& c) {
    return footprint(c, c.gameObject()->transform().worldPose());
}

// The box's half extents in world metres.
static Vec3 worldHalfSize(const tw::BoxCollider& c, const tw::WorldPose& pose) {
    const Vec3 s{std::fabs(pose.scale.x), std::fabs(pose.scale.y), std::fabs(pose.scale.z)};
    return tw::scale(c.size(), s) * 0.5f;
}

// `pose`: the collider's world pose, the values lossyScale(), rotation() and transformPoint()
// give, read with one walk up the parents.
Autopilot::Box2 Autopilot::footprint(const tw::BoxCollider& c, const tw::WorldPose& pose) {
    const Vec3 h = worldHalfSize(c, pose);
    const tw::Quat q = pose.rotation;
    const Vec3 axes[3] = {q * Vec3{1, 0, 0}, q * Vec3{0, 1, 0}, q * Vec3{0, 0, 1}};
    const float half[3] = {h.x, h.y, h.z};
    // The box axis lying flattest orients the footprint; the others only widen it.
    int flattest = 0;
    for (int i = 1; i < 3; ++i)
        if (flat(axes[i]).length() > flat(axes[flattest]).length()) flattest = i;
    Box2 b;
    const Vec3 centre = pose.point(c.center());
    b.c = flat(centre);
    b.u = unit2(flat(axes[flattest]));
    b.v = perp(b.u);
    float yc = centre.y, hy = 0;
    for (int i = 0; i < 3; ++i) {
        const Vec2 a = flat(axes[i]) * half[i];
        b.hu += std::fabs(dot2(a, b.u));
        b.hv += std::fabs(dot2(a, b.v));
        hy += std::fabs(axes[i].y) * half[i];
    }
    b.yMin = yc - hy;
    b.yMax = yc + hy;
    return b;
}

// --- life cycle ------------------------------------------------------------------------------

Autopilot::Autopilot() : Autopilot(Settings{}) {}
Autopilot::Autopilot(Settings s) : set_(s) {}
Autopilot::~Autopilot() = default;

std::string_view Autopilot::phaseName(Phase p) {
    switch (p) {
        case Phase::Idle: return "idle";
        case Phase::Route: return "route";
        case Phase::Pickup: return "pickup";
        case Phase::Approach: return "approach";
        case Phase::Final: return "final";
        case Phase::Stopping: return "stopping";
        case Phase::Parked: return "parked";
        case Phase::Recovering: return "recovering";
        case Phase::Finished: return "finished";
    }
    return "";
}

void Autopilot::reset() {
    phase_ = Phase::Idle;
    ship_ = nullptr;
    boat_ = nullptr;
    rb_ = nullptr;
    obstacles_.clear();
    blockers_.clear();
    route_.clear();
    reached_.clear();
    givenUp_.clear();
    parking_ = {};
    nextRefresh_ = nextPlan_ = 0;
    lastTime_ = -1;
    goal_ = pickup_ = nullptr;
    lever_ = 0.5f;
    steer_ = 0;
    vDes_ = vFwd_ = speedIntegral_ = 0;
    stuckSince_ = -1;
    recoverUntil_ = 0;
    shutSince_ = -1;
    chartRetryAt_ = 0;
    motion_.clear();
    haveHeading_ = false;
    headingRate_ = 0;
    parkingRun_ = false;
    circling_ = false;
    path_.clear();
    replanAt_ = 0;
}

bool Autopilot::acquireShip(tw::World& w) {
    // The player's ship: tagged "Player", live, with a body and a driving controller.
    tw::GameObject* found = nullptr;
    for (const auto& o : w.objects()) {
        if (o->isDestroyed() || !o->activeInHierarchy() || o->tag() != "Player") continue;
        auto* bc = o->getComponent<BoatController>();
        if (!bc || !o->getComponent<tw::Rigidbody>()) continue;
        if (!found || (bc->isPlayer && !found->getComponent<BoatController>()->isPlayer)) found = o.get();
    }
    if (!found) return false;
    const double now = w.time().time;
    reset();
    ship_ = found;
    boat_ = found->getComponent<BoatController>();
    rb_ = found->getComponent<tw::Rigidbody>();
    lastTime_ = now;

    // Its size, from its solid boxes in its own frame.
    const tw::Transform& st = found->transform();
    const tw::Quat inv = st.rotation().inverse();
    float x = 0, z = 0, yl = kInf, yh = -kInf;
    for (tw::BoxCollider* c : found->getComponentsInChildren<tw::BoxCollider>()) {
        if (c->isTrigger() || !c->enabled()) continue;
        // The bow and stern feelers ride on bodies of their own under the keel; the hull is
        // what the ship's own body carries.
        if (c->attachedRigidbody() != rb_.get()) continue;
        const tw::Transform& ct = c->gameObject()->transform();
        const Vec3 h = c->size() * 0.5f;
        for (int i = 0; i < 8; ++i) {
            Vec3 corner{c->center().x + ((i & 1) ? h.x : -h.x), c->center().y + ((i & 2) ? h.y : -h.y),
                        c->center().z + ((i & 4) ? h.z : -h.z)};
            Vec3 l = inv * (ct.transformPoint(corner) - st.position());
            x = std::max(x, std::fabs(l.x));
            z = std::max(z, std::fabs(l.z));
            yl = std::min(yl, l.y);
            yh = std::max(yh, l.y);
        }
    }
    if (x > 0 && z > 0) {
        halfWidth_ = x;
        halfLength_ = z;
        yLow_ = yl;
        yHigh_ = yh;
    }

    // How hard the wheel turns her: yaw torque per unit of steering over her yaw inertia.
    tw::Rigidbody* rb = rb_.get();
    float inertia = 0;
    if (rb->id() != tw::kNoId) inertia = w.physics().world().inertiaTensor(rb->id()).y;
    if (!(inertia > 0)) inertia = rb->getMass() * (4 * halfWidth_ * halfWidth_ + 4 * halfLength_ * halfLength_) / 12;
    yawAuthority_ = std::max(1e-4f, boat_->m_turningFactor / std::max(inertia, 1e-4f));
    yawDrag_ = std::max(0.05f, rb->getAngularDrag());
    headingCmd_ = headingOf(unit2(flat(st.forward())));
    legStart_ = flat(st.position());
    phase_ = Phase::Route;
    return true;
}

void Autopilot::refreshScene(tw::World& w) {
    tw::GameObject* ship = ship_.get();
    // A collider charted before keeps its worked-out pose (its stamp still decides whether
    // that holds); the scene keeps its order, so they are met in turn.
    std::vector<Obstacle> before;
    before.swap(obstacles_);
    size_t next = 0;
    for (const auto& o : w.objects()) {
        if (o->isDestroyed() || !o->activeInHierarchy() || isUnder(o.get(), ship)) continue;
        for (const auto& component : o->components()) {
            tw::BoxCollider* c = tw::componentAs<tw::BoxCollider>(component.get());
            if (!c || !c->enabled() || c->isTrigger()) continue;
            Obstacle ob;
            for (size_t i = next; i < before.size(); ++i)
                if (before[i].collider.get() == c) {
                    ob = before[i];
                    next = i + 1;
                    break;
                }
            ob.collider = c;
            if (tw::Rigidbody* rb = c->attachedRigidbody(); rb && !rb->isKinematic) ob.body = rb;
            const std::string& tag = tagOf(o.get());
            ob.parkingBorder = tag == "ParkingArea";
            ob.vessel = tag == "Ai" || tag == "smallAi";
            obstacles_.push_back(std::move(ob));
        }
    }
    // Only the colliders still charted keep their tracks.
    std::map<const tw::BoxCollider*, Motion> kept;
    for (const auto& ob : obstacles_)
        if (auto it = motion_.find(ob.collider.get()); it != motion_.end()) kept.insert(*it);
    motion_.swap(kept);
    if (!parking_.valid) computeParking(w);
    buildRoute(w);
}

void Autopilot::buildRoute(tw::World& w) {
    route_.clear();
    PointerScript* ps = PointerScript::instance.get();
    if (!ps)
        for (const auto& o : w.objects())
            if (!o->isDestroyed())
                if (auto* p = o->getComponent<PointerScript>()) {
                    ps = p;
                    break;
                }
    if (ps)
        for (const auto& p : ps->_pos)
            if (p) route_.push_back(p);
    // Points in or at the parking area are the parking run's business.
    auto dropParking = [&] {
        if (parking_.valid)
            route_.erase(std::remove_if(route_.begin(), route_.end(),
                                        [&](const tw::Ref<tw::GameObject>& p) {
                                            return insideParking(flat(p->transform().position()), -10);
                                        }),
                         route_.end());
    };
    dropParking();
    // A pointer aimed only at the berth says nothing of the way there: the waypoints lead.
    if (route_.empty()) {
        std::vector<tw::GameObject*> named;
        for (const auto& o : w.objects())
            if (!o->isDestroyed() && o->activeInHierarchy() && o->name().rfind("Waypoint", 0) == 0 &&
                !isUnder(o.get(), ship_.get()))
                named.push_back(o.get());
        std::stable_sort(named.begin(), named.end(),
                         [](tw::GameObject* a, tw::GameObject* b) { return naturalLess(a->name(), b->name()); });
        for (auto* g : named) route_.emplace_back(g);
        dropParking();
    }
}

bool Autopilot::insideParking(Vec2 p, float shrink) const {
    if (!parking_.valid) return false;
    const Vec2 rel = p - parking_.box.c;
    return std::fabs(dot2(rel, parking_.box.u)) <= parking_.box.hu - shrink &&
           std::fabs(dot2(rel, parking_.box.v)) <= parking_.box.hv - shrink;
}

void Autopilot::computeParking(tw::World& w) {
    parking_ = {};
    tw::GameObject* front = w.find("Front");
    if (!front) front = w.findAny("Front");
    tw::BoxCollider* fc = front ? front->getComponent<tw::BoxCollider>() : nullptr;
    Box2 box;
    if (fc) {
        box = footprint(*fc);
    } else {
        tw::GameObject* at = front ? front : w.find("ParkHere");
        if (!at) return;
        // Without a trigger box: a berth twice the ship's size around the marker.
        box.c = flat(at->transform().position());
        box.v = unit2(flat(at->transform().forward()));
        box.u = perp(box.v);
        box.hu = halfWidth_ * 2 + 1;
        box.hv = halfLength_ * 2 + 1;
        front = at;
    }
    parking_.valid = true;
    parking_.trigger = front;
    parking_.box = box;

    // The open side: a ray from the centre outwards that meets none of the area's walls.
    const Vec2 s = ship_ ? flat(ship_->transform().position()) : box.c;
    std::vector<Box2> walls;
    for (const auto& ob : obstacles_) {
        tw::BoxCollider* c = ob.collider.get();
        if (!c || ob.body) continue;
        Box2 b = footprint(*c);
        if ((b.c - box.c).length() - (b.hu + b.hv) < std::max(box.hu, box.hv) + 3 * halfLength_ + 20) walls.push_back(b);
    }
    struct Side {
        Vec2 n;
        float depth, width;
    };
    const Side sides[4] = {{box.v * -1, box.hv, box.hu}, {box.v, box.hv, box.hu}, {box.u * -1, box.hu, box.hv},
                           {box.u, box.hu, box.hv}};
    float best = -kInf;
    for (const Side& sd : sides) {
        const float len = sd.depth + 2 * halfWidth_ + 6;
        bool open = true;
        for (const Box2& b : walls)
            if (rayHit(b, box.c, sd.n, len, 0.2f) < len) open = false;
        // Open sides first; then the side facing the ship; then the long way in.
        float score = (open ? 10.0f : 0.0f) + dot2(sd.n, unit2(s - box.c)) + (sd.depth >= sd.width ? 0.5f : 0.0f);
        if (score > best) {
            best = score;
            parking_.inward = sd.n * -1;
            parking_.depth = sd.depth;
            parking_.width = sd.width;
        }
    }
    parking_.run = std::max(18.0f, 3 * halfLength_ + 8);
    parking_.entry = box.c - parking_.inward * (parking_.depth + parking_.run);
}

// --- planning --------------------------------------------------------------------------------

void Autopilot::gatherBlockers(Vec2 s, float range, bool finalRun) {
    blockers_.clear();
    const float shipY = ship_->transform().position().y;
    const float yl = shipY + yLow_ - 0.5f, yh = shipY + yHigh_ + 0.5f;
    for (auto& ob : obstacles_) {
        tw::BoxCollider* c = ob.collider.get();
        if (!c || c->isTrigger() || !c->isActiveAndEnabled()) continue;
        const tw::Transform& t = c->gameObject()->transform();
        if (!ob.stamp.holds(t) || !(ob.size == c->size()) || !(ob.center == c->center())) {
            ob.pose = t.worldPose();
            ob.stamp.take(t);
            ob.size = c->size();
            ob.center = c->center();
            ob.half = worldHalfSize(*c, ob.pose);
            ob.middle = flat(ob.pose.point(c->center()));
            ob.boxKept = false;
        }
        // Far out of range whatever its turn: hu + hv never exceed √2 × the half sizes' sum,
        // so this skips only boxes that the test below skips too.
        const Vec3 h = ob.half;
        if ((ob.middle - s).length() - 1.5f * (h.x + h.y + h.z) > range) continue;
        if (!ob.boxKept) {
            ob.box = footprint(*c, ob.pose);
            ob.boxKept = true;
        }
        const Box2 b = ob.box;
        if (b.yMax < yl || b.yMin > yh) continue;  // under the keel or over the masts
        if ((b.c - s).length() - (b.hu + b.hv) > range) continue;
        const float extra = ob.vessel ? 2.0f : 0.0f;
        Blocker k{b, halfWidth_ + set_.hardClearance + extra * 0.5f, halfWidth_ + set_.clearance + extra};
        // What does not sail about is charted; a drifting buoy counts as fixed. Scenery moved
        // without a body of its own (a shuttling pontoon, a speed boat on its path) tells its
        // way by how its footprint moves.
        tw::Rigidbody* rb = ob.body.get();
        const Vec2 vel = rb ? flat(rb->velocity()) : trackedVelocity(c, b.c);
        k.fixed = rb ? vel.length() < 1.0f : vel.length() < 0.5f;
        if (ob.parkingBorder && finalRun) k.rHard = k.rSoft = halfWidth_ + set_.parkingClearance;
        blockers_.push_back(k);
        // A moving ship is also where it will be in a few seconds; a slow one (a pontoon) at
        // least as far as the next 15 m of its way, so she does not wait in its lane.
        const float speed = vel.length();
        if (speed > 0.5f) {
            const float horizon = std::clamp(15.0f / speed, 3.0f, 10.0f);
            const int steps = std::max(2, static_cast<int>(std::ceil(horizon * speed / 6)));
            for (int i = 1; i <= steps; ++i) {
                Blocker later = k;
                later.fixed = false;
                later.box.c = b.c + vel * (horizon * static_cast<float>(i) / static_cast<float>(steps));
                blockers_.push_back(later);
            }
        }
    }
}

Vec2 Autopilot::trackedVelocity(const tw::BoxCollider* c, Vec2 centre) {
    const double now = world_ ? world_->time().time : 0;
    Motion& m = motion_[c];
    if (m.time < 0 || now < m.time) {
        m = {centre, now, {0, 0}};
    } else if (now - m.time >= 0.05) {
        m.velocity = (centre - m.centre) * static_cast<float>(1 / (now - m.time));
        m.centre = centre;
        m.time = now;
    }
    return m.velocity;
}

float Autopilot::clearAlong(Vec2 s, Vec2 d, float len, bool soft) const {
    float best = len;
    for (const Blocker& b : blockers_) best = std::min(best, rayHit(b.box, s, d, best, soft ? b.rSoft : b.rHard));
    return best;
}

float Autopilot::bestHeading(Vec2 s, float goalHeading, float len, float& hitAlong) {
    // Headings fanned out from the goal's in 5° steps; each costs its deviation, a little for
    // changing the last choice (so it keeps to one side of a buoy), and much for what is in the way.
    float best = goalHeading, bestCost = kInf;
    hitAlong = len;
    for (int k = 0; k <= 60; ++k) {
        const int steps = (k + 1) / 2;
        const float offDeg = static_cast<float>(steps * 5 * (k % 2 ? 1 : -1));
        const float devCost = std::fabs(offDeg) / 60;
        if (devCost >= bestCost) break;  // every later one deviates more
        const float h = goalHeading + offDeg * kDeg;
        const Vec2 d = dirOf(h);
        const float hard = clearAlong(s, d, len, false);
        const float soft = hard < len ? hard : clearAlong(s, d, len, true);
        float cost = devCost + 0.35f * std::fabs(wrapPi(h - headingCmd_)) / (60 * kDeg);
        if (hard < len) cost += 3 + 8 * (1 - hard / len);
        if (soft < len) cost += 1.2f * (1 - soft / len);
        if (cost < bestCost) {
            bestCost = cost;
            best = h;
            hitAlong = hard;
        }
    }
    return wrapPi(best);
}

tw::GameObject* Autopilot::choosePickup(tw::World& w, Vec2 s, Vec2 routeGoal) {
    const LevelStatus level = LevelStatus::read(w);
    const float fuel = level.inLevel ? level.fuel : 1.0f;
    const double now = w.time().time;
    const float dST = (routeGoal - s).length();
    const float heading = headingOf(unit2(flat(ship_->transform().forward())));

    auto acceptable = [&](tw::GameObject* g, float slack, float& score) {
        if (givenUp_.count(g->serial())) return false;
        const bool isFuel = g->tag() == "Fuel";
        if (isFuel && fuel > 0.92f) return false;  // a full tank gains nothing
        const Vec2 p = flat(g->transform().position());
        const Vec2 rel = p - s;
        const float dSP = rel.length();
        if (dSP > kPickupRange) return false;
        const float detour = dSP + (routeGoal - p).length() - dST;
        // On this leg: not beyond the point she is making for, or she would come back for it.
        const bool desperate = isFuel && fuel < 0.35f;
        if (!desperate && dST > 1 && dot2(rel, routeGoal - s) > dST * dST + 10 * dST) return false;
        float allowance = std::min(70.0f, 0.5f * dST + 20);
        if (isFuel) allowance = fuel < 0.35f ? 250.0f : fuel < 0.7f ? allowance : std::min(35.0f, 0.3f * dST + 10);
        if (detour > allowance * slack) return false;
        const float bearing = std::fabs(wrapPi(headingOf(rel) - heading));
        if (bearing > (desperate ? 180 : 100 * slack) * kDeg) return false;
        // Safe: a clear run to it, and room for the hull where it floats.
        if (dSP > 1 && clearAlong(s, rel * (1 / dSP), dSP, false) < dSP - 0.1f) return false;
        for (const Blocker& b : blockers_)
            if (distanceTo(b.box, p) < halfWidth_ + 0.5f) return false;
        score = detour - (isFuel && fuel < 0.5f ? 50 : 0);
        return true;
    };

    float score = 0;
    if (tw::GameObject* cur = pickup_.get()) {
        if (now > pickupDeadline_) givenUp_.insert(cur->serial());
        else if (cur->activeInHierarchy() && !cur->isDestroyed() && acceptable(cur, 1.5f, score)) return cur;
    }
    pickup_ = nullptr;
    tw::GameObject* best = nullptr;
    float bestScore = kInf;
    for (const char* tag : {"Medal", "Fuel"})
        for (tw::GameObject* g : w.findAllWithTag(tag))
            if (acceptable(g, 1.0f, score) && score < bestScore) {
                bestScore = score;
                best = g;
            }
    if (best) {
        pickup_ = best;
        const float d = (flat(best->transform().position()) - s).length();
        pickupDeadline_ = now + d / std::max(1.0f, 0.5f * vTop_) * 2.5 + 10;
    }
    return best;
}

float Autopilot::yawRateCap() const {
    // The steady turn she manages at 85 % of full lock, never more than asked for.
    return std::min(set_.maxYawRate, 0.85f * yawAuthority_ / yawDrag_);
}

float Autopilot::turnLimitedSpeed(Vec2 s, Vec2 target) const {
    // She turns at most wMax; a target inside her turning circle needs a slower ship.
    const Vec2 rel = target - s;
    const float d = rel.length();
    if (d < 1e-3f) return kInf;
    const float beta = std::fabs(wrapPi(headingOf(rel) - heading_));
    if (beta < 10 * kDeg) return kInf;
    const float wMax = yawRateCap();
    if (beta > tw::kPi / 2) return std::min(0.3f * vTop_, 0.45f * wMax * d);  // about: a circle across d
    return 0.9f * wMax * d / (2 * std::sin(beta));
}

void Autopilot::plan(tw::World& w) {
    tw::GameObject* ship = ship_.get();
    const Vec2 s = flat(ship->transform().position());
    const double now = w.time().time;
    const bool decided = LevelStatus::read(w).over;
    const float m = rb_->getMass(), drag = std::max(0.05f, rb_->getDrag());
    // Slow enough that holding it takes less than the parking window's thrust of 10.
    const float vCrawl = std::max(0.3f, std::min(0.15f * vTop_, 8.0f / (m * drag)));

    // The level is decided: bring her to rest where she is (in the berth, if that is where).
    if (decided) {
        if (phase_ == Phase::Final) phase_ = Phase::Stopping;
        else if (phase_ != Phase::Stopping && phase_ != Phase::Parked) phase_ = Phase::Finished;
    }
    if (phase_ == Phase::Stopping || phase_ == Phase::Parked || phase_ == Phase::Finished) {
        vDes_ = 0;
        speedIntegral_ = 0;
        if (phase_ == Phase::Stopping && std::fabs(vFwd_) < 0.2f) phase_ = Phase::Parked;
        const bool drifted = (phase_ == Phase::Parked || phase_ == Phase::Stopping) && std::fabs(vFwd_) < 0.2f &&
                             !decided && !insideParking(s, 0);
        if (!drifted) {
            headingCmd_ = parking_.valid && phase_ != Phase::Finished ? headingOf(parking_.inward) : heading_;
            return;
        }
        phase_ = Phase::Approach;  // pushed out of the berth before the level took it: again
    }
    if (phase_ == Phase::Recovering) {
        if (now < recoverUntil_) return;
        phase_ = Phase::Route;
        stuckSince_ = -1;
        path_.clear();
    }

    // Route progress: a point counts once she is near it or has gone past it.
    const float reach = std::max(10.0f, 2.5f * halfLength_);
    tw::GameObject* next = nullptr;
    for (const auto& p : route_) {
        tw::GameObject* g = p.get();
        if (!g || reached_.count(g->serial())) continue;
        const Vec2 wpt = flat(g->transform().position());
        const float d = (wpt - s).length();
        const Vec2 leg = wpt - legStart_;
        const bool passed = leg.length() > 1 && dot2(s - wpt, unit2(leg)) > 0 && d < 4 * reach;
        if (d < std::max(reach, vFwd_ * 1.2f) || passed) {
            reached_.insert(g->serial());
            legStart_ = wpt;
            continue;
        }
        next = g;
        break;
    }

    const bool toParking = next == nullptr;
    if (toParking && !parking_.valid) {
        // Nowhere to park: stop at the end of the route.
        phase_ = Phase::Finished;
        vDes_ = 0;
        return;
    }
    if (toParking && phase_ != Phase::Final) {
        if (!parkingRun_) {
            // Seen from where she comes in now, which side is the way in.
            computeParking(w);
            parkingRun_ = true;
        }
        phase_ = Phase::Approach;
    } else if (!toParking) {
        phase_ = Phase::Route;
    }
    Vec2 goal = toParking ? parking_.entry : flat(next->transform().position());
    goal_ = toParking ? parking_.trigger.get() : next;

    const float look = std::clamp(vFwd_ * 5 + 2 * halfLength_ + 15, 25.0f, 110.0f);
    // Wide enough for a pickup's clear run too.
    gatherBlockers(s, set_.collectPickups ? std::max(look + 20, kPickupRange + 10) : look + 20, phase_ == Phase::Final);

    if (set_.collectPickups && phase_ != Phase::Final) {
        if (tw::GameObject* pk = choosePickup(w, s, goal)) {
            goal = flat(pk->transform().position());
            goal_ = pk;
            phase_ = Phase::Pickup;
        }
    }

    float vWanted = vTop_;
    bool finalRun = false;
    if (toParking && phase_ != Phase::Pickup) {
        const Vec2 c = parking_.box.c, n = parking_.inward;
        const float along = dot2(s - c, n);  // negative before the middle
        const float lateral = dot2(s - c, perp(n));
        const float axisErr = std::fabs(wrapPi(heading_ - headingOf(n)));
        const float mouth = -parking_.depth, outer = mouth - parking_.run;
        const float fits = std::max(0.5f, parking_.width - halfWidth_);
        const bool onLine = std::fabs(lateral) < fits && axisErr < 20 * kDeg;
        // Her turning circle at the speed she has: what it takes to swing onto the line.
        const float radius = std::max(vFwd_, 2 * vCrawl) / yawRateCap();
        if (phase_ == Phase::Approach) {
            const float toMouth = mouth - along;
            if (circling_ && along < outer - 0.5f * parking_.run) circling_ = false;
            // Too late to get onto the line once her bow is nearly at the mouth.
            const bool late = along > mouth - halfLength_ - 3 && !onLine;
            if (!circling_ && !late && std::fabs(lateral) < std::max(fits, 0.7f * toMouth)) {
                // Out in front: onto the berth's line, merging from a point ahead on it, and
                // no faster than she can turn onto it in the room that is left.
                if (onLine && along > outer - 0.5f * parking_.run) phase_ = Phase::Final;
                const float lead = std::clamp(2 * radius, 2 * halfLength_ + 6, std::max(2 * halfLength_ + 6, 0.5f * toMouth));
                goal = c + n * std::min(along + lead, mouth);
                // With turning radius v / w she can shift sideways by about d² w / (4 v) in a
                // run of d, and turn by d w / v: as fast as still gets her onto the line.
                const float w = yawRateCap();
                const float shift = std::max(0.5f, std::fabs(lateral) - 0.5f * fits);
                const float vMerge = std::min(w * toMouth * toMouth / (4 * shift), w * toMouth / std::max(axisErr, 0.2f));
                vWanted = std::clamp(std::min(0.35f * toMouth + 2 * vCrawl, vMerge), 2 * vCrawl, vTop_);
            } else {
                // Beside or behind the berth, or off the line at its mouth: out and round.
                circling_ = true;
                goal = c + n * (outer - std::max(20.0f, 2 * radius));
            }
        }
        if (phase_ == Phase::Final) {
            const bool inside = insideParking(s, 0);
            const bool atMouth = along > mouth - halfLength_;
            if (!inside && ((atMouth && std::fabs(lateral) > fits + halfWidth_) || along > parking_.depth)) {
                // Off the line at the mouth, or past the berth: round again.
                phase_ = Phase::Approach;
                circling_ = true;
                path_.clear();
                goal = c + n * (outer - std::max(20.0f, 2 * radius));
            } else if (inside && along > -(0.5f + 0.5f * std::max(0.0f, vFwd_) / drag)) {
                // Near the middle (allowing for her way): stop.
                phase_ = Phase::Stopping;
                vDes_ = 0;
                headingCmd_ = headingOf(n);
                return;
            } else {
                // Along the axis: aim a little ahead of her on it, so she keeps to the line,
                // slowing to a crawl towards the middle and while she still turns onto it.
                finalRun = true;
                const float lead = std::max(6.0f, 2 * halfLength_);
                goal = c + n * std::min(along + lead, parking_.depth);
                vWanted = std::clamp(vCrawl + 0.3f * std::max(0.0f, -along - 1.5f), vCrawl, 0.5f * vTop_);
                if (axisErr > 20 * kDeg) vWanted = std::min(vWanted, 1.5f * vCrawl);
                if (axisErr > 60 * kDeg) vWanted = 0;  // turn her first
            }
        }
    }

    // Round the fixed obstacles by the chart when the straight way is shut.
    Vec2 carrot = goal;
    bool shut = false;  // the chart shows no way to the goal at all
    if (!finalRun && !clearRun(s, goal)) {
        if ((path_.size() < 2 && now >= chartRetryAt_) || (pathGoal_ - goal).length() > 4 || now >= replanAt_) {
            path_ = chartPath(s, goal, 60);
            if (path_.empty()) path_ = chartPath(s, goal, 250);  // round something big
            pathGoal_ = goal;
            replanAt_ = now + 5;
            // No way found: look again in a second rather than at every plan.
            chartRetryAt_ = path_.empty() ? now + 1 : now;
        }
        shut = path_.empty();
        // The farthest corner of the chart she can see from here.
        bool seen = false;
        for (size_t i = path_.size(); i-- > 1;)
            if ((path_[i] - s).length() < 150 && clearRun(s, path_[i])) {
                carrot = path_[i];
                seen = true;
                break;
            }
        if (!seen) {
            if (path_.size() >= 2) carrot = path_[1];
            replanAt_ = std::min(replanAt_, now + 1);
        }
    } else if (!finalRun) {
        path_.clear();
    }

    // A way that is shut for now (a lowered lift span, a closed bridge): wait for it with the
    // bow on the goal instead of casting about along it; only while she is clear of everything,
    // and not for ever, after which she tries by eye as before.
    if (shut && !nearFixedObstacle(s)) {
        if (shutSince_ < 0) shutSince_ = now;
        if (now - shutSince_ < kShutWaitSeconds) {
            headingCmd_ = headingOf(goal - s);
            vDes_ = 0;
            stuckSince_ = -1;
            return;
        }
    } else if (!shut) {
        shutSince_ = -1;
    }

    const float dCarrot = (carrot - s).length();
    float len = std::max(halfLength_ + 2, std::min(look, dCarrot + halfLength_));
    // In the berth only the way to its middle matters: she stops there, short of its end wall.
    if (finalRun) len = std::max(1.0f, dot2(parking_.box.c - s, parking_.inward));
    float hit = len;
    headingCmd_ = bestHeading(s, headingOf(carrot - s), len, hit);

    // Speed: slower for a sharp turn, a close target off the bow, or something ahead.
    const float turnErr = std::fabs(wrapPi(headingCmd_ - heading_));
    if (!finalRun) {
        const float f = turnErr < 20 * kDeg ? 1.0f : std::max(0.25f, 1 - (turnErr - 20 * kDeg) / (70 * kDeg) * 0.75f);
        vWanted = std::min(vWanted, vTop_ * f);
        vWanted = std::min(vWanted, std::max(vCrawl, turnLimitedSpeed(s, carrot)));
    }
    // Never at speed into what lies ahead of her bow, whatever she is turning towards.
    const float ahead = std::min(hit, clearAlong(s, dirOf(heading_), len, false));
    if (ahead < len) vWanted = std::min(vWanted, std::max(0.0f, ahead - halfLength_ - 2) * drag * 0.6f + 0.3f);
    vDes_ = vWanted;

    // Something under way is coming to where she lies: give way astern rather than wait in
    // its lane (a slow pontoon or a crossing ship does not stop for her).
    if (!finalRun && vFwd_ < 2.0f)
        for (const Blocker& k : blockers_)
            if (!k.fixed && distanceTo(k.box, s) < k.rHard + halfLength_) {
                phase_ = Phase::Recovering;
                recoverUntil_ = now + 2.5;
                recoverSteer_ = 0;
                stuckSince_ = -1;
                return;
            }

    // Stuck against something while asking for way: back off and swing the bow clear.
    const bool pushing = vDes_ > 1.0f && vFwd_ < 0.25f && boat_->accel > 0.5f * boat_->m_FinalSpeed;
    if (!pushing) stuckSince_ = -1;
    else if (stuckSince_ < 0) stuckSince_ = now;
    else if (now - stuckSince_ > 3) {
        phase_ = Phase::Recovering;
        recoverUntil_ = now + 2.5;
        const float side = wrapPi(headingOf(carrot - s) - heading_);
        recoverSteer_ = side >= 0 ? 1.0f : -1.0f;
        stuckSince_ = -1;
    }
}

// --- the chart: a grid search round the fixed obstacles ------------------------------------------

bool Autopilot::nearFixedObstacle(Vec2 p) const {
    for (const Blocker& k : blockers_)
        if (k.fixed && distanceTo(k.box, p) < k.rHard + halfLength_) return true;
    return false;
}

bool Autopilot::clearRun(Vec2 a, Vec2 b) const {
    const Vec2 d = b - a;
    const float len = d.length();
    if (len < 1e-3f) return true;
    const Vec2 u = d * (1 / len);
    for (const Blocker& k : blockers_)
        if (k.fixed && rayHit(k.box, a, u, len, k.rHard) < len) return false;
    return true;
}

std::vector<Vec2> Autopilot::chartPath(Vec2 from, Vec2 to, float margin) const {
    // A grid over both ends with `margin` metres of room to go round: cells inside an
    // obstacle's hard margin are shut, those in its soft band cost more, so the path keeps its
    // distance where it can.
    const Vec2 lo{std::min(from.x, to.x) - margin, std::min(from.y, to.y) - margin};
    const Vec2 hi{std::max(from.x, to.x) + margin, std::max(from.y, to.y) + margin};
    float cell = std::max(2.0f, halfWidth_);
    auto dims = [&](int& nx, int& ny) {
        nx = cellIndex(std::ceil((hi.x - lo.x) / cell), 0, static_cast<int>(kChartCells)) + 1;
        ny = cellIndex(std::ceil((hi.y - lo.y) / cell), 0, static_cast<int>(kChartCells)) + 1;
    };
    int nx = 0, ny = 0;
    dims(nx, ny);
    while (static_cast<long long>(nx) * ny > kChartCells) {
        cell *= 1.4f;
        dims(nx, ny);
    }
    const size_t n = static_cast<size_t>(nx) * ny;
    std::vector<uint8_t> cost(n, 1);  // 0 shut
    auto centre = [&](int ix, int iy) { return Vec2{lo.x + (ix + 0.5f) * cell, lo.y + (iy + 0.5f) * cell}; };
    for (const Blocker& k : blockers_) {
        if (!k.fixed) continue;
        const Box2& b = k.box;
        const float ex = std::fabs(b.u.x) * b.hu + std::fabs(b.v.x) * b.hv + k.rSoft;
        const float ey = std::fabs(b.u.y) * b.hu + std::fabs(b.v.y) * b.hv + k.rSoft;
        const int x0 = cellIndex((b.c.x - ex - lo.x) / cell, 0, nx);
        const int x1 = cellIndex((b.c.x + ex - lo.x) / cell, -1, nx - 1);
        const int y0 = cellIndex((b.c.y - ey - lo.y) / cell, 0, ny);
        const int y1 = cellIndex((b.c.y + ey - lo.y) / cell, -1, ny - 1);
        for (int iy = y0; iy <= y1; ++iy)
            for (int ix = x0; ix <= x1; ++ix) {
                uint8_t& c = cost[static_cast<size_t>(iy) * nx + ix];
                const float d = distanceTo(b, centre(ix, iy));
                if (d < k.rHard) c = 0;
                else if (d < k.rSoft && c != 0) c = 4;
            }
    }
    auto cellOf = [&](Vec2 p) {
        int ix = cellIndex((p.x - lo.x) / cell, 0, nx - 1);
        int iy = cellIndex((p.y - lo.y) / cell, 0, ny - 1);
        return iy * nx + ix;
    };
    // An end inside a margin (she is close to something, or the point is): the nearest open cell.
    auto open = [&](int idx) {
        if (cost[static_cast<size_t>(idx)]) return idx;
        const int cx = idx % nx, cy = idx / nx;
        for (int r = 1; r < 12; ++r)
            for (int dy = -r; dy <= r; ++dy)
                for (int dx = -r; dx <= r; ++dx) {
                    if (std::max(std::abs(dx), std::abs(dy)) != r) continue;
                    const int x = cx + dx, y = cy + dy;
                    if (x >= 0 && y >= 0 && x < nx && y < ny && cost[static_cast<size_t>(y) * nx + x]) return y * nx + x;
                }
        return -1;
    };
    const int start = open(cellOf(from)), goal = open(cellOf(to));
    if (start < 0 || goal < 0) return {};

    std::vector<float> g(n, kInf);
    std::vector<int> parent(n, -1);
    std::vector<uint8_t> closed(n, 0);
    using Entry = std::pair<float, int>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> heap;
    const int gx = goal % nx, gy = goal / nx;
    auto h = [&](int idx) {
        const int dx = std::abs(idx % nx - gx), dy = std::abs(idx / nx - gy);
        return cell * (std::max(dx, dy) + 0.41421356f * std::min(dx, dy));
    };
    g[static_cast<size_t>(start)] = 0;
    heap.push({h(start), start});
    bool found = false;
    while (!heap.empty()) {
        const int cur = heap.top().second;
        heap.pop();
        if (closed[static_cast<size_t>(cur)]) continue;
        closed[static_cast<size_t>(cur)] = 1;
        if (cur == goal) {
            found = true;
            break;
        }
        const int cx = cur % nx, cy = cur / nx;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                if (!dx && !dy) continue;
                const int x = cx + dx, y = cy + dy;
                if (x < 0 || y < 0 || x >= nx || y >= ny) continue;
                const int nb = y * nx + x;
                const uint8_t c = cost[static_cast<size_t>(nb)];
                if (!c || closed[static_cast<size_t>(nb)]) continue;
                // No squeezing diagonally between two shut cells.
                if (dx && dy && (!cost[static_cast<size_t>(cy) * nx + x] || !cost[static_cast<size_t>(y) * nx + cx])) continue;
                const float step = cell * (dx && dy ? 1.41421356f : 1.0f) * 0.5f * (c + cost[static_cast<size_t>(cur)]);
                const float ng = g[static_cast<size_t>(cur)] + step;
                if (ng < g[static_cast<size_t>(nb)]) {
                    g[static_cast<size_t>(nb)] = ng;
                    parent[static_cast<size_t>(nb)] = cur;
                    heap.push({ng + h(nb), nb});
                }
            }
    }
    if (!found) return {};
    std::vector<Vec2> cells;
    for (int i = goal; i >= 0; i = parent[static_cast<size_t>(i)]) cells.push_back(centre(i % nx, i / nx));
    std::reverse(cells.begin(), cells.end());
    // Only the corners: drop every point the one before can see past.
    std::vector<Vec2> out{from};
    size_t i = 0;
    while (i + 1 < cells.size()) {
        size_t j = i + 1;
        while (j + 1 < cells.size() && clearRun(cells[i], cells[j + 1])) ++j;
        out.push_back(cells[j]);
        i = j;
    }
    out.push_back(to);
    return out;
}

// --- the controls ------------------------------------------------------------------------------

float Autopilot::leverFor(float want) const {
    // The thrust rule answers a lever position at once: pick the position whose next thrust
    // lands nearest the one wanted. A partial forward position scales the thrust down in one
    // step, so it also serves to shed thrust; the middle is preferred for "none".
    const BoatController* b = boat_.get();
    const float fs = b->m_FinalSpeed, inertia = b->m_InertiaFactor;
    const float brk = b->accelBreak > 0 ? b->accelBreak : 0.3f * fs;
    const float a = b->accel, step = fs * inertia;
    if (want >= fs - 1e-3f) return 1;
    auto next = [&](float t) { return BoatController::nextThrust(a, t, fs, inertia, brk); };
    if (std::fabs(want) <= step && std::fabs(next(0) - want) <= step) return 0.5f;
    float cands[5] = {1, 0, -1, 1e-3f, 1};
    if (want > 0 && a + step > want) cands[4] = std::clamp(want / (a + step), 1e-3f, 1.0f);
    float bestT = 1, bestErr = kInf;
    for (float t : cands) {
        const float err = std::fabs(next(t) - want);
        if (err < bestErr - 1e-4f) {
            bestErr = err;
            bestT = t;
        }
    }
    return (bestT + 1) * 0.5f;
}

void Autopilot::applyControls(tw::World& w, float lever, float steer, float dt) {
    // The lever goes straight to its place: sliding it through the partial positions would
    // scale the thrust down on the way (the thrust rule multiplies by a partial throttle).
    lever_ = std::clamp(lever, 0.0f, 1.0f);
    steer_ = approach(steer_, std::clamp(steer, -1.0f, 1.0f), set_.steerRate * std::max(dt, 0.0f));
    w.input().push({tw::ControlCommand::Kind::Throttle, lever_});
    w.input().push({tw::ControlCommand::Kind::Steer, steer_});
}

void Autopilot::measure(float dt) {
    const Vec2 fwd = unit2(flat(ship_->transform().forward()));
    const float h = headingOf(fwd);
    // The turn rate from the heading itself, smoothed: the body's spin also carries the roll
    // the wheel and the waves give her, which the wheel must not chase.
    if (dt > 0 && haveHeading_) {
        const float raw = wrapPi(h - heading_) / dt;
        headingRate_ += (raw - headingRate_) * std::min(1.0f, dt / 0.25f);
    }
    haveHeading_ = true;
    heading_ = h;
    vFwd_ = dot2(flat(rb_->velocity()), fwd);
    const float m = rb_->getMass(), drag = std::max(0.05f, rb_->getDrag());
    vTop_ = std::min(40.0f, boat_->m_FinalSpeed / std::max(1e-3f, m * drag));
}

void Autopilot::control(tw::World& w, float dt) {
    tw::Rigidbody* rb = rb_.get();
    BoatController* b = boat_.get();
    const float yawRate = headingRate_;
    const float m = rb->getMass(), drag = std::max(0.05f, rb->getDrag());

    // Heading: a yaw rate towards the commanded heading that she can still take off in time,
    // then the wheel that gives that rate.
    float steer = 0;
    if (phase_ == Phase::Recovering) {
        steer = recoverSteer_;
    } else if (phase_ != Phase::Finished) {  // parked too: the bow kept on the berth's line
        float e = wrapPi(headingCmd_ - heading_);
        // Parked askew, swinging her round could put an end into the berth's side.
        if (phase_ == Phase::Parked && std::fabs(e) > 25 * kDeg) e = 0;
        const float wCap = yawRateCap();
        const float wStop = std::sqrt(2 * 0.5f * yawAuthority_ * std::fabs(e));
        const float wDes = std::copysign(std::min({wCap, 1.0f * std::fabs(e), wStop}), e);
        const float alpha = (wDes - yawRate) / 0.8f;
        // Small corrections with a small wheel: full lock also heels her and shoves her sideways.
        float limit = std::max(std::clamp(std::fabs(e) / (15 * kDeg), 0.3f, 1.0f), std::fabs(yawRate) / wCap);
        if (phase_ == Phase::Stopping || phase_ == Phase::Parked) limit = 0.3f;
        limit = std::min(limit, 1.0f);
        steer = std::clamp((alpha + yawDrag_ * yawRate) / yawAuthority_, -limit, limit);
    }

    // Speed: the thrust that holds the wanted speed against the drag, plus a push towards it.
    if (phase_ != lastPhase_) speedIntegral_ = 0;
    lastPhase_ = phase_;
    float lever = 0.5f;
    if (phase_ == Phase::Recovering) {
        lever = 0;  // full astern
    } else {
        float want;
        const float fs = b->m_FinalSpeed;
        if (vDes_ >= 0.97f * vTop_) {
            want = fs;
        } else {
            const float err = vDes_ - vFwd_;
            want = m * (drag * vDes_ + err / 0.8f) + speedIntegral_;
            const bool saturated = want >= fs || want <= -b->accelBreak;
            if (!saturated && dt > 0) speedIntegral_ = std::clamp(speedIntegral_ + err * m * 0.5f * dt, -0.25f * fs, 0.25f * fs);
        }
        want = std::clamp(want, -std::max(b->accelBreak, 0.0f), fs);
        // Rest is the middle of the lever: parked, stopped, or waiting for her to turn.
        if (phase_ == Phase::Parked || (phase_ == Phase::Finished && std::fabs(vFwd_) < 0.3f) ||
            (vDes_ == 0 && phase_ != Phase::Stopping && phase_ != Phase::Finished))
            want = 0;
        lever = leverFor(want);
    }
    applyControls(w, lever, steer, dt);
}

void Autopilot::update(tw::World& w) {
    if (world_ != &w) {
        reset();
        world_ = &w;
    }
    if (!ship_ || !boat_ || !rb_ || !ship_->activeInHierarchy()) {
        if (!acquireShip(w)) {
            phase_ = Phase::Idle;
            return;
        }
    }
    BoatController* b = boat_.get();
    if (!b->isActiveAndEnabled()) {
        // Her controller is off (wrecked): nothing left to steer.
        if (phase_ != Phase::Finished) {
            phase_ = Phase::Finished;
            w.input().push({tw::ControlCommand::Kind::Release});
        }
        return;
    }
    const double now = w.time().time;
    const float dt = lastTime_ < 0 ? 0.0f : static_cast<float>(now - lastTime_);
    lastTime_ = now;
    if (now >= nextRefresh_) {
        refreshScene(w);
        nextRefresh_ = now + 1.0;
    }
    measure(dt);
    if (now >= nextPlan_) {
        plan(w);
        nextPlan_ = now + set_.planInterval;
    }
    control(w, dt);
}
