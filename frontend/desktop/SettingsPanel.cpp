/*
 * Draws the settings controls inside the rectangle of a scene object and turns presses, drags and
 * keys into changes of the DesktopSettings it holds by reference. Drawing and pressing both take
 * their boxes from layout(), so a control answers where it is drawn. A press can start a drag,
 * which pointerMove() continues and pointerUp() ends, or a wait for a key, which keyDown() ends
 * once a key is accepted. What changed gathers as bits in changes_ until takeChanges() collects
 * it.
 */
#include "desktop/SettingsPanel.h"

#include <SDL2/SDL_keyboard.h>

#include <algorithm>
#include <cstdio>

#include "desktop/UiRenderer.h"
#include "platform/GameObject.h"
#include "platform/UiLayout.h"
#include "platform/World.h"

using tw::Color;
using tw::Rect;
using tw::Vec2;

namespace {

// The menu's own colours: light text, a gold header, blue controls.
const Color kText{1, 1, 1, 1}, kGold{1.0f, 0.78f, 0.2f, 1}, kControl{0.12f, 0.45f, 0.75f, 1}, kTrack{0.04f, 0.12f, 0.22f, 1},
    kOn{0.25f, 0.72f, 0.35f, 1}, kWarn{1.0f, 0.55f, 0.45f, 1}, kWait{0.95f, 0.65f, 0.15f, 1};

constexpr int kRows = 9;  // rows of the layout, the message line last
constexpr float kTrackShare = 0.6f;  // of a slider's box; its value is written beside it
constexpr float kKnobShare = 0.36f;  // knob radius, of the box's height; the knob stays on the track

bool inside(const Rect& r, Vec2 p) { return p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y && p.y <= r.y + r.height; }

// One label per row from the top, in the order in which layout() places the left column; draw()
// counts on six of them.
const char* kLeftLabels[] = {"Music volume", "Effects volume", "Fullscreen", "Window size", "Vsync", "Controller"};

}  // namespace

// Finds the object by name on each call, so no pointer into the scene is kept between frames.
std::optional<Rect> SettingsPanel::area(tw::World& world, Vec2 screen) const {
    tw::GameObject* g = world.find(kArea);
    if (!g || !g->activeInHierarchy()) return std::nullopt;
    auto r = tw::UiLayout::screenRect(g, screen);
    // A page still popping in is not yet something to press on.
    if (!r || r->width < 50 || r->height < 50) return std::nullopt;
    return r;
}

// Asks the current keyboard layout first, falls back to the name of the physical key, and gives
// "?" when neither has a name, so the result is never empty.
std::string SettingsPanel::keyName(int sc) {
    const SDL_Keycode k = SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(sc));
    std::string n = k != SDLK_UNKNOWN ? SDL_GetKeyName(k) : "";
    if (n.empty()) n = SDL_GetScancodeName(static_cast<SDL_Scancode>(sc));
    if (n == "Escape") n = "Esc";
    return n.empty() ? "?" : n;
}

std::vector<SettingsPanel::Hit> SettingsPanel::layout(Rect a) const {
    std::vector<Hit> hits;
    const float rowH = a.height / kRows, half = a.width * 0.5f, pad = a.width * 0.02f;
    // Row 0 is the top one although y grows upwards: with a height of 900 a row is 100 high,
    // row(0) starts at a.y + 800 and row(8) at a.y.
    auto row = [&](int i) { return a.y + a.height - rowH * static_cast<float>(i + 1); };
    // Left column: label on the left half of the column, control on the right half.
    const float cx = a.x + half * 0.5f, cw = half * 0.5f - pad;
    const float ch = rowH * 0.62f, cy = (rowH - ch) * 0.5f;
    hits.push_back({Hit::MusicSlider, {cx, row(0) + cy, cw, ch}});
    hits.push_back({Hit::EffectsSlider, {cx, row(1) + cy, cw, ch}});
    hits.push_back({Hit::Fullscreen, {cx, row(2) + cy, ch * 2, ch}});
    hits.push_back({Hit::SizeDown, {cx, row(3) + cy, ch, ch}});
    // Must stay the fifth entry: draw() reads it as layout(a)[4] to find the room for the size
    // label.
    hits.push_back({Hit::SizeUp, {cx + cw - ch, row(3) + cy, ch, ch}});
    hits.push_back({Hit::Vsync, {cx, row(4) + cy, ch * 2, ch}});
    hits.push_back({Hit::Controller, {cx, row(5) + cy, ch * 2, ch}});
    // Right column: a header row, then one key box per action.
    const float kx = a.x + half + half * 0.55f, kw = half * 0.45f - pad;
    // Row 0 holds the header, so action i sits in row i + 1. More than seven actions would run
    // into the message line in row 8.
    for (int i = 0; i < DesktopSettings::kActions; ++i) hits.push_back({Hit::Key, {kx, row(i + 1) + cy, kw, ch}, i});
    return hits;
}

