#include "desktop/SceneRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "desktop/LandmarkMesh.h"
#include "desktop/ShipMesh.h"
#include "platform/BoxCollider.h"
#include "platform/Camera.h"
#include "platform/Material.h"
#include "platform/Ocean.h"
#include "platform/Renderer.h"
#include "platform/Rigidbody.h"
#include "platform/World.h"

using tw::Color;
using tw::Vec3;

namespace {

// Shaders. They are written for a software rasteriser as much as for a GPU: the sky is drawn
// last at the far plane, above the sea's edge only, fog is worked out per vertex, the sea is
// lit per vertex, and powers are repeated squares.

// Lit sky colours (brightness and lightning applied on the CPU) and the sun.
const char* kCommon = R"(
uniform vec3 uToSun;
uniform vec4 uSun;
uniform vec3 uZenithLit;
uniform vec3 uHorizonLit;
uniform float uSkyBrightness;
)";

// Fog by distance along the sea, so a camera high above it (the top view) still sees it.
const char* kFogFunction = R"(
uniform vec3 uEye;
uniform vec2 uFog;
float fogAt(vec3 world) {
    float f = clamp((length(world.xz - uEye.xz) - uFog.x) / (uFog.y - uFog.x), 0.0, 1.0);
    return f * (2.0 - f);
}
)";

const char* kSkyVertex = R"(#version 330 core
uniform vec3 uRayForward;
uniform vec3 uRayRight;
uniform vec3 uRayUp;
uniform float uBottom;  // NDC y below which the sea covers everything
out vec3 vRay;
void main() {
    // A band from uBottom to the top of the viewport, as two triangles.
    int i = gl_VertexID;
    vec2 p = vec2((i == 1 || i == 2 || i == 4) ? 1.0 : -1.0, (i == 2 || i == 4 || i == 5) ? 1.0 : uBottom);
    // The view ray through a pixel is linear across the screen; it is normalised per pixel.
    vRay = uRayForward + p.x * uRayRight + p.y * uRayUp;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* kSkyFragmentMain = R"(
uniform vec2 uCloudShift;
uniform float uCloudCover;
uniform int uClouds;
in vec3 vRay;
out vec4 fragColor;
void main() {
    vec3 d = normalize(vRay);
    float h = d.y;
    vec3 c = h > 0.0 ? mix(uHorizonLit, uZenithLit, sqrt(h)) : uHorizonLit * (1.0 + h * 0.25);
    float s = max(dot(d, uToSun), 0.0);
    float s2 = s * s, s4 = s2 * s2, s8 = s4 * s4;
    c += uSun.rgb * uSkyBrightness * (smoothstep(0.9994, 0.9998, s) * 2.5 + s8 * s2 * 0.12);
    // Clouds on a plane overhead: round puffs on three lattices of unrelated scales, which
    // together read as irregular; cheaper than noise on a software rasteriser.
    if (uClouds != 0 && h > 0.015) {
        vec2 q = d.xz / h * 0.22 + uCloudShift;
        vec2 f1 = fract(q) - 0.5, f2 = fract(q * 1.73 + vec2(0.37, 0.61)) - 0.5, f3 = fract(q * 2.91 + vec2(0.71, 0.13)) - 0.5;
        float n = max(0.0, 1.0 - 3.2 * dot(f1, f1)) * 0.5 + max(0.0, 1.0 - 3.6 * dot(f2, f2)) * 0.32 +
                  max(0.0, 1.0 - 4.0 * dot(f3, f3)) * 0.22;
        float cover = smoothstep(0.5, 0.78, n + uCloudCover) * smoothstep(0.015, 0.16, h);
        vec3 cloud = mix(uHorizonLit * 1.08, vec3(1.0) * uSkyBrightness, 0.55 - 0.4 * uCloudCover) + uSun.rgb * s8 * 0.25;
        c = mix(c, cloud, cover * 0.9);
    }
    fragColor = vec4(c, 1.0);
}
)";

const char* kObjectVertexMain = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aPaint;
uniform mat4 uModel;
uniform mat4 uNormalMat;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vPaint;
out float vFog;
void main() {
    vec4 w = uModel * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vNormal = mat3(uNormalMat) * aNormal;
    vPaint = aPaint;
    vFog = fogAt(w.xyz);
    gl_Position = uViewProj * w;
}
)";

