/*
 * Drives one object along a path with a chain of routines around a path tween. StartMove copies
 * the waypoints and starts Move, which places the object on currentPoint or hands over to
 * MoveToPath for an approach. BeginPath leads into NextWaypoint, which plays the tween segment by
 * segment with messages and stops between, and ReachedEnd ends the movement or prepares the next
 * pass by looptype. The routines share wpPos (positions in travel order), currentPoint (a waypoint
 * number), tween and waiting; run_ tells a routine that Stop ran while it was sending messages.
 */
#include "scenery/hoMove.h"

#include <algorithm>
#include <limits>

#include "platform/FieldReader.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "scenery/SceneryData.h"

void hoMove::fields(tw::FieldReader& f) {
    f.field("pathContainer", pathContainer);
    scenery::readNamedEnum(f, "pathtype", pathtype, {"Linear", "Curved"});
    f.field("onStart", onStart_);
    f.field("moveToPath", moveToPath);
    f.field("closePath", closePath);
    f.field("orientToPath", orientToPath);
    f.field("local", local);
    f.field("lookAhead", lookAhead);
    f.field("sizeToAdd", sizeToAdd);
    f.field("StopAtPoint", StopAtPoint);
    f.field("_messages", _messages);
    // The names must stay in enum order, because the position in the list is cast to the value:
    // "speed" gives 1.
    scenery::readNamedEnum(f, "timeValue", timeValue, {"time", "speed"});
    f.field("speed", speed);
    scenery::readEase(f, "easetype", easetype);
    scenery::readNamedEnum(f, "looptype", looptype, {"none", "loop", "pingPong", "random"});
    f.field("currentPoint", currentPoint);
    f.field("repeat", repeat);
    // Letters become bits 2, 4 and 8, so "xz" is stored as 2 | 8 = 10.
    scenery::readAxisSet(f, "lockAxis", lockAxis);
    scenery::readAxisSet(f, "lockPosition", lockPosition);
    f.field("anim", anim);
    f.field("walkAnim", walkAnim);
    f.field("idleAnim", idleAnim);
    f.field("crossfade", crossfade);
    f.field("carStartForWait", carStartForWait);
    f.field("seed", seed);
}

void hoMove::dump(tw::Value::Object& out) const {
    out.emplace_back("currentPoint", currentPoint);
    // Stays true while the mover is paused or waits at a stop, since the tween still exists then.
    out.emplace_back("moving", tween != nullptr && !tween->isKilled());
    out.emplace_back("waiting", waiting);
    out.emplace_back("repeat", repeat);
    out.emplace_back("speed", speed);
}

// "SetPath" leads to SetPathObject, because a message carries a game object and the PathManager
// has to be looked up on it.
const tw::MethodTable& hoMove::methods() const {
    static const tw::MethodTable table{
        tw::method<&hoMove::StartMove>("StartMove"),
        tw::method<&hoMove::StartPeopleWalk>("StartPeopleWalk"),
        tw::method<&hoMove::SetPathObject>("SetPath"),
        tw::method<&hoMove::Stop>("Stop"),
        tw::method<&hoMove::Reset>("Reset"),
        tw::method<&hoMove::Pause>("Pause"),
        tw::method<&hoMove::Resume>("Resume"),
        tw::method<&hoMove::Kill>("Kill"),
        tw::method<&hoMove::ChangeSpeed>("ChangeSpeed"),
    };
    return table;
}

void hoMove::onCreated() {
    rand.seed(seed >= 0 ? static_cast<uint32_t>(seed)
                        : static_cast<uint32_t>(world().random().range(0, std::numeric_limits<int>::max())));
}

void hoMove::onStart() {
    if (!anim) anim = gameObject()->getComponentInChildren<tw::Animation>();
    if (onStart_) StartMove();
}

// --- operations ---------------------------------------------------------------------------

