#pragma once
// The engine instance: scene objects, the loop and its clock, timed calls, routines, tweens,
// scenes and templates, and the services behaviours reach (preferences, audio, input, log,
// random generator, physics, ocean).
//
// One frame, in order (frame(dt)):
//   1. input: the frontend has pushed axes/keys/tilt; queued pointer events go to controls;
//      fetches and bundle loads that ended since the last frame are handed over (so a
//      routine waiting on one resumes in this frame, at step 4);
//   2. start: behaviours that became active get onStart before anything else of theirs;
//   3. physics: as many 0.02 s steps as the scaled time owes (at most kMaxPhysicsSteps, so a
//      slow frame cannot spiral); each = onPhysicsStep hooks, one world step, then contact
//      events (trigger exit, enter, stay, collision enter) to the behaviours of both objects;
//   4. onUpdate hooks; then routines whose wait is over; then timed calls that are due (in
//      due-time order); then tweens (per-update, then completion callbacks); then path
//      tweens (PathTweenSystem: movers along waypoint paths); then ad results that are due
//      (never in the frame the ad was shown);
//   5. onLateUpdate hooks (cameras follow what moved), then the onGui pass (the GUI labels
//      are cleared just before it);
//   6. end of frame: destroy what was marked, then apply a requested scene load (everything
//      but the survivors goes; the new scene's objects get their created and enabled moments;
//      onStart runs before each behaviour's first frame update, i.e. at step 2 of next frame).
// Game time advances by dt × time scale at the start of the frame; waits and timed calls
// are measured in game time, so they freeze at time scale 0 and stretch at 0.01.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Ads.h"
#include "platform/AudioSystem.h"
#include "platform/Binnacle.h"
#include "platform/GameObject.h"
#include "platform/GuiLabels.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/MaterialLibrary.h"
#include "platform/PointerEvent.h"
#include "platform/Random.h"
#include "platform/Routine.h"
#include "platform/Time.h"
#include "platform/PathTweenSystem.h"
#include "platform/TweenSystem.h"
#include "platform/TypeRegistry.h"
#include "platform/Value.h"

namespace tw {

class Behaviour;
class Prefs;
class Camera;
class PhysicsScene;
class Ocean;
class Http;
class Settings;
class Network;
class BundleCache;

struct WorldOptions {
    std::string assetDir;   ///< holds scenes/ and templates/; the build's assets when empty
    std::string dataDir;    ///< saved state; the XDG data directory when empty
    bool memoryPrefs = false;  ///< keep preferences in memory (tests)
    uint32_t seed = 12345;
    bool echoLog = true;
};

class World {
public:
    static constexpr int kMaxPhysicsSteps = 10;

