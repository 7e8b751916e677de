#pragma once
// The level selection screen: ten tabs, open or locked by the stored progress, an information
// popup for the tapped level, and the way into the level through the loading screen. Its
// class-wide level number is the running or chosen level for all of level play.
#include <string>
#include <vector>

#include "menus/Levels.h"
#include "platform/Behaviour.h"

namespace tw { class Text; }

class LevelSelectionScript : public tw::Behaviour {
public:
    /// The number of the running or chosen level, 1 for the first; keeps its value across scenes.
    static inline int levelIndexNo = 1;

    // --- set-up (scene) -----------------------------------------------------------------
    /// By fixed index: 1 the popup, 2 its backdrop, 3 the black fade image, 4 and 5 the
    /// loading overlay.
    std::vector<tw::GameObject*> levelSelectionUI = std::vector<tw::GameObject*>(10);
    std::vector<Levels> levelNo;  ///< by level number (1 for the first); entry 0 is never a level
    std::vector<tw::GameObject*> levelInfoText = std::vector<tw::GameObject*>(3);  ///< the popup's lines
    std::vector<tw::GameObject*> levelTab;     ///< per level, the locked look of its tab
    std::vector<tw::GameObject*> activeLevel;  ///< per level, the open, tappable tab
    tw::Text* coin_text = nullptr;
    tw::GameObject* PlayButton = nullptr;      ///< the popup's play button ("nextBtn")
    std::string comingSoonText;                ///< every popup line of a level not shipped yet

    std::string_view typeName() const override { return "LevelSelectionScript"; }
    void fields(tw::FieldReader& f) override;
    const tw::MethodTable& methods() const override;
    void onStart() override;

    /// Bound to each tab before its buttoClick: the chosen level's number.
    void ProcessLevel(int levelNumber);
    /// "level1" … "level10", "infoTextCloseBtn", "nextBtn", "BackBtn"; other names do nothing.
    void buttoClick(std::string name);

private:
    void loaderFilling(float v);
    void showInfoText();
    void showLevelInfoDummyText();
    void unlockCheck();
    void growPopup(float speed, tw::Ease ease, const char* onComplete);
    void leave(const char* scene);
    tw::GameObject* ui(size_t i) const { return i < levelSelectionUI.size() ? levelSelectionUI[i] : nullptr; }
};
