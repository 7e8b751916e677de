#pragma once
// The 3D view of one camera: every active Renderer the camera's culling mask draws, the sea
// mesh with fog to the horizon and the sky (gradient, sun, the "_Tint" of the sky material).
// Drawn front to back for the depth test's sake: opaque objects nearest first, the sea, the
// sky behind both, then the transparent objects farthest first. The sea and sky belong to the
// default layer; a camera without it (the radar) clears to its own colour instead. After
// dark and in storms lanterns and buoy lamps glow and lighthouse beams turn.
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "desktop/FoamMesh.h"
#include "desktop/Mat4.h"
#include "desktop/MeshBuilder.h"
#include "desktop/SeaMesh.h"
#include "desktop/ShaderProgram.h"
#include "platform/Math.h"

namespace tw {
class World;
class Camera;
class GameObject;
}  // namespace tw

class SceneRenderer {
public:
    /// Where a view looks from and what it draws.
    struct View {
        tw::Vec3 eye;
        tw::Quat rotation;
        float fieldOfView = 60, nearZ = 0.3f, farZ = 1000;
        bool orthographic = false;
        float orthographicSize = 5;
        tw::Rect viewport;        ///< pixels, origin bottom left
        int cullingMask = -1;     ///< bit per layer
        tw::Color clearColor{0.19f, 0.30f, 0.47f, 1};
        const tw::Camera* camera = nullptr;  ///< culls with the camera's own test when set
    };
    /// Light, sky and weather shared by the frame's views.
    struct Environment {
        tw::Vec3 toSun{-0.42f, 0.72f, -0.55f};  ///< unit, towards the sun: high, behind a ship heading +z
        tw::Color sun{1.0f, 0.96f, 0.88f, 1};
        tw::Color ambient{0.42f, 0.47f, 0.55f, 1};
        tw::Color zenith{0.27f, 0.50f, 0.85f, 1};
        tw::Color horizon{0.72f, 0.82f, 0.92f, 1};
        float skyBrightness = 1;  ///< from the sky material's "_Tint"
        float rain = 0;           ///< 0 … 1, darkens the sky
        float flash = 0;          ///< lightning, 0 … 1
        double clock = 0;         ///< seconds of game time: the clouds drift by it, beams turn by it
        float lights = 0;         ///< 0 by day … 1 at night or in a storm: lanterns, beams and buoy lamps shine
        struct PointLight {
            tw::Vec3 position;
            tw::Color color;
            float range;
        };
        std::vector<PointLight> points;  ///< up to 4
    };

    SceneRenderer();
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    bool init(std::string& error);
    /// The "Quality" setting: high adds the sun's shadows, clouds and a finer sea.
    void setHighQuality(bool high);
    bool highQuality() const { return high_; }
    /// Draws one view into its viewport of the bound framebuffer.
    void render(tw::World& world, const View& view, const Environment& env);

    static Mat4 projection(const View& v);
    /// How bright unlit signs (material shader "unlit" or "overlay") are drawn in a view of the
    /// world: 1 by day, less as the lights come on in storms and after dark, down to
    /// kSignsDimmest when they are fully on.
    static float unlitLight(const Environment& env);
    static constexpr float kSignsDimmest = 0.55f;
    /// Objects whose material's shader is "overlay" are drawn unlit in front of everything
    /// else, in this share of the depth range nearest the eye.
    static constexpr float kOverlayDepth = 0.05f;
    /// How far the sea mesh reaches around a view, metres.
    static float seaRadius(const View& v);
    /// The object-to-world matrix of a scene object (hierarchy and scale included).
    static Mat4 worldMatrix(const tw::GameObject& g);
    SeaMesh& sea() { return sea_; }

    /// What the views drew since the last reset: the cost of a frame in geometry.
    struct Counts {
        long triangles = 0;
        int drawCalls = 0;
    };
    const Counts& counts() const { return counts_; }
    void resetCounts() { counts_ = {}; }

private:
    struct GpuMesh {
        unsigned vao = 0, vbo = 0, ibo = 0;
        int count = 0;
        bool twoSided = false;
    };
    struct Draw {
        const GpuMesh* mesh;
        Mat4 model;
        tw::Color color;
        bool unlit, additive, transparent;
        bool overlay = false;  ///< in front of the scene
        float distance;
        bool castsShadow = false;  ///< something afloat, small enough for a shadow on the water
    };
    const GpuMesh& mesh(const std::string& name);
    void setCommon(ShaderProgram& p, const Mat4& viewProj, const View& v, const Environment& env);
    void drawSky(const Mat4& viewProj, const View& v, const Environment& env);
    void drawSea(tw::World& world, const Mat4& viewProj, const View& v, const Environment& env);
    void collect(tw::World& world, const View& v, const Environment& env, std::vector<Draw>& out);
    /// The wake and bow spray of a ship whose template has none (the AI ships, boats), as
    /// strong as the ship is fast.
    void addWake(tw::World& world, const tw::GameObject& hullObject, const Draw& hull, const View& v, const Environment& env,
                 std::vector<Draw>& out);
    /// A ship's speed over the water, m/s: its body's velocity, or how far it moved since the last frame.
    float speedOf(const tw::GameObject& ship, double clock);
    /// After dark: the halo of a lighthouse's lantern and its turning beam, or a buoy's blinking lamp.
    void addLights(const Draw& body, bool lighthouse, const View& v, const Environment& env, std::vector<Draw>& out);
    static SeaMesh::View seaView(const View& v, tw::Vec3 (&corners)[4]);
    void drawObjects(const std::vector<Draw>& draws, size_t from, size_t to, const Mat4& viewProj, const View& v,
                     const Environment& env);
    /// The sun's shadows of what floats, cast down onto the sea's mean level.
    void drawShadows(const std::vector<Draw>& draws, size_t opaque, float seaLevel, const Mat4& viewProj, const View& v,
                     const Environment& env);

    ShaderProgram objectShader_, seaShader_, skyShader_;
    unsigned skyVao_ = 0;
    SeaMesh sea_;
    bool fogless_ = false;  // the view being drawn sees only water
    Counts counts_;
    bool high_ = false;
    std::map<std::string, std::unique_ptr<GpuMesh>, std::less<>> meshes_;
    struct Track {
        tw::Vec3 position;
        double clock = -1;
        float speed = 0;
    };
    std::unordered_map<const tw::GameObject*, Track> tracks_;  // ships without a moving body
    /// The long foam trail of a moving ship along the path it took, kept from frame to frame.
    void addTrail(tw::World& world, const tw::GameObject& hullObject, const Draw& hull, const View& v, const Environment& env,
                  std::vector<Draw>& out);
    struct Trail {
        std::vector<FoamMesh::WakePoint> path;
        double clock = -1;  // of the last update: the views of one frame share it
        GpuMesh gpu;
    };
    std::unordered_map<const tw::GameObject*, Trail> trails_;
};