    explicit World(WorldOptions opts = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    /// The most recently created world that still exists.
    static World* current();

    // --- services ----------------------------------------------------------------------
    Time& time() { return time_; }
    Log& log() { return log_; }
    Random& random() { return random_; }
    AudioSystem& audio() { return audio_; }
    TweenSystem& tweens() { return tweens_; }
    /// Tweens along paths (waypoint movers); updated right after tweens().
    PathTweenSystem& pathTweens() { return pathTweens_; }
    Input& input() { return input_; }
    Prefs& prefs() { return *prefs_; }
    void setPrefs(std::unique_ptr<Prefs> p);
    TypeRegistry& types() { return types_; }
    // Inline: every body's force or velocity call asks for the physics, and floating things
    // for the sea, thousands of times a frame; each is made on first use.
    PhysicsScene& physics() { return physics_ ? *physics_ : makePhysics(); }
    Ocean& ocean() { return ocean_ ? *ocean_ : makeOcean(); }
    /// Advertising: the simulated provider and what was asked of it.
    Ads& ads() { return ads_; }
    /// Materials shared by name.
    MaterialLibrary& materials() { return materials_; }
    /// Immediate-mode labels of the last GUI pass.
    GuiLabels& gui() { return gui_; }
    /// The ship's binnacle display.
    Binnacle& binnacle() { return binnacle_; }
    /// The cameras that are active and enabled, in the order they became so.
    const std::vector<Camera*>& activeCameras() const { return activeCameras_; }
    void setCameraActive(Camera* c, bool active);
    /// HTTP fetches (started on first use, with the time-outs of settings()).
    Http& http();
    /// Build settings from assetDir/settings.json, loaded on first use.
    Settings& settings();
    /// Headless runs: blocks until every fetch started so far has ended or timed out, so the
    /// next frame hands it over however fast or loaded the machine is.
    void finishFetches();
    /// Network reachability (overridable for tests and `--network`).
    Network& network();
    /// The asset bundle cache in dataDir/bundles (no disk cache without a data dir).
    BundleCache& bundles();
    /// Applies a scene file's "ocean" block: waves (or "defaultWaves": n), wind [x, z] with
    /// "windSpeed", "waveScale", "choppinessScale", "seaLevel", "enabled".
    void configureOcean(const Value& v);
    const std::string& assetDir() const { return opts_.assetDir; }
    const std::string& dataDir() const { return opts_.dataDir; }
    /// Frontend hook: called after each frame with the world (renderers, recorders).
    std::function<void(World&)> afterFrame;

    // --- objects -----------------------------------------------------------------------
    /// A new, live, active object in the scene.
    GameObject* createObject(std::string name, GameObject* parent = nullptr);
    /// Marks the object (and its children) for destruction at the end of the frame.
    void destroy(GameObject* obj, float delay = 0);
    /// Removes a component at the end of the frame.
    void destroy(Component* c);
    /// Keeps a root object (and its children) through scene loads.
    void dontDestroyOnLoad(GameObject* obj);
    /// Active object by exact name ("Name" or "Parent/Child"), or nullptr.
    GameObject* find(std::string_view name) const;
    /// Any object by exact name, inactive ones included.
    GameObject* findAny(std::string_view name) const;
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
    template <class T>
    T* findObjectOfType() const {
        for (auto& o : objects_)
            if (!o->destroyed_ && o->activeInHierarchy())
                if (auto t = o->getComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    /// Changes whenever an object or a component joins or leaves the scene; together with
    /// id() it tells a cache of what the scene holds when to look again.
    unsigned composition() const { return composition_; }
    /// A number no other world of this process has had.
    uint64_t id() const { return id_; }
    /// Scenes loaded so far, a reload of the one on show included.
    unsigned sceneLoads() const { return sceneLoads_; }
    /// The active object tagged "MainCamera".
    GameObject* mainCamera() const;

    // --- templates -----------------------------------------------------------------------
    /// A template object loaded from templates/NAME.json: not in the scene, never updated.
    GameObject* prototype(std::string_view templateName);
    /// A copy of an object or template, placed at a position and rotation.
    GameObject* instantiate(const GameObject* original, Vec3 position, Quat rotation, GameObject* parent = nullptr);
    GameObject* instantiate(const GameObject* original);
    GameObject* instantiate(std::string_view templateName, Vec3 position, Quat rotation, GameObject* parent = nullptr);
    /// Builds one object from template data (e.g. from a bundle) at a position and rotation;
    /// it gets its created and enabled moments there.
    GameObject* instantiateData(const Value& data, Vec3 position, Quat rotation, GameObject* parent = nullptr);
    bool templateExists(std::string_view name) const;

    // --- scenes --------------------------------------------------------------------------
    /// Requests a scene load; it takes effect at the end of the frame.
    void loadScene(std::string name);
    /// Loads at once (start-up and tests); false (and a log line) when it does not exist.
    bool loadSceneNow(const std::string& name);
    bool sceneExists(std::string_view name) const;
    const std::string& sceneName() const { return sceneName_; }
    bool sceneLoadPending() const { return !pendingScene_.empty(); }
    /// Builds objects from a data value (an object, or an array of objects) into the scene.
    std::vector<GameObject*> spawn(const Value& objects, GameObject* parent = nullptr);

    // --- loop ----------------------------------------------------------------------------
    void frame(float dt);
    void runFrames(int n, float dt) { for (int i = 0; i < n; ++i) frame(dt); }
    /// Runs frames of `dt` until `seconds` of game time have passed (time scale applied).
    void simulate(double seconds, float dt = 1.0f / 60);

    // --- deferred work -------------------------------------------------------------------
    void invoke(Behaviour* b, std::string_view method, float delay, float rate = -1);
    void cancelInvoke(const Behaviour* b, std::string_view method = {});
    bool isInvoking(const Behaviour* b, std::string_view method = {}) const;
    void startRoutine(Behaviour* owner, Routine r);
    void stopRoutines(const Behaviour* owner);
    size_t routineCount() const { return routines_.size(); }

    // --- system services ---------------------------------------------------------------------
    /// Opens an http or https link in the system browser (headless: only recorded).
    /// Anything else is refused with a log line. Returns whether it was accepted and, where a
    /// frontend opens links, whether the system's opener took it.
    bool openLink(const std::string& url);
    const std::vector<std::string>& linksOpened() const { return linksOpened_; }
    /// Full-screen movie: the frontend plays it, or shows the title card in its place.
    void playMovie(const std::string& file) { moviePlaying_ = file; }
    const std::string& moviePlaying() const { return moviePlaying_; }
    /// Set by a frontend that really opens links; false when the system could not take it.
    std::function<bool(const std::string&)> linkOpener;

    // --- pointer events to controls ---------------------------------------------------------
    enum class PointerPhase { Down, Drag, Up };
    /// Queues an event for `target`'s behaviours; the next frame hands it over first thing,
    /// so a control sees the same order whenever the frontend polled its window.
    void pointerEvent(GameObject* target, PointerPhase phase, const PointerEvent& e);
    /// Hands the queued events over now, in the order they came (frame() does this first).
    /// Tests of one control call it to see an event's effect without running a frame.
    void deliverPointerEvents();

    // --- used by the platform ----------------------------------------------------------------
    void activate(GameObject* obj);            ///< gives a built object its first moments
    void registerBehaviour(Behaviour* b);
    void noteComposition() { ++composition_; }  ///< a component joined an object
    /// A component became active and enabled: a behaviour waiting for its start may start now.
    void noteActivation() { ++activations_; }
    /// Moves a scene object from one tag's index to its new tag's (GameObject::setTag).
    void retag(GameObject* obj, const std::string& oldTag);
    int layerByName(std::string_view name) const;
    std::string_view layerName(int layer) const;
    /// The data of a scene file as the dump and tools see it.
    Value dumpScene() const;
    /// The loop calls this between physics hooks and contact events (set by the physics scene).
    std::function<void()> physicsStepper;

private:
    struct TimedCall {
        Ref<Behaviour> target;
        std::string method;
        double due;
        float rate;  // < 0 for once; -2 once cancelled or spent
        long long order;
        Ref<GameObject> doomed;  // a delayed destroy when the method is empty
    };
    struct RunningRoutine {
        Ref<Behaviour> owner;
        Routine::Handle handle;
        long long lastResumeFrame = 0;
    };
    struct BuildContext;

    GameObject* build(const Value& data, GameObject* parent, BuildContext& ctx);
    void applyFields(BuildContext& ctx);
    std::vector<GameObject*> buildAll(const Value& data, GameObject* parent, bool prototype, const GameObject* cloneOf = nullptr);
    void runStarts();
    PhysicsScene& makePhysics();
    Ocean& makeOcean();
    template <class F>
    void forEachLive(int pass, F f);
    void refreshPassLists();
    static unsigned char passHook(int pass);  ///< the behaviour's hook bit of a loop pass
    void runRoutines();
    void runTimedCalls();
    void endOfFrame();
    void flushDestroyed();
    void applySceneLoad();
    bool resumeRoutine(RunningRoutine& r);

    WorldOptions opts_;
    Time time_;
    Log log_;
    Random random_;
    AudioSystem audio_;
    TweenSystem tweens_;
    PathTweenSystem pathTweens_;
    Input input_;
    TypeRegistry types_;
    std::unique_ptr<Prefs> prefs_;
    std::unique_ptr<PhysicsScene> physics_;
    std::unique_ptr<Ocean> ocean_;
    Ads ads_{&time_};
    MaterialLibrary materials_;
    GuiLabels gui_;
    Binnacle binnacle_;
    std::vector<Camera*> activeCameras_;
    std::unique_ptr<Settings> settings_;
    std::unique_ptr<Network> network_;
    std::unique_ptr<Http> http_;
    std::unique_ptr<BundleCache> bundles_;

    std::vector<std::unique_ptr<GameObject>> objects_;
    unsigned composition_ = 0;
    unsigned sceneLoads_ = 0;
    uint64_t id_;
    // Scene objects by tag, each list in objects_ order (creation order), so a tag lookup
    // reads only its own objects and still finds the same first one as a scan would.
    std::map<std::string, std::vector<GameObject*>, std::less<>> tagged_;
    void indexTag(GameObject* obj);
    std::vector<std::unique_ptr<GameObject>> prototypes_;
    std::vector<Behaviour*> behaviours_;
    std::vector<Behaviour*> waitingStart_;  // those of behaviours_ not yet started, in its order
    // Per loop pass (physics step, update, late update, GUI): the behaviours of behaviours_,
    // in its order, that have not shown the pass's hook to be the empty one. Built again at the
    // start of a pass after behaviours came, went or found a hook empty.
    static constexpr int kPasses = 4;
    std::vector<Behaviour*> passLists_[kPasses];
    bool passListsStale_ = true;
    // Start passes look again only when a behaviour joined or something became active since
    // the last pass looked: otherwise every waiting behaviour is as it was.
    unsigned activations_ = 0;
    unsigned activationsSeen_ = 0;
    bool newWaiting_ = false;
    std::vector<TimedCall> timedCalls_;
    long long timedOrder_ = 0;
    std::vector<RunningRoutine> routines_;
    std::vector<GameObject*> toDestroy_;
    std::vector<Component*> componentsToDestroy_;
    struct QueuedPointer {
        GameObject* target;
        PointerPhase phase;
        PointerEvent event;
    };
    std::vector<QueuedPointer> pointerQueue_;
    std::string sceneName_;
    std::string pendingScene_;
    double physicsAccumulator_ = 0;
    bool inFrame_ = false;
    struct Resuming {
        const Behaviour* owner;
        bool stopped;  // stopRoutines was called for its owner while it ran
    };
    std::vector<Resuming> resuming_;
    mutable std::map<std::string, Value, std::less<>> templateCache_;
    std::vector<std::string> linksOpened_;
    std::string moviePlaying_;
};

}  // namespace tw
