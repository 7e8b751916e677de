/*
 * Ties each level behaviour's class to the name that scene data puts in its "type" field, so it
 * has to run before a scene using these names is loaded.
 */
#include "level/BinnacleTrackedObjectScript.h"
#include "level/ControlApplier.h"
#include "level/HelpManager.h"
#include "level/HudFeedback.h"
#include "level/IngameUiManager.h"
#include "level/LevelManager.h"
#include "level/LevelFailScript.h"
#include "level/NotificationHandler.h"
#include "level/PlaneCrashManager.h"
#include "level/PointerScript.h"
#include "level/Radar.h"
#include "level/ShownWithImage.h"
#include "level/TargetScript.h"
#include "level/levelCompleteScript.h"
#include "platform/TypeRegistry.h"

void registerLevelTypes(tw::TypeRegistry& r) {
    // The string is the link to the scene data: it is spelled exactly like the class, and renaming
    // a class must leave it alone unless the scenes change too.
    r.add<IngameUiManager>("IngameUiManager");
    r.add<levelCompleteScript>("levelCompleteScript");
    r.add<LevelFailScript>("LevelFailScript");
    r.add<TargetScript>("TargetScript");
    r.add<NotificationHandler>("NotificationHandler");
    r.add<Radar>("Radar");
    r.add<BinnacleTrackedObjectScript>("BinnacleTrackedObjectScript");
    r.add<PointerScript>("PointerScript");
    r.add<LevelManager>("LevelManager");
    r.add<PlaneCrashManager>("PlaneCrashManager");
    r.add<HelpManager>("HelpManager");
    r.add<HudFeedback>("HudFeedback");
    r.add<ControlApplier>("ControlApplier");
    r.add<ShownWithImage>("ShownWithImage");
}
