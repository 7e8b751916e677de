#pragma once
// The one place through which the game plays its effects and its two music loops, by
// identifier; it also carries the announcement and event-voice sources and applies "Music".
#include <vector>

#include "platform/AudioClip.h"
#include "platform/AudioSource.h"
#include "platform/Behaviour.h"

class SoundManager : public tw::Behaviour {
public:
    enum Sounds {
        BG = 0, BUTTON = 1, BUY = 2, NEC = 3, POPUP = 4, DASH = 5, HORN = 6, LCSOUND = 7, LFSOUND = 8,
        TRANSITION = 9, WHEELROTATE = 10, CLAP = 11, CHUNG = 12, INGAMEBG = 13, INGAMEPOPUP = 14,
        BOYSCREAM = 15, GIRLSCREAM = 16, BOXFALL = 17, Notification = 18, BUGAL = 19, FIREWORK = 20,
        GEARSHIFT = 21, COLLECTIBLE = 22, SEASOUNDEFFECT = 23, BEEPSOUND = 24,
    };

    static inline tw::Ref<SoundManager> instance;

    // One source per sound, in field order.
    tw::AudioSource *BgSound = nullptr, *ButtonSound = nullptr, *BuySound = nullptr, *NECSound = nullptr,
                    *PopUpSound = nullptr, *DashSound = nullptr, *HornSound = nullptr, *LevelCompleteSound = nullptr,
                    *LevelFailSound = nullptr, *TransitionSound = nullptr, *WheelRotateSound = nullptr,
                    *ClapSound = nullptr, *ChungEffect = nullptr, *ingameBgSound = nullptr,
                    *ingamePopUpSound = nullptr, *boyScreaming = nullptr, *girlScreaming = nullptr,
                    *boxFall = nullptr, *notificationSound = nullptr, *bugalSound = nullptr, *fireWork = nullptr,
                    *gearShift = nullptr, *collectibleSound = nullptr, *captainsVoice = nullptr,
                    *BeepSound = nullptr, *SeaSound = nullptr, *OtherSoundSrc = nullptr;
    std::vector<tw::AudioClip*> captainsVoiceClips = std::vector<tw::AudioClip*>(10);
    std::vector<tw::AudioClip*> captainsArrivalVoiceClips = std::vector<tw::AudioClip*>(10);
    std::vector<tw::AudioClip*> otherVoiceClips = std::vector<tw::AudioClip*>(10);  ///< 0 storm/tide, 1 plane crash

    std::string_view typeName() const override { return "SoundManager"; }
    void fields(tw::FieldReader& f) override;
    const tw::MethodTable& methods() const override;
    void onCreated() override;

    /// Plays the identifier as the sound table says; values outside 0..24 do nothing.
    void PlayOneShot(int s);
    /// PlayOneShot on the live manager; nothing when the scene runs without one.
    static void play(int s) {
        if (SoundManager* sm = instance.get()) sm->PlayOneShot(s);
    }
    /// Mutes the identifier's source (0..13, 20, 23); never stops it.
    void muteSound(int s);
    /// Applies "Music" to the main camera's listener: 1 on, 0 off, other values leave it.
    void CheckMusicStatus();
    /// Stops what a level plays (its music, the sea, the captain's and the event voices),
    /// one-shots included; the manager outlives the level, its sounds must not.
    void stopLevelSounds();

    /// The source an identifier plays, or nullptr outside the table.
    tw::AudioSource* sourceFor(int s) const;
};
