/*
 * Steps an object towards the current waypoint each frame and advances the index once it is within
 * the radius. The trigger callbacks parent a touching player to this object, so it is carried by
 * the same movement, and release it on exit.
 */
#include "scenery/Loopmove.h"

#include "platform/BoxCollider.h"
#include "platform/FieldReader.h"
#include "platform/World.h"

void Loopmove::fields(tw::FieldReader& f) {
    f.field("waypoints", waypoints);
    f.field("waypointRadius", waypointRadius);
    f.field("loop", loop);
    f.field("speed", speed);
}

void Loopmove::dump(tw::Value::Object& out) const { out.emplace_back("targetwaypoint", targetwaypoint_); }

void Loopmove::onStart() {
    _transform = &transform();
    targetwaypoint_ = 0;
}

void Loopmove::onUpdate() {
    if (waypoints.empty()) return;
    if (!_transform) _transform = &transform();
    // Guards the indexing below in case the public list has become shorter since the last frame.
    if (targetwaypoint_ >= static_cast<int>(waypoints.size())) targetwaypoint_ = 0;
    tw::GameObject* target = waypoints[targetwaypoint_].get();
    // Arrival counts from waypointRadius away, so the platform can turn off before it reaches the
    // waypoint itself.
    if (target && tw::distance(_transform->position(), target->transform().position()) <= waypointRadius) {
        ++targetwaypoint_;
        if (targetwaypoint_ >= static_cast<int>(waypoints.size())) {
            targetwaypoint_ = 0;
            if (!loop) setEnabled(false);  // this frame's step still runs
        }
    }
    // Fetched again because the index may just have advanced.
    target = waypoints[targetwaypoint_].get();
    if (!target) return;
    // Straight towards the waypoint, never past it.
    const tw::Vec3 pos = _transform->position();
    const tw::Vec3 to = target->transform().position() - pos;
    const float step = speed * time().deltaTime;
    const float d = to.length();
    // At speed 2 and a 0.02 s frame the step is 0.04: from 0.03 away it lands exactly on the
    // waypoint, from 1 away it moves 0.04. The d <= 0 test avoids dividing by zero.
    _transform->setPosition(d <= step || d <= 0 ? target->transform().position() : pos + to * (step / d));
}

void Loopmove::onTriggerStay(tw::BoxCollider& other) {
    // The rider goes with the platform itself: this behaviour moves its own object, so a rider
    // hung on the parent would stay behind.
    tw::GameObject* g = other.gameObject();
    // The parent test avoids attaching the player again on every call while contact lasts.
    if (g && g->compareTag("Player") && g->parent() != gameObject()) g->setParent(gameObject(), true);
}

void Loopmove::onTriggerExit(tw::BoxCollider& other) {
    tw::GameObject* g = other.gameObject();
    // A player that has since been given another parent is left alone.
    if (g && g->compareTag("Player") && g->parent() == gameObject()) g->setParent(nullptr, true);
}
