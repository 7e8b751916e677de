#pragma once
// The one game-state object that outlives scene changes: starting coins and ship locks for
// a new player, the captain's subtitles, and the delayed scene change the menus use.
#include <string>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/FieldReader.h"

class GameManager : public tw::Behaviour {
public:
    enum gameSates { menu = 0, upgrade = 1, leveselection = 2, ingame = 3, levelWin = 4, levelFail = 5, gameComplete = 6 };

    /// The subtitles of one level's two announcements.
    struct captainsSpeech {
        std::vector<std::string> captainsVoiceText = std::vector<std::string>(10);
        std::vector<std::string> captainsArrivalVoiceText = std::vector<std::string>(10);
        void fields(tw::FieldReader& f) {
            f.field("captainsVoiceText", captainsVoiceText);
            f.field("captainsArrivalVoiceText", captainsArrivalVoiceText);
        }
    };

    static inline tw::Ref<GameManager> instance;
    /// The last navigation choice made in the menus; nothing reads it back.
    static inline gameSates buttonClick = menu;

    // Set-up values.
    int totalCoinsNumber = 100000;           ///< the balance a new player starts with
    std::string TotalCoins = "TotalCoins";   ///< key of the coin balance
    std::string TruckID = "TruckId";         ///< prefix of the per-ship lock keys ("TruckId0" ...)
    bool deleteData = false;                 ///< clear the whole store at start
    std::vector<captainsSpeech> captainVoiceText;  ///< index N - 1 for level N

    std::string_view typeName() const override { return "GameManager"; }
    void fields(tw::FieldReader& f) override;
    const tw::MethodTable& methods() const override;

    void onCreated() override;
    void onStart() override;

    /// The delayed scene change: 0.1 s of game time, then load `sceneName`. Start it on
    /// GameManager::instance so it survives the caller's scene.
    tw::Routine changeScene(std::string sceneName);

private:
    void initialise();
};
