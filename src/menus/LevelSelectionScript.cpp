/*
 * Runs the level selection screen from its fade-in to the scene change. On start it sets the tabs
 * from the stored progress; a tab press then stores the level number through ProcessLevel and
 * opens the popup through buttoClick. The popup's text is filled by a second step, which the grow
 * tween calls by name when it completes. The play and back buttons raise the loading overlay, note
 * the destination in GameManager::buttonClick and hand the scene change to the game manager. The
 * level number is static, so the loading screen can still read it after this scene is gone.
 */
#include "menus/LevelSelectionScript.h"

#include "audio/SoundManager.h"
#include "platform/AudioSource.h"
#include "platform/FieldReader.h"
#include "platform/Image.h"
#include "platform/Prefs.h"
#include "platform/Text.h"
#include "platform/Tween.h"
#include "platform/World.h"
#include "shell/GameEnums.h"
#include "shell/GameManager.h"

namespace {


// Skips null, because the scene may leave list entries or single references unset.
void setActive(tw::GameObject* g, bool on) {
    if (g) g->setActive(on);
}

}  // namespace

void LevelSelectionScript::fields(tw::FieldReader& f) {
    f.field("levelSelectionUI", levelSelectionUI);
    f.field("levelNo", levelNo);
    f.field("levelInfoText", levelInfoText);
    f.field("comingSoonText", comingSoonText);
    f.field("levelTab", levelTab);
    f.field("activeLevel", activeLevel);
    f.field("coin_text", coin_text);
    f.field("PlayButton", PlayButton);
}

const tw::MethodTable& LevelSelectionScript::methods() const {
    // Tweens find their callbacks by these strings: "loaderFilling" from onStart, "showInfoText"
    // and "showLevelInfoDummyText" from growPopup. Renaming one means changing both places.
    static const tw::MethodTable table{
        tw::method<&LevelSelectionScript::ProcessLevel>("ProcessLevel"),
        tw::method<&LevelSelectionScript::buttoClick>("buttoClick"),
        tw::method<&LevelSelectionScript::loaderFilling>("loaderFilling"),
        tw::method<&LevelSelectionScript::showInfoText>("showInfoText"),
        tw::method<&LevelSelectionScript::showLevelInfoDummyText>("showLevelInfoDummyText"),
    };
    return table;
}

void LevelSelectionScript::onStart() {
    SoundManager* sm = SoundManager::instance.get();
    // Back from a level (whose start muted the menu music): un-mute and restart it.
    if (sm && sm->BgSound && sm->BgSound->mute) sm->PlayOneShot(SoundManager::BG);

    // Moves no object: the tween only produces a number from 1 to 0 over 3 s and passes it to
    // loaderFilling.
    tw::TweenDef fade;
    fade.target = gameObject();
    fade.property = tw::TweenProperty::Value;
    fade.fromValue = 1;
    fade.toValue = 0;
    fade.duration = 3;
    fade.ease = tw::Ease::easeOutQuad;
    fade.onUpdate = "loaderFilling";
    tween(fade);

    unlockCheck();
    if (sm) sm->CheckMusicStatus();
    if (GameManager* gm = GameManager::instance.get())
        if (coin_text) coin_text->text = std::to_string(prefs().getInt(gm->TotalCoins));
}

// The stored value is the highest open index counted from 0, not a number of levels: 0 opens the
// first tab alone, 2 opens the first three. The locked look and the open tab at an index get
// opposite states, and lists shorter than ten are allowed.
void LevelSelectionScript::unlockCheck() {
    for (int k = 0; k < 10; ++k) {
        // k ≤ value, not k < value + 1: a stored maximum must not wrap around to "all locked".
        const bool open = k <= prefs().getInt(GameEnums::TotalLevelUnlocked);
        const size_t i = static_cast<size_t>(k);
        setActive(i < levelTab.size() ? levelTab[i] : nullptr, !open);
        setActive(i < activeLevel.size() ? activeLevel[i] : nullptr, open);
    }
}

// The value is the alpha of the black image: 1 hides the screen, 0 leaves it clear.
void LevelSelectionScript::loaderFilling(float v) {
    if (tw::GameObject* g = ui(3))
        if (tw::Image* img = g->getComponent<tw::Image>()) img->color = {0, 0, 0, v};
}

// Has to run before the popup finishes growing, since showInfoText picks its entry by
// levelIndexNo. LoadingScript later builds the scene name from the same number, so 3 leads to
// "Level3".
void LevelSelectionScript::ProcessLevel(int levelNumber) {
    GameEnums::currentLevel = levelNumber;
    levelIndexNo = levelNumber;
}

