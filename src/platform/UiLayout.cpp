/*
 * Works out where UI elements land on screen and answers pointer and key queries from that.
 * frameOf gives a canvas its pixel area and scale, rectIn places one object in that frame, and
 * drawList sorts the canvases and walks each tree into a flat list. hitTest reads the list from
 * its end, where the top-most element is, and buttonAt and pressableButtons build on the same
 * order. No layout is stored between calls, so every query computes it afresh from the current
 * transforms.
 */
#include "platform/UiLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/Button.h"
#include "platform/Canvas.h"
#include "platform/Image.h"
#include "platform/ScrollBar.h"
#include "platform/Text.h"
#include "platform/World.h"

namespace tw {

namespace {

// Disabled components are passed over, so an object whose Image is off can still take its size
// from a ScrollBar or Text.
template <class T>
T* enabledComponent(const GameObject* g) {
    for (const auto& c : g->components())
        if (T* t = componentAs<T>(c.get()); t && t->enabled()) return t;
    return nullptr;
}

std::optional<Vec2> sizeOf(const GameObject* g) {
    if (auto* i = enabledComponent<Image>(g)) return i->size;
    if (auto* s = enabledComponent<ScrollBar>(g)) return s->size;
    if (auto* t = enabledComponent<Text>(g)) return t->size;
    return std::nullopt;
}

std::optional<Vec2> ownAnchor(const GameObject* g) {
    if (auto* i = g->getComponent<Image>(); i && i->anchor) return i->anchor;
    if (auto* s = g->getComponent<ScrollBar>(); s && s->anchor) return s->anchor;
    if (auto* t = g->getComponent<Text>(); t && t->anchor) return t->anchor;
    return std::nullopt;
}

Vec2 anchorOf(const GameObject* g, const GameObject* canvasObj) {
    // The nearest anchor on the way up wins, the canvas object's own included. An icon without one
    // inside a panel anchored at {1, 1} is thus measured from the top-right corner too and stays
    // with its panel; with none at all the canvas centre is used.
    for (const GameObject* a = g; a; a = a->parent()) {
        if (auto v = ownAnchor(a)) return *v;
        if (a == canvasObj) break;
    }
    return {0.5f, 0.5f};
}

// Layout of one canvas for a given screen.
struct Frame {
    Canvas* canvas;
    Rect area;
    float scale;
    Vec2 units;  // canvas size in canvas units
};

std::optional<Frame> frameOf(Canvas* c, Vec2 screen) {
    if (!c || !c->isActiveAndEnabled()) return std::nullopt;
    Rect area;
    if (!c->screenArea(screen, area)) return std::nullopt;
    // Pixels divided by this factor are canvas units: an area of 1920 x 1080 at factor 2 is 960 x
    // 540 units.
    float s = c->scaleFactor({area.width, area.height});
    return Frame{c, area, s, {area.width / s, area.height / s}};
}

// The object's centre in canvas units from the canvas's bottom-left corner; `canvas` and
// `at` are the world poses of the canvas and of the object, each worked out once.
Vec2 centreIn(const Frame& f, const GameObject* g, const WorldPose& canvas, const WorldPose& at) {
    // Going through the canvas's inverse pose takes out its own position, rotation and scale. With
    // 960 units of width, anchor 0.5 and p.x 100, the centre is at 580.
    const Vec3 p = canvas.inversePoint(at.position);
    const Vec2 a = anchorOf(g, f.canvas->gameObject());
    return {a.x * f.units.x + p.x, a.y * f.units.y + p.y};
}

Vec2 centreIn(const Frame& f, const GameObject* g) {
    return centreIn(f, g, f.canvas->gameObject()->transform().worldPose(), g->transform().worldPose());
}

std::optional<Rect> rectIn(const Frame& f, const GameObject* g) {
    Image* image = enabledComponent<Image>(g);
    auto size = sizeOf(g);
    if (!size) return std::nullopt;
    // Stretching replaces the size before the relative scale is applied, so a stretched image at
    // scale 0.5 covers half the canvas.
    if (image) {  // the size came from it
        if (image->stretchWidth) size->x = f.units.x;
        if (image->stretchHeight) size->y = f.units.y;
    }
    const WorldPose cp = f.canvas->gameObject()->transform().worldPose(), ep = g->transform().worldPose();
    const Vec3 es = ep.scale, cs = cp.scale;
    // The absolute value keeps a mirrored element's size positive, and a canvas scale of 0 gives
    // size 0 instead of a division by zero.
    auto rel = [](float e, float c) { return c != 0 ? std::fabs(e / c) : 0.0f; };
    Vec2 half{size->x * 0.5f * rel(es.x, cs.x), size->y * 0.5f * rel(es.y, cs.y)};
    const Vec2 centre = centreIn(f, g, cp, ep);
    // Canvas units become pixels here. A width of 100 at relative scale 0.5 has half 25; with its
    // centre at 580 and factor 2 it starts 1110 pixels into the area and is 100 wide.
    return Rect{f.area.x + (centre.x - half.x) * f.scale, f.area.y + (centre.y - half.y) * f.scale,
                2 * half.x * f.scale, 2 * half.y * f.scale};
}

void collect(const Frame& f, GameObject* g, std::vector<UiElement>& out) {
    // An inactive object cuts off its whole branch. One that is active but has no size adds
    // nothing itself, yet its children are still visited.
    if (g->isDestroyed() || !g->activeInHierarchy()) return;
    if (auto r = rectIn(f, g)) out.push_back({g, f.canvas, *r});
    for (GameObject* c : g->children()) collect(f, c, out);
}

bool isRaycastTarget(const GameObject* g) {
    // An enabled Image settles the matter for a Button on the same object: with raycastTarget off
    // the Button doesn't count, though an enabled ScrollBar still does.
    if (auto* i = enabledComponent<Image>(g)) {
        if (i->raycastTarget) return true;
    } else if (auto* b = enabledComponent<Button>(g); b) {
        return true;
    }
    return enabledComponent<ScrollBar>(g) != nullptr;
}

bool contains(const Rect& r, Vec2 p) {
    // The right and top edges are left out, so a point on the border of two touching elements
    // belongs to just one of them.
    return r.width > 0 && r.height > 0 && p.x >= r.x && p.x < r.x + r.width && p.y >= r.y && p.y < r.y + r.height;
}

}  // namespace

Canvas* UiLayout::canvasOf(const GameObject* obj) {
    Canvas* found = nullptr;
    for (const GameObject* g = obj; g; g = g->parent())
        if (auto* c = g->getComponent<Canvas>()) found = c;
    return found;
}

std::optional<Rect> UiLayout::screenRect(const GameObject* obj, Vec2 screen) {
    if (!obj) return std::nullopt;
    auto f = frameOf(canvasOf(obj), screen);
    if (!f) return std::nullopt;
    return rectIn(*f, obj);
}

std::optional<Vec3> UiLayout::localPositionOver(const GameObject* obj, const GameObject* target, Vec2 screen) {
    if (!obj || !target) return std::nullopt;
    Canvas* c = canvasOf(obj);
    // Two objects without any canvas pass this test with nullptr on both sides; frameOf then turns
    // them away.
    if (c != canvasOf(target)) return std::nullopt;
    auto f = frameOf(c, screen);
    if (!f) return std::nullopt;
    // Moving the object by the gap between the two centres, in canvas units, lands it there
    // whatever anchors the two carry.
    const Vec2 gap = centreIn(*f, target) - centreIn(*f, obj);
    const Transform& ct = c->gameObject()->transform();
    // The gap is in canvas units, so it is added in the canvas's frame and only then carried
    // through world space into the parent's frame. Adding it to the local position directly would
    // go wrong under a scaled or rotated parent.
    const Vec3 at = ct.inverseTransformPoint(obj->transform().position()) + Vec3{gap.x, gap.y, 0};
    const Vec3 world = ct.transformPoint(at);
    const GameObject* parent = obj->parent();
    Vec3 local = parent ? parent->transform().inverseTransformPoint(world) : world;
    local.z = obj->transform().localPosition().z;
    return local;
}

std::vector<UiElement> UiLayout::drawList(World& world, Vec2 screen) {
    std::vector<Frame> frames;
    for (const auto& o : world.objects()) {
        if (o->isDestroyed() || !o->activeInHierarchy()) continue;
        auto* c = o->getComponent<Canvas>();
        if (!c || canvasOf(o.get()) != c) continue;  // nested canvases draw with their outer one
        if (auto f = frameOf(c, screen)) frames.push_back(*f);
    }
    // The sort is stable, so canvases of equal mode and sortOrder keep the order of the world's
    // object list.
    std::stable_sort(frames.begin(), frames.end(), [](const Frame& a, const Frame& b) {
        const bool ao = a.canvas->renderMode == Canvas::RenderMode::Overlay;
        const bool bo = b.canvas->renderMode == Canvas::RenderMode::Overlay;
        if (ao != bo) return !ao;
        return a.canvas->sortOrder < b.canvas->sortOrder;
    });
    std::vector<UiElement> out;
    for (const Frame& f : frames) collect(f, f.canvas->gameObject(), out);
    return out;
}

GameObject* UiLayout::hitTest(World& world, Vec2 pos, Vec2 screen) {
    auto list = drawList(world, screen);
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (isRaycastTarget(it->object) && contains(it->rect, pos)) return it->object;
    return nullptr;
}

Button* UiLayout::buttonAt(World& world, Vec2 pos, Vec2 screen) {
    // Climbing from the hit object lets a press on a button's icon or label reach the button. An
    // image with no button above it gives nullptr, and so shields whatever lies beneath.
    for (GameObject* g = hitTest(world, pos, screen); g; g = g->parent())
        if (auto* b = enabledComponent<Button>(g)) return b;
    return nullptr;
}

std::vector<UiElement> UiLayout::pressableButtons(World& world, Vec2 screen) {
    std::vector<UiElement> out;
    const auto list = drawList(world, screen);
    auto within = [](const Rect& inner, const Rect& outer) {
        return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
               inner.y + inner.height <= outer.y + outer.height;
    };
    for (size_t i = 0; i < list.size(); ++i) {
        const UiElement& e = list[i];
        auto* b = e.object->getComponent<Button>();
        if (!b || !b->isActiveAndEnabled() || !b->interactable || b->method.empty()) continue;
        const Rect& r = e.rect;
        // Being partly on screen is enough; only a rectangle wholly past one of the edges, or
        // under a pixel in size, is dropped.
        if (r.width < 1 || r.height < 1 || r.x + r.width < 0 || r.y + r.height < 0 || r.x > screen.x || r.y > screen.y) continue;
        // Wholly under something drawn later that takes the pointer (an open panel's backdrop),
        // a pointer cannot reach it, and neither may a key.
        bool covered = false;
        for (size_t j = i + 1; j < list.size() && !covered; ++j) {
            const GameObject* o = list[j].object;
            bool mine = false;  // the button's own icon or label
            // Anything below the button in the tree counts as its own, so a child that fills the
            // button doesn't cover it.
            for (const GameObject* p = o; p && !mine; p = p->parent()) mine = p == e.object;
            // One element alone must hold the whole rectangle. Two that each hide half of the
            // button leave it pressable.
            covered = !mine && isRaycastTarget(o) && within(r, list[j].rect);
        }
        if (!covered) out.push_back(e);
    }
    return out;
}

}  // namespace tw
