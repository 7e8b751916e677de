/*
 * Builds a game world from JSON data, runs its behaviours frame by frame and tears its objects
 * down again. Scene and template data pass through build, which creates the objects and queues
 * their component data; applyFields then fills the fields in and activate makes the result live.
 * frame advances the clocks and runs starts, physics, updates, routines, timed calls, tweens, late
 * updates and GUI in a fixed order. Destruction and scene changes asked for during a frame are
 * only marked until endOfFrame carries them out, so the raw pointers in the behaviour, tag and
 * pointer-event lists stay usable while the frame runs.
 */
#include "platform/Behaviour.h"
#include "platform/World.h"

#include <algorithm>
#include <filesystem>

#include "platform/AssetDir.h"
#include "platform/BundleCache.h"
#include "platform/FieldReader.h"
#include "platform/Http.h"
#include "platform/LinkOpener.h"
#include "platform/Network.h"
#include "platform/Settings.h"
#include "platform/MemoryPrefs.h"
#include "platform/Ocean.h"
#include "platform/PhysicsScene.h"
#include "platform/Prefs.h"
#include "platform/SqlitePrefs.h"
#include "platform/UiLayout.h"

namespace tw {

namespace {
// The world constructed last, or null once that one is gone. An earlier world does not become
// current again when a later one is destroyed.
World* gCurrent = nullptr;

// Layers by number, as scene files name them.
const char* const kLayerNames[] = {"Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI", "", "",
                                   "Radar", "Invisible"};
}  // namespace

// --- construction ------------------------------------------------------------------------

namespace {
// Incremented before use, so the first world gets id 1.
uint64_t gWorldsMade = 0;
}  // namespace

World::World(WorldOptions opts) : opts_(std::move(opts)), random_(opts_.seed), id_(++gWorldsMade) {
    log_.setEcho(opts_.echoLog);
    // Settled before anything else, because the settings, template and scene paths are made by
    // appending to it.
    if (opts_.assetDir.empty()) opts_.assetDir = defaultAssetDir();
    if (opts_.memoryPrefs) {
        // On this branch dataDir keeps whatever the options gave, possibly nothing; bundles()
        // handles the empty case.
        prefs_ = std::make_unique<MemoryPrefs>();
    } else {
        if (opts_.dataDir.empty()) opts_.dataDir = defaultDataDir();
        std::error_code ec;
        // The error-code overload reports a file-system failure through ec instead of throwing out
        // of the constructor.
        std::filesystem::create_directories(opts_.dataDir, ec);
        prefs_ = std::make_unique<SqlitePrefs>(opts_.dataDir + "/prefs.sqlite", log_);
    }
    registerPlatformTypes(types_);
    // Sound counts as heard unless the main camera has an AudioListener that is switched off: with
    // no camera, or no listener on it, the answer is true. The camera is looked up again at each
    // call, so a change of camera needs no notice here.
    audio_.setListenerProvider(
        [](void* ctx) {
            auto* w = static_cast<World*>(ctx);
            GameObject* cam = w->mainCamera();
            if (!cam) return true;
            Component* l = cam->getComponentByType("AudioListener");
            return !l || l->isActiveAndEnabled();
        },
        this);
    gCurrent = this;
}

World::~World() {
    // The HTTP worker stops first: pending fetches end as cancelled, nothing runs behind us.
    bundles_.reset();
    // Goes after bundles_, which was constructed on top of this client.
    http_.reset();
    // Objects first (their components may still reach services), then services.
    for (auto& o : objects_) o->destroyed_ = true;
    // Coroutine frames go while objects_ still holds their owners, since locals destroyed with a
    // frame may reach the owner.
    for (auto& r : routines_) r.handle.destroy();
    routines_.clear();
    objects_.clear();
    prototypes_.clear();
    physics_.reset();
    // The test keeps the end of an older world from clearing a newer one that has since become
    // current.
    if (gCurrent == this) gCurrent = nullptr;
}

World* World::current() { return gCurrent; }

// Takes ownership and frees the previous store, so references to the old one must not be kept. A
// null store is tolerated by frame, which then skips the batch.
void World::setPrefs(std::unique_ptr<Prefs> p) { prefs_ = std::move(p); }

// Replaces an existing scene. The reference holds until the next call or until loadSceneNow drops
// the physics of the old scene.
PhysicsScene& World::makePhysics() {
    physics_ = std::make_unique<PhysicsScene>(*this);
    return *physics_;
}

// Like makePhysics, replaces what was there; loadSceneNow resets it, so an ocean lasts for one
// scene at most.
Ocean& World::makeOcean() {
    ocean_ = std::make_unique<Ocean>();
    return *ocean_;
}

// Loaded on first use and kept from then on, so later edits to settings.json are not picked up by
// this world.
Settings& World::settings() {
    if (!settings_) {
        settings_ = std::make_unique<Settings>();
        settings_->loadFile(opts_.assetDir + "/settings.json", log_);
    }
    return *settings_;
}

Http& World::http() {
    if (!http_) {
        Settings& s = settings();
        HttpOptions o;
        // The defaults in HttpOptions serve as the fallback values. Both time-outs are read when
        // the client is made, so changing a setting afterwards does not alter a client that
        // exists.
        o.connectTimeoutMs = s.getMilliseconds(Settings::kConnectTimeout, o.connectTimeoutMs);
        o.timeoutMs = s.getMilliseconds(Settings::kTimeout, o.timeoutMs);
        http_ = std::make_unique<Http>(o, &log_);
    }
    return *http_;
}

Network& World::network() {
    if (!network_) network_ = std::make_unique<Network>();
    return *network_;
}

// Blocks until pending fetches end, and does not create a client just to find it idle. With
// time-outs of 5000 and 10000 ms the wait is bounded by 5 + 10 + 1 = 16 seconds.
void World::finishFetches() {
    if (!http_ || http_->pending() == 0) return;
    const HttpOptions& o = http_->options();
    // The worker ends every fetch within its time-outs; a second more covers the hand-over.
    http_->waitIdle((o.connectTimeoutMs + o.timeoutMs) / 1000.0 + 1);
}

BundleCache& World::bundles() {
    // Creates the HTTP client too, if nothing has used it yet. With no data folder the cache gets
    // an empty path rather than "/bundles", which would point at the root of the disk.
    if (!bundles_) bundles_ = std::make_unique<BundleCache>(http(), opts_.dataDir.empty() ? std::string() : opts_.dataDir + "/bundles", &log_);
    return *bundles_;
}

namespace {
// Shared by the ocean and component readers so that both warn in the same words. Numbers go
// through Value's JSON writer, which keeps them in the notation of the scene file.
std::string outsideRange(std::string_view name, const std::string& of, double was, double now) {
    auto number = [](double d) { return Value(d).toJson(); };
    return "scene field \"" + std::string(name) + "\" of " + of + " is " + number(was) + ", outside its range; using " +
           number(now);
}

// The scene's "ocean" member, read like a component's fields.
class OceanFieldReader : public FieldReader {
public:
    // Keeps references to both arguments, so it must not outlive them; configureOcean uses it as a
    // temporary within one statement.
    OceanFieldReader(Log& log, const Value& data) : log_(log), data_(data) {}
    const Value* get(std::string_view name) const override { return data_.find(name); }
    // The ocean has no fields that refer to objects, clips or materials, so these three lookups
    // give null.
    GameObject* resolve(const Value&) override { return nullptr; }
    AudioClip* clip(const Value&) override { return nullptr; }
    Material* material(const Value&) override { return nullptr; }
    void clamped(std::string_view name, double was, double now) override {
        log_.warning(outsideRange(name, "the ocean", was, now));
    }

private:
    Log& log_;
    const Value& data_;
};
}  // namespace

// An explicit "waves" list takes precedence, and "defaultWaves" is then not looked at. Most
// members fall back to the ocean's current value when absent.
void World::configureOcean(const Value& v) {
    Ocean& o = ocean();
    if (const Value* waves = v.find("waves")) {
        std::vector<OceanWave> list;
        const auto& given = waves->asArray();
        if (given.size() > static_cast<size_t>(Ocean::kMaxWaves))
            log_.warning("scene field \"waves\" of the ocean lists " + std::to_string(given.size()) +
                         " waves, outside its range; using the first " + std::to_string(Ocean::kMaxWaves));
        for (const auto& w : given) {
            if (list.size() == static_cast<size_t>(Ocean::kMaxWaves)) break;
            // Starts from the defaults of OceanWave, so a wave entry may leave out what it does
            // not change. A direction with fewer than two numbers counts as left out.
            OceanWave ow;
            auto& d = w["direction"].asArray();
            if (d.size() >= 2) ow.direction = {d[0].asFloat(), d[1].asFloat()};
            ow.wavelength = w["wavelength"].asFloat(ow.wavelength);
            ow.amplitude = w["amplitude"].asFloat(ow.amplitude);
            ow.steepness = w["steepness"].asFloat(ow.steepness);
            ow.speed = w["speed"].asFloat(ow.speed);
            ow.phase = w["phase"].asFloat(ow.phase);
            list.push_back(ow);
        }
        o.setWaves(std::move(list));
    } else if (v.find("defaultWaves")) {
        // Preset before the reader is asked for a value between 1 and kMaxWaves.
        int count = 8;
        OceanFieldReader(log_, v).field("defaultWaves", count, 1, Ocean::kMaxWaves);
        o.setDefaultWaves(count);
    }
    if (const Value* w = v.find("wind")) {
        auto& a = w->asArray();
        // "windSpeed" is read only together with a "wind" of at least two numbers; on its own it
        // has no effect.
        if (a.size() >= 2) o.setWind({a[0].asFloat(), a[1].asFloat()}, v["windSpeed"].asFloat(o.windSpeed()));
    }
    o.setWaveScale(v["waveScale"].asFloat(o.waveScale()));
    o.setChoppinessScale(v["choppinessScale"].asFloat(o.choppinessScale()));
    o.setSeaLevel(v["seaLevel"].asFloat(o.seaLevel()));
    // Unlike the members above, this one does not fall back to the current state: leaving it out
    // switches the ocean on.
    o.setEnabled(v["enabled"].asBool(true));
}

// Repeating a call with the same state changes nothing, so a camera is listed once at most. The
// list keeps the order in which cameras became active.
void World::setCameraActive(Camera* c, bool active) {
    auto it = std::find(activeCameras_.begin(), activeCameras_.end(), c);
    if (active && it == activeCameras_.end()) activeCameras_.push_back(c);
    if (!active && it != activeCameras_.end()) activeCameras_.erase(it);
}

// --- objects ---------------------------------------------------------------------------------

GameObject* World::createObject(std::string name, GameObject* parent) {
    // The object joins objects_ before it is indexed and parented, so the world owns it from the
    // start. live_ is set after parenting, and the activation refresh comes last so that it sees
    // the final parent.
    objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    ++composition_;
    GameObject* g = objects_.back().get();
    indexTag(g);
    if (parent) g->setParent(parent, false);
    g->live_ = true;
    g->refreshActivation();
    return g;
}

// Both lists hold plain pointers, which flushDestroyed must take out before the component is
// freed. Order in behaviours_ is the order in which the passes call them. The two flags make
// runStarts look at the newcomer and forEachLive rebuild its lists.
void World::registerBehaviour(Behaviour* b) {
    behaviours_.push_back(b);
    waitingStart_.push_back(b);
    newWaiting_ = true;
    passListsStale_ = true;
}

void World::destroy(GameObject* obj, float delay) {
    // Prototypes are refused because they live in prototypes_, outside the lists that
    // flushDestroyed cleans up.
    if (!obj || obj->destroyed_ || obj->isPrototype_) return;
    if (delay > 0) {
        // A delayed destroy is a timed call that destroys instead of calling a method.
        timedCalls_.push_back({nullptr, {}, time_.time + delay, -1, timedOrder_++, obj});
        return;
    }
    // Only marks the object and its descendants; memory is released by flushDestroyed. An explicit
    // stack replaces recursion, so a deep hierarchy does not use up the call stack. A branch that
    // is already marked is skipped, which keeps an object from being queued twice.
    std::vector<GameObject*> stack{obj};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        if (g->destroyed_) continue;
        g->destroyed_ = true;
        toDestroy_.push_back(g);
        for (GameObject* c : g->children_) stack.push_back(c);
    }
}

