#pragma once
// The clock the loop keeps. Game time is scaled by the global time scale and frozen at 0.

namespace tw {

struct Time {
    float deltaTime = 0;          ///< scaled seconds of this frame (the step length inside physics steps)
    float unscaledDeltaTime = 0;  ///< real seconds of this frame
    float fixedDeltaTime = 0.02f; ///< physics step length, game seconds
    double time = 0;              ///< game seconds since start (scaled)
    double unscaledTime = 0;      ///< real seconds since start
    double fixedTime = 0;         ///< game seconds covered by physics steps
    float timeScale = 1;          ///< global; outlives scenes. 0 freezes game time
    long long frameCount = 0;
    double timeSinceSceneLoad = 0;
};

}  // namespace tw
