#pragma once
// The game's class-wide values outlive a test's world. Fixtures call this in SetUp (and in
// TearDown where a test changes them) so each test starts as a fresh run of the game.
#include "controls/CamSwitchManager.h"
#include "controls/JoystickMobile.h"
#include "level/HelpManager.h"
#include "menus/LevelSelectionScript.h"
#include "online/ReadXML.h"
#include "scenery/BridgeAnimation.h"
#include "shell/GameEnums.h"
#include "shell/GameManager.h"

namespace twtest {

inline void resetClassWideState() {
    LevelSelectionScript::levelIndexNo = 1;
    GameEnums::currentLevel = 0;
    GameManager::buttonClick = GameManager::menu;
    HelpManager::instance = nullptr;
    CamSwitchManager::tutorial = nullptr;
    HelpManager::onlyOnce = false;
    BridgeAnimation::is_animating = false;
    JoystickMobile::delta = {0, 0};
    // The promotion data as before the first fetch.
    ReadXML::xmlDoc.reset();
    ReadXML::xmlDoc1.reset();
    ReadXML::crossPromoLink.clear();
    ReadXML::imgdownloadnow.reset();
    ReadXML::rateme_text.clear();
    ReadXML::rateme_id.clear();
    ReadXML::promocode.clear();
    ReadXML::imgDownloadOtherGame = {};
    ReadXML::downloadNow_gotolink.clear();
    ReadXML::downloadOtherGameImage1_Link.clear();
    ReadXML::downloadOtherGameImage2_Link.clear();
    ReadXML::downloadOtherGameImage3_Link.clear();
}

}  // namespace twtest