void World::destroy(Component* c) {
    // Once: a second request would reach the component after it is gone.
    if (c && std::find(componentsToDestroy_.begin(), componentsToDestroy_.end(), c) == componentsToDestroy_.end())
        componentsToDestroy_.push_back(c);
}

void World::dontDestroyOnLoad(GameObject* obj) {
    if (!obj) return;
    if (obj->parent_) obj->setParent(nullptr, true);  // only root objects survive
    // loadSceneNow tests this flag on root objects only, so the children of a survivor stay with
    // it without being flagged.
    obj->survivor_ = true;
}

GameObject* World::find(std::string_view name) const {
    // A plain name matches an active object at any depth. With a path, only a root may match the
    // first part: "Ship/Deck/Lamp" has its slash at 4, so the root must be "Ship" and "Deck/Lamp"
    // goes to findChild. If that root lacks the child, the search moves on to the next root of the
    // same name.
    size_t slash = name.find('/');
    for (auto& o : objects_) {
        if (o->destroyed_ || !o->activeInHierarchy()) continue;
        if (slash == std::string_view::npos) {
            if (o->name_ == name) return o.get();
        } else if (!o->parent_ && o->name_ == name.substr(0, slash)) {
            GameObject* c = o->findChild(name.substr(slash + 1));
            if (c && c->activeInHierarchy()) return c;
        }
    }
    return nullptr;
}

// Unlike find, this also returns inactive objects, and it compares the whole name without treating
// a slash as a path.
GameObject* World::findAny(std::string_view name) const {
    for (auto& o : objects_)
        if (!o->destroyed_ && o->name_ == name) return o.get();
    return nullptr;
}

// Appending is enough for a new object, because it is younger than those already listed and the
// lists are kept in creation order. An object whose tag changes later must go through retag
// instead.
void World::indexTag(GameObject* obj) { tagged_[obj->tag_].push_back(obj); }

// Expects tag_ to hold the new tag already, with the old one passed in, since the old list can no
// longer be found from the object.
void World::retag(GameObject* obj, const std::string& oldTag) {
    if (auto it = tagged_.find(oldTag); it != tagged_.end()) std::erase(it->second, obj);
    if (obj->destroyed_) return;  // lookups skip it from now on anyway
    auto& list = tagged_[obj->tag_];
    // Serials grow with creation, which is the order of objects_.
    auto at = std::upper_bound(list.begin(), list.end(), obj,
                               [](const GameObject* a, const GameObject* b) { return a->serial() < b->serial(); });
    // In a list with serials 3, 7 and 9, an object with serial 8 goes in before 9. Lookups by tag
    // therefore give the same order whether a tag was set at creation or later.
    list.insert(at, obj);
}

