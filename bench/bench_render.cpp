// Frame time of the desktop renderer at 1280 × 720 through SDL's offscreen driver (Mesa's
// llvmpipe where there is no GPU). The target: 60 frames per second on 2 cores, e.g.
//   taskset -c 0,1 env LP_NUM_THREADS=2 build/bench_render
// Counter frame (seconds per frame, SI prefix) is the figure to watch, fps its inverse;
// cpu_all_threads is the CPU time all threads spent per frame. BM_Frame/quality:0 is the low
// setting, held to the old renderer's cost on 2 cores; quality:2 (shadows, finer sea) aims at
// 60 fps on all cores; BM_FrameMultisampled adds the 4× multisampling a GPU gets at high
// quality. triangles and draw_calls count the 3D views' geometry of a frame. The
// scene is Level2 when the game has it, else a stand-in level: the first ship on the sea with
// buoys, stars and fuel.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <sys/resource.h>

#include <cstdlib>
#include <memory>

#include "GameTypes.h"
#include "desktop/FrameRenderer.h"
#include "desktop/GlWindow.h"
#include "desktop/SeaMesh.h"
#include "platform/Ocean.h"
#include "platform/Prefs.h"
#include "platform/World.h"

namespace {

constexpr int kW = 1280, kH = 720;

const char* kStandIn = R"([
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 8, -14], "rotation": [15, 0, 0],
   "components": [{"type": "Camera", "cullingMask": {"except": ["Radar"]}}]},
  {"name": "RadarCam", "position": [0, 200, 0], "rotation": [90, 0, 0],
   "components": [{"type": "Camera", "depth": 1, "orthographic": true, "orthographicSize": 120,
                   "rect": [0.8, 0.6, 1, 0.3], "cullingMask": ["Radar"]}]},
  {"template": "Player1", "name": "PlayerShip", "tag": "Player", "position": [0, 0.5, 0]},
  {"template": "Player2", "name": "AIShip", "position": [25, 0.5, 80]},
  {"name": "Buoy1", "position": [-10, 0.5, 40], "components": [{"type": "Renderer", "mesh": "buoy", "size": [1.6, 3, 1.6], "color": [0.9, 0.3, 0.1, 1]}]},
  {"name": "Buoy2", "position": [10, 0.5, 60], "components": [{"type": "Renderer", "mesh": "buoy", "size": [1.6, 3, 1.6], "color": [0.9, 0.3, 0.1, 1]}]},
  {"name": "Star1", "position": [0, 2, 30], "components": [{"type": "Renderer", "mesh": "star", "size": [2, 2, 0.4], "color": [1, 0.8, 0.1, 1]}]},
  {"name": "Fuel1", "position": [4, 1, 50], "components": [{"type": "Renderer", "mesh": "can", "size": [1, 1.3, 1.4], "color": [0.1, 0.7, 0.2, 1]}]},
  {"name": "ParkHere", "position": [0, 0.3, 150], "components": [{"type": "Renderer", "mesh": "plane", "size": [14, 1, 20],
    "material": {"name": "ParkingBench", "shader": "unlit", "renderQueue": 3000, "colors": {"_TintColor": [0, 1, 1, 0.4]}}}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "FuelBar", "position": [-700, 480, 0], "components": [{"type": "Image", "size": [400, 40], "color": [1, 0.8, 0.1, 1], "fillAmount": 0.7}]},
    {"name": "DamageBar", "position": [-700, 420, 0], "components": [{"type": "Image", "size": [400, 40], "color": [0.9, 0.2, 0.1, 1], "fillAmount": 0.9}]},
    {"name": "Lever", "position": [820, -200, 0], "components": [{"type": "ScrollBar", "size": [120, 500], "direction": "bottomToTop", "value": 0.6}]},
    {"name": "Pause", "position": [880, 480, 0], "components": [{"type": "Image", "size": [110, 110], "sprite": "btn_pause", "color": [0.1, 0.4, 0.7, 1]}]},
    {"name": "Coins", "position": [0, 480, 0], "components": [{"type": "Text", "text": "COINS 1200", "fontSize": 48, "size": [500, 80]}]}
  ]}
])";

// The window, renderer and world, made once for all runs.
struct Stage {
    GlWindow window;
    FrameRenderer renderer;
    std::unique_ptr<tw::World> world;
    unsigned fbo = 0, rb[2] = {};
    std::string error;
    std::string scene;

