#pragma once
// Where UI elements sit on the screen, in which order they are drawn, and which one a pointer
// is over. The model, kept deliberately small:
//   - an element is an object with an Image, ScrollBar or Text (its size comes from the first
//     of those it has) under a Canvas; nested canvases count as plain groups of the outer one;
//   - its centre, in canvas units from the canvas's bottom-left corner, is its anchor point
//     (anchor × canvas size) plus its position in the canvas object's frame, so parents move
//     and scale their children (a popup's slide or grow tween carries its contents);
//   - its size is scaled by its scale relative to the canvas (a button at scale 0 covers
//     nothing); rotation is ignored;
//   - canvas units become pixels by the canvas's scale factor; screen pixels have their
//     origin at the bottom left;
//   - draw order: camera-mode canvases, then overlays, each by sort order; inside a canvas,
//     depth first, later children over earlier ones and children over their parents.
#include <optional>
#include <vector>

#include "platform/Math.h"

namespace tw {

class World;
class GameObject;
class Canvas;
class Button;

struct UiElement {
    GameObject* object;
    Canvas* canvas;
    Rect rect;  ///< screen pixels
};

class UiLayout {
public:
    /// The outermost canvas above (or on) the object, or nullptr.
    static Canvas* canvasOf(const GameObject* obj);
    /// The element's rectangle on screen; nothing when it is no element or its canvas is not
    /// drawn (world mode, canvas off, its camera off).
    static std::optional<Rect> screenRect(const GameObject* obj, Vec2 screenSize);
    /// The local position that puts the object's centre on the target's centre, on a screen
    /// of that size (an icon flying to a HUD part anchored to another corner); nothing when
    /// the two are not on the same drawn canvas. The local z is kept.
    static std::optional<Vec3> localPositionOver(const GameObject* obj, const GameObject* target, Vec2 screenSize);
    /// Every active element of every drawn canvas, in draw order (last is on top).
    static std::vector<UiElement> drawList(World& world, Vec2 screenSize);
    /// The top-most active raycast target under the point: an object with an enabled Image
    /// that is a raycast target, an enabled ScrollBar, or a Button without an Image.
    static GameObject* hitTest(World& world, Vec2 screenPos, Vec2 screenSize);
    /// The button a press at that point reaches: on the hit object or the nearest ancestor.
    static Button* buttonAt(World& world, Vec2 screenPos, Vec2 screenSize);
    /// The buttons a key or a pad may press: active, enabled, interactable, with a method,
    /// at least a pixel large and on screen; in draw order (last is on top).
    static std::vector<UiElement> pressableButtons(World& world, Vec2 screenSize);
};

/// See UiLayout::hitTest.
inline GameObject* uiHitTest(World& world, Vec2 screenPos, Vec2 screenSize) {
    return UiLayout::hitTest(world, screenPos, screenSize);
}

}  // namespace tw