// The oldest active object with the tag wins. Marked objects stay listed until flushDestroyed
// runs, hence the check for them.
GameObject* World::findWithTag(std::string_view tag) const {
    auto it = tagged_.find(tag);
    if (it == tagged_.end()) return nullptr;
    for (GameObject* o : it->second)
        if (!o->destroyed_ && o->activeInHierarchy()) return o;
    return nullptr;
}

std::vector<GameObject*> World::findAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    auto it = tagged_.find(tag);
    if (it == tagged_.end()) return out;
    for (GameObject* o : it->second)
        if (!o->destroyed_ && o->activeInHierarchy()) out.push_back(o);
    return out;
}

// Looked up at each call, so disabling or destroying the camera object makes the next tagged one
// take over at once.
GameObject* World::mainCamera() const { return findWithTag("MainCamera"); }

int World::layerByName(std::string_view name) const {
    for (int i = 0; i < static_cast<int>(std::size(kLayerNames)); ++i)
        if (name == kLayerNames[i]) return i;
    // An unknown name falls back to layer 0, "Default".
    return 0;
}

std::string_view World::layerName(int layer) const {
    // A number outside the table and an unnamed layer inside it both give an empty name.
    if (layer >= 0 && layer < static_cast<int>(std::size(kLayerNames))) return kLayerNames[layer];
    return "";
}

// --- building objects from data -----------------------------------------------------------------

struct World::BuildContext {
    // One component whose fields still have to be read. The data is held by value because the
    // merged data in build is a local that is gone by the time applyFields runs.
    struct Pending {
        Component* component;
        Value data;
        GameObject* root;
    };
    std::vector<Pending> pending;
    // The last entry is the top of the tree being built, where references are looked up first.
    std::vector<GameObject*> roots;
    // When set, the objects go to prototypes_ and stay out of the tag index, the behaviour lists
    // and activation.
    bool prototype = false;
};

namespace {
// The scene file's object, with a template's data underneath it when it names one.
Value mergeTemplate(const Value& templ, const Value& over) {
    // A copy of the template's members, changed in place and returned; the prototype's own recipe
    // must stay as it is for later uses. Setting an existing key keeps its position, and a new key
    // goes to the end.
    Value::Object out = templ.asObject();
    auto set = [&](const std::string& k, const Value& v) {
        for (auto& [key, val] : out)
            if (key == k) { val = v; return; }
        out.emplace_back(k, v);
    };
    // Members apply in the order the scene file gives them. Components listed before "overrides"
    // can therefore be changed by it, while those listed after it are simply added.
    for (const auto& [k, v] : over.asObject()) {
        // Dropping the key means a merged recipe does not name a template at its own level, so
        // copying the object later does not merge the template a second time.
        if (k == "template") continue;
        if (k == "overrides") {
            // Field overrides per component type: merged into the template's component.
            Value::Array comps;
            for (auto& [key, val] : out)
                if (key == "components") comps = val.asArray();
            // Each override goes to the first component of the same type. If the template has
            // {type: Lamp, enabled: true, range: 5} and the override is {type: Lamp, range: 9},
            // the result keeps enabled and has range 9. An override without a matching component
            // becomes a component of its own.
            for (const auto& ov : v.asArray()) {
                bool merged = false;
                for (auto& c : comps) {
                    if (c["type"].asString() != ov["type"].asString()) continue;
                    // Works on a copy and puts it back as a new Value: copies of a Value share
                    // their object through a shared_ptr, so the template's component is the same
                    // object as this one.
                    Value::Object obj = c.asObject();
                    for (const auto& [fk, fv] : ov.asObject()) {
                        bool found = false;
                        for (auto& [ck, cv] : obj)
                            if (ck == fk) { cv = fv; found = true; }
                        if (!found) obj.emplace_back(fk, fv);
                    }
                    c = Value(std::move(obj));
                    merged = true;
                    break;
                }
                if (!merged) comps.push_back(ov);
            }
            set("components", Value(std::move(comps)));
        } else if (k == "components" || k == "children") {
            // Lists are joined, not replaced, with the template's entries first. Two template
            // children and one in the scene file give three; a scene object cannot remove any this
            // way.
            Value::Array all;
            for (auto& [key, val] : out)
                if (key == k) all = val.asArray();
            for (const auto& e : v.asArray()) all.push_back(e);
            set(k, Value(std::move(all)));
        } else {
            set(k, v);
        }
    }
    return Value(std::move(out));
}

Vec3 vec3Of(const Value& v, Vec3 def) {
    // A missing member, a non-array or fewer than three elements gives the default; elements past
    // the third are ignored.
    auto& a = v.asArray();
    return a.size() >= 3 ? Vec3{a[0].asFloat(), a[1].asFloat(), a[2].asFloat()} : def;
}

// Tries the root's own name, then its descendants, then the rest of a path that begins with the
// root. Inactive objects are not filtered out here.
GameObject* findInTree(GameObject* root, std::string_view name) {
    if (root->name() == name) return root;
    if (GameObject* c = root->findChild(name)) return c;
    // A path that starts with the tree's own root ("@Ship/Deck/Lamp" inside "Ship") stays in
    // this tree, even when another object of the scene carries the same name.
    size_t slash = name.find('/');
    if (slash != std::string_view::npos && name.substr(0, slash) == root->name())
        if (GameObject* c = root->findChild(name.substr(slash + 1))) return c;
    return nullptr;
}

// Turns scene data into the pointers and values a component's fields need. It refers to data owned
// by the pending entry and lives for one step of applyFields.
class SceneFieldReader : public FieldReader {
public:
    SceneFieldReader(World& w, const Value& data, GameObject* root, const Component* c)
        : w_(w), data_(data), root_(root), component_(c) {}
    const Value* get(std::string_view name) const override { return data_.find(name); }
    GameObject* resolve(const Value& ref) override {
        // An object with a "template" member refers to the prototype itself, which gets loaded now
        // if it has not been used yet.
        if (ref.isObject()) {
            if (const Value* t = ref.find("template")) return w_.prototype(t->asString());
            return nullptr;
        }
        const std::string& s = ref.asString();
        // An empty reference means none was intended, so it gives null without the warning that a
        // wrong name gets. Values that are not strings end here too.
        if (s.empty()) return nullptr;
        std::string_view name = s;
        if (name.front() == '@') name.remove_prefix(1);
        // The component's own tree is searched first, so that two ships built from one template
        // each find their own "Deck" and not the first one in the scene.
        if (root_)
            if (GameObject* g = findInTree(root_, name)) return g;
        if (GameObject* g = w_.findAny(name)) return g;
        // "Parent/Child" across the scene.
        size_t slash = name.find('/');
        // Reached only when no object carries the full text as its name. "Harbour/Crane" then
        // looks for "Harbour" anywhere in the scene and for "Crane" below it.
        if (slash != std::string_view::npos)
            if (GameObject* p = w_.findAny(name.substr(0, slash)))
                if (GameObject* c = p->findChild(name.substr(slash + 1))) return c;
        w_.log().warning("scene reference to a missing object: " + s);
        return nullptr;
    }
    AudioClip* clip(const Value& v) override {
        // A plain string names the clip; the object form below can also give its length, which is
        // 1 if left out.
        if (v.isString()) return v.asString().empty() ? nullptr : w_.audio().clip(v.asString());
        if (v.isObject()) return w_.audio().clip(v["name"].asString(), v["length"].asFloat(1));
        return nullptr;
    }
    Material* material(const Value& v) override { return w_.materials().fromData(v); }
    void clamped(std::string_view name, double was, double now) override {
        w_.log().warning(
            outsideRange(name, data_["type"].asString() + " on " + component_->gameObject()->name(), was, now));
    }

private:
    World& w_;
    const Value& data_;
    GameObject* root_;
    const Component* component_;
};
}  // namespace

