/*
 * Maps sound identifiers to audio sources and plays, mutes or stops them. PlayOneShot and
 * muteSound both go through sourceFor, so its table alone decides what an identifier means.
 * captainsVoice and OtherSoundSrc have no identifier there; of the methods here, only
 * stopLevelSounds acts on them. Mute flags live on the sources and persist between calls.
 */
#include "audio/SoundManager.h"

#include "platform/AudioListener.h"
#include "platform/FieldReader.h"
#include "platform/Prefs.h"
#include "platform/World.h"

// The strings are the keys scene data uses, so renaming one breaks the link to existing data.
void SoundManager::fields(tw::FieldReader& f) {
    f.field("BgSound", BgSound);
    f.field("ButtonSound", ButtonSound);
    f.field("BuySound", BuySound);
    f.field("NECSound", NECSound);
    f.field("PopUpSound", PopUpSound);
    f.field("DashSound", DashSound);
    f.field("HornSound", HornSound);
    f.field("LevelCompleteSound", LevelCompleteSound);
    f.field("LevelFailSound", LevelFailSound);
    f.field("TransitionSound", TransitionSound);
    f.field("WheelRotateSound", WheelRotateSound);
    f.field("ClapSound", ClapSound);
    f.field("ChungEffect", ChungEffect);
    f.field("ingameBgSound", ingameBgSound);
    f.field("ingamePopUpSound", ingamePopUpSound);
    f.field("boyScreaming", boyScreaming);
    f.field("girlScreaming", girlScreaming);
    f.field("boxFall", boxFall);
    f.field("notificationSound", notificationSound);
    f.field("bugalSound", bugalSound);
    f.field("fireWork", fireWork);
    f.field("gearShift", gearShift);
    f.field("collectibleSound", collectibleSound);
    f.field("captainsVoice", captainsVoice);
    f.field("BeepSound", BeepSound);
    f.field("SeaSound", SeaSound);
    f.field("OtherSoundSrc", OtherSoundSrc);
    f.field("captainsVoiceClips", captainsVoiceClips);
    f.field("captainsArrivalVoiceClips", captainsArrivalVoiceClips);
    f.field("otherVoiceClips", otherVoiceClips);
}

const tw::MethodTable& SoundManager::methods() const {
    static const tw::MethodTable table{
        tw::method<&SoundManager::PlayOneShot>("PlayOneShot"),
        tw::method<&SoundManager::muteSound>("muteSound"),
        tw::method<&SoundManager::CheckMusicStatus>("CheckMusicStatus"),
    };
    return table;
}

// The manager created last becomes the one the static play() reaches.
void SoundManager::onCreated() { instance = this; }

void SoundManager::stopLevelSounds() {
    // BgSound is not in the list, so the menu-independent music keeps its state; isAlive skips
    // sources that are unset or destroyed.
    for (tw::AudioSource* s : {ingameBgSound, SeaSound, captainsVoice, OtherSoundSrc, BeepSound})
        if (tw::isAlive(s)) s->stop();
}

tw::AudioSource* SoundManager::sourceFor(int s) const {
    // Mind the last two: 23 plays SeaSound and 24 BeepSound, not field order.
    tw::AudioSource* const table[] = {
        BgSound,       ButtonSound,   BuySound,          NECSound,         PopUpSound,      DashSound,
        HornSound,     LevelCompleteSound, LevelFailSound, TransitionSound, WheelRotateSound, ClapSound,
        ChungEffect,   ingameBgSound, ingamePopUpSound,  boyScreaming,     girlScreaming,   boxFall,
        notificationSound, bugalSound, fireWork,         gearShift,        collectibleSound, SeaSound,
        BeepSound,
    };
    // The table has 25 entries, so 24 is the last valid identifier; -1 and 25 give nullptr.
    if (s < 0 || s >= static_cast<int>(std::size(table))) return nullptr;
    return table[s];
}

void SoundManager::PlayOneShot(int s) {
    tw::AudioSource* src = sourceFor(s);
    if (!src) return;
    // The two music sources are started with play() instead of as one-shots, and unmuted first so
    // an earlier muteSound does not leave them silent.
    if (s == BG || s == INGAMEBG) {
        src->mute = false;
        src->play();
        return;
    }
    // Only these four effects lift an earlier mute; HORN, for example, plays with its mute flag as
    // it stands.
    if (s == BUTTON || s == BUY || s == CLAP || s == FIREWORK) src->mute = false;
    src->playOneShot(src->clip);
}

void SoundManager::muteSound(int s) {
    // BG to INGAMEBG covers 0 to 13, so this range depends on the enum's order.
    bool mutable_ = (s >= BG && s <= INGAMEBG) || s == FIREWORK || s == SEASOUNDEFFECT;
    if (!mutable_) return;
    if (tw::AudioSource* src = sourceFor(s)) src->mute = true;
}

void SoundManager::CheckMusicStatus() {
    // With no saved "Music" value the default 0 turns the listener off.
    int music = prefs().getInt("Music", 0);
    tw::GameObject* cam = world().mainCamera();
    tw::AudioListener* listener = cam ? cam->getComponent<tw::AudioListener>() : nullptr;
    if (!listener) return;
    if (music == 1)
        listener->setEnabled(true);
    else if (music == 0)
        listener->setEnabled(false);
}
