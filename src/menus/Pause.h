#pragma once
// The pause panel of a level: its frame and three buttons pop in one after another, then the
// game freezes; resume pops them out, unfreezes and hides the panel; retry reloads the level;
// exit goes to the main menu.
#include "platform/Behaviour.h"

class Pause : public tw::Behaviour {
public:
    // --- set-up (scene); all four expected at scale zero, as a resume leaves them -------
    tw::GameObject* PauseMenu = nullptr;  ///< the panel's frame
    tw::GameObject* homeBtn = nullptr;    ///< exit (home)
    tw::GameObject* retryBtn = nullptr;
    tw::GameObject* resumeBtn = nullptr;

    std::string_view typeName() const override { return "Pause"; }
    void fields(tw::FieldReader& f) override;
    const tw::MethodTable& methods() const override;
    void onEnabled() override;

    /// Time scale 1, then the four shrink; the panel hides itself when the last is done.
    void Resume();
    /// Time scale 1, then the running level starts afresh.
    void Retry();
    /// Time scale 1, then the main menu.
    void Exit();

private:
    void pauseGame();
    void resumeGame();
    void scaleTo(tw::GameObject* target, float to, float delay, const char* onComplete, bool unscaled);
};
