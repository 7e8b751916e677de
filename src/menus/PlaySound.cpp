/*
 * Offers two sound effects under text names, so a caller holding only a string can play them
 * through SoundManager; it keeps no state.
 */
#include "menus/PlaySound.h"

#include "audio/SoundManager.h"

const tw::MethodTable& PlaySound::methods() const {
    static const tw::MethodTable table{
        tw::method<&PlaySound::playSwishSound>("playSwishSound"),
        tw::method<&PlaySound::playChungSound>("playChungSound"),
    };
    return table;
}

void PlaySound::playSwishSound() {
    SoundManager::play(SoundManager::POPUP);
}

void PlaySound::playChungSound() {
    SoundManager::play(SoundManager::CHUNG);
}