const char* kObjectFragmentMain = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vPaint;
in float vFog;
uniform vec4 uColor;
uniform float uPaintShare;  // 0 draws in uColor alone (shadows)
uniform int uUnlit;
uniform float uUnlitLight;  // the scene's light level for unlit signs: 1 by day
uniform vec4 uAmbient;
uniform vec3 uFogColor;
uniform int uPointCount;
uniform vec3 uPointPos[4];
uniform vec3 uPointColor[4];
uniform float uPointRange[4];
out vec4 fragColor;
void main() {
    vec3 base = mix(uColor.rgb, vPaint.rgb, vPaint.a * uPaintShare);
    vec3 col = base;
    if (uUnlit == 0) {
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing) n = -n;
        // The sun wraps a little past the terminator, and the sea throws some back up: faces
        // turned away from the sun keep their shape instead of one flat grey.
        float d = dot(n, uToSun);
        vec3 light = uAmbient.rgb * (0.65 + 0.35 * n.y) +
                     uSun.rgb * (0.88 * max(d, 0.0) + 0.12 * max(d + 0.4, 0.0) + 0.1 * max(-d, 0.0) * (0.5 - 0.5 * n.y));
        for (int i = 0; i < uPointCount; ++i) {
            vec3 l = uPointPos[i] - vWorld;
            float d = max(length(l), 1e-4);
            float att = clamp(1.0 - d / uPointRange[i], 0.0, 1.0);
            light += uPointColor[i] * att * att * max(dot(n, l / d), 0.0);
        }
        // A face square to a high sun gathers more light than paint can show: past a knee the
        // light rolls off towards a ceiling, so a roof seen from above is its paint a little
        // brightened, not white. Walls and anything less lit keep their light as it is.
        const float lightKnee = 0.85, lightCeiling = 1.05;
        float lm = max(light.r, max(light.g, light.b));
        if (lm > lightKnee)
            light *= (lightKnee + (lightCeiling - lightKnee) * (1.0 - exp((lightKnee - lm) / (lightCeiling - lightKnee)))) / lm;
        vec3 h = normalize(normalize(uEye - vWorld) + uToSun);
        float sp = max(dot(n, h), 0.0), s2 = sp * sp, s4 = s2 * s2, s8 = s4 * s4, s16 = s8 * s8, s32 = s16 * s16;
        // The sheen is the hulls' and funnels': roofs, decks and land are matte, or a view from
        // above with the sun overhead sees the sun's glare on every roof and none of its paint.
        col = base * light + uSun.rgb * s32 * s8 * 0.2 * (1.0 - 0.85 * n.y * n.y);
        // Past a knee the brightest channel rolls off towards 1 and the others keep their share
        // of it: a pale roof tipped to the sun stays a pale roof with its edges instead of
        // clipping to flat white. Everything darker than the knee is left as lit.
        const float knee = 0.8;
        float m = max(col.r, max(col.g, col.b));
        if (m > knee) col *= (knee + (1.0 - knee) * (1.0 - exp((knee - m) / (1.0 - knee)))) / m;
    } else {
        col *= uUnlitLight;
    }
    fragColor = vec4(mix(col, uFogColor, vFog), uColor.a);
}
)";

// The sea is lit per vertex (the mesh is about 2 m apart near the camera, finer than the light
// changes), so the per-pixel work is a shimmer and the fog.
const char* kSeaVertexMain = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
uniform mat4 uViewProj;
uniform vec3 uToSun;
uniform vec4 uSun;
uniform vec3 uZenithLit;
uniform vec3 uHorizonLit;
uniform float uSkyBrightness;
uniform vec4 uAmbient;
uniform float uSeaLevel;
uniform float uWaveScale;
out vec3 vColor;
out vec2 vPlace;
out float vNear;
out vec2 vFlecks;
out float vFog;
void main() {
    vec3 n = aNormal;
    vec3 toEye = uEye - aPos;
    float dist = length(toEye);
    vec3 v = toEye / max(dist, 1e-3);
    float f = 1.0 - max(dot(n, v), 0.0), f2 = f * f;
    float fres = 0.02 + 0.98 * f2 * f2 * f;
    vec3 r = reflect(-v, n);
    vec3 sky = mix(uHorizonLit, uZenithLit, sqrt(abs(r.y)));
    // Crests lighter than troughs; white caps once the waves grow.
    float crest = clamp((aPos.y - uSeaLevel) / (0.35 * max(uWaveScale, 0.2)), -1.0, 1.0);
    vec3 lit = uAmbient.rgb * 0.9 + uSun.rgb * max(dot(n, uToSun), 0.0) * 0.5;
    vec3 water = mix(vec3(0.02, 0.15, 0.23), vec3(0.05, 0.33, 0.40), 0.5 + 0.5 * crest) * lit;
    vec3 col = mix(water, sky, fres * 0.8);
    float s = max(dot(r, uToSun), 0.0);
    col += uSun.rgb * (pow(s, 150.0) * 0.9 + pow(s, 12.0) * 0.04) * uSkyBrightness;
    float foam = smoothstep(0.5, 1.0, crest) * clamp((uWaveScale - 0.9) / 1.2, 0.1, 0.9);  // storms whiten the crests
    vColor = mix(col, vec3(0.85, 0.9, 0.92) * lit * 1.3, foam);
    vPlace = aPos.xz;
    vNear = clamp(1.0 - dist / 60.0, 0.0, 1.0) * 0.06 * clamp(uWaveScale, 0.5, 2.0);
    // Flecks of foam fade out before they shrink to speckle, and right under the camera, where
    // they would be blots; a high camera looking down keeps them.
    vFlecks = vec2(clamp(1.6 - dist / 90.0, 0.0, 1.0) * clamp((dist - 14.0) / 24.0, 0.0, 1.0),
                   (0.3 + 0.7 * lit.g) * uSkyBrightness);  // how much, how lit
    vFog = fogAt(aPos);
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

const char* kSeaFragmentMain = R"(
in vec3 vColor;
in vec2 vPlace;
in float vNear;
in vec2 vFlecks;
in float vFog;
uniform vec3 uFogColor;
uniform float uTime;
uniform float uWaveScale;
out vec4 fragColor;
void main() {
    // Ripples finer than the mesh near the camera, as a play of light only. Parabola waves:
    // a software rasteriser's sine costs more than all the rest of the sea.
    vec2 w = fract(vec2(dot(vPlace, vec2(0.24, 0.18)) + uTime * 0.67, dot(vPlace, vec2(-0.17, 0.37)) + uTime * 0.81)) - 0.5;
    vec2 wave = 16.0 * w * (0.5 - abs(w));
    float shimmer = (wave.x + wave.y) * 0.5;
    vec3 col = vColor * (1.0 + vNear * shimmer);
    // Flecks of foam fixed to the water and drifting slowly with it, a few cells of a lattice
    // each holding one: they pass under a moving ship and give the sea a texture seen from
    // above. More of them once the waves grow. A hash without sine, for the software rasteriser.
    if (vFlecks.x > 0.01) {
        vec2 q = vPlace * vec2(0.085, 0.12) + vec2(uTime * 0.011, uTime * 0.017);
        vec2 k = fract(floor(q) * vec2(0.1031, 0.1030));
        k += dot(k, k.yx + 33.33);
        float h = fract((k.x + k.y) * k.x);
        vec2 d = fract(q) - 0.5 - (vec2(h, fract(h * 7.31)) - 0.5) * 0.6;
        d.x *= 0.6;
        float r = max(0.0, 1.0 - dot(d, d) * (160.0 + 320.0 * fract(h * 3.7)));
        // The ripples break each fleck into streaks, so it reads as foam and not as a disc.
        float fleck = r * r * (0.35 + 0.65 * clamp(wave.x + 0.6, 0.0, 1.0)) * step(0.6 - 0.25 * clamp(uWaveScale - 1.0, 0.0, 1.0), h);
        col = mix(col, vec3(0.86, 0.9, 0.92) * vFlecks.y, min(fleck * 1.6, 0.7) * vFlecks.x);
    }
    fragColor = vec4(mix(col, uFogColor, vFog), 1.0);
}
)";

