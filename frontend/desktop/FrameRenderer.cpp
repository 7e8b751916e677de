/*
 * Draws a frame in layers: the 3D views first, then rain and lightning, the red hit border, the
 * UI, the title card and the caption. Weather and light are worked out afresh from the world's
 * objects each frame, weather first because the environment depends on it. When an opaque image
 * hides the 3D views they are skipped, and the same test lets stillSignature tell an unchanged
 * screen from a moving one. At high quality the views go through a multisampled framebuffer that
 * is kept between frames and given up for good once the driver refuses it. A GL context must be
 * current throughout, and init has to succeed before render.
 */
#include "desktop/FrameRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/Image.h"
#include "platform/Light.h"
#include "platform/Material.h"
#include "platform/Renderer.h"
#include "platform/Text.h"
#include "platform/Prefs.h"
#include "platform/UiLayout.h"
#include "platform/ScrollBar.h"
#include "platform/GuiLabels.h"
#include "platform/World.h"
#include "session/ViewStatus.h"

using tw::Color;
using tw::Vec2;
using tw::Vec3;

namespace {

// Finds `word` anywhere in the name, ignoring case. The casts matter because std::tolower is
// undefined for negative char values, which bytes beyond ASCII can be.
bool nameHas(const std::string& name, std::string_view word) {
    auto it = std::search(name.begin(), name.end(), word.begin(), word.end(),
                          [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b)); });
    return it != name.end();
}

template <class T>
void forEachLive(tw::World& w, auto fn) {
    for (const auto& o : w.objects()) {
        if (o->isDestroyed() || !o->activeInHierarchy()) continue;
        for (T* c : o->getComponents<T>())
            if (c->isActiveAndEnabled()) fn(*o, *c);
    }
}

Color mix(Color a, Color b, float t) { return {tw::lerp(a.r, b.r, t), tw::lerp(a.g, b.g, t), tw::lerp(a.b, b.b, t), tw::lerp(a.a, b.a, t)}; }

// Repeatable noise from 0 to 1, both included: the same n gives the same value, and the unsigned
// arithmetic may wrap freely. For n = 0 only the last constant is left, so the result is
// 1376312589 / 2147483647, about 0.641.
float hash(uint32_t n) {
    n = (n << 13U) ^ n;
    n = n * (n * n * 15731U + 789221U) + 1376312589U;
    return static_cast<float>(n & 0x7fffffffU) / static_cast<float>(0x7fffffff);
}

}  // namespace

// The ids stay 0 until multisampleTarget makes the objects; once it has, the GL context must still
// be current here.
FrameRenderer::~FrameRenderer() {
    if (msFbo_) glDeleteFramebuffers(1, &msFbo_);
    if (msColour_) glDeleteRenderbuffers(1, &msColour_);
    if (msDepth_) glDeleteRenderbuffers(1, &msDepth_);
}

// Needs a current GL context. The driver's name sets software_, which makes render hold back
// multisampling. The UI is not set up if the scene fails, so `error` comes from the first step
// that failed.
bool FrameRenderer::init(const std::string& assetDir, std::string& error) {
    if (const GLubyte* r = glGetString(GL_RENDERER)) {
        const std::string name = reinterpret_cast<const char*>(r);
        software_ = nameHas(name, "llvmpipe") || nameHas(name, "softpipe") || nameHas(name, "swrast") || nameHas(name, "swiftshader");
    }
    return scene_.init(error) && ui_.init(assetDir, error);
}

// One element is enough, wherever it stands in the draw list. A sprite rules an image out because
// its pixels may be transparent, and a part-filled image leaves a gap. On a 1280x720 screen a rect
// {0, 0, 1280, 720} covers, while one starting at x = 1 does not.
bool FrameRenderer::coveredByUi(tw::World& world, Vec2 screen) {
    for (const tw::UiElement& e : tw::UiLayout::drawList(world, screen)) {
        const tw::Image* img = e.object->getComponent<tw::Image>();
        if (img && img->enabled() && img->sprite.empty() && img->color.a >= 0.999f && img->fillAmount() >= 1 && e.rect.x <= 0 &&
            e.rect.y <= 0 && e.rect.x + e.rect.width >= screen.x && e.rect.y + e.rect.height >= screen.y)
            return true;
    }
    return false;
}