// Creates one object and, by recursion, its children, but leaves the fields unset and the tree not
// yet live. Callers must follow with applyFields and, except for prototypes, activate. Null means
// that the template was missing.
GameObject* World::build(const Value& dataIn, GameObject* parent, BuildContext& ctx) {
    Value data = dataIn;
    if (const Value* t = dataIn.find("template")) {
        const std::string& tn = t->asString();
        // May load and build the prototype at this point. That happens in a context of its own, so
        // the pending list and roots of this build are not disturbed.
        GameObject* proto = prototype(tn);
        if (!proto) {
            log_.error("scene object names a missing template: " + tn);
            return nullptr;
        }
        data = mergeTemplate(proto->recipe(), dataIn);
    }
    auto obj = std::make_unique<GameObject>(*this, data["name"].isString() ? data["name"].asString() : "GameObject");
    GameObject* g = obj.get();
    g->isPrototype_ = ctx.prototype;
    // The merged data is kept, not the scene's short form, because instantiate rebuilds copies
    // from it.
    g->setRecipe(data);
    // Stored before its children are built, so a parent precedes its children in the list.
    if (ctx.prototype)
        prototypes_.push_back(std::move(obj));
    else
        objects_.push_back(std::move(obj));
    ++composition_;
    if (parent) g->setParent(parent, false);
    // The first object of a tree becomes its root even when it is built under an existing parent,
    // because the list is empty then. Its children find the list filled and have a parent, so they
    // add nothing.
    if (ctx.roots.empty() || !parent) ctx.roots.push_back(g);
    GameObject* root = ctx.roots.back();
    if (data["tag"].isString()) g->tag_ = data["tag"].asString();
    // Must follow the tag assignment above, since the index files the object under the tag it has
    // now.
    if (!ctx.prototype) indexTag(g);
    // Accepts a layer name or a number; without the member the object keeps its initial layer.
    if (const Value* l = data.find("layer")) g->layer_ = l->isString() ? layerByName(l->asString()) : l->asInt();
    g->activeSelf_ = data["active"].asBool(true);
    g->refreshHierarchyFlag();
    g->transform_.setLocalPosition(vec3Of(data["position"], {}));
    g->transform_.setLocalRotation(Quat::euler(vec3Of(data["rotation"], {})));
    g->transform_.setLocalScale(vec3Of(data["scale"], Vec3::one()));
    if (data["survive"].asBool(false)) g->survivor_ = true;
    for (const auto& c : data["components"].asArray()) {
        const std::string& type = c["type"].asString();
        auto comp = types_.create(type);
        if (!comp) {
            log_.error("scene component of unknown type: " + type + " on " + g->name());
            // The rest of the object is still built, so one unknown type does not cost the whole
            // scene.
            continue;
        }
        comp->enabled_ = c["enabled"].asBool(true);
        Component* raw = comp.get();
        // The owner is set before registration and before the fields are read, as both lead to
        // code that asks the component for its object.
        raw->owner_ = g;
        g->components_.push_back(std::move(comp));
        ++composition_;
        // A prototype's behaviours stay unregistered, so runStarts and the passes do not come
        // across them.
        if (!ctx.prototype)
            if (auto b = componentAs<Behaviour>(raw)) registerBehaviour(b);
        // Reading is put off because a field may name an object that comes later in the data.
        ctx.pending.push_back({raw, c, root});
    }
    // A child whose template is missing has been logged by its own call and is left out; its
    // siblings are still built.
    for (const auto& ch : data["children"].asArray()) build(ch, g, ctx);
    return g;
}

// Runs when the objects of the whole batch exist, so references work forwards and backwards. A
// template reference met here builds its prototype in a separate context, so the pending list does
// not grow under the loop.
void World::applyFields(BuildContext& ctx) {
    for (auto& p : ctx.pending) {
        SceneFieldReader r(*this, p.data, p.root, p.component);
        p.component->fields(r);
    }
}

std::vector<GameObject*> World::buildAll(const Value& data, GameObject* parent, bool prototype, const GameObject*) {
    BuildContext ctx;
    ctx.prototype = prototype;
    std::vector<GameObject*> built;
    auto one = [&](const Value& v) {
        // Each top-level entry starts with no root, so references in one tree are not looked up in
        // the tree before it.
        ctx.roots.clear();
        if (GameObject* g = build(v, parent, ctx)) built.push_back(g);
    };
    if (data.isArray())
        for (const auto& v : data.asArray()) one(v);
    else
        one(data);
    // Fields of the whole batch are filled in before the first activation, so a behaviour that
    // becomes active finds its own fields and those of its neighbours set.
    applyFields(ctx);
    if (!prototype)
        for (GameObject* g : built) activate(g);
    return built;
}

void World::activate(GameObject* obj) {
    std::vector<GameObject*> stack{obj};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        // The whole subtree is marked live first, so that the one refresh from the top meets no
        // member that is still being built.
        g->live_ = true;
        for (GameObject* c : g->children_) stack.push_back(c);
    }
    obj->refreshActivation();
}

// Takes an array of objects or a single one and returns the top-level objects that could be built,
// which may be fewer than were asked for.
std::vector<GameObject*> World::spawn(const Value& objects, GameObject* parent) {
    return buildAll(objects, parent, false);
}

bool World::templateExists(std::string_view name) const {
    if (templateCache_.count(std::string(name))) return true;
    std::error_code ec;  // a name too long or a folder without permission is "not there", not a crash
    return std::filesystem::exists(opts_.assetDir + "/templates/" + std::string(name) + ".json", ec);
}

GameObject* World::prototype(std::string_view templateName) {
    // The parent test matters because a child made from a template inherits that template's
    // "__template" entry through the merged recipe. Without the test such a child could be
    // returned in place of the real prototype.
    for (auto& p : prototypes_)
        if (!p->parent_ && p->recipe()["__template"].asString() == templateName) return p.get();
    std::string err;
    std::string path = opts_.assetDir + "/templates/" + std::string(templateName) + ".json";
    std::error_code ec;
    // Failures are not remembered, so each request for a missing template looks at the disk and
    // logs again.
    if (!std::filesystem::exists(path, ec)) {
        log_.error("template not found: " + std::string(templateName) + (ec ? " (" + ec.message() + ")" : ""));
        return nullptr;
    }
    Value v = Value::loadJsonFile(path, &err);
    // Valid JSON that is not an object, such as a bare list, is refused as well; in that case err
    // is empty and the path is logged.
    if (!err.empty() || !v.isObject()) {
        log_.error("template could not be read: " + (err.empty() ? path : err));
        return nullptr;
    }
    Value::Object o = v.asObject();
    // Marks the recipe so that the search at the top finds this prototype next time. If the
    // template builds on another one, this entry replaces the inherited marker in the merge.
    o.emplace_back("__template", std::string(templateName));
    bool hasName = false;
    for (auto& [k, val] : o)
        if (k == "name") hasName = true;
    // Added only when the file gives no name, so that a name in the file is kept.
    if (!hasName) o.emplace_back("name", std::string(templateName));
    auto built = buildAll(Value(std::move(o)), nullptr, true);
    return built.empty() ? nullptr : built.front();
}