std::string vertexProgram(const char* body) { return std::string("#version 330 core\n") + kFogFunction + body; }
std::string fragmentProgram(const char* body, bool withFog) {
    return std::string("#version 330 core\n") + kCommon + (withFog ? kFogFunction : "") + body;
}

Mat4 transposed(const Mat4& m) {
    Mat4 r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) r.at(i, j) = m.at(j, i);
    return r;
}

bool outsideFrustum(const Mat4& vp, const std::array<Vec3, 8>& corners) {
    int out[6] = {};
    for (const Vec3& p : corners) {
        Vec3 c = vp.transformPoint(p);
        float w = vp.transformW(p);
        out[0] += c.x < -w, out[1] += c.x > w, out[2] += c.y < -w, out[3] += c.y > w, out[4] += c.z < -w, out[5] += c.z > w;
    }
    for (int k : out)
        if (k == 8) return true;
    return false;
}

// Foam lies on the water: centred at `centre` but at height y, turned only by the heading.
Mat4 onTheWater(Vec3 centre, Vec3 forward, float y, Vec3 size) {
    Vec3 f{forward.x, 0, forward.z};
    f = f.sqrLength() > 1e-8f ? f.normalized() : Vec3{0, 0, 1};
    const Vec3 right{f.z, 0, -f.x};
    return Mat4::fromBasis(right * size.x, Vec3{0, size.y, 0}, f * size.z, {centre.x, y, centre.z});
}

float seaLevelOf(tw::World& world) {
    const tw::Ocean& o = world.ocean();
    return o.enabled() ? o.seaLevel() : 0.0f;
}

// Above the mean sea by a share of the waves, so the crests do not cut the foam into pieces.
float foamHeight(tw::World& world) { return seaLevelOf(world) + 0.12f + 0.3f * world.ocean().waveScale(); }

}  // namespace

SceneRenderer::SceneRenderer() = default;

namespace {
void release(unsigned& vao, unsigned& vbo, unsigned& ibo) {
    glDeleteBuffers(1, &vbo);
    glDeleteBuffers(1, &ibo);
    glDeleteVertexArrays(1, &vao);
    vao = vbo = ibo = 0;
}

// Vertex layout of every mesh, for the bound vertex array.
void describeVertices() {
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, px)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, nx)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, r)));
}
}  // namespace

SceneRenderer::~SceneRenderer() {
    for (auto& [name, m] : meshes_) release(m->vao, m->vbo, m->ibo);
    for (auto& [ship, t] : trails_)
        if (t.gpu.vao) release(t.gpu.vao, t.gpu.vbo, t.gpu.ibo);
    if (skyVao_) glDeleteVertexArrays(1, &skyVao_);
}

bool SceneRenderer::init(std::string& error) {
    const std::string skyFs = fragmentProgram(kSkyFragmentMain, false);
    const std::string objVs = vertexProgram(kObjectVertexMain), objFs = fragmentProgram(kObjectFragmentMain, true);
    const std::string seaVs = vertexProgram(kSeaVertexMain), seaFs = fragmentProgram(kSeaFragmentMain, false);
    if (!skyShader_.build(kSkyVertex, skyFs.c_str())) {
        error = "sky shader: " + skyShader_.error();
        return false;
    }
    if (!objectShader_.build(objVs.c_str(), objFs.c_str())) {
        error = "object shader: " + objectShader_.error();
        return false;
    }
    if (!seaShader_.build(seaVs.c_str(), seaFs.c_str())) {
        error = "sea shader: " + seaShader_.error();
        return false;
    }
    glGenVertexArrays(1, &skyVao_);
    sea_.init();
    return true;
}

void SceneRenderer::setHighQuality(bool high) {
    if (high == high_) return;
    high_ = high;
    if (high) sea_.resize(64, 104);
    else sea_.resize(48, 80);
}

float SceneRenderer::seaRadius(const View& v) { return std::max(1500.0f, v.farZ * 1.2f); }

Mat4 SceneRenderer::projection(const View& v) {
    const float aspect = v.viewport.height > 0 ? v.viewport.width / v.viewport.height : 1;
    if (v.orthographic) return Mat4::orthographic(v.orthographicSize * aspect, v.orthographicSize, v.nearZ, v.farZ);
    return Mat4::perspective(v.fieldOfView, aspect, v.nearZ, v.farZ);
}

