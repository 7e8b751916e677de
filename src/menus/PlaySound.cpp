#include "menus/PlaySound.h"

#include "menus/SoundManager.h"

const tw::MethodTable& PlaySound::methods() const {
    static const tw::MethodTable table{
        tw::method<&PlaySound::playSwishSound>("playSwishSound"),
        tw::method<&PlaySound::playChungSound>("playChungSound"),
    };
    return table;
}

void PlaySound::playSwishSound() {
    if (auto* sm = SoundManager::instance.get()) sm->PlayOneShot(SoundManager::POPUP);
}

void PlaySound::playChungSound() {
    if (auto* sm = SoundManager::instance.get()) sm->PlayOneShot(SoundManager::CHUNG);
}
