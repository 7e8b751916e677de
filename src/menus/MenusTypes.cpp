/*
 * Ties the text name of each menu behaviour to its C++ class in one call on the type registry.
 * Each string repeats its class name exactly, including the lower-case start of
 * upgradeCameraScript, and for classes such as Pause and MenuUi it is also what typeName()
 * returns, so a rename has to change these together.
 */
#include "menus/ButtonCalls.h"
#include "menus/LevelSelectionScript.h"
#include "menus/LevelTileStars.h"
#include "menus/LoadingScript.h"
#include "menus/MenuBackdrop.h"
#include "menus/MenuToast.h"
#include "menus/MenuUi.h"
#include "menus/Pause.h"
#include "menus/PlaySound.h"
#include "menus/PopInOnShow.h"
#include "menus/SharePopUpAnimation.h"
#include "menus/UpgradeScript.h"
#include "menus/VersionLabel.h"
#include "menus/upgradeCameraScript.h"
#include "platform/TypeRegistry.h"

void registerMenusTypes(tw::TypeRegistry& r) {
    r.add<PlaySound>("PlaySound");
    r.add<LevelSelectionScript>("LevelSelectionScript");
    r.add<Pause>("Pause");
    r.add<MenuUi>("MenuUi");
    r.add<UpgradeScript>("UpgradeScript");
    r.add<upgradeCameraScript>("upgradeCameraScript");
    r.add<ButtonCalls>("ButtonCalls");
    r.add<VersionLabel>("VersionLabel");
    r.add<MenuBackdrop>("MenuBackdrop");
    r.add<LevelTileStars>("LevelTileStars");
    r.add<LoadingScript>("LoadingScript");
    r.add<SharePopUpAnimation>("SharePopUpAnimation");
    r.add<PopInOnShow>("PopInOnShow");
    r.add<MenuToast>("MenuToast");
}