Mat4 SceneRenderer::worldMatrix(const tw::GameObject& g) {
    const tw::Transform& t = g.transform();
    const Vec3 o = t.position();
    return Mat4::fromBasis(t.transformPoint({1, 0, 0}) - o, t.transformPoint({0, 1, 0}) - o, t.transformPoint({0, 0, 1}) - o, o);
}

const SceneRenderer::GpuMesh& SceneRenderer::mesh(const std::string& name) {
    auto it = meshes_.find(name);
    if (it != meshes_.end()) return *it->second;
    MeshData d = MeshBuilder::build(name);
    auto m = std::make_unique<GpuMesh>();
    m->count = static_cast<int>(d.indices.size());
    m->twoSided = d.twoSided;
    glGenVertexArrays(1, &m->vao);
    glGenBuffers(1, &m->vbo);
    glGenBuffers(1, &m->ibo);
    glBindVertexArray(m->vao);
    glBindBuffer(GL_ARRAY_BUFFER, m->vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.vertices.size() * sizeof(MeshVertex)), d.vertices.data(), GL_STATIC_DRAW);
    describeVertices();
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m->ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.indices.size() * sizeof(uint32_t)), d.indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    return *meshes_.emplace(name, std::move(m)).first->second;
}

void SceneRenderer::setCommon(ShaderProgram& p, const Mat4& viewProj, const View& v, const Environment& env) {
    p.use();
    p.set("uViewProj", viewProj);
    p.set("uToSun", env.toSun);
    p.set("uSun", env.sun);
    // The sky as lit: its "_Tint" brightness, and a lightning flash over everything.
    auto lit = [&](Color c) {
        return Vec3{c.r * env.skyBrightness + env.flash * 0.7f, c.g * env.skyBrightness + env.flash * 0.7f,
                    c.b * env.skyBrightness + env.flash * 0.7f};
    };
    p.set("uZenithLit", lit(env.zenith));
    p.set("uHorizonLit", lit(env.horizon));
    p.set("uSkyBrightness", env.skyBrightness);
    p.set("uEye", v.eye);
    p.set("uAmbient", env.ambient);
    p.set("uFogColor", lit(env.horizon));
    // Fog reaches the horizon colour before the far plane cuts the sea off; a view that sees
    // no horizon (the top view) needs none.
    const float fogEnd = std::max(50.0f, v.farZ * 0.92f);
    if (fogless_) p.set("uFog", tw::Vec2{1e7f, 2e7f});
    else p.set("uFog", tw::Vec2{fogEnd * 0.3f, fogEnd});
}

