/*
 * Takes a snapshot of the running level from the shared HUD, complete-screen and control
 * instances, so callers need not touch them. Control fields are filled first; the rest keep their
 * defaults unless the HUD belongs to the given world.
 */
#include "session/LevelStatus.h"

#include "controls/SteeringWheel.h"
#include "controls/ThrottleControl.h"
#include "level/IngameUiManager.h"
#include "level/levelCompleteScript.h"
#include "platform/World.h"

LevelStatus LevelStatus::read(const tw::World& w) {
    LevelStatus s;
    if (SteeringWheel* wheel = SteeringWheel::current()) s.wheel = wheel->gameObject();
    s.controlsLive = s.wheel || ThrottleControl::activeLever(w);
    IngameUiManager* hud = IngameUiManager::instance.get();
    if (!hud || &hud->world() != &w) return s;
    s.inLevel = true;
    s.failText = hud->levelFailText;
    s.coins = hud->coins;
    s.fuel = tw::clamp01(hud->fuelLevel());
    s.hull = tw::clamp01(hud->hullLevel());
    if (levelCompleteScript* done = levelCompleteScript::instance.get(); done && &done->world() == &w) {
        s.stars = done->awardedStars();
        // The win counts only once the score is calculated.
        if (done->scoreCalculated()) s.outcome = "won";
    }
    // Checked after the win, so a visible failed screen overrides "won".
    if (hud->levelFailedScreen && hud->levelFailedScreen->activeInHierarchy()) s.outcome = "lost";
    s.paused = hud->pausePanel && hud->pausePanel->activeInHierarchy();
    s.over = hud->isGameOver;
    s.inPlay = hud->inPlay();
    return s;
}
