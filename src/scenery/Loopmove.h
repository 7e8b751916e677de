#pragma once
// A platform or lift that travels straight from waypoint to waypoint at a constant speed,
// once (then switches itself off) or in a loop. A player standing on it rides along: it is
// made a child of the platform's parent while its collider touches the platform's trigger.
// Scene data: {"type": "Loopmove", "waypoints": ["@W0", "@W1"], "waypointRadius": 1,
//              "loop": false, "speed": 2}
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Ref.h"

class Loopmove : public tw::Behaviour {
public:
    std::string_view typeName() const override { return "Loopmove"; }
    void fields(tw::FieldReader& f) override;
    void dump(tw::Value::Object& out) const override;
    void onStart() override;
    void onUpdate() override;
    void onTriggerStay(tw::BoxCollider& other) override;
    void onTriggerExit(tw::BoxCollider& other) override;

    std::vector<tw::Ref<tw::GameObject>> waypoints;
    float waypointRadius = 1;
    bool loop = false;
    float speed = 2;  ///< world units per second

    int targetwaypoint() const { return targetwaypoint_; }

private:
    int targetwaypoint_ = 0;  // index of the waypoint being approached
    tw::Transform* _transform = nullptr;
};