void SceneRenderer::drawSky(const Mat4& viewProj, const View& v, const Environment& env) {
    setCommon(skyShader_, viewProj, v, env);
    // Rays through the screen's corners: forward ± right·tan(fov_x/2) ± up·tan(fov_y/2).
    const Vec3 fwd = v.rotation * Vec3{0, 0, 1}, right = v.rotation * Vec3{1, 0, 0}, up = v.rotation * Vec3{0, 1, 0};
    const float aspect = v.viewport.height > 0 ? v.viewport.width / v.viewport.height : 1;
    const float ty = v.orthographic ? 0 : std::tan(v.fieldOfView * 0.5f * tw::kDeg2Rad), tx = ty * aspect;
    skyShader_.set("uRayForward", fwd);
    skyShader_.set("uRayRight", right * tx);
    skyShader_.set("uRayUp", up * ty);
    // Only above the sea's far edge, which lies a little below the horizon: there the view ray
    // drops by eye height over the sea's radius. Both screen edges count, for a rolled camera.
    float bottom = -1;
    if (!v.orthographic && std::fabs(up.y * ty) > 1e-4f) {
        const float dip = -(std::max(v.eye.y, 0.0f) + 2) / std::min(seaRadius(v), v.farZ);
        float lowest = 1;
        for (float x : {-1.0f, 1.0f}) lowest = std::min(lowest, (dip - fwd.y - x * right.y * tx) / (up.y * ty));
        bottom = up.y > 0 ? std::clamp(lowest - 0.02f, -1.0f, 1.0f) : -1.0f;
    }
    if (bottom >= 1) return;  // looking down: the sky is out of view
    skyShader_.set("uBottom", bottom);
    // The clouds drift with the wind and close in with the rain.
    const float drift = static_cast<float>(std::fmod(env.clock, 4000.0)) * 0.004f;
    skyShader_.set("uCloudShift", tw::Vec2{drift, drift * 0.4f});
    skyShader_.set("uCloudCover", 0.25f * env.rain);
    skyShader_.set("uClouds", high_ ? 1 : 0);  // per sky pixel: the low setting keeps the plain sky's cost
    // At the far plane, after everything else: only what nothing covered is shaded.
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glBindVertexArray(skyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    counts_.triangles += 2;
    ++counts_.drawCalls;
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
}

SeaMesh::View SceneRenderer::seaView(const View& v, tw::Vec3 (&corners)[4]) {
    // Spokes across the horizontal field and a margin for roll and waves; a camera looking
    // steeply down sees the sea all round its foot.
    const Vec3 fwd = v.rotation * Vec3{0, 0, 1};
    const float aspect = v.viewport.height > 0 ? v.viewport.width / v.viewport.height : 1;
    SeaMesh::View sv;
    sv.eye = v.eye;
    sv.forward = fwd;
    sv.radius = seaRadius(v);
    sv.halfAngle = tw::kPi;
    if (!v.orthographic) {
        const float ty = std::tan(v.fieldOfView * 0.5f * tw::kDeg2Rad), tx = ty * aspect;
        if (fwd.y > -0.5f) sv.halfAngle = std::atan(tx) + 20 * tw::kDeg2Rad;
        const Vec3 right = v.rotation * Vec3{1, 0, 0}, up = v.rotation * Vec3{0, 1, 0};
        int c = 0;
        for (float sxn : {-1.0f, 1.0f})
            for (float syn : {-1.0f, 1.0f}) corners[c++] = fwd + right * (sxn * tx) + up * (syn * ty);
        sv.corners = corners;
    }
    return sv;
}

void SceneRenderer::drawSea(tw::World& world, const Mat4& viewProj, const View& v, const Environment& env) {
    tw::Ocean& ocean = world.ocean();
    tw::Vec3 corners[4];
    sea_.update(ocean, seaView(v, corners));
    setCommon(seaShader_, viewProj, v, env);
    seaShader_.set("uSeaLevel", seaLevelOf(world));
    seaShader_.set("uWaveScale", ocean.waveScale());
    seaShader_.set("uTime", static_cast<float>(std::fmod(ocean.time(), 3600.0)));
    // From below (a sunk camera) the surface is seen from its underside and hides what is above.
    if (v.eye.y < seaLevelOf(world)) glDisable(GL_CULL_FACE);
    else glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    sea_.draw();
    counts_.triangles += sea_.indexCount() / 3;
    ++counts_.drawCalls;
}

void SceneRenderer::collect(tw::World& world, const View& v, const Environment& env, std::vector<Draw>& out) {
    const Mat4 viewProj = projection(v) * Mat4::view(v.eye, v.rotation);
    bool anyRenderer = false;
    for (const auto& obj : world.objects()) {
        if (obj->isDestroyed() || !obj->activeInHierarchy()) continue;
        for (tw::Renderer* r : obj->getComponents<tw::Renderer>()) {
            anyRenderer = true;
            if (!r->isActiveAndEnabled() || r->mesh.empty() || r->mesh == "none") continue;
            const int layer = obj->layer();
            if (layer < 0 || layer > 31 || !((static_cast<unsigned>(v.cullingMask) >> layer) & 1u)) continue;
            // The bridge interior is seen from the helm only: through the camera it hangs on.
            if (r->mesh == "wheelhouse" && (!v.camera || v.camera->gameObject() != obj->parent())) continue;
            if (outsideFrustum(viewProj, r->worldCorners())) continue;
            const tw::Material* m = r->drawMaterial();
            const std::string& hint = m ? m->shader : std::string();
            Draw d;
            d.mesh = &mesh(r->mesh);
            d.model = worldMatrix(*obj) * Mat4::translation(r->center) * Mat4::scaling(r->size);
            d.color = r->drawColor();
            d.unlit = hint == "unlit" || hint == "additive" || hint == "overlay";
            d.overlay = hint == "overlay";
            d.additive = hint == "additive" || hint == "particle";
            d.transparent = d.additive || hint == "transparent" || (m && m->renderQueue >= 3000) || d.color.a < 0.999f;
            const tw::Bounds bounds = r->bounds();
            d.distance = (bounds.center - v.eye).length();
            if (d.transparent && d.color.a <= 0.001f) continue;  // adds or covers nothing: spare its pixels
            // Ships, boats, buoys and the like: not land, not what hangs in the air.
            d.castsShadow = !d.transparent && !d.unlit && d.distance < 160 && std::max(bounds.extents.x, bounds.extents.z) < 20 &&
                            bounds.min().y < 2 && bounds.max().y > 0.5f;
            // A ship's wake trails on the water, level, whatever its hull's pitch and roll.
            if (r->mesh == "wake")
                d.model = onTheWater(d.model.transformPoint({0, 0, 0}), d.model.transformPoint({0, 0, 1}) - d.model.transformPoint({0, 0, 0}),
                                     foamHeight(world), r->size);
            out.push_back(d);
            if (ShipMesh::find(r->mesh)) {
                addWake(world, *obj, d, v, env, out);
                addTrail(world, *obj, d, v, env, out);
            }
            if (env.lights > 0.01f && (r->mesh == "lighthouse" || r->mesh == "buoy")) addLights(d, r->mesh == "lighthouse", v, env, out);
        }
    }
    if (anyRenderer) return;
    // Scenes built before their objects had renderers: show the solid colliders as boxes.
    for (const auto& obj : world.objects()) {
        if (obj->isDestroyed() || !obj->activeInHierarchy()) continue;
        const int layer = obj->layer();
        if (layer < 0 || layer > 31 || !((static_cast<unsigned>(v.cullingMask) >> layer) & 1u)) continue;
        for (tw::BoxCollider* c : obj->getComponents<tw::BoxCollider>()) {
            if (!c->isActiveAndEnabled() || c->isTrigger()) continue;
            Draw d;
            d.mesh = &mesh("box");
            d.model = worldMatrix(*obj) * Mat4::translation(c->center()) * Mat4::scaling(c->size());
            d.color = {0.62f, 0.62f, 0.6f, 1};
            d.unlit = d.additive = d.transparent = false;
            d.distance = (obj->transform().position() - v.eye).length();
            out.push_back(d);
        }
    }
}

float SceneRenderer::speedOf(const tw::GameObject& ship, double clock) {
    if (const tw::Rigidbody* body = ship.getComponent<tw::Rigidbody>(); body && !body->isKinematic) {
        const Vec3 v = body->velocity();
        return std::hypot(v.x, v.z);
    }
    Track& t = tracks_[&ship];
    const Vec3 p = ship.transform().position();
    if (t.clock >= 0 && clock > t.clock) t.speed = std::min(40.0f, std::hypot(p.x - t.position.x, p.z - t.position.z) / static_cast<float>(clock - t.clock));
    if (clock != t.clock) t.position = p, t.clock = clock;
    return t.speed;
}

void SceneRenderer::addWake(tw::World& world, const tw::GameObject& hullObject, const Draw& hull, const View& v, const Environment& env,
                            std::vector<Draw>& out) {
    // The ship is the hull's parent (or the hull itself); a template with a wake of its own
    // drives it from its thrust.
    const tw::GameObject& ship = hullObject.parent() ? *hullObject.parent() : hullObject;
    for (const tw::GameObject* child : ship.children())
        for (const tw::Renderer* r : child->getComponents<tw::Renderer>())
            if (r->mesh == "wake") return;
    const float strength = std::clamp(speedOf(ship, env.clock) / 9.0f, 0.0f, 1.0f);
    if (strength < 0.03f) return;
    // Sized from the hull as the passenger ships' own: twice its length, 2.6 beams wide.
    const Vec3 stern = hull.model.transformPoint({0, 0, -0.5f}), bow = hull.model.transformPoint({0, 0, 0.5f});
    const float length = (bow - stern).length(), beam = (hull.model.transformPoint({0.5f, 0, 0}) - hull.model.transformPoint({-0.5f, 0, 0})).length();
    if (length < 0.5f) return;
    const Vec3 f = (bow - stern) * (1 / length);
    const float y = foamHeight(world);
    const float far = FoamMesh::farOff(v.eye, Vec3{stern.x, y, stern.z});
    Draw foam;
    foam.color = Color{1, 1, 1, std::min(1.0f, strength * std::sqrt(far))};
    foam.unlit = foam.additive = foam.transparent = true;
    foam.mesh = &mesh("wake");
    const float trail = 2 * length;
    foam.model = onTheWater(stern + f * (0.3f - trail * 0.5f), f, y, {2.6f * beam * far, 0.01f, trail});
    foam.distance = hull.distance + length;
    out.push_back(foam);
    foam.mesh = &mesh("spray");
    foam.model = onTheWater(bow - f * (length * 0.11f), f, y + 0.45f, {1.5f * beam, 1.1f, 0.27f * length});
    foam.distance = hull.distance;
    out.push_back(foam);
}

void SceneRenderer::addTrail(tw::World& world, const tw::GameObject& hullObject, const Draw& hull, const View& v, const Environment& env,
                             std::vector<Draw>& out) {
    const tw::GameObject& ship = hullObject.parent() ? *hullObject.parent() : hullObject;
    Trail& t = trails_[&ship];
    const Vec3 stern = hull.model.transformPoint({0, 0, -0.5f}), bow = hull.model.transformPoint({0, 0, 0.5f});
    const float length = (bow - stern).length(), beam = (hull.model.transformPoint({0.5f, 0, 0}) - hull.model.transformPoint({-0.5f, 0, 0})).length();
    if (length < 0.5f) return;
    if (env.clock != t.clock) {
        // A point every few metres; the last one rides with the stern. Old foam is gone.
        const FoamMesh::WakePoint now{{stern.x, foamHeight(world) - 0.02f, stern.z}, env.clock,
                                      std::clamp(speedOf(ship, env.clock) / 9.0f, 0.0f, 1.0f)};
        if (env.clock < t.clock || (!t.path.empty() && (now.at - t.path.back().at).length() > 40)) t.path.clear();  // a restart or a jump
        if (t.path.size() < 2 || (t.path[t.path.size() - 2].at - now.at).length() >= 2.5f) t.path.push_back(now);
        else t.path.back() = now;
        const auto fresh = std::find_if(t.path.begin(), t.path.end(), [&](const FoamMesh::WakePoint& p) { return env.clock - p.clock < FoamMesh::kTrailLife; });
        t.path.erase(t.path.begin(), std::min(fresh, t.path.end() - 1));
        t.clock = env.clock;
        MeshBuilder b;
        // Built once a frame, by the first view that sees the ship: the main view comes first.
        FoamMesh::trail(b, t.path, env.clock, beam, length * 1.2f, v.eye);
        if (!t.gpu.vao) {
            glGenVertexArrays(1, &t.gpu.vao);
            glGenBuffers(1, &t.gpu.vbo);
            glGenBuffers(1, &t.gpu.ibo);
            glBindVertexArray(t.gpu.vao);
            glBindBuffer(GL_ARRAY_BUFFER, t.gpu.vbo);
            describeVertices();
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, t.gpu.ibo);
            glBindVertexArray(0);
        }
        t.gpu.count = static_cast<int>(b.data.indices.size());
        t.gpu.twoSided = true;
        if (t.gpu.count > 0) {
            glBindVertexArray(t.gpu.vao);
            glBindBuffer(GL_ARRAY_BUFFER, t.gpu.vbo);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(b.data.vertices.size() * sizeof(MeshVertex)), b.data.vertices.data(), GL_STREAM_DRAW);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(b.data.indices.size() * sizeof(uint32_t)), b.data.indices.data(),
                         GL_STREAM_DRAW);
            glBindVertexArray(0);
        }
    }
    if (t.gpu.count == 0) return;
    Draw foam;
    foam.mesh = &t.gpu;
    foam.model = Mat4{};
    foam.color = Color{1, 1, 1, 1};
    foam.unlit = foam.additive = foam.transparent = true;
    foam.distance = hull.distance + 2 * length;  // behind the ship's own wake
    out.push_back(foam);
}