void hoMove::StartMove() {
    if (!pathContainer) {
        log().warning(gameObject()->name() + " has no path! Please set Path Container.");
        return;
    }
    waypoints.clear();
    // Dead references are left out and the rest close up: from P0, a dead one and P2, P2 gets
    // index 1. StopAtPoint, _messages and currentPoint count in this shortened list.
    for (auto& w : pathContainer->waypoints)
        if (w) waypoints.push_back(w);
    if (waypoints.empty()) {
        // Nothing to stand on: placing the object would read past the path.
        log().warning(gameObject()->name() + " has a path without waypoints.");
        return;
    }
    // The base for ChangeSpeed's ratio; it has to stay fixed while tweens built with it are
    // running.
    originSpeed = speed;
    if (StopAtPoint.size() < waypoints.size()) StopAtPoint.resize(waypoints.size(), 0.0f);
    // An empty list stays empty and SendMessages then returns at once; otherwise it is fitted to
    // one record per waypoint.
    if (!_messages.empty()) InitializeMessageOptions();
    startRoutine(Move());
}

void hoMove::StartPeopleWalk() {
    log().debug(gameObject()->name() + ": people start walking");
    if (!onStart_) StartMove();
}

// May be called from one of the mover's own messages: Stop changes run_, so the NextWaypoint that
// sent it ends instead of going on along the new path. With a null path the mover just stays
// stopped, as StartMove returns after its warning.
void hoMove::SetPath(PathManager* newPath) {
    Stop();
    pathContainer = newPath;
    waypoints.clear();
    if (newPath)
        for (auto& w : newPath->waypoints) waypoints.push_back(w);
    currentPoint = 0;
    StartMove();
}

void hoMove::SetPathObject(tw::GameObject* path) { SetPath(path ? path->getComponent<PathManager>() : nullptr); }

void hoMove::Stop() {
    // Stopping the routines cannot end one that is further up the call stack, in the middle of
    // SendMessages; it compares this counter when the call returns.
    ++run_;
    stopAllRoutines();
    world().pathTweens().kill(gameObject());
    tween.reset();
    PlayIdle();
}

void hoMove::Reset() {
    Stop();
    currentPoint = 0;
    if (pathContainer && !waypoints.empty()) transform().setPosition(waypointPosition(0) + tw::Vec3{0, sizeToAdd, 0});
}

void hoMove::Pause() {
    // Pausing the tween is not enough, since NextWaypoint would play it again for the next
    // segment; it polls this flag first.
    waiting = true;
    world().pathTweens().pause(gameObject());
    PlayIdle();
}

void hoMove::Resume() {
    waiting = false;
    world().pathTweens().play(gameObject());
    PlayWalk();
}

void hoMove::Kill() { world().pathTweens().kill(gameObject()); }

void hoMove::ChangeSpeed(float value) {
    speed = value;
    if (!tween) return;
    // The tween is built with originSpeed; the time scale carries every later change.
    tween->setTimeScale(timeValue == TimeValue::speed ? value / originSpeed : originSpeed / value);
}

// With one entry present and messageID 3, three blank entries are added. The pointer refers into
// _messages, so it must not be kept across a change of that list's size.
MessageOptions* hoMove::GetMessageOption(int waypointID, int messageID) {
    InitializeMessageOptions();
    if (waypointID < 0 || waypointID >= static_cast<int>(_messages.size())) return nullptr;
    MessageOptions& rec = _messages[waypointID];
    while (static_cast<int>(rec.message.size()) <= messageID) AddMessageToOption(rec);
    return &rec;
}

// --- internal steps -------------------------------------------------------------------------

size_t hoMove::waypointCount() const {
    // Before StartMove has filled the list, the container's count lets callers prepare message
    // records in advance.
    if (waypoints.empty() && pathContainer) return pathContainer->waypoints.size();
    return waypoints.size();
}

