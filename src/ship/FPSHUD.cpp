#include "ship/FPSHUD.h"

#include <cstdio>

#include "platform/FieldReader.h"

void FPSHUD::fields(tw::FieldReader& f) {
    f.field("updateInterval", updateInterval);
    f.field("_fpsText", _fpsText);
}

void FPSHUD::onStart() { timeleft = updateInterval; }

void FPSHUD::onUpdate() {
    const tw::Time& t = time();
    timeleft -= t.deltaTime;
    // time scale / frame time is the real frame rate; with time frozen it is read from the
    // real frame time instead of dividing by zero.
    accum += t.deltaTime > 0 ? t.timeScale / t.deltaTime : (t.unscaledDeltaTime > 0 ? 1 / t.unscaledDeltaTime : 0);
    ++frames;
    if (timeleft <= 0) {
        char buf[48];
        std::snprintf(buf, sizeof buf, "%.2f FPS", frames > 0 ? accum / frames : 0.0f);
        if (_fpsText) _fpsText->text = buf;
        timeleft = updateInterval;
        accum = 0;
        frames = 0;
    }
}
