/*
 * Hands this object and its marker to the world's binnacle display at start, and withdraws the
 * same object when it is destroyed.
 */
#include "level/BinnacleTrackedObjectScript.h"

#include "platform/FieldReader.h"
#include "platform/Image.h"
#include "platform/World.h"

void BinnacleTrackedObjectScript::fields(tw::FieldReader& f) { f.field("radarMarkerImage", radarMarkerImage); }

void BinnacleTrackedObjectScript::onStart() { world().binnacle().registerObject(gameObject(), radarMarkerImage); }

void BinnacleTrackedObjectScript::onDestroyed() { world().binnacle().removeObject(gameObject()); }