uint64_t FrameRenderer::stillSignature(tw::World& world, int width, int height, const UiRenderer::Highlight& h) const {
    const Vec2 screen{static_cast<float>(width), static_cast<float>(height)};
    // A 3D view moves with the sea every frame; only a screen the UI covers can stand still.
    if (titleCard > 0 || !coveredByUi(world, screen)) return 0;
    uint64_t sig = 1469598103934665603ULL;
    auto mix = [&](const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        // The FNV-1a step, xor and then multiply, makes the result depend on the order of the
        // bytes, so two elements that swap places in the draw list change the number.
        for (size_t i = 0; i < n; ++i) sig = (sig ^ b[i]) * 1099511628211ULL;
    };
    // Hashes the raw bytes of a value, so pass only plain types without padding. A string has to
    // go through mix with its data, or its pointers would be hashed instead of its text.
    auto mixValue = [&](const auto& v) { mix(&v, sizeof v); };
    mixValue(width), mixValue(height), mixValue(h.pressed), mixValue(h.focused);
    for (const tw::UiElement& e : tw::UiLayout::drawList(world, screen)) {
        mixValue(e.object), mixValue(e.rect);
        // Mixed in separately so that a turning element changes the number even where its rect
        // stays the same.
        const float turn = e.object->transform().eulerAngles().z;
        mixValue(turn);
        if (const auto* i = e.object->getComponent<tw::Image>()) {
            mixValue(i->color), mixValue(i->enabled());
            const float fill = i->fillAmount();
            mixValue(fill);
            mix(i->sprite.data(), i->sprite.size());
        }
        if (const auto* t = e.object->getComponent<tw::Text>()) {
            mixValue(t->color), mixValue(t->enabled());
            mix(t->text.data(), t->text.size());
        }
        if (const auto* b = e.object->getComponent<tw::ScrollBar>()) {
            const float v = b->value();
            mixValue(v);
        }
    }
    for (const tw::GuiLabel& l : world.gui().labels()) mix(l.text.data(), l.text.size()), mixValue(l.rect);
    return sig | 1;  // never 0, which means "moving"
}

// Never returns an empty list: cameras whose viewport is under a pixel wide or high are dropped,
// and if none is left a single full-screen view is made up.
std::vector<SceneRenderer::View> FrameRenderer::views(tw::World& world, Vec2 screen) {
    std::vector<std::pair<float, SceneRenderer::View>> found;
    const tw::Vec3 shake = ViewStatus::read(world).shake;
    forEachLive<tw::Camera>(world, [&](tw::GameObject& g, tw::Camera& c) {
        SceneRenderer::View v;
        v.eye = g.transform().position();
        v.rotation = g.transform().rotation();
        v.fieldOfView = c.fieldOfView;
        // Keeps the depth range usable for a projection: near and far both 0 become 0.01 and 0.11.
        v.nearZ = std::max(0.01f, c.nearClipPlane);
        v.farZ = std::max(v.nearZ + 0.1f, c.farClipPlane);
        v.orthographic = c.orthographic;
        v.orthographicSize = c.orthographicSize;
        v.viewport = c.pixelRect(screen);
        v.cullingMask = c.cullingMask;
        v.clearColor = c.clearColor;
        v.camera = &c;
        // A hit shakes the player's view a little; small views (the radar) stay calm.
        if (v.viewport.width >= screen.x * 0.99f) v.eye = v.eye + v.rotation * shake;
        if (v.viewport.width >= 1 && v.viewport.height >= 1) found.emplace_back(c.depth, v);
    });
    // A higher depth is drawn later and so ends up on top. The stable sort keeps cameras of equal
    // depth in world order, so overlapping views do not trade places between frames.
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<SceneRenderer::View> out;
    for (auto& [d, v] : found) out.push_back(v);
    if (!out.empty()) return out;

    // No camera on: look at the player's ship from behind and above, else from the main
    // camera's object, else at the origin.
    SceneRenderer::View v;
    // Only the viewport, eye and rotation are set on this path; the lens and clip planes keep the
    // defaults of SceneRenderer::View.
    v.viewport = {0, 0, screen.x, screen.y};
    if (tw::GameObject* ship = world.findWithTag("Player")) {
        const Vec3 p = ship->transform().position();
        Vec3 f = ship->transform().forward();
        // The heading is flattened so that a pitching ship does not tip the view. A ship pointing
        // straight up or down has no heading left to normalise, so +z stands in.
        f = Vec3{f.x, 0, f.z}.sqrLength() > 1e-6f ? Vec3{f.x, 0, f.z}.normalized() : Vec3{0, 0, 1};
        // Far enough back to see the whole ship, whatever its size.
        float size = 10;
        for (tw::Renderer* r : ship->getComponentsInChildren<tw::Renderer>(false)) {
            const tw::Bounds b = r->bounds();
            // Takes the widest horizontal extent of any renderer, at least 10 in all. Extents of 3
            // by 12 give size 24: the eye sits 38.4 behind and 12 above, aimed 2.4 above the
            // ship's position.
            size = std::max(size, 2 * std::max({b.extents.x, b.extents.z}));
        }
        v.eye = p - f * (size * 1.6f) + Vec3{0, size * 0.5f, 0};
        v.rotation = tw::Quat::lookRotation((p + Vec3{0, size * 0.1f, 0}) - v.eye);
    } else if (tw::GameObject* cam = world.mainCamera()) {
        v.eye = cam->transform().position();
        v.rotation = cam->transform().rotation();
    } else {
        v.eye = {0, 6, -25};
        v.rotation = tw::Quat::lookRotation(Vec3{0, 0, 0} - v.eye);
    }
    out.push_back(v);
    return out;
}

