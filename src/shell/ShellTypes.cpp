/*
 * Binds the shell's behaviours to their type names, the same strings that their typeName() methods
 * return.
 */
#include "platform/TypeRegistry.h"
#include "shell/GameManager.h"
#include "shell/LoadingRotate.h"
#include "shell/SplashScript.h"
#include "shell/loadingWheel.h"

void registerShellTypes(tw::TypeRegistry& r) {
    r.add<GameManager>("GameManager");
    r.add<SplashScript>("SplashScript");
    r.add<loadingWheel>("loadingWheel");
    r.add<LoadingRotate>("LoadingRotate");
}
