/*
 * Collects a path's waypoints, giving an explicit list precedence over the object's children.
 */
#include "scenery/PathManager.h"

#include "platform/FieldReader.h"

void PathManager::fields(tw::FieldReader& f) {
    if (f.get("waypoints")) {
        f.field("waypoints", waypoints);
        return;
    }
    waypoints.clear();
    for (tw::GameObject* c : gameObject()->children()) waypoints.emplace_back(c);
}
