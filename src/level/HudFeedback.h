#pragma once
// What the HUD answers to the player's hands beyond the bars: the speed in knots, a flash of
// the hull bar, a short shake of the view and a red rim round the screen (drawn by the desktop)
// on each loss of hull, and a blinking warning while the
// fuel runs low. It only reads the run state; the rules stay with the HUD and the ship.
#include <string>

#include "platform/Behaviour.h"
#include "platform/Math.h"

namespace tw {
class Image;
class Text;
}  // namespace tw

class HudFeedback : public tw::Behaviour {
public:
    /// The HUD's feedback of the running level; the renderer reads its shake.
    static inline tw::Ref<HudFeedback> instance;
    static constexpr float kKnotsPerMetreSecond = 1.943844f;

    // --- set-up (scene) ---------------------------------------------------------------
    tw::Text* speedText = nullptr;        ///< "12 kn"
    tw::Image* hullBar = nullptr;         ///< flashes on a hit
    tw::GameObject* lowFuelWarning = nullptr;  ///< blinks while the fuel is low (its Text or Image)
    float lowFuel = 0.3f;                 ///< fuel level below which the warning shows (the bar turns red there too)
    float flashSeconds = 1.2f;            ///< length of a hit's flash and shake (long enough to be seen mid-manoeuvre)
    float shakeMetres = 0.4f;            ///< how far the view shakes at the hit

    std::string_view typeName() const override { return "HudFeedback"; }
    void fields(tw::FieldReader& f) override;
    void onCreated() override;
    void onStart() override;
    void onUpdate() override;

    /// How far the view is pushed this frame (world metres, camera frame); zero when calm.
    tw::Vec3 shake() const;
    /// 1 at a hit, falling to 0 over `flashSeconds`.
    float hitFlash() const { return flash_; }
    bool lowFuelShown() const { return lowShown_; }

private:
    float lastHull_ = -1;
    float flash_ = 0;
    float clock_ = 0;
    bool lowShown_ = false;
    tw::Color hullColour_{};
    long shownKnots_ = -1;     // the whole knots `speedLine_` reads, -1 before the first
    std::string speedLine_;
};