// Rain is on or off here, while the strongest lightning light sets the flash. UI objects are left
// out of the rain test because the match is a substring: a text object named "Training" would
// otherwise bring rain.
FrameRenderer::Weather FrameRenderer::weather(tw::World& world) {
    Weather w;
    for (const auto& o : world.objects()) {
        if (o->isDestroyed() || !o->activeInHierarchy()) continue;
        if (nameHas(o->name(), "rain") && !o->getComponent<tw::Image>() && !o->getComponent<tw::Text>() &&
            !o->getComponent<tw::Canvas>())
            w.rain = 1;
        if (nameHas(o->name(), "lightning"))
            for (tw::Light* l : o->getComponents<tw::Light>())
                if (l->enabled()) w.flash = std::max(w.flash, std::min(1.0f, 0.5f * l->intensity));
    }
    return w;
}

// The steps build on each other: sky brightness and sun direction first, then the darkness derived
// from them, and last the rain, which dims what is left of the sun.
SceneRenderer::Environment FrameRenderer::environment(tw::World& world, const Weather& weather) {
    SceneRenderer::Environment env;
    // The sky material: the one a mainCam tints, else the library's "Sky". Its "_Tint" is a
    // sky-box tint, where 0.5 grey leaves the sky as painted.
    const tw::Material* sky = ViewStatus::read(world).sky;
    if (!sky) sky = world.materials().find("Sky");
    if (sky && sky->hasColor("_Tint")) {
        Color t = sky->getColor("_Tint");
        // Twice the mean of the three channels: white would give 2 and is held at 1.6, black is
        // raised to 0.08 so the sky is never wholly dark.
        env.skyBrightness = std::clamp(2 * (t.r + t.g + t.b) / 3, 0.08f, 1.6f);
    }
    bool sun = false;
    forEachLive<tw::Light>(world, [&](tw::GameObject& g, tw::Light& l) {
        if (l.type == tw::Light::Type::Directional) {
            // The first live directional light is the sun and later ones are ignored. Lights of
            // other types fill at most four point slots, in world order. With no directional light
            // the sun keeps the Environment defaults.
            if (sun) return;
            sun = true;
            env.toSun = -g.transform().forward();
            env.sun = {l.color.r * l.intensity, l.color.g * l.intensity, l.color.b * l.intensity, 1};
        } else if (env.points.size() < 4) {
            env.points.push_back({g.transform().position(), {l.color.r * l.intensity, l.color.g * l.intensity, l.color.b * l.intensity, 1}, l.range});
        }
    });
    // The lights come on as the sun sets, as the sky goes dark or in a storm.
    const float dusk = std::clamp((0.3f - env.toSun.y) / 0.25f, 0.0f, 1.0f);
    // Begins below a brightness of 0.35 and is complete at 0.15.
    const float darkSky = std::clamp((0.35f - env.skyBrightness) / 0.2f, 0.0f, 1.0f);
    env.lights = std::max({dusk, darkSky, weather.rain});
    // After dark the sun's light fades from what it shone on, as it has from the sky.
    const float night = std::max(dusk * 0.6f, darkSky), day = 1 - 0.75f * night;
    env.sun = {env.sun.r * day, env.sun.g * day, env.sun.b * day, 1};
    // Keeps the light coming from above the horizon, so surfaces are not lit from below.
    if (env.toSun.y < 0.05f) env.toSun = Vec3{env.toSun.x, 0.05f, env.toSun.z}.normalized();
    // The cap at 1 lets a dark sky dim the ambient light but keeps a bright one from raising it.
    env.ambient = {env.ambient.r * std::min(1.0f, env.skyBrightness), env.ambient.g * std::min(1.0f, env.skyBrightness),
                   env.ambient.b * std::min(1.0f, env.skyBrightness), 1};
    if (weather.rain > 0) {
        const Color grey{0.36f, 0.39f, 0.43f, 1};
        env.zenith = mix(env.zenith, grey, 0.8f * weather.rain);
        env.horizon = mix(env.horizon, Color{0.5f, 0.53f, 0.56f, 1}, 0.8f * weather.rain);
        // Multiplies what the night has left: 0.55 after sunset becomes 0.165 in full rain.
        env.sun = {env.sun.r * (1 - 0.7f * weather.rain), env.sun.g * (1 - 0.7f * weather.rain), env.sun.b * (1 - 0.7f * weather.rain), 1};
    }
    env.rain = weather.rain;
    env.flash = weather.flash;
    env.clock = world.time().time;
    return env;
}

