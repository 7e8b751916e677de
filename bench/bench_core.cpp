// The cost of the loop itself, per frame of 1/60 s:
//   EmptyLevelFrame:  a level-like scene (camera with listener, a HUD canvas with images and
//                     texts, a few spinning props and a game-state object), no physics bodies.
//   TweenFrame/N:     the same scene with N live position tweens on N objects, each calling a
//                     per-update method by name (N = 1,000 and 10,000).
//   TweenFrameNoCallback/N: the same tweens without the per-update call.
//   DestroyTweened/N: the end-of-frame teardown of N objects that each have a live tween, as
//                     at a scene load (it used to scan every tween per object).
// Counter "frame" is the wall time of one frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "GameTypes.h"
#include "platform/Behaviour.h"
#include "platform/Tween.h"
#include "platform/World.h"

namespace {

class Counter : public tw::Behaviour {
public:
    int seen = 0;
    std::string_view typeName() const override { return "Counter"; }
    const tw::MethodTable& methods() const override {
        static const tw::MethodTable table{tw::method<&Counter::moved>("moved")};
        return table;
    }
    void moved(tw::Vec3) { ++seen; }
};

std::unique_ptr<tw::World> levelScene() {
    tw::WorldOptions o;
    o.memoryPrefs = true;
    o.echoLog = false;
    auto w = std::make_unique<tw::World>(o);
    registerGameTypes(w->types());
    w->spawn(tw::Value::parseJson(R"([
        {"template": "GameManager"},
        {"template": "SoundManager"},
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 5, -10], "components": [{"type": "AudioListener"}]},
        {"name": "Sea"},
        {"name": "Canvas", "layer": "UI", "children": [
            {"name": "FuelBar", "components": [{"type": "Image", "fillAmount": 1}]},
            {"name": "DamageBar", "components": [{"type": "Image", "fillAmount": 1}]},
            {"name": "Coins", "components": [{"type": "Text", "text": "0"}]},
            {"name": "Announcement", "components": [{"type": "Text", "text": ""}]},
            {"name": "Loader", "components": [{"type": "Image"}, {"type": "LoadingRotate"}]}
        ]},
        {"name": "Buoy1", "position": [10, 0, 20], "components": [{"type": "loadingWheel"}]},
        {"name": "Buoy2", "position": [-10, 0, 40], "components": [{"type": "loadingWheel"}]},
        {"name": "Lighthouse", "position": [0, 0, 100], "children": [{"name": "Lamp", "components": [{"type": "loadingWheel"}]}]}
    ])"));
    w->frame(1.0f / 60);  // starts
    return w;
}

void perFrame(benchmark::State& state) {
    state.counters["frame"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_EmptyLevelFrame(benchmark::State& state) {
    auto w = levelScene();
    for (auto _ : state) w->frame(1.0f / 60);
    perFrame(state);
    state.counters["objects"] = static_cast<double>(w->objects().size());
}
BENCHMARK(BM_EmptyLevelFrame);

void tweenFrame(benchmark::State& state, bool callback) {
    auto w = levelScene();
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        tw::GameObject* g = w->createObject("Mover" + std::to_string(i));
        if (callback) g->addComponent<Counter>();
        tw::TweenDef d;
        d.target = g;
        d.property = tw::TweenProperty::Position;
        d.to = {static_cast<float>(i), 10, 0};
        d.duration = 1e6f;  // live for the whole run
        d.ease = tw::Ease::easeInOutQuad;
        if (callback) d.onUpdate = "moved";
        w->tweens().add(d);
    }
    w->frame(1.0f / 60);
    for (auto _ : state) w->frame(1.0f / 60);
    perFrame(state);
    state.counters["tweens"] = static_cast<double>(w->tweens().count());
    state.counters["per_tween"] = benchmark::Counter(static_cast<double>(state.iterations()) * static_cast<double>(n),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_TweenFrame(benchmark::State& state) { tweenFrame(state, true); }
void BM_TweenFrameNoCallback(benchmark::State& state) { tweenFrame(state, false); }
BENCHMARK(BM_TweenFrame)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TweenFrameNoCallback)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_DestroyTweened(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto w = levelScene();
        std::vector<tw::GameObject*> objs;
        for (int i = 0; i < n; ++i) {
            tw::GameObject* g = w->createObject("Mover" + std::to_string(i));
            tw::TweenDef d;
            d.target = g;
            d.duration = 1e6f;
            w->tweens().add(d);
            objs.push_back(g);
        }
        w->frame(1.0f / 60);
        for (tw::GameObject* g : objs) w->destroy(g);
        state.ResumeTiming();
        w->frame(1.0f / 60);
        state.PauseTiming();
        w.reset();
        state.ResumeTiming();
    }
    perFrame(state);
}
BENCHMARK(BM_DestroyTweened)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