// For i = 2 this tries 2, 1, 0. The loop tests j before decrementing it, so the body does not see
// a wrapped unsigned index. With no live waypoint left the result is the zero vector.
tw::Vec3 hoMove::waypointPosition(size_t i) const {
    // A waypoint destroyed under a running mover stands where the one before it is.
    for (size_t j = i + 1; j-- > 0;)
        if (j < waypoints.size() && waypoints[j]) return waypoints[j]->transform().position();
    return {};
}

float hoMove::stopAt(int point) const {
    return point >= 0 && point < static_cast<int>(StopAtPoint.size()) ? StopAtPoint[point] : 0.0f;
}

// Positions are sampled here. A waypoint that moves later counts only when wpPos is rebuilt, which
// pingPong and random do for each pass, while loop goes on with the same tween.
void hoMove::InitWaypoints() {
    wpPos.clear();
    for (size_t i = 0; i < waypoints.size(); ++i) wpPos.push_back(waypointPosition(i) + tw::Vec3{0, sizeToAdd, 0});
}

void hoMove::CreateTween() {
    PlayWalk();
    tw::Path path(wpPos, pathtype);
    path.setRelative(true);
    if (orientToPath || lockAxis != tw::PathAxisNone) path.orientToPath(lookAhead, lockAxis);
    if (lockPosition != tw::PathAxisNone) path.lockPosition(lockPosition);
    if (closePath) path.closePath();
    tw::PathTweenDef d;
    d.target = gameObject();
    d.path = std::move(path);
    d.local = local;
    // Starts paused because NextWaypoint first handles messages and stops, and is not killed on
    // completion because the same tween plays the following segments.
    d.paused = true;
    d.autoKill = false;
    if (timeValue == TimeValue::speed) {
        d.speedBased = true;
        // A speed-based run ignores easetype.
        d.ease = tw::Ease::linear;
    } else {
        d.ease = easetype;
    }
    // Read as a speed when speedBased is set, otherwise as the time for the path.
    d.duration = originSpeed;
    tween = world().pathTweens().add(std::move(d));
    // The new tween knows only originSpeed, so a speed changed earlier has to be applied again.
    if (speed != originSpeed) ChangeSpeed(speed);
}

void hoMove::PlayWalk() {
    if (!anim || walkAnim.empty()) return;
    if (crossfade) anim->crossFade(walkAnim, 0.2f); else anim->play(walkAnim);
}

void hoMove::PlayIdle() {
    if (!anim || idleAnim.empty()) return;
    if (crossfade) anim->crossFade(idleAnim, 0.2f); else anim->play(idleAnim);
}

void hoMove::InitializeMessageOptions() {
    const size_t n = waypointCount();
    while (_messages.size() < n) {
        _messages.emplace_back();
        AddMessageToOption(_messages.back());
    }
    while (_messages.size() > n) _messages.pop_back();
}

// All seven lists grow together, so that index i means the same message in each of them.
MessageOptions& hoMove::AddMessageToOption(MessageOptions& option) {
    option.message.emplace_back();
    option.type.push_back(MessageOptions::ValueType::None);
    option.obj.emplace_back();
    option.text.emplace_back();
    option.num.push_back(0);
    option.vect2.emplace_back();
    option.vect3.emplace_back();
    return option;
}