// Keeps no state for the drops: each place follows from the drop's index and the world's time, so
// the same time draws the same rain. Three hash seeds per drop keep its column, speed and starting
// height independent.
void FrameRenderer::drawWeather(tw::World& world, const Weather& w, int width, int height) {
    if (w.rain <= 0 && w.flash <= 0) return;
    ui_.begin(width, height);
    const float t = static_cast<float>(world.time().time);
    const float H = static_cast<float>(height), W = static_cast<float>(width);
    const int drops = static_cast<int>(500 * w.rain);
    const float len = 28 * H / 720;
    for (int i = 0; i < drops; ++i) {
        const uint32_t k = static_cast<uint32_t>(i);
        const float speed = 1.6f + hash(k * 3 + 1);
        float x = std::fmod(hash(k * 3) + t * 0.08f, 1.0f) * W;
        // y grows upwards. A drop falls from H + len to 0 and its streak hangs len below it, so it
        // is off the screen at both ends and the jump back to the top is not seen.
        float y = (1 - std::fmod(hash(k * 3 + 2) + t * speed, 1.0f)) * (H + len);
        ui_.line({x, y}, {x - len * 0.18f, y - len}, std::max(1.0f, H / 600), Color{0.78f, 0.83f, 0.9f, 0.35f});
    }
    if (w.flash > 0) ui_.rect({0, 0, W, H}, Color{1, 1, 1, 0.35f * w.flash});
    ui_.end();
}

// Returns true with msFbo_ ready at this size and format. Making or resizing it leaves msFbo_
// bound, so the caller must bind its own framebuffer afterwards. msFailed_ is final: once set, no
// later frame tries again.
bool FrameRenderer::multisampleTarget(int width, int height, unsigned target) {
    if (msFailed_) return false;
    // A resolve needs the same colour format on both sides: the window's may lack alpha.
    GLint alpha = 8;
    // Only the window's framebuffer, number 0, is asked; for any other target the preset 8 stands
    // and the format is RGBA8.
    if (target == 0) glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, GL_BACK_LEFT, GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE, &alpha);
    const GLenum format = alpha > 0 ? GL_RGBA8 : GL_RGB8;
    if (msFbo_ && msWidth_ == width && msHeight_ == height && msFormat_ == format) return true;
    if (!msFbo_) {
        GLint most = 0;
        glGetIntegerv(GL_MAX_SAMPLES, &most);
        msSamples_ = std::min(4, static_cast<int>(most));
        // The assignment inside the return records the failure and yields false in one go; a
        // single sample would smooth nothing.
        if (msSamples_ < 2) return !(msFailed_ = true);
        glGenFramebuffers(1, &msFbo_);
        glGenRenderbuffers(1, &msColour_);
        glGenRenderbuffers(1, &msDepth_);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, msColour_);
    // Giving an existing renderbuffer new storage replaces the old, so a resize keeps the same
    // three ids.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, msSamples_, format, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, msDepth_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, msSamples_, GL_DEPTH_COMPONENT24, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, msFbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msColour_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msDepth_);
    msFailed_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE;
    msWidth_ = width, msHeight_ = height, msFormat_ = format;
    return !msFailed_;
}

