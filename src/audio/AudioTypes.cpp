/*
 * Registers SoundManager under the same name its typeName() returns.
 */
#include "audio/SoundManager.h"
#include "platform/TypeRegistry.h"

void registerAudioTypes(tw::TypeRegistry& r) { r.add<SoundManager>("SoundManager"); }