void hoMove::SendMessages() {
    // Records are matched to waypoints by index, so nothing is sent unless the counts agree.
    if (_messages.size() != waypoints.size()) return;
    if (currentPoint < 0 || currentPoint >= static_cast<int>(_messages.size())) return;
    // A copy: a receiver may edit the records (GetMessageOption) while we go through them.
    const MessageOptions rec = _messages[currentPoint];
    for (size_t i = 0; i < rec.message.size(); ++i) {
        // Blank entries, such as those AddMessageToOption adds, send nothing.
        if (rec.message[i].empty()) continue;
        using VT = MessageOptions::ValueType;
        const VT t = i < rec.type.size() ? rec.type[i] : VT::None;
        tw::Arg a;
        switch (t) {
            case VT::None: break;
            case VT::Object: a = i < rec.obj.size() ? rec.obj[i].get() : static_cast<tw::GameObject*>(nullptr); break;
            case VT::Text: a = i < rec.text.size() ? rec.text[i] : std::string(); break;
            case VT::Numeric: a = i < rec.num.size() ? rec.num[i] : 0.0f; break;
            case VT::Vector2: {
                tw::Vec2 v = i < rec.vect2.size() ? rec.vect2[i] : tw::Vec2{};
                // A two-component argument travels as a Vec3: (3, 4) arrives as (3, 4, 0).
                a = tw::Vec3{v.x, v.y, 0};
                break;
            }
            case VT::Vector3: a = i < rec.vect3.size() ? rec.vect3[i] : tw::Vec3{}; break;
        }
        gameObject()->sendMessage(rec.message[i], a);
    }
}

tw::WaitUntil hoMove::WaitDelay() {
    if (tween) tween->pause();
    PlayIdle();
    const double end = world().time().time + stopAt(currentPoint);
    // Pause ends the delay early, and NextWaypoint's own loop then holds until Resume, so the rest
    // of the delay is not made up. The small tolerance keeps rounding in the clock from costing
    // another frame.
    return tw::WaitUntil{[this, end] { return waiting || world().time().time >= end - 1e-9; }};
}

// --- routines ---------------------------------------------------------------------------------

tw::Routine hoMove::Move() {
    if (moveToPath) {
        co_await tw::WaitSeconds{carStartForWait};
        startRoutine(MoveToPath());
        co_return;
    }
    InitWaypoints();
    // Scene data may give any number; StartMove has made sure there is at least one waypoint, so
    // the upper bound is not negative.
    currentPoint = std::clamp(currentPoint, 0, static_cast<int>(wpPos.size()) - 1);
    transform().setPosition(wpPos[currentPoint]);
    // The last waypoint has no following point to look at.
    if (orientToPath && currentPoint != static_cast<int>(wpPos.size()) - 1) transform().lookAt(wpPos[currentPoint + 1]);
    BeginPath();
}

tw::Routine hoMove::MoveToPath() {
    // From where the object stands onto waypoint 0, curving towards the next waypoints.
    // A one-waypoint path still gets its waypoint as the goal.
    const size_t points = std::max<size_t>(std::min<size_t>(waypoints.size(), 4), 2);
    wpPos.clear();
    wpPos.push_back(transform().position());
    for (size_t i = 0; wpPos.size() < points; ++i) wpPos.push_back(waypointPosition(i) + tw::Vec3{0, sizeToAdd, 0});
    CreateTween();
    if (tween->isPaused()) tween->play();
    // Index 1 of wpPos is waypoint 0 here, because the start position was put in front.
    tween->restrictToPart(-1, 1);
    co_await tween->waitForCompletion();
    // The approach is made once; a later StartMove places the object directly.
    moveToPath = false;
    if (tween) tween->kill();
    tween.reset();
    InitWaypoints();
    BeginPath();
}

void hoMove::BeginPath() {
    // Random order goes through ReachedEnd first because the shuffle is done there, so the first
    // pass is shuffled too.
    if (looptype == LoopType::random) {
        startRoutine(ReachedEnd());
    } else {
        CreateTween();
        startRoutine(NextWaypoint());
    }
}