void SceneRenderer::addLights(const Draw& body, bool lighthouse, const View& v, const Environment& env, std::vector<Draw>& out) {
    const Vec3 lamp = body.model.transformPoint(lighthouse ? LandmarkMesh::kLanternCentre : MeshBuilder::kBuoyLamp);
    const Vec3 toEye = v.eye - lamp;
    const float distance = std::max(toEye.length(), 0.1f);
    const float width = (body.model.transformPoint({1, 0, 0}) - body.model.transformPoint({0, 0, 0})).length();
    const float lampRadius = width * (lighthouse ? LandmarkMesh::kLanternRadius : MeshBuilder::kBuoyLampRadius);
    float strength = env.lights;
    if (!lighthouse) {
        // Buoys blink, each on its own beat: a flash every 2.5 s, dimmer between.
        const float phase = std::fmod(static_cast<float>(env.clock) / 2.5f + std::fabs(lamp.x * 0.37f + lamp.z * 0.61f), 1.0f);
        strength *= 0.6f + 0.4f * std::max(0.0f, 1 - std::fabs(phase - 0.15f) * 6);
    }
    // A halo turned to the camera, in front of the lamp so its glass glows too; never smaller
    // than a point of light seen across the harbour.
    const float size = std::max(lampRadius * (lighthouse ? 10.0f : 16.0f), distance * (lighthouse ? 0.014f : 0.008f));
    Draw halo;
    halo.mesh = &mesh("halo");
    halo.model = Mat4::translation(lamp + toEye * (lampRadius * 1.5f / distance)) * Mat4::rotation(v.rotation) * Mat4::scaling({size, size, size});
    halo.color = lighthouse ? Color{1.0f, 0.78f, 0.4f, strength} : Color{1.0f, 0.72f, 0.3f, strength};
    halo.unlit = halo.additive = halo.transparent = true;
    halo.distance = distance - lampRadius * 1.5f;
    out.push_back(halo);
    if (!lighthouse) return;
    // The beam sweeps round once every 8 s and reaches fourteen tower heights.
    const float height = (body.model.transformPoint({0, 1, 0}) - body.model.transformPoint({0, 0, 0})).length();
    const float reach = 14 * height, spread = 2 * 0.07f * reach;
    const float turn = static_cast<float>(std::fmod(env.clock, 8.0)) / 8.0f * 360.0f;
    Draw beam;
    beam.mesh = &mesh("beam");
    beam.model = Mat4::translation(lamp) * Mat4::rotation(tw::Quat::axisAngle({0, 1, 0}, turn)) * Mat4::scaling({spread, spread * 0.5f, 2 * reach});
    beam.color = Color{1.0f, 0.88f, 0.6f, 0.3f * env.lights};
    beam.unlit = beam.additive = beam.transparent = true;
    beam.distance = distance;
    out.push_back(beam);
}