    Stage() {
        if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
        GlWindow::Options o;
        o.width = kW;
        o.height = kH;
        o.hidden = true;
        o.vsync = false;
        if (!window.open(o)) {
            error = window.error();
            return;
        }
        glGenFramebuffers(1, &fbo);
        glGenRenderbuffers(2, rb);
        glBindRenderbuffer(GL_RENDERBUFFER, rb[0]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kW, kH);
        glBindRenderbuffer(GL_RENDERBUFFER, rb[1]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, kW, kH);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, rb[0]);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, rb[1]);

        tw::WorldOptions wo;
        wo.memoryPrefs = true;
        wo.echoLog = false;
        world = std::make_unique<tw::World>(wo);
        registerGameTypes(world->types());
        if (!renderer.init(world->assetDir(), error)) return;
        world->input().setScreenSize({kW, kH});
        world->spawn(tw::Value::parseJson(R"([{"template": "GameManager"}, {"template": "SoundManager"}])"));
        if (world->sceneExists("Level2") && world->loadSceneNow("Level2")) {
            scene = "Level2";
        } else {
            world->spawn(tw::Value::parseJson(kStandIn));
            scene = "stand-in level";
        }
        // Past the opening fade and the first announcement: the level as it is played.
        world->runFrames(600, 1.0f / 60);
    }
};

// CPU seconds of every thread of the process (the renderer's threads included): steadier than
// wall time on a shared machine, and what a 2-core budget is spent from.
double processCpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + 1e-6 * static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec);
}

Stage& stage() {
    static Stage s;
    return s;
}

void frameCounters(benchmark::State& state, double cpuSeconds) {
    const double n = static_cast<double>(state.iterations());
    // The 3D views' geometry of the last frame, the same every frame of a still world.
    const SceneRenderer::Counts& c = stage().renderer.scene().counts();
    state.counters["triangles"] = static_cast<double>(c.triangles);
    state.counters["draw_calls"] = c.drawCalls;
    // Seconds per frame, printed with an SI prefix ("16.2m" is 16.2 ms).
    state.counters["frame"] = benchmark::Counter(n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["fps"] = benchmark::Counter(n, benchmark::Counter::kIsRate);
    state.counters["cpu_all_threads"] = n > 0 ? cpuSeconds / n : 0;
}

// Frames of the world running at one "Quality" setting.
void runFrames(benchmark::State& state, int quality, bool multisampleInSoftware) {
    Stage& s = stage();
    if (!s.error.empty()) {
        state.SkipWithError(s.error.c_str());
        return;
    }
    s.world->prefs().setInt("Quality", quality);
    s.renderer.multisampleInSoftware = multisampleInSoftware;
    glBindFramebuffer(GL_FRAMEBUFFER, s.fbo);
    const double cpu0 = processCpuSeconds();
    for (auto _ : state) {
        s.world->frame(1.0f / 60);
        s.renderer.render(*s.world, kW, kH);
        glFinish();  // llvmpipe draws on its own threads; the frame is done when they are
    }
    frameCounters(state, processCpuSeconds() - cpu0);
    state.counters["samples"] = s.renderer.samples();
    state.SetLabel(s.window.glRenderer() + ", " + s.scene);
    s.renderer.multisampleInSoftware = false;
}

// The "Quality" setting as the menu stores it: 0 low, 2 high (multisampled on a GPU only).
void BM_Frame(benchmark::State& state) { runFrames(state, static_cast<int>(state.range(0)), false); }
BENCHMARK(BM_Frame)->ArgName("quality")->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

// High quality with 4× multisampling forced on, as a GPU draws it: what it costs a software
// rasteriser, which shades every sample.
void BM_FrameMultisampled(benchmark::State& state) { runFrames(state, 2, true); }
BENCHMARK(BM_FrameMultisampled)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

// The draw alone, the world standing still.
void BM_DrawOnly(benchmark::State& state) {
    Stage& s = stage();
    if (!s.error.empty()) {
        state.SkipWithError(s.error.c_str());
        return;
    }
    s.world->prefs().setInt("Quality", 0);
    glBindFramebuffer(GL_FRAMEBUFFER, s.fbo);
    const double cpu0 = processCpuSeconds();
    for (auto _ : state) {
        s.renderer.render(*s.world, kW, kH);
        glFinish();
    }
    frameCounters(state, processCpuSeconds() - cpu0);
}
BENCHMARK(BM_DrawOnly)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

// The sea mesh's CPU part: placing its vertices on the ocean's surface (spokes × rings).
void BM_SeaMeshPlacement(benchmark::State& state) {
    tw::Ocean ocean;
    SeaMesh sea(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    double t = 0;
    for (auto _ : state) {
        ocean.setTime(t += 1.0 / 60);
        SeaMesh::View v;
        v.eye = {0, 8, -14};
        v.forward = {0, -0.26f, 0.97f};
        v.halfAngle = 1.1f;
        sea.fill(ocean, v);
        benchmark::DoNotOptimize(sea.vertices().data());
    }
    state.counters["update"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SeaMeshPlacement)->Args({48, 80})->Args({64, 96})->Args({96, 128})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