void SettingsPanel::draw(UiRenderer& ui, Rect a) {
    // Kept for pointerMove(), which is given no area of its own.
    area_ = a;
    const float rowH = a.height / kRows, half = a.width * 0.5f, pad = a.width * 0.02f;
    const float px = rowH * 0.42f;
    auto row = [&](int i) { return a.y + a.height - rowH * static_cast<float>(i + 1); };
    for (int i = 0; i < 6; ++i) ui.text(kLeftLabels[i], {a.x + pad, row(i), half * 0.5f - pad, rowH}, px, kText, "left", false);
    ui.text("KEYS", {a.x + half + 2 * pad, row(0), half - 2 * pad, rowH}, px * 1.1f, kGold, "left", false);
    for (int i = 0; i < DesktopSettings::kActions; ++i)
        ui.text(DesktopSettings::label(static_cast<DesktopSettings::Action>(i)), {a.x + half + 2 * pad, row(i + 1), half * 0.55f - 2 * pad, rowH},
                px, kText, "left", false);

    auto toggle = [&](const Rect& r, bool on) {
        ui.roundedRect(r, r.height * 0.5f, on ? kOn : kTrack);
        const float d = r.height * 0.8f, m = (r.height - d) * 0.5f;
        ui.circle({on ? r.x + r.width - m - d * 0.5f : r.x + m + d * 0.5f, r.y + r.height * 0.5f}, d * 0.5f, kText);
        ui.text(on ? "On" : "Off", {r.x + r.width + pad, r.y, r.width * 1.5f, r.height}, px, kText, "left", false);
    };
    auto slider = [&](const Rect& r, int percent) {
        const float track = r.height * 0.25f, y = r.y + (r.height - track) * 0.5f;
        const float w = r.width * kTrackShare, t = static_cast<float>(percent) / 100;
        // The knob's centre runs from one radius inside the left end to one radius inside the
        // right. A box 300 wide and 50 high has a track of 180 and a knob radius of 18, so 50 %
        // lands at 18 + 144 * 0.5 = 90. slide() inverts this and must change with it.
        const float knob = r.height * kKnobShare, at = r.x + knob + (w - 2 * knob) * t;
        ui.roundedRect({r.x, y, w, track}, track * 0.5f, kTrack);
        ui.roundedRect({r.x, y, at - r.x, track}, track * 0.5f, kControl);
        ui.circle({at, r.y + r.height * 0.5f}, knob, kText);
        ui.text(std::to_string(percent) + " %", {r.x + w + pad, r.y, r.width - w - pad, r.height}, px, kText, "left", false);
    };
    for (const Hit& h : layout(a)) {
        const Rect& r = h.rect;
        switch (h.kind) {
            case Hit::MusicSlider: slider(r, s_.musicVolume); break;
            case Hit::EffectsSlider: slider(r, s_.effectsVolume); break;
            case Hit::Fullscreen: toggle(r, s_.fullscreen); break;
            case Hit::Vsync: toggle(r, s_.vsync); break;
            case Hit::Controller: toggle(r, s_.controller); break;
            case Hit::SizeDown:
            case Hit::SizeUp: {
                ui.roundedRect(r, r.height * 0.2f, kControl);
                ui.text(h.kind == Hit::SizeDown ? "<" : ">", r, px, kText);
                // The label belongs to both arrows, so only one of them draws it, from its own
                // right edge to the left edge of the other.
                if (h.kind == Hit::SizeDown) {
                    const Rect between{r.x + r.width, r.y, layout(a)[4].rect.x - r.x - r.width, r.height};
                    ui.text(sizeLabel(), between, px, kText);
                }
                break;
            }
            case Hit::Key: {
                // Actions count from 0, so the idle value -1 matches no box.
                const bool waiting = waiting_ == h.action;
                ui.roundedRect(r, r.height * 0.2f, waiting ? kWait : kControl);
                std::string names;
                for (int sc : s_.keys[h.action]) names += (names.empty() ? "" : ", ") + keyName(sc);
                ui.text(waiting ? "press a key" : names.empty() ? "none" : names, r, px * 0.9f, kText);
                break;
            }
        }
    }
    // The colour hangs on the wording: a message containing "already" or "kept" shows as a
    // warning, so rewording one can change its colour.
    const bool warn = message_.find("already") != std::string::npos || message_.find("kept") != std::string::npos;
    ui.text(message_, {a.x + pad, row(kRows - 1), a.width - 2 * pad, rowH}, px * 0.9f, warn ? kWarn : kText, "center", false);
}

