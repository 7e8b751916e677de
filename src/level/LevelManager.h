#pragma once
// The level's staged events: the weather (rain, lightning and their sound, shown in every
// camera view), the storm's rising and falling waves, and the plane that takes off and is
// dropped. The player's ship starts them by passing named triggers; the plane's path calls
// BlastPlaneHere by name.
//
// Scene data (every field optional; an operation whose objects are missing does nothing):
//   {"type": "LevelManager", "OceanObject": "@Sea", "lightSound": "@RainSound",
//    "Plane": "@Plane", "aiBoat": "@AIShip"}
// The weather effects are the first child of each of the camera switcher's top camera,
// cabin camera, orbit camera and cabin overlay.
#include <array>

#include "platform/Behaviour.h"

class LevelManager : public tw::Behaviour {
public:
    /// Registered before the first frame.
    static inline tw::Ref<LevelManager> instance;

    /// The storm's wave-height scale: calm sea and full storm.
    static constexpr float kCalmWaves = 1;
    static constexpr float kStormWaves = 5;
    /// Seconds the waves take to rise, and to fall again.
    static constexpr float kTideSeconds = 5;
    /// The weather is switched off this long after start, once the camera switcher has
    /// registered (it registers before its first frame too).
    static constexpr float kWeatherOffDelay = 0.1f;

    // --- set-up (scene) -------------------------------------------------------------------
    /// The sea's object in the scene. The surface itself is the world's ocean, which every
    /// level has, so the waves follow the storm even when the scene leaves this out.
    tw::GameObject* OceanObject = nullptr;
    tw::GameObject* lightSound = nullptr;  ///< the rain and thunder sound, active while it rains
    tw::GameObject* Plane = nullptr;       ///< moved along its path by its waypoint mover (hoMove)
    tw::GameObject* aiBoat = nullptr;      ///< the tutorial's computer-driven ship (the ship's "BreakHelp" rule starts it)

    std::string_view typeName() const override { return "LevelManager"; }
    void fields(tw::FieldReader& f) override;
    const tw::MethodTable& methods() const override;
    void onStart() override;

    // --- operations (the ship's named triggers call these) ----------------------------------
    /// Weather on: the rain sound and the four weather effects.
    void TurnONLightningEffect();
    /// Weather off, the same five objects.
    void OffLightningEffect();
    /// The storm begins: waves 1 → 5 over 5 s, the storm warning voice, weather on.
    void StormTideOn();
    /// The storm ends: waves 5 → 1 over 5 s, weather off.
    void StormTideOff();
    /// The plane starts along its path (unless its mover already started by itself).
    void PlaneTakeOff();
    /// The plane stops and falls. Called by name from the plane's path.
    void BlastPlaneHere();

    /// The weather objects in switching order: the rain sound, then the first child of the
    /// top camera, the cabin camera, the orbit camera and the cabin overlay (nullptr where
    /// there is none, or no camera switcher).
    std::array<tw::GameObject*, 5> weatherObjects() const;

private:
    // Per-update methods of the wave tweens.
    void ingameScoreDisplay(float newValue);
    void DownTide(float newValue);
    void waves(float from, float to, const char* onUpdate);
    void setWeather(bool on);
};
