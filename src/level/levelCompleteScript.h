#pragma once
// The level-complete screen: stops the throttle, awards one to three stars by the coins,
// counts the score and the total up, credits the total to the stored coins, opens the next
// level, pops in its buttons (home, retry, next) and shows an advertisement after 5 s.
#include <string>
#include <vector>

#include "platform/Behaviour.h"

namespace tw { class Text; }

class levelCompleteScript : public tw::Behaviour {
public:
    /// Set when the screen's object is created (first activated).
    static inline tw::Ref<levelCompleteScript> instance;

    // --- set-up (scene) ---------------------------------------------------------------
    std::vector<tw::GameObject*> stars = std::vector<tw::GameObject*>(3);  ///< inactive until awarded
    tw::Text* scoreText = nullptr;       ///< the counted level score
    tw::Text* totalScoreText = nullptr;  ///< the counted total
    tw::Text* bonusText = nullptr;       ///< the bonus
    std::vector<tw::GameObject*> levelCompleteBtn = std::vector<tw::GameObject*>(3);  ///< grown from their scene scale
    tw::GameObject* levelUpPopUp = nullptr;  ///< the level-up banner

    /// Stars for a score: 1 up to 100 coins, 2 up to 200, 3 above.
    static int starsFor(int coins);

    std::string_view typeName() const override { return "levelCompleteScript"; }
    void fields(tw::FieldReader& f) override;
    const tw::MethodTable& methods() const override;
    void onCreated() override;
    void onStart() override;

    /// Starts the score count; the total was credited to the stored coins when the screen opened.
    void calculateScore();
    /// "HOME", "RETRY" or "NEXT".
    void OnButtonClick(std::string _str);

    // --- read-outs (tests, headless summary) ------------------------------------------------
    /// Stars the table gave this run (0 before the screen opened).
    int awardedStars() const { return awarded_; }
    /// The counting has started (the coins were credited before, when there is a game state).
    bool scoreCalculated() const { return calculated_; }

private:
    void showAd();
    tw::Routine init();
    void ingameScoreDisplay(int newValue);
    void totalScoreDisplay(int newValue);
    void showBtns();
    void countUp(int from, int to, float seconds, const char* onUpdate);

    int coins_ = 0, total_ = 0;  // the HUD's values when the screen opened
    int awarded_ = 0;
    bool calculated_ = false;
    bool totalCountStarted_ = false;
    bool buttonsShown_ = false;
};