// Rebuilds the object from its recipe, so changes made to components since it was built are not
// carried over. Objects from createObject have no recipe and are replaced by a bare object of the
// same name.
GameObject* World::instantiate(const GameObject* original, Vec3 position, Quat rotation, GameObject* parent) {
    if (!original) return nullptr;
    if (original->recipe().isNull()) {
        log_.warning("copy of an object built in code has no components: " + original->name());
        return createObject(original->name(), parent);
    }
    // Copies are named after their original plus "(Clone)", so logs and dumps tell them apart.
    Value::Object data = original->recipe().asObject();
    // Name and active state come from the live object. A copy of "Crate" becomes "Crate(Clone)",
    // and a copy of that copy "Crate(Clone)(Clone)".
    for (auto& [k, v] : data) {
        if (k == "name") v = original->name() + "(Clone)";
        if (k == "active") v = original->activeSelf();
    }
    return instantiateData(Value(std::move(data)), position, rotation, parent);
}

GameObject* World::instantiateData(const Value& dataIn, Vec3 position, Quat rotation, GameObject* parent) {
    if (!dataIn.isObject()) {
        log_.error("object data to build is not an object");
        return nullptr;
    }
    Value::Object data = dataIn.asObject();
    // A copy does not inherit survival across scenes; it has to be given that with
    // dontDestroyOnLoad.
    for (auto& [k, v] : data)
        if (k == "survive") v = false;
    BuildContext ctx;
    GameObject* g = build(Value(std::move(data)), parent, ctx);
    if (!g) return nullptr;
    // The pose is set after parenting and before fields and activation, so components see the
    // final place. With a parent, the setters for the overall pose convert it; a root has none to
    // convert against, so the local setters do.
    if (parent) {
        g->transform().setPosition(position);
        g->transform().setRotation(rotation);
    } else {
        g->transform().setLocalPosition(position);
        g->transform().setLocalRotation(rotation);
    }
    applyFields(ctx);
    activate(g);
    return g;
}

// The copy appears where the original is but as a root object, even if the original has a parent.
GameObject* World::instantiate(const GameObject* original) {
    if (!original) return nullptr;
    return instantiate(original, original->transform().position(), original->transform().rotation(), nullptr);
}

GameObject* World::instantiate(std::string_view templateName, Vec3 position, Quat rotation, GameObject* parent) {
    // A missing template gives a null prototype, which the overload called here turns into a null
    // result.
    return instantiate(prototype(templateName), position, rotation, parent);
}

// --- scenes ------------------------------------------------------------------------------------

bool World::sceneExists(std::string_view name) const {
    // Accepts a bare name only: an empty one, one with a slash and one starting with a dot are
    // turned down before the disk is asked. "harbour.v2" passes, as its dot is not in front.
    if (name.empty() || name.find('/') != std::string_view::npos || name.find('.') == 0) return false;
    std::error_code ec;
    return std::filesystem::exists(opts_.assetDir + "/scenes/" + std::string(name) + ".json", ec);
}

// Only notes the name, and the last request of a frame wins. The load takes place in endOfFrame,
// where an empty name means that nothing is pending.
void World::loadScene(std::string name) { pendingScene_ = std::move(name); }

// Within a frame, true means that the scene was queued, not that it is loaded. Otherwise the
// change is complete on return.
bool World::loadSceneNow(const std::string& name) {
    if (!sceneExists(name)) {
        log_.error("scene not found: " + name);
        return false;
    }
    if (inFrame_) {
        // Tearing the scene down under the running loop would pull objects from under it.
        loadScene(name);
        return true;
    }
    std::string err;
    // Read and checked before anything is torn down, so a file that fails leaves the running scene
    // untouched.
    Value scene = Value::loadJsonFile(opts_.assetDir + "/scenes/" + name + ".json", &err);
    if (!err.empty() || !scene.isObject()) {
        log_.error("scene could not be read: " + err);
        return false;
    }
    // Everything but the survivors goes.
    for (auto& o : objects_)
        if (!o->parent_ && !o->survivor_) destroy(o.get());
    // Done at once, so that the old objects are gone before the physics and ocean they may use are
    // dropped.
    flushDestroyed();
    physics_.reset();
    ocean_.reset();
    // Prototype pointers kept from the old scene end here; templates are read from disk again when
    // next needed.
    prototypes_.clear();
    materials_.beginScene();
    sceneName_ = name;
    ++sceneLoads_;
    // Only the time since the load and the owed physics time restart. Game time runs on, so timed
    // calls of survivors keep their due times.
    time_.timeSinceSceneLoad = 0;
    physicsAccumulator_ = 0;
    // Comes before the objects, so that components already find a configured ocean when their
    // fields are read and they become active.
    if (const Value* oc = scene.find("ocean")) configureOcean(*oc);
    buildAll(scene["objects"], nullptr, false);
    return true;
}

void World::applySceneLoad() {
    // The name is taken out before the load starts, so a request made by an object of the new
    // scene is kept for the next end of frame. The explicit clear is needed because a moved-from
    // string has no guaranteed content.
    std::string name = std::move(pendingScene_);
    pendingScene_.clear();
    loadSceneNow(name);
}

// --- deferred work --------------------------------------------------------------------------------

void World::invoke(Behaviour* b, std::string_view method, float delay, float rate) {
    // The sign of rate selects the kind of call: below zero runs once, zero repeats each frame and
    // above zero is the interval. At game time 10, a delay of 3 and a rate of 2 give runs at 13,
    // 15 and 17. A negative delay counts as none.
    timedCalls_.push_back({b, std::string(method), time_.time + std::max(0.0f, delay), rate, timedOrder_++, nullptr});
}

void World::cancelInvoke(const Behaviour* b, std::string_view method) {
    // Marked instead of erased, because this may be called from a method that runTimedCalls is
    // running and which relies on fixed positions. An empty method name cancels all calls of the
    // behaviour.
    for (auto& c : timedCalls_)
        if (c.target == b && (method.empty() || c.method == method)) c.rate = -2;  // -2: cancelled
}

// A one-time call is marked as spent before its method runs, so it no longer counts when asked
// from inside that method.
bool World::isInvoking(const Behaviour* b, std::string_view method) const {
    for (auto& c : timedCalls_)
        if (c.rate != -2 && c.target == b && (method.empty() || c.method == method)) return true;
    return false;
}

void World::runTimedCalls() {
    // Due calls in due-time order; calls added while running wait for the next frame.
    std::vector<size_t> due;
    // Positions are collected, not pointers, since a method may add calls and make the vector move
    // its contents.
    for (size_t i = 0; i < timedCalls_.size(); ++i)
        if (timedCalls_[i].rate != -2 && timedCalls_[i].due <= time_.time) due.push_back(i);
    // Calls due at the same moment run in the order they were added, which std::sort alone would
    // not keep.
    std::sort(due.begin(), due.end(), [&](size_t a, size_t b) {
        return timedCalls_[a].due != timedCalls_[b].due ? timedCalls_[a].due < timedCalls_[b].due
                                                         : timedCalls_[a].order < timedCalls_[b].order;
    });
    for (size_t i : due) {
        // A copy, because the entry may move in memory while the method runs.
        TimedCall call = timedCalls_[i];
        // Checked again, as a call that ran earlier in this loop may have cancelled this one.
        if (call.rate == -2) continue;
        if (call.rate >= 0) {
            // Counts on from the due time, not from now, so late frames do not add up to a drift.
            // A call due at 10 with rate 0.5 that runs at 11.2 is next due at 10.5 and so runs
            // again in the next frame. For rate 0 the step is the frame's time, or a tiny amount
            // while time stands still.
            timedCalls_[i].due += call.rate > 0 ? call.rate : time_.deltaTime > 0 ? time_.deltaTime : 1e-6;
        } else {
            timedCalls_[i].rate = -2;
        }
        // An empty method marks a delayed destroy; destroy itself copes with an object that is
        // already gone.
        if (call.method.empty()) {
            destroy(call.doomed.get());
            continue;
        }
        // When the target no longer exists, a repeating call ends here instead of coming due for
        // ever.
        if (Behaviour* b = call.target.get()) b->call(call.method);
        else timedCalls_[i].rate = -2;
    }
    // Entries are removed only now, as doing it inside the loop would shift the positions in due.
    timedCalls_.erase(std::remove_if(timedCalls_.begin(), timedCalls_.end(), [](const TimedCall& c) { return c.rate == -2; }),
                      timedCalls_.end());
}