// Draws into whatever framebuffer is bound on entry, and leaves that one bound.
void FrameRenderer::render(tw::World& world, int width, int height, const UiRenderer::Highlight& h) {
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const Vec2 screen{static_cast<float>(width), static_cast<float>(height)};
    const Weather w = weather(world);
    const SceneRenderer::Environment env = environment(world, w);
    scene_.resetCounts();
    scene_.setHighQuality(world.prefs().getInt("Quality") == 2);
    samplesUsed_ = 1;
    if (!coveredByUi(world, screen)) {
        // High quality draws the 3D views multisampled and resolves them into the caller's
        // framebuffer, under the weather and the UI, which stay sharp and single-sampled.
        GLint bound = 0;
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bound);
        const auto target = static_cast<GLuint>(bound);
        // multisampleTarget comes last so that no target is allocated unless quality and GPU call
        // for one.
        const bool multisampled = scene_.highQuality() && (!software_ || multisampleInSoftware) && multisampleTarget(width, height, target);
        // Bound in both cases, since a failed attempt to make the target can leave msFbo_ bound.
        glBindFramebuffer(GL_FRAMEBUFFER, multisampled ? msFbo_ : target);
        // The clear at the top reached only the caller's framebuffer; without this one the last
        // frame's colour and depth would remain.
        if (multisampled) glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        for (const SceneRenderer::View& v : views(world, screen)) scene_.render(world, v, env);
        if (multisampled) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, msFbo_);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
            // Clears out older errors so the check after the blit sees only its own. The limit of
            // 8 ends the loop even if the driver goes on reporting errors.
            for (int i = 0; i < 8 && glGetError() != GL_NO_ERROR; ++i) {}
            // Both rectangles match because a multisample resolve may not scale.
            glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
            glBindFramebuffer(GL_FRAMEBUFFER, target);
            samplesUsed_ = msSamples_;
            if (glGetError() != GL_NO_ERROR) {  // a driver that will not resolve here: draw single-sampled from now on
                // A blit that raises an error writes nothing, so the target still holds the black
                // and the depth cleared at the top, and the views can be drawn again straight into
                // it. The counts restart so the first pass is not added in.
                msFailed_ = true;
                samplesUsed_ = 1;
                scene_.resetCounts();
                for (const SceneRenderer::View& v : views(world, screen)) scene_.render(world, v, env);
            }
        }
        glViewport(0, 0, width, height);
    }
    // Later layers cover earlier ones, so this order keeps the HUD readable over the red border
    // and the caption visible over the title card.
    drawWeather(world, w, width, height);
    drawHitFlash(ViewStatus::read(world).hit, width, height);
    ui_.draw(world, width, height, h);
    if (titleCard > 0) drawTitleCard(width, height);
    if (!caption.empty()) drawCaption(width, height);
}

// A loss of hull reddens the screen's edges, strongest at the rim and fading inwards, under the
// HUD: seen whatever the view and wherever the player looks.
void FrameRenderer::drawHitFlash(float hit, int width, int height) {
    if (hit <= 0) return;
    const float W = static_cast<float>(width), H = static_cast<float>(height);
    constexpr int kBands = 10;
    // Ten bands share 16% of the shorter side: at 1280x720 each is 11.52 pixels, 115.2 together.
    const float band = 0.16f * std::min(W, H) / kBands;
    ui_.begin(width, height);
    for (int i = 0; i < kBands; ++i) {
        const float in = band * static_cast<float>(i);
        // Squared in the alpha below, so at a full hit the outermost band has 0.7, the sixth 0.175
        // and the innermost 0.007.
        const float fade = 1 - static_cast<float>(i) / kBands;
        const Color c{0.9f, 0.05f, 0.02f, 0.7f * hit * fade * fade};
        ui_.rect({in, in, W - 2 * in, band}, c);
        ui_.rect({in, H - in - band, W - 2 * in, band}, c);
        // The side strips stop a band short at both ends; overlapping the top and bottom strips
        // would blend the corners twice and darken them.
        ui_.rect({in, in + band, band, H - 2 * in - 2 * band}, c);
        ui_.rect({W - in - band, in + band, band, H - 2 * in - 2 * band}, c);
    }
    ui_.end();
}

void FrameRenderer::drawCaption(int width, int height) {
    const float W = static_cast<float>(width), H = static_cast<float>(height);
    // Under the HUD's lowest box, the captain's, which keeps 40 of the HUD's 1080 units above
    // the bottom edge of the HUD's 16:9 area.
    const float strip = 0.9f * 40.0f / 1080.0f * std::min(H, W * 9.0f / 16.0f);
    ui_.begin(width, height);
    ui_.rect({W * 0.25f, 0, W * 0.5f, strip}, Color{0, 0, 0, 0.55f});
    ui_.text(caption, {W * 0.25f, 0, W * 0.5f, strip}, strip * 0.62f, Color{1.0f, 0.85f, 0.35f, 1});
    ui_.end();
}