tw::Routine hoMove::NextWaypoint() {
    const unsigned run = run_;
    // k counts segments in travel order while currentPoint names the waypoint. On the way back
    // over four waypoints, k runs 0, 1, 2 as currentPoint goes 3, 2, 1 and ends at 0.
    for (int k = 0; k < static_cast<int>(wpPos.size()) - 1; ++k) {
        SendMessages();
        if (run != run_) co_return;  // a message stopped or re-routed this mover
        if (stopAt(currentPoint) > 0) co_await WaitDelay();
        while (waiting) co_await tw::NextFrame{};
        if (!tween) co_return;
        PlayWalk();
        tween->play();
        tween->restrictToPart(k, k + 1);
        co_await tween->waitForCompletion();
        if (repeat) {
            currentPoint -= 1;
        } else if (looptype == LoopType::random) {
            rndIndex += 1;
            // rndArray turns the position in the shuffled path back into a waypoint number, which
            // selects the right stop and messages.
            if (rndIndex < static_cast<int>(rndArray.size())) currentPoint = rndArray[rndIndex];
        } else {
            currentPoint += 1;
        }
    }
    // The other two types begin their next pass at this same waypoint, where the loop above sends
    // its messages and makes its stop; doing it here too would repeat them.
    if (looptype == LoopType::none || looptype == LoopType::loop) {
        SendMessages();
        if (run != run_) co_return;
        if (stopAt(currentPoint) > 0) co_await WaitDelay();
    }
    startRoutine(ReachedEnd());
}

void hoMove::EndMovement() {
    if (tween) tween->kill();
    tween.reset();
    PlayIdle();
}

tw::Routine hoMove::ReachedEnd() {
    // A path of one point has no segment to wait on: going round again would never yield.
    if (wpPos.size() < 2 && looptype != LoopType::random) {
        EndMovement();
        co_return;
    }
    switch (looptype) {
        case LoopType::none:
            EndMovement();
            co_return;
        case LoopType::loop:
            // On a closed path the stretch from the last waypoint back to the first is still to be
            // travelled before the count restarts.
            if (closePath && tween) {
                tween->play();
                PlayWalk();
                tween->restrictToPart(currentPoint, -1);
                co_await tween->waitForCompletion();
            }
            currentPoint = 0;
            startRoutine(NextWaypoint());
            co_return;
        case LoopType::pingPong:
            if (tween) tween->kill();
            tween.reset();
            // repeat is the direction flag: set, the pass just finished ran backwards. For three
            // waypoints the reversed wpPos holds waypoints 2, 1, 0, and the changed order needs a
            // new tween.
            if (repeat) {
                InitWaypoints();
                repeat = false;
            } else {
                repeat = true;
                wpPos.clear();
                for (size_t j = 0; j < waypoints.size(); ++j)
                    wpPos.push_back(waypointPosition(waypoints.size() - 1 - j) + tw::Vec3{0, sizeToAdd, 0});
            }
            CreateTween();
            startRoutine(NextWaypoint());
            co_return;
        case LoopType::random: {
            rndIndex = 0;
            // Restores the plain order, so that wpPos[i] belongs to waypoint i when rndArray is
            // filled with 0 to n - 1.
            InitWaypoints();
            if (tween) tween->kill();
            const int n = static_cast<int>(wpPos.size());
            if (n < 2) {
                EndMovement();
                co_return;
            }
            rndArray.resize(n);
            for (int i = 0; i < n; ++i) rndArray[i] = i;
            // Shuffles from the back, swapping both arrays alike so that each position keeps its
            // waypoint number.
            for (int m = n; m >= 2; --m) {
                int r = rand.range(0, m);
                std::swap(wpPos[m - 1], wpPos[r]);
                std::swap(rndArray[m - 1], rndArray[r]);
            }
            // The pass begins where the object stands.
            auto it = std::find(rndArray.begin(), rndArray.end(), currentPoint);
            size_t i = it == rndArray.end() ? 0 : static_cast<size_t>(it - rndArray.begin());
            // With currentPoint 2 and rndArray 1, 3, 2, 0, the entry at index 2 changes places
            // with the first, giving 2, 3, 1, 0.
            std::swap(wpPos[0], wpPos[i]);
            std::swap(rndArray[0], rndArray[i]);
            CreateTween();
            startRoutine(NextWaypoint());
            co_return;
        }
    }
}