// Returns true when the routine waits again. On false it has finished or was stopped, and the
// caller must destroy the handle.
bool World::resumeRoutine(RunningRoutine& r) {
    r.lastResumeFrame = time_.frameCount;
    // While it runs, the routine is out of routines_; stopRoutines marks it here instead.
    // A stack, because a routine may start another that runs at once.
    resuming_.push_back({r.owner.get(), false});
    r.handle.resume();
    // Read before the pop, which removes the entry that stopRoutines wrote to.
    const bool stopped = resuming_.back().stopped;
    resuming_.pop_back();
    if (stopped || r.handle.done()) return false;
    auto& p = r.handle.promise();
    // A wait in seconds arrives as a length and becomes a point in time here: 1.5 seconds asked
    // for at game time 20 give 21.5. RealSeconds counts on the unscaled clock, so it also ends
    // while the game is paused.
    if (p.pendingSeconds) {
        p.pendingSeconds = false;
        p.wait.until = (p.wait.kind == RoutineWait::Kind::RealSeconds ? time_.unscaledTime : time_.time) + p.wait.seconds;
    }
    return true;
}

void World::startRoutine(Behaviour* owner, Routine r) {
    if (!owner || !r.valid()) return;
    // release hands the coroutine over to this entry, which from here on has to destroy it on each
    // path.
    RunningRoutine rr{owner, r.release(), 0};
    // Runs at once up to its first wait, as a routine started from code expects.
    if (resumeRoutine(rr))
        routines_.push_back(std::move(rr));
    else
        rr.handle.destroy();
}

// Waiting routines are destroyed at once, but a running one cannot be destroyed from inside itself
// and is flagged instead. Emptied entries stay in place because runRoutines may be walking the
// list by position.
void World::stopRoutines(const Behaviour* owner) {
    for (auto& running : resuming_)
        if (running.owner == owner) running.stopped = true;  // ends at its next wait
    for (auto& r : routines_)
        if (r.owner == owner && r.handle) {
            r.handle.destroy();
            r.handle = {};
        }
}

void World::runRoutines() {
    // Routines started during the loop are added behind n and have already run once this frame, so
    // they wait for the next.
    const size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        if (!routines_[i].handle) continue;
        Behaviour* owner = routines_[i].owner.get();
        // Deactivating the object ends its routines for good; they do not resume when it becomes
        // active again.
        if (!owner || !owner->gameObject()->activeInHierarchy()) {
            routines_[i].handle.destroy();  // a routine ends with its object
            routines_[i].handle = {};
            continue;
        }
        if (routines_[i].lastResumeFrame == time_.frameCount) continue;  // at least one frame between resumptions
        auto& w = routines_[i].handle.promise().wait;
        bool ready = false;
        switch (w.kind) {
            case RoutineWait::Kind::NextFrame: ready = true; break;
            // The small tolerance keeps rounding in the summed clock from costing an extra frame.
            case RoutineWait::Kind::GameSeconds: ready = time_.time >= w.until - 1e-9; break;
            case RoutineWait::Kind::RealSeconds: ready = time_.unscaledTime >= w.until - 1e-9; break;
            // A missing condition counts as fulfilled, so the routine does not wait for ever.
            case RoutineWait::Kind::Until: ready = !w.predicate || w.predicate(); break;
        }
        if (!ready) continue;
        // Taken out of the list while it runs. The entry may move if the routine starts another,
        // and with its slot empty stopRoutines cannot destroy a coroutine that is executing.
        RunningRoutine r = routines_[i];
        routines_[i].handle = {};
        if (resumeRoutine(r))
            routines_[i] = r;
        else
            r.handle.destroy();
    }
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](const RunningRoutine& r) { return !r.handle; }),
                    routines_.end());
}

// --- system services ---------------------------------------------------------------------

bool World::openLink(const std::string& url) {
    // Only web links: a link from a downloaded document must not start anything else.
    if (!isWebLink(url)) {
        // The text is also cut to 200 characters, so a very long link does not flood the log. A
        // line break in it shows as a question mark.
        std::string shown;  // control characters would forge log lines
        for (char c : url.substr(0, 200)) shown += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? '?' : c;
        log_.warning("refused to open a link that is not http or https: " + shown);
        return false;
    }
    // Recorded before the handler is asked, so the list also holds links that the handler failed
    // to open. Without a handler the call counts as a success.
    linksOpened_.push_back(url);
    return !linkOpener || linkOpener(url);
}

// --- pointer -----------------------------------------------------------------------------------

void World::pointerEvent(GameObject* target, PointerPhase phase, const PointerEvent& e) {
    // Only queued; handlers run near the start of the next frame, in the order the events came in.
    if (target) pointerQueue_.push_back({target, phase, e});
}

void World::deliverPointerEvents() {
    // Events a handler queues wait for the next frame.
    std::vector<QueuedPointer> queued;
    queued.swap(pointerQueue_);
    for (const QueuedPointer& q : queued) {
        // Checked at delivery: an earlier event may have disabled or destroyed the target.
        GameObject* target = q.target;
        if (target->destroyed_ || !target->activeInHierarchy()) continue;
        // Walks by position and reads the size each time, because a handler may add components to
        // its own object.
        for (size_t i = 0; i < target->components_.size(); ++i) {
            auto b = componentAs<Behaviour>(target->components_[i].get());
            if (!b || !b->isActiveAndEnabled()) continue;
            switch (q.phase) {
                case PointerPhase::Down: b->onPointerDown(q.event); break;
                case PointerPhase::Drag: b->onPointerDrag(q.event); break;
                case PointerPhase::Up: b->onPointerUp(q.event); break;
            }
        }
    }
}

// --- the loop ------------------------------------------------------------------------------------

void World::runStarts() {
    // Nothing new can start unless a behaviour was registered or an object became active since the
    // last look, so most calls end here.
    if (!newWaiting_ && activations_ == activationsSeen_) return;
    // Both marks are updated before the loop, so what an onStart registers or activates is noticed
    // by the next call.
    newWaiting_ = false;
    activationsSeen_ = activations_;
    // Only the behaviours still waiting are looked at, in the order they were registered;
    // one registered by an onStart joins the end and may start in this same pass.
    size_t kept = 0;
    for (size_t i = 0; i < waitingStart_.size(); ++i) {
        Behaviour* b = waitingStart_[i];
        if (b->started_) continue;
        if (!b->gameObject()->destroyed_ && b->isActiveAndEnabled()) {
            // Set before the call, so that onStart cannot be entered twice for one behaviour.
            b->started_ = true;
            b->onStart();
        } else {
            // Packs the remaining ones to the front without disturbing unread entries, as kept
            // does not get ahead of i. With A, B and C waiting and B inactive, A and C start and
            // the list ends up holding just B.
            waitingStart_[kept++] = b;
        }
    }
    waitingStart_.resize(kept);
}