// Grows the popup from its present scale to full size after half a second. The callback is a
// method of this screen and not of the popup, which is why onCompleteTarget names this object.
void LevelSelectionScript::growPopup(float speed, tw::Ease ease, const char* onComplete) {
    tw::GameObject* popup = ui(1);
    if (!popup) return;
    tw::TweenDef t;
    t.target = popup;
    t.property = tw::TweenProperty::Scale;
    t.to = {1, 1, 1};
    t.delay = 0.5f;
    t.speed = speed;
    t.ease = ease;
    t.onComplete = onComplete;
    t.onCompleteTarget = gameObject();
    tween(t);
}

// The routine is started on the game manager, which also supplies it; without a manager the
// request ends in a warning.
void LevelSelectionScript::leave(const char* scene) {
    if (GameManager* gm = GameManager::instance.get())
        gm->startRoutine(gm->changeScene(scene));
    else
        log().warning(std::string("LevelSelectionScript: no game manager, cannot go to ") + scene);
}

void LevelSelectionScript::buttoClick(std::string name) {
    // A tab "levelN" whose level ships opens its popup with the play button; a tab whose
    // level is not shipped yet says "Coming Soon".
    for (int n = 1; n <= 10; ++n) {
        // Compares the whole name, so "level1" does not also match "level10".
        if (name != "level" + std::to_string(n)) continue;
        // Levels 1 to 6 count as playable without a look at the scenes; 7 to 10 need their scene,
        // so "level8" is playable once "Level8" exists.
        const bool playable = n <= 6 || world().sceneExists("Level" + std::to_string(n));
        // Set on each opening, as the same popup serves both kinds of tab and may still have the
        // button state of the last one.
        setActive(PlayButton, playable);
        setActive(ui(2), true);
        if (playable)
            growPopup(6, tw::Ease::spring, "showInfoText");
        else
            growPopup(4, tw::Ease::linear, "showLevelInfoDummyText");
        SoundManager::play(SoundManager::BUTTON);
        return;
    }
    if (name == "infoTextCloseBtn") {
        SoundManager::play(SoundManager::BUTTON);
        if (tw::GameObject* popup = ui(1)) {
            tw::TweenDef t;
            t.target = popup;
            t.property = tw::TweenProperty::Scale;
            t.to = {0, 0, 0};
            t.delay = 0.5f;
            t.speed = 20;
            t.ease = tw::Ease::linear;
            tween(t);
        }
        // The backdrop and the lines go at once, while the popup starts to shrink half a second
        // later. Hiding the lines also keeps the old text away at the next opening until its grow
        // tween is done.
        setActive(ui(2), false);
        for (tw::GameObject* g : levelInfoText) setActive(g, false);
    } else if (name == "nextBtn") {
        // onStart checks for muted background music when this screen comes back and restarts it.
        if (SoundManager* sm = SoundManager::instance.get()) sm->muteSound(SoundManager::BG);
        setActive(ui(5), true);
        setActive(ui(4), true);
        // Noted before leave(), so the value is in place when the scene change starts.
        GameManager::buttonClick = GameManager::ingame;
        SoundManager::play(SoundManager::BUTTON);
        leave("Loading");
    } else if (name == "BackBtn") {
        SoundManager::play(SoundManager::BUTTON);
        setActive(ui(5), true);
        setActive(ui(4), true);
        GameManager::buttonClick = GameManager::menu;
        leave("ShipSelection");
    }
}

void LevelSelectionScript::showInfoText() {
    // A level number without an entry (no tab chose one, or the scene lists fewer levels)
    // shows empty lines instead of reading past the table.
    const Levels* entry = levelIndexNo >= 0 && static_cast<size_t>(levelIndexNo) < levelNo.size()
                              ? &levelNo[static_cast<size_t>(levelIndexNo)]
                              : nullptr;
    // Popup line k takes entry line k. Lines the entry lacks become empty, and entry lines beyond
    // the popup's own count are not shown.
    for (size_t k = 0; k < levelInfoText.size(); ++k) {
        tw::GameObject* g = levelInfoText[k];
        if (!g) continue;
        g->setActive(true);
        if (tw::Text* t = g->getComponent<tw::Text>())
            t->text = entry && k < entry->levelInfoText.size() ? entry->levelInfoText[k] : std::string();
    }
    SoundManager::play(SoundManager::INGAMEPOPUP);
}

// Completion step for a tab that is not playable; it needs no level entry, as each line gets the
// same text.
void LevelSelectionScript::showLevelInfoDummyText() {
    for (tw::GameObject* g : levelInfoText) {
        if (!g) continue;
        g->setActive(true);
        if (tw::Text* t = g->getComponent<tw::Text>()) t->text = comingSoonText;
    }
    SoundManager::play(SoundManager::INGAMEPOPUP);
}
