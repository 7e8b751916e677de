#pragma once
// A path container: the ordered waypoint objects whose world positions form a path for the
// waypoint mover (hoMove). Scene data: {"type": "PathManager", "waypoints": ["@P0", "@P1"]};
// without "waypoints" the object's direct children are the waypoints, in order.
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Ref.h"

class PathManager : public tw::Behaviour {
public:
    std::string_view typeName() const override { return "PathManager"; }
    void fields(tw::FieldReader& f) override;

    std::vector<tw::Ref<tw::GameObject>> waypoints;
};