namespace {
// The values index both passLists_ and the table in passHook, so the order of the two must stay
// the same.
enum Pass { kPhysicsPass, kUpdatePass, kLateUpdatePass, kGuiPass };
}  // namespace

unsigned char World::passHook(int pass) {
    static constexpr unsigned char hooks[kPasses] = {Behaviour::kPhysicsStepHook, Behaviour::kUpdateHook,
                                                     Behaviour::kLateUpdateHook, Behaviour::kGuiHook};
    return hooks[pass];
}

// Walks behaviours_ in order, so each pass calls its behaviours in the order they were registered.
void World::refreshPassLists() {
    for (int p = 0; p < kPasses; ++p) {
        passLists_[p].clear();
        for (Behaviour* b : behaviours_)
            if (!(b->unusedHooks_ & passHook(p))) passLists_[p].push_back(b);
    }
    passListsStale_ = false;
}

// Those whose hook is the empty one are not in the pass's list. What joins during a pass waits
// for the next one, as behaviours are only removed at the end of the frame.
template <class F>
void World::forEachLive(int pass, F f) {
    // The lists are rebuilt only at the start of a pass; a change flagged while one runs leaves
    // the list being walked alone.
    if (passListsStale_) refreshPassLists();
    const std::vector<Behaviour*>& list = passLists_[pass];
    const unsigned char hook = passHook(pass);
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = list[i];
        // Tested for each behaviour just before its call, because one called earlier in the pass
        // may have disabled or destroyed it.
        if (!(b->unusedHooks_ & hook) && b->isStarted() && !b->gameObject()->isDestroyed() && b->isActiveAndEnabled()) {
            f(b);
            if (b->unusedHooks_ & hook) passListsStale_ = true;  // its hook was the empty one
        }
    }
}

void World::frame(float dt) {
    // What the frame saves reaches the disk in one commit at its end.
    if (prefs_) prefs_->beginBatch();
    // The controls are where the commands put them before anything of this frame reads them.
    input_.applyCommands();
    // While this is set, loadSceneNow queues the scene instead of loading it.
    inFrame_ = true;
    time_.unscaledDeltaTime = dt;
    // dt is real time and timeScale turns it into game time. At scale 0.5 a frame of 0.02 seconds
    // moves the game by 0.01, while unscaledTime gets the full 0.02.
    time_.deltaTime = dt * time_.timeScale;
    time_.time += time_.deltaTime;
    time_.unscaledTime += dt;
    time_.timeSinceSceneLoad += time_.deltaTime;
    ++time_.frameCount;

    deliverPointerEvents();
    // Background work that ended is handed over now, before anything of this frame runs.
    if (http_) http_->poll();
    if (bundles_) bundles_->poll();

    runStarts();

    // Physics: the steps the scaled time owes, capped.
    physicsAccumulator_ += time_.deltaTime;
    int steps = 0;
    const float frameDelta = time_.deltaTime;
    // With a fixed step of 0.02, a frame of 0.05 takes two steps and leaves 0.01 for the next one.
    // The tolerance keeps a rounding error from putting off a step that is due.
    while (physicsAccumulator_ >= time_.fixedDeltaTime - 1e-7 && steps < kMaxPhysicsSteps) {
        // Code running in a physics step sees the fixed step as its deltaTime; the frame's own
        // value is put back after the loop.
        time_.deltaTime = time_.fixedDeltaTime;
        forEachLive(kPhysicsPass, [](Behaviour* b) { b->onPhysicsStep(); });
        if (physics_) physics_->step();
        time_.fixedTime += time_.fixedDeltaTime;
        physicsAccumulator_ -= time_.fixedDeltaTime;
        ++steps;
    }
    // When the cap was reached and more than a step is still owed, the backlog is dropped.
    // Otherwise slow frames would owe ever more steps and become slower still.
    if (steps == kMaxPhysicsSteps && physicsAccumulator_ > time_.fixedDeltaTime) physicsAccumulator_ = 0;
    time_.deltaTime = frameDelta;
    if (ocean_) ocean_->setTime(time_.time);

    // A second look, so that what the physics steps created or activated gets its onStart before
    // the update pass.
    runStarts();
    forEachLive(kUpdatePass, [](Behaviour* b) { b->onUpdate(); });
    runRoutines();
    runTimedCalls();
    // Takes both scaled and real time, unlike the path tweens below, which follow game time alone.
    tweens_.update(time_.deltaTime, dt);
    pathTweens_.update(time_.deltaTime);
    ads_.update();
    forEachLive(kLateUpdatePass, [](Behaviour* b) { b->onLateUpdate(); });
    // Labels last from one GUI pass to the next, so between frames they can still be read, as
    // dumpScene does.
    gui_.clear();
    forEachLive(kGuiPass, [](Behaviour* b) { b->onGui(); });

    inFrame_ = false;  // the end of the frame may load a scene
    // Comes before endBatch, so what objects save while being destroyed is part of this frame's
    // commit.
    endOfFrame();
    if (prefs_) prefs_->endBatch();
    if (afterFrame) afterFrame(*this);
}

void World::simulate(double seconds, float dt) {
    // seconds is game time while dt is real time per frame, so at half speed it takes twice as
    // many frames.
    double end = time_.time + seconds;
    int guard = 0;
    // Half a frame of tolerance: float frame times must not add a frame at the end.
    while (time_.time < end - 0.5 * dt * time_.timeScale && guard++ < 100000000) {
        frame(dt);
        // Tested after the frame, so a call with time frozen from the start still runs one frame.
        if (time_.timeScale <= 0) break;  // frozen time never reaches the end
    }
}

