#pragma once
// Moves its object along the waypoints of a path container, one segment at a time, at a
// constant speed or in a fixed total time; stops at chosen waypoints, sends messages to its
// own object on arrival, and repeats the path once, in a loop, back and forth, or in random
// order. Walkers switch between a walk and an idle clip. The motion is a path tween.
//
// Scene data (defaults shown; enumerations by name or number):
//   {"type": "hoMove", "pathContainer": "@Path", "pathtype": "Curved", "onStart": false,
//    "moveToPath": false, "closePath": false, "orientToPath": false, "local": false,
//    "lookAhead": 0, "sizeToAdd": 0, "StopAtPoint": [0, 2, 0],
//    "_messages": [{"message": ["Drop"], "type": ["None"]}, ...one record per waypoint],
//    "timeValue": "speed", "speed": 5, "easetype": "linear", "looptype": "loop",
//    "currentPoint": 0, "lockAxis": "xz", "lockPosition": "", "anim": "@Body",
//    "walkAnim": "walk", "idleAnim": "idle", "crossfade": false, "carStartForWait": 0,
//    "seed": 7}
// "seed" (not set: drawn from the world's generator) seeds the random-order shuffle.
#include <memory>
#include <string>
#include <vector>

#include "platform/Animation.h"
#include "platform/Behaviour.h"
#include "platform/Ease.h"
#include "platform/Path.h"
#include "platform/PathTween.h"
#include "platform/Random.h"
#include "platform/Ref.h"
#include "scenery/MessageOptions.h"
#include "scenery/PathManager.h"

class hoMove : public tw::Behaviour {
public:
    enum class TimeValue { time = 0, speed = 1 };
    enum class LoopType { none = 0, loop = 1, pingPong = 2, random = 3 };

    std::string_view typeName() const override { return "hoMove"; }
    void fields(tw::FieldReader& f) override;
    void dump(tw::Value::Object& out) const override;
    const tw::MethodTable& methods() const override;
    void onCreated() override;
    void onStart() override;

    // --- operations ------------------------------------------------------------------------
    void StartMove();
    /// The level events start the plane with this; a mover that starts itself is not
    /// started twice.
    void StartPeopleWalk();
    void SetPath(PathManager* newPath);
    /// Ends the movement where the object stands: routines, path tweens, idle clip.
    void Stop();
    void Reset();
    void Pause();
    void Resume();
    /// Kills the object's path tweens; the routines keep running.
    void Kill();
    void ChangeSpeed(float value);
    /// The message record of a waypoint, grown until it holds entry `messageID`; nullptr
    /// for a waypoint the path does not have.
    MessageOptions* GetMessageOption(int waypointID, int messageID);

    // --- set-up and state (scene names) ------------------------------------------------------
    tw::Ref<PathManager> pathContainer;
    tw::Path::Type pathtype = tw::Path::Type::Curved;
    bool onStart_ = false;  ///< "onStart" in scene data (the name of the start hook in code)
    bool moveToPath = false;
    bool closePath = false;
    bool orientToPath = false;
    bool local = false;
    float lookAhead = 0;
    float sizeToAdd = 0;
    std::vector<float> StopAtPoint;
    std::vector<MessageOptions> _messages;
    TimeValue timeValue = TimeValue::speed;
    float speed = 5;
    tw::Ease easetype = tw::Ease::linear;
    LoopType looptype = LoopType::loop;
    std::vector<tw::Ref<tw::GameObject>> waypoints;
    int currentPoint = 0;
    bool repeat = false;
    int lockAxis = tw::PathAxisNone;
    int lockPosition = tw::PathAxisNone;
    tw::Ref<tw::Animation> anim;
    std::string walkAnim;
    std::string idleAnim;
    bool crossfade = false;
    std::shared_ptr<tw::PathTween> tween;
    std::vector<tw::Vec3> wpPos;
    tw::Random rand;
    std::vector<int> rndArray;
    int rndIndex = 0;
    bool waiting = false;
    float carStartForWait = 0;
    float originSpeed = 0;
    int seed = -1;  ///< < 0: drawn from the world's generator when the mover is created

    // --- internal steps ------------------------------------------------------------------------
    void InitWaypoints();
    void CreateTween();
    void PlayWalk();
    void PlayIdle();
    void InitializeMessageOptions();
    MessageOptions& AddMessageToOption(MessageOptions& option);
    void SendMessages();

private:
    tw::Routine Move();
    tw::Routine MoveToPath();
    tw::Routine NextWaypoint();
    tw::Routine ReachedEnd();
    tw::WaitUntil WaitDelay();
    void BeginPath();
    void EndMovement();
    tw::Vec3 waypointPosition(size_t i) const;
    float stopAt(int point) const;
    size_t waypointCount() const;
    void SetPathObject(tw::GameObject* path);

    unsigned run_ = 0;  // bumped by Stop: a routine that called out finds it changed and ends
};
