#include "menus/LevelSelectionScript.h"
#include "menus/Pause.h"
#include "menus/PlaySound.h"
#include "menus/SoundManager.h"
#include "platform/TypeRegistry.h"

void registerMenusTypes(tw::TypeRegistry& r) {
    r.add<SoundManager>("SoundManager");
    r.add<PlaySound>("PlaySound");
    r.add<LevelSelectionScript>("LevelSelectionScript");
    r.add<Pause>("Pause");
}
