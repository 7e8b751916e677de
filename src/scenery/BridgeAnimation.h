#pragma once
// A bridge leaf that swings about its local z axis while the shared flag is set. All leaves
// share `is_animating`; the ship's contact rules set it when the ship enters the trigger
// "StartAnimation" and clear it 5 s later. The flag is class-wide and outlives scenes.
// Scene data: {"type": "BridgeAnimation", "rotation_factor": 10, "is_negative": false}
#include "platform/Behaviour.h"

class BridgeAnimation : public tw::Behaviour {
public:
    static inline bool is_animating = false;

    std::string_view typeName() const override { return "BridgeAnimation"; }
    void fields(tw::FieldReader& f) override;
    /// "StartAnimation", for scene events.
    const tw::MethodTable& methods() const override;
    void onUpdate() override;

    int rotation_factor = 10;  ///< degrees per second
    bool is_negative = false;  ///< set: the leaf turns the positive way

private:
    void StartAnimation() { is_animating = true; }
};
