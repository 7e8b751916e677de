#pragma once
// The main menu: fades in, slides its buttons in with pop sounds, shows the title and then
// the continue button that leads to the ship shop. Its settings page stores music, quality
// and control at the moment of the press and shows them by swapping button sprites. On the
// very first run it writes the default settings.
#include <string>
#include <vector>

#include "platform/AudioClip.h"
#include "platform/Behaviour.h"

namespace tw {
class AudioSource;
class Image;
class Text;
}  // namespace tw
class MenuToast;

class MenuUi : public tw::Behaviour {
public:
    enum menuStates { menuPage = 0, settingsPage = 1, creditsPage = 2 };

    // --- set-up (scene) -----------------------------------------------------------------
    /// The menu's parts by fixed index: 5 title, 6 continue button, 13/9/8/7 the menu buttons
    /// in slide-in order, 10 the black fade image, 11 and 12 the loading overlay, 14 the
    /// credits page, 15 the settings page (0 to 4 are only scene content).
    std::vector<tw::GameObject*> menuUI;
    std::string music_ON, music_OFF, arrow_ON, arrow_OFF, steer_ON, steer_Off, tilt_ON, tilt_OFF;
    std::string low_ON, low_OFF, medium_ON, medium_OFF, high_ON, high_OFF;
    tw::Image *MusicBtn = nullptr, *ArrowBtn = nullptr, *SteerBtn = nullptr, *TiltBtn = nullptr;
    tw::Image *LowBtn = nullptr, *MediumBtn = nullptr, *HighBtn = nullptr;
    tw::Text* menu_score = nullptr;  ///< the coin total
    tw::AudioClip *pipeAudio = nullptr, *gearSound = nullptr, *title = nullptr;  ///< held, not played
    tw::AudioSource* audioSrc = nullptr;  ///< the menu object's own source, taken when created
    /// Says what "RATE" did, which otherwise happens out of sight (in the browser) or not at all.
    MenuToast* toast = nullptr;
    std::string rateOpened;       ///< the store page went to the browser
    std::string rateUnavailable;  ///< there is no store page to open

    std::string_view typeName() const override { return "MenuUi"; }
    void fields(tw::FieldReader& f) override;
    const tw::MethodTable& methods() const override;
    void onCreated() override;
    void onStart() override;

    /// The menu buttons by name: "TapToContinue" leaves for the ship shop, "RATE" opens the
    /// store page; the page buttons and any other name do nothing here.
    void buttoClick(std::string name);
    /// The click of every button: "BTN" plays the button sound, any other name nothing.
    void PlaySound(std::string name);
    void SettingPageAnimation();
    void CreditPageAnimation();
    /// "Music" 1 unless it is 1 now, then 0; refreshes the music button.
    void SwitchMusicControl();
    void CheckArrow();
    void CheckTilt();
    void CheckSteer();
    void CheckLowQuality();
    void CheckMediumQuality();
    void CheckHighQuality();
    /// The pops at 1.5, 1.7 and 3.2 s, then the continue button at 4.2 s.
    tw::Routine menuSoundEffects();

private:
    menuStates btnClick = menuPage;

    void introduction();
    void showTitle();
    void loaderFilling(float v);
    void CheckMusic();
    void CheckForQualitySettings();
    void CheckForControlSettings();
    tw::GameObject* ui(size_t i) const { return i < menuUI.size() ? menuUI[i] : nullptr; }
};