void FrameRenderer::drawTitleCard(int width, int height) {
    // Every colour's alpha is scaled by a, so the card fades as one picture; values above 1 count
    // as opaque.
    const float a = std::min(1.0f, titleCard), W = static_cast<float>(width), H = static_cast<float>(height);
    ui_.begin(width, height);
    ui_.rectGradient({0, 0, W, H}, Color{0.02f, 0.08f, 0.16f, a}, Color{0.05f, 0.22f, 0.40f, a});
    // The sea: rolling swells, each nearer one lower, darker and taller, each under a lighter
    // crest, so the lower third is water and not a flat band with a hard edge.
    struct Swell {
        float top, amp, waves, phase;
        Color body;
    };
    const Swell swells[] = {{0.3f, 0.006f, 9, 0.0f, {0.05f, 0.27f, 0.40f, a}},
                            {0.22f, 0.011f, 6, 1.7f, {0.035f, 0.2f, 0.32f, a}},
                            {0.12f, 0.016f, 4, 3.9f, {0.02f, 0.13f, 0.23f, a}}};
    // A haze over the horizon eases the sky down into the sea.
    ui_.rectGradient({0, H * 0.28f, W, H * 0.1f}, Color{0.1f, 0.32f, 0.46f, 0.35f * a}, Color{0.1f, 0.32f, 0.46f, 0});
    constexpr int kSteps = 64;
    // Goes from the farthest swell to the nearest, so each nearer one paints over the foot of the
    // one behind.
    for (const Swell& s : swells) {
        const Color crest{std::min(1.0f, s.body.r * 1.6f + 0.06f), std::min(1.0f, s.body.g * 1.45f + 0.06f),
                          std::min(1.0f, s.body.b * 1.3f + 0.06f), a * 0.8f};
        const auto edge = [&](int i) {
            const float u = static_cast<float>(i) / kSteps;
            // As many swells to a screen's height on any shape.
            const float waves = s.waves * W / H * 9 / 16;
            return tw::Vec2{u * W, H * (s.top + s.amp * std::sin(u * waves * 2 * tw::kPi + s.phase))};
        };
        for (int i = 0; i < kSteps; ++i) {
            const tw::Vec2 p = edge(i), q = edge(i + 1);
            // Two triangles fill the column from the bottom edge up to the wave. A step ends at
            // the very point where the next begins, so no gap shows between columns.
            ui_.triangle({p.x, 0}, {q.x, 0}, q, s.body);
            ui_.triangle({p.x, 0}, q, p, s.body);
            ui_.line(p, q, std::max(1.5f, H * 0.004f), crest);
        }
    }
    // Deeper water towards the bottom edge.
    ui_.rectGradient({0, 0, W, H * 0.12f}, Color{0.0f, 0.03f, 0.08f, 0.45f * a}, Color{0.0f, 0.03f, 0.08f, 0});
    ui_.text("TIDEWRIGHT", {0, H * 0.45f, W, H * 0.25f}, H * 0.14f, Color{1.0f, 0.8f, 0.3f, a});
    ui_.text("Captain of the open sea", {0, H * 0.33f, W, H * 0.1f}, H * 0.045f, Color{1, 1, 1, a});
    ui_.end();
}

// Reads the framebuffer bound for reading, so call it before a buffer swap, after which the back
// buffer's content is undefined.
std::vector<uint8_t> FrameRenderer::readPixels(int width, int height) {
    std::vector<uint8_t> px(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    // OpenGL's rows run bottom to top; pictures run top to bottom.
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> tmp(row);
    // Swaps rows in pairs from the outside in; with 5 rows, 0 and 4 then 1 and 3 change places and
    // row 2 stays.
    for (int y = 0; y < height / 2; ++y) {
        uint8_t* a = px.data() + static_cast<size_t>(y) * row;
        uint8_t* b = px.data() + static_cast<size_t>(height - 1 - y) * row;
        std::copy(a, a + row, tmp.data());
        std::copy(b, b + row, a);
        std::copy(tmp.data(), tmp.data() + row, b);
    }
    // The alpha channel of the window is meaningless; pictures are opaque.
    for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;
    return px;
}