bool SettingsPanel::pointerDown(tw::World& world, Vec2 screen, Vec2 p) {
    auto a = area(world, screen);
    if (!a || !inside(*a, p)) return false;
    area_ = *a;
    // Done before the hit test, so a press on a key box drops the old wait and then starts its own
    // below.
    if (waiting_ >= 0) {
        waiting_ = -1;  // a click anywhere else gives up on the new key
        message_.clear();
    }
    for (const Hit& h : layout(*a)) {
        if (!inside(h.rect, p)) continue;
        switch (h.kind) {
            case Hit::MusicSlider:
            case Hit::EffectsSlider:
                // The value jumps to the press at once; the kind is remembered so that later moves
                // go to this slider only.
                dragging_ = h.kind;
                slide(h, p);
                break;
            case Hit::Fullscreen: s_.fullscreen = !s_.fullscreen, changes_ |= Window; break;
            case Hit::Vsync: s_.vsync = !s_.vsync, changes_ |= Window; break;
            case Hit::Controller: s_.controller = !s_.controller, changes_ |= Input; break;
            case Hit::SizeDown:
            case Hit::SizeUp: {
                int n = 0;  // the sizes that fit, smallest first
                // Stops at the first size that does not fit, which relies on kSizes being in
                // ascending order. A room of 1700 by 1000 gives n = 3, up to 1600 by 900; an
                // unknown room lets all sizes through.
                while (n < static_cast<int>(std::size(kSizes)) &&
                       (roomW_ <= 0 || roomH_ <= 0 || (kSizes[n][0] <= roomW_ && kSizes[n][1] <= roomH_)))
                    ++n;
                if (n == 0) break;
                // Finds the first fitting size with at least as many pixels as the current one,
                // which need not be in the list. From 1300 by 700, at becomes 1 (1280 by 720): up
                // takes that one, down takes 1024 by 576.
                int at = 0;
                while (at < n && kSizes[at][0] * kSizes[at][1] < s_.width * s_.height) ++at;
                const bool exact = at < n && kSizes[at][0] == s_.width && kSizes[at][1] == s_.height;
                // Only an exact match has to step past itself on the way up. If the current size
                // has more pixels than all that fit, at equals n and both arrows lead to the
                // largest that fits.
                at = h.kind == Hit::SizeUp ? std::min(n - 1, exact ? at + 1 : at) : std::max(0, at - 1);
                // In fullscreen the same size still counts as a change, because choosing it
                // returns to a window.
                if (kSizes[at][0] == s_.width && kSizes[at][1] == s_.height && !s_.fullscreen) break;  // already there
                s_.width = kSizes[at][0];
                s_.height = kSizes[at][1];
                s_.fullscreen = false;
                changes_ |= Window;
                break;
            }
            case Hit::Key:
                waiting_ = h.action;
                message_ = std::string("Press the new key for ") + DesktopSettings::label(static_cast<DesktopSettings::Action>(h.action));
                break;
        }
        return true;
    }
    return true;  // the panel's backdrop: nothing under it is pressed either
}

// Rounds to one of 21 positions. With the box of 300 by 50, a press 100 from its left edge gives
// (100 - 18) / 144 = 0.57, step 11, so 55 %. The clamp makes a press on the number beside the
// track 100 %.
void SettingsPanel::slide(const Hit& h, Vec2 p) {
    const float knob = h.rect.height * kKnobShare, travel = h.rect.width * kTrackShare - 2 * knob;
    const int v = static_cast<int>(std::lround(std::clamp((p.x - h.rect.x - knob) / travel, 0.0f, 1.0f) * 20)) * 5;  // steps of 5 %
    (h.kind == Hit::MusicSlider ? s_.musicVolume : s_.effectsVolume) = v;
    changes_ |= Sound;
}

void SettingsPanel::pointerMove(Vec2 p) {
    if (dragging_ < 0) return;
    // Compares the kind and not the position, so a drag goes on when the pointer leaves the box.
    for (const Hit& h : layout(area_))
        if (h.kind == dragging_) slide(h, p);
}

void SettingsPanel::pointerUp() { dragging_ = -1; }

bool SettingsPanel::keyDown(int sc) {
    if (waiting_ < 0) return false;
    const auto action = static_cast<DesktopSettings::Action>(waiting_);
    std::string why;
    if (s_.bind(action, sc, why)) {
        message_ = std::string(DesktopSettings::label(action)) + ": " + keyName(sc);
        changes_ |= Input;
    } else {
        message_ = why + " (pick another key)";
        // The refused key is still taken, and the next one is tried for the same action.
        return true;  // still waiting
    }
    waiting_ = -1;
    return true;
}

std::string SettingsPanel::sizeLabel() const { return std::to_string(s_.width) + " × " + std::to_string(s_.height); }

// Bits of several inputs add up between calls: a volume and a vsync change arrive together as 3.
int SettingsPanel::takeChanges() {
    const int c = changes_;
    changes_ = None;
    return c;
}