void World::flushDestroyed() {
    // Components removed on their own (their object lives on).
    std::vector<Component*> comps;
    // Swapped out, so that removals asked for by the callbacks below collect in a fresh list for
    // another round.
    comps.swap(componentsToDestroy_);
    for (Component* c : comps) {
        GameObject* g = c->owner_;
        if (!g || g->destroyed_) continue;  // goes with its object below
        // The flag is cleared before the callback, so deactivation is reported once. It comes
        // ahead of onDestroyed, as for whole objects below.
        if (c->lastActive_) { c->lastActive_ = false; c->onActivation(false); }
        if (auto b = componentAs<Behaviour>(c)) {
            // A behaviour that was not created yet gets no onDestroyed, which keeps the two
            // moments paired.
            if (b->created_) b->onDestroyed();
            stopRoutines(b);
            // The lists hold plain pointers, so they must let go of the behaviour before the erase
            // below frees it.
            behaviours_.erase(std::remove(behaviours_.begin(), behaviours_.end(), b), behaviours_.end());
            passListsStale_ = true;
            waitingStart_.erase(std::remove(waitingStart_.begin(), waitingStart_.end(), b), waitingStart_.end());
        }
        auto& cs = g->components_;
        cs.erase(std::remove_if(cs.begin(), cs.end(), [&](auto& p) { return p.get() == c; }), cs.end());
        ++composition_;
    }
    if (toDestroy_.empty()) {
        if (!componentsToDestroy_.empty()) flushDestroyed();  // onDestroyed may remove more
        return;
    }
    // Only the objects marked so far are torn down in this pass. What their moments destroy
    // is marked now and torn down in the next pass, after its own moments: freeing it here
    // would leave the next pass with freed objects.
    // A child given to an object after it was marked goes with it: it would keep a freed parent.
    for (size_t i = 0; i < toDestroy_.size(); ++i)
        for (GameObject* c : toDestroy_[i]->children_)
            if (!c->destroyed_) {
                c->destroyed_ = true;
                toDestroy_.push_back(c);
            }
    // From here on the group is fixed. Objects marked by the callbacks land in the emptied
    // toDestroy_.
    std::vector<GameObject*> doomed;
    doomed.swap(toDestroy_);
    // The whole group is deactivated before the first onDestroyed runs, and nothing is freed until
    // both rounds are over, so these callbacks can still reach the other objects of the group.
    for (GameObject* g : doomed)
        for (size_t i = 0; i < g->components_.size(); ++i) {
            Component* c = g->components_[i].get();
            if (c->lastActive_) { c->lastActive_ = false; c->onActivation(false); }
        }
    // Their tweens end without completion when the tween pass finds the target gone; a scan
    // of every tween per object here would make large teardowns quadratic.
    for (GameObject* g : doomed)
        for (size_t i = 0; i < g->components_.size(); ++i)
            if (auto b = componentAs<Behaviour>(g->components_[i].get()); b && b->created_) b->onDestroyed();
    // Sorting by address makes the many membership tests below quick. It waits until the callbacks
    // are done, because they run in the order the objects were marked.
    std::sort(doomed.begin(), doomed.end());
    auto isDoomed = [&](const GameObject* g) { return std::binary_search(doomed.begin(), doomed.end(), g); };
    // An event still queued for an object that goes now would reach freed memory.
    pointerQueue_.erase(std::remove_if(pointerQueue_.begin(), pointerQueue_.end(),
                                       [&](const QueuedPointer& q) { return isDoomed(q.target); }),
                        pointerQueue_.end());
    // Routines of destroyed objects end now, while their owners still exist: a routine's
    // locals may reach their owner as they go.
    for (size_t i = 0; i < routines_.size(); ++i) {
        if (!routines_[i].handle) continue;
        Behaviour* o = routines_[i].owner.get();
        if (o && !o->gameObject()->destroyed_) continue;
        Routine::Handle h = routines_[i].handle;
        // The slot is emptied before the destroy, so a local's destructor that calls stopRoutines
        // does not find the same handle again.
        routines_[i].handle = {};
        h.destroy();
    }
    // Detach the doomed roots of subtrees from parents that stay (for now).
    for (GameObject* g : doomed)
        if (g->parent_ && !isDoomed(g->parent_)) {
            // Only the top of a doomed subtree needs this; below it, parent and child go together.
            auto& sib = g->parent_->children_;
            sib.erase(std::remove(sib.begin(), sib.end(), g), sib.end());
            g->parent_ = nullptr;
            g->refreshHierarchyFlag();
        }
    passListsStale_ = true;
    behaviours_.erase(std::remove_if(behaviours_.begin(), behaviours_.end(),
                                     [&](Behaviour* b) { return isDoomed(b->gameObject()); }),
                      behaviours_.end());
    waitingStart_.erase(std::remove_if(waitingStart_.begin(), waitingStart_.end(),
                                       [&](Behaviour* b) { return isDoomed(b->gameObject()); }),
                        waitingStart_.end());
    // A component whose removal was asked for goes with its object.
    componentsToDestroy_.erase(std::remove_if(componentsToDestroy_.begin(), componentsToDestroy_.end(),
                                              [&](Component* c) { return isDoomed(c->owner_); }),
                               componentsToDestroy_.end());
    // Each tag's list once, however many of its objects go.
    std::vector<std::vector<GameObject*>*> lists;
    for (GameObject* g : doomed)
        if (auto it = tagged_.find(g->tag_); it != tagged_.end() && std::find(lists.begin(), lists.end(), &it->second) == lists.end())
            lists.push_back(&it->second);
    // Must come before the objects are freed, since the lists hold plain pointers that tag lookups
    // would follow.
    for (auto* list : lists) std::erase_if(*list, [&](const GameObject* o) { return isDoomed(o); });
    // The objects and their components are freed here, after the other lists have let go of them.
    objects_.erase(std::remove_if(objects_.begin(), objects_.end(), [&](auto& o) { return isDoomed(o.get()); }),
                   objects_.end());
    ++composition_;
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](const RunningRoutine& r) { return !r.handle; }),
                    routines_.end());
    // Another round for what the callbacks marked; it repeats until a round leaves nothing behind.
    if (!toDestroy_.empty() || !componentsToDestroy_.empty()) flushDestroyed();  // onDestroyed may destroy more
}

void World::endOfFrame() {
    // Destruction asked for in this frame is carried out before a scene change, so the new scene
    // does not start with leftovers marked for removal.
    flushDestroyed();
    if (!pendingScene_.empty()) applySceneLoad();
}

// --- dump ----------------------------------------------------------------------------------------

Value World::dumpScene() const {
    // Objects appear in creation order and keys in the order they are added, as Value keeps it, so
    // dumps of equal states can be compared as text. Objects marked for destruction are left out.
    Value::Array objs;
    for (auto& o : objects_) {
        if (o->destroyed_) continue;
        Value::Object e;
        e.emplace_back("name", o->name_);
        std::string path = o->name_;
        // Put together from the object upwards: "Lamp" becomes "Deck/Lamp" and then
        // "Ship/Deck/Lamp".
        for (GameObject* p = o->parent_; p; p = p->parent_) path = p->name_ + "/" + path;
        e.emplace_back("path", path);
        e.emplace_back("tag", o->tag_);
        e.emplace_back("layer", std::string(layerName(o->layer_)));
        e.emplace_back("active", o->activeInHierarchy());
        Vec3 p = o->transform_.position();
        e.emplace_back("position", Value::Array{p.x, p.y, p.z});
        Vec3 r = o->transform_.eulerAngles();
        e.emplace_back("rotation", Value::Array{r.x, r.y, r.z});
        // Where a shown UI element sits on the screen: pixels, top-left origin, x y w h.
        if (o->activeInHierarchy())
            if (auto rect = UiLayout::screenRect(o.get(), input_.screenSize()))
                e.emplace_back("rect", Value::Array{rect->x, input_.screenSize().y - rect->y - rect->height, rect->width, rect->height});
        Value::Array comps;
        for (auto& c : o->components_) {
            Value::Object co;
            co.emplace_back("type", std::string(c->typeName()));
            co.emplace_back("enabled", c->enabled_);
            // The component adds its own members behind the type and enabled state that all of
            // them share.
            c->dump(co);
            comps.push_back(Value(std::move(co)));
        }
        e.emplace_back("components", Value(std::move(comps)));
        objs.push_back(Value(std::move(e)));
    }
    Value::Object root;
    root.emplace_back("scene", sceneName_);
    root.emplace_back("game_time", time_.time);
    root.emplace_back("time_scale", time_.timeScale);
    // What the player sees outside the object tree: labels, binnacle markers, ads.
    Value::Array labels, markers;
    // These are the labels of the latest GUI pass, as the list is cleared just before the next
    // one.
    for (const auto& l : gui_.labels()) labels.emplace_back(l.text);
    for (const auto& m : binnacle_.tracked())
        markers.emplace_back(Value::Object{{"object", m.owner()->name()}, {"sprite", m.sprite()}});
    root.emplace_back("gui_labels", Value(std::move(labels)));
    root.emplace_back("binnacle", Value(std::move(markers)));
    root.emplace_back("ads", ads_.summary());
    root.emplace_back("objects", Value(std::move(objs)));
    return Value(std::move(root));
}

}  // namespace tw
