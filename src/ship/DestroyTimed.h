#pragma once
// Tutorial hint markers: bob along a local axis, hide the tutorial's dimming overlay after
// `time` seconds, remove themselves after `time` seconds; all gone at once when the
// tutorial is already complete. Effect copies (sparks, pickup bursts) use the same timed
// removal with "isHint": false, so they still show once the tutorial is done.
// Scene data: {"type": "DestroyTimed", "time": 5, "isDestroy": true, "isfadeOut": false,
//              "isMovement": true, "dir": "y", "upPos": 1.5, "downPos": 0.5, "speed": 0.6}
#include <string>

#include "platform/Behaviour.h"

class DestroyTimed : public tw::Behaviour {
public:
    std::string_view typeName() const override { return "DestroyTimed"; }
    void fields(tw::FieldReader& f) override;
    const tw::MethodTable& methods() const override;
    void onStart() override;

    void UpwardTrend();
    void DownwardTrend();
    void callFadeOut();

    float time = 5;
    bool isDestroy = false;
    bool isfadeOut = false;
    bool isMovement = false;
    std::string dir;
    float upPos = 0, downPos = 0;
    float speed = 0;  ///< seconds per leg of the bobbing
    /// A tutorial hint marker (the default): removed at once when the tutorial is complete.
    bool isHint = true;

private:
    void leg(float to, const char* then);
};