void SceneRenderer::render(tw::World& world, const View& v, const Environment& env) {
    const tw::Rect& vp = v.viewport;
    if (vp.width < 1 || vp.height < 1) return;
    const GLint x = static_cast<GLint>(std::lround(vp.x)), y = static_cast<GLint>(std::lround(vp.y));
    const GLsizei w = static_cast<GLsizei>(std::lround(vp.width)), h = static_cast<GLsizei>(std::lround(vp.height));
    glViewport(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
    const bool drawsWorld = (v.cullingMask & 1) != 0;  // the sky and sea belong to the default layer
    if (drawsWorld && v.eye.y < seaLevelOf(world)) {
        // A camera that sank with its ship sees no sky: where the sea's underside does not
        // reach, deep water, not last frame's pixels.
        // The sea shader's middle water colour under the ambient light and a little sun.
        const Color &amb = env.ambient, &sun = env.sun;
        glClearColor(0.05f * (0.9f * amb.r + 0.25f * sun.r), 0.33f * (0.9f * amb.g + 0.25f * sun.g),
                     0.40f * (0.9f * amb.b + 0.25f * sun.b), 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (drawsWorld) {
        glClear(GL_DEPTH_BUFFER_BIT);
    } else {
        glClearColor(v.clearColor.r, v.clearColor.g, v.clearColor.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);

    const Mat4 viewProj = projection(v) * Mat4::view(v.eye, v.rotation);
    {
        tw::Vec3 corners[4];
        fogless_ = drawsWorld && SeaMesh::seesOnlySea(seaView(v, corners), seaLevelOf(world));
    }
    std::vector<Draw> draws;
    collect(world, v, env, draws);
    std::erase_if(tracks_, [&](const auto& t) { return env.clock - t.second.clock > 2 || env.clock < t.second.clock; });
    // Trails of ships out of sight for a while, or from a scene gone: none of this frame's draws.
    for (auto it = trails_.begin(); it != trails_.end();) {
        Trail& t = it->second;
        if (env.clock - t.clock <= 2 && env.clock >= t.clock) {
            ++it;
            continue;
        }
        if (t.gpu.vao) release(t.gpu.vao, t.gpu.vbo, t.gpu.ibo);
        it = trails_.erase(it);
    }
    std::stable_partition(draws.begin(), draws.end(), [](const Draw& d) { return !d.transparent; });
    const auto firstTransparent = std::find_if(draws.begin(), draws.end(), [](const Draw& d) { return d.transparent; });
    // Opaque nearest first, so the depth test spares the pixels behind; transparent farthest first.
    std::stable_sort(draws.begin(), firstTransparent, [](const Draw& a, const Draw& b) { return a.distance < b.distance; });
    std::stable_sort(firstTransparent, draws.end(), [](const Draw& a, const Draw& b) { return a.distance > b.distance; });

    // Front to back: opaque objects, the sea, the sky behind both, then what is see-through.
    const size_t opaque = static_cast<size_t>(firstTransparent - draws.begin());
    drawObjects(draws, 0, opaque, viewProj, v, env);
    if (drawsWorld) {
        drawSea(world, viewProj, v, env);
        if (high_) drawShadows(draws, opaque, seaLevelOf(world), viewProj, v, env);
        drawSky(viewProj, v, env);
    }
    drawObjects(draws, opaque, draws.size(), viewProj, v, env);

    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
}

void SceneRenderer::drawShadows(const std::vector<Draw>& draws, size_t opaque, float seaLevel, const Mat4& viewProj, const View& v,
                                const Environment& env) {
    if (env.toSun.y < 0.2f || env.rain > 0.5f) return;  // a low or hidden sun casts none worth drawing
    // Flattens along the sun's rays onto the plane y = h: x − Lx/Ly·(y − h), h, z − Lz/Ly·(y − h).
    const float h = seaLevel + 0.08f;
    Mat4 flatten;
    flatten.at(0, 1) = -env.toSun.x / env.toSun.y, flatten.at(0, 3) = env.toSun.x / env.toSun.y * h;
    flatten.at(1, 1) = 0, flatten.at(1, 3) = h;
    flatten.at(2, 1) = -env.toSun.z / env.toSun.y, flatten.at(2, 3) = env.toSun.z / env.toSun.y * h;
    setCommon(objectShader_, viewProj, v, env);
    objectShader_.set("uUnlit", 1);
    objectShader_.set("uPaintShare", 0.0f);
    objectShader_.set("uColor", Color{0.0f, 0.03f, 0.06f, 0.35f});
    objectShader_.set("uNormalMat", Mat4{});
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    // Overlapping shadow triangles lie in one plane: the first to reach a pixel writes its
    // depth and the rest fail the strict test, so no spot is darkened twice.
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    for (size_t i = 0; i < opaque; ++i) {
        const Draw& d = draws[i];
        if (!d.castsShadow) continue;
        objectShader_.set("uModel", flatten * d.model);
        glBindVertexArray(d.mesh->vao);
        glDrawElements(GL_TRIANGLES, d.mesh->count, GL_UNSIGNED_INT, nullptr);
        counts_.triangles += d.mesh->count / 3;
        ++counts_.drawCalls;
    }
    glBindVertexArray(0);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
}

void SceneRenderer::drawObjects(const std::vector<Draw>& draws, size_t from, size_t to, const Mat4& viewProj, const View& v,
                                const Environment& env) {
    if (from >= to) return;
    setCommon(objectShader_, viewProj, v, env);
    objectShader_.set("uPaintShare", 1.0f);
    const int points = static_cast<int>(std::min<size_t>(env.points.size(), 4));
    objectShader_.set("uPointCount", points);
    for (int i = 0; i < points; ++i) {
        const auto& p = env.points[static_cast<size_t>(i)];
        const std::string idx = "[" + std::to_string(i) + "]";
        objectShader_.set(("uPointPos" + idx).c_str(), p.position);
        objectShader_.set(("uPointColor" + idx).c_str(), Vec3{p.color.r, p.color.g, p.color.b});
        objectShader_.set(("uPointRange" + idx).c_str(), std::max(0.01f, p.range));
    }
    // Signs drawn unlit (the route arrow) keep their colours by day and sink with the light in
    // storms and after dark, as far as stays readable; what glows (foam, lamps) keeps its own.
    const float signs = (v.cullingMask & 1) ? unlitLight(env) : 1.0f;
    bool inFront = false;
    for (size_t i = from; i < to; ++i) {
        const Draw& d = draws[i];
        // Drawn in front of the scene: the depth test still sorts its own faces.
        if (d.overlay != inFront) glDepthRange(0, (inFront = d.overlay) ? kOverlayDepth : 1);
        if (d.transparent) {
            glEnable(GL_BLEND);
            glDepthMask(GL_FALSE);
            if (d.additive) glBlendFunc(GL_SRC_ALPHA, GL_ONE);
            else glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        } else {
            glDisable(GL_BLEND);
            glDepthMask(GL_TRUE);
        }
        if (d.mesh->twoSided || d.transparent) glDisable(GL_CULL_FACE);
        else glEnable(GL_CULL_FACE);
        glFrontFace(d.model.det3() < 0 ? GL_CCW : GL_CW);
        objectShader_.set("uModel", d.model);
        objectShader_.set("uNormalMat", transposed(d.model.inverse()));
        objectShader_.set("uColor", d.color);
        objectShader_.set("uUnlit", d.unlit ? 1 : 0);
        objectShader_.set("uUnlitLight", d.unlit && !d.additive ? signs : 1.0f);
        glBindVertexArray(d.mesh->vao);
        glDrawElements(GL_TRIANGLES, d.mesh->count, GL_UNSIGNED_INT, nullptr);
        counts_.triangles += d.mesh->count / 3;
        ++counts_.drawCalls;
    }
    if (inFront) glDepthRange(0, 1);
    glBindVertexArray(0);
}

float SceneRenderer::unlitLight(const Environment& env) {
    // As the lanterns come on, in a storm or as the sun goes down, the signs sink towards their
    // dimmest; a lightning flash lights them with everything else.
    return std::clamp(1 - (1 - kSignsDimmest) * env.lights + 0.5f * env.flash, kSignsDimmest, 1.0f);
}
