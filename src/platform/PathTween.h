#pragma once
// A tween that moves an object's position (world or local) along a Path. Made by
// PathTweenSystem::add and advanced by it once per frame, right after the plain tweens.
//
//   tw::Path path({a, b, c}, tw::Path::Type::Curved);
//   path.setRelative().orientToPath(0.05f, tw::PathAxisZ);
//   auto t = world().pathTweens().add({.target = gameObject(), .path = path, .duration = 10,
//                                      .paused = true, .autoKill = false});
//   t->play();
//   t->restrictToPart(0, 1);          // only the stretch from point 0 to point 1
//   co_await t->waitForCompletion();  // in a tw::Routine
//
// Duration: `duration` seconds for the whole path, or, speed-based, `duration` units per
// second (whole path: length / speed). A part lasts the whole duration times the part's
// share of the path length, with the ease applied over the part.
#include <memory>

#include "platform/Ease.h"
#include "platform/Path.h"
#include "platform/Ref.h"
#include "platform/Routine.h"

namespace tw {

class GameObject;

struct PathTweenDef {
    GameObject* target = nullptr;
    Path path;
    bool local = false;        ///< tween the local position (and local rotation when facing)
    float duration = 1;        ///< seconds for the whole path, or units per second when speedBased
    bool speedBased = false;
    Ease ease = Ease::linear;  ///< applied over the part that plays
    bool paused = false;       ///< created paused: nothing moves until play()
    bool autoKill = true;      ///< removed when complete; false keeps it for more parts
};

class PathTween : public std::enable_shared_from_this<PathTween> {
public:
    explicit PathTween(PathTweenDef def);

    void play();
    void pause();
    bool isPaused() const { return paused_; }
    /// Ends it for good; waits on it end too.
    void kill() { killed_ = true; }
    bool isKilled() const { return killed_; }
    /// The part (or the whole path) has played to its end.
    bool isComplete() const { return complete_; }
    /// Multiplies the frame time it advances by; negative or non-finite values count as 0.
    void setTimeScale(float s);
    float timeScale() const { return timeScale_; }
    /// Plays only the stretch from point `fromPoint` to point `toPoint` (−1 as the first:
    /// the start of the path; −1 as the second: its end, after the closing segment of a
    /// closed path). Restarts from the part's start, playing or paused as it was.
    void restrictToPart(int fromPoint, int toPoint);

    /// Seconds for the whole path at time scale 1.
    float duration() const { return duration_; }
    /// Seconds for the part that plays at time scale 1.
    float partDuration() const { return partDuration_; }
    /// Seconds played of the current part (time scale applied).
    float elapsed() const { return elapsed_; }
    GameObject* target() const { return target_.get(); }
    const Path& path() const { return def_.path; }
    /// Where the path's first point was placed (relative paths: the start value).
    Vec3 origin() const { return def_.path.points().empty() ? Vec3{} : def_.path.points().front() + offset_; }

    /// For routines: `co_await tween->waitForCompletion();` resumes in the first frame after
    /// the tween completed or was killed.
    WaitUntil waitForCompletion();

private:
    friend class PathTweenSystem;
    void start();
    void advance(float dt);
    void apply(float s);

    PathTweenDef def_;
    Ref<GameObject> target_;
    bool started_ = false;
    bool paused_ = false;
    bool killed_ = false;
    bool complete_ = false;
    float timeScale_ = 1;
    float duration_ = 0;
    float partFrom_ = 0, partTo_ = 0;  // arc lengths
    float partDuration_ = 0;
    float elapsed_ = 0;
    Vec3 offset_{};
};

}  // namespace tw
