/*
 * Fills a type registry with the platform's types, then those of each game subsystem. The
 * functions declared here are defined elsewhere, one per subsystem, so a new one needs both a
 * declaration and a call.
 */
#include "GameTypes.h"

#include "platform/TypeRegistry.h"

// One registration table per subsystem folder.
void registerShellTypes(tw::TypeRegistry& r);
void registerAudioTypes(tw::TypeRegistry& r);
void registerMenusTypes(tw::TypeRegistry& r);
void registerOnlineTypes(tw::TypeRegistry& r);
void registerControlsTypes(tw::TypeRegistry& r);
void registerLevelTypes(tw::TypeRegistry& r);
void registerShipTypes(tw::TypeRegistry& r);
void registerSceneryTypes(tw::TypeRegistry& r);

void registerGameTypes(tw::TypeRegistry& r) {
    tw::registerPlatformTypes(r);
    registerShellTypes(r);
    registerAudioTypes(r);
    registerMenusTypes(r);
    registerOnlineTypes(r);
    registerControlsTypes(r);
    registerLevelTypes(r);
    registerShipTypes(r);
    registerSceneryTypes(r);
}
