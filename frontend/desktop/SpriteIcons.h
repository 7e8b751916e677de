#pragma once
// The built-in icon set that stands in for sprite art: a sprite name is matched by the words
// in it ("star", "pause", "home", "retry", "camera", "horn", "fuel" ...). Names with "btn" or
// "button" get a round button face in the image's colour with the glyph on it; other icons
// are the glyph itself in the image's colour. Unknown names draw as a tinted rounded
// rectangle. A few names are pictures that stand in for menu art: "ship", "gulls", "sea",
// "banner", "captain", "rain", "lighthouse" (on its headland), "scope" (the radar's bezel,
// drawn over its viewport), "placeholder" (a card for a promoted game's picture still to come),
// "prize" (a prize wheel of eight sectors).
#include <string_view>

#include "platform/Math.h"

class UiRenderer;

class SpriteIcons {
public:
    enum class Icon {
        None, Star, Pause, Play, Back, Home, Retry, Close, Settings, Camera, Horn, Sound, Lock, Coin, Fuel,
        Wheel, Heart, Share, Check, Radar, Up, Down, Circle, Ring, Info, Cart,
        // Pictures: they fill their rectangle in their own colours, times the image's colour.
        Ship, Gulls, Sea, Banner, Captain, Rain, Scope, Lighthouse, Placeholder, Prizes
    };

    /// The icon a sprite name asks for, or None.
    static Icon match(std::string_view sprite);
    /// Whether the name asks for a button face behind the glyph.
    static bool isButton(std::string_view sprite);
    /// Whether a button face in this rectangle is drawn as a disc (about square) rather than a
    /// rounded rectangle: what lies on it (the pressed shade) takes the same shape.
    static bool isRoundButton(std::string_view sprite, tw::Rect r);
    /// Draws a sprite into the rectangle; the rounded rectangle when no icon matches.
    static void draw(UiRenderer& ui, std::string_view sprite, tw::Rect r, tw::Color c);
    static bool isPicture(Icon i) {
        return i == Icon::Ship || i == Icon::Gulls || i == Icon::Sea || i == Icon::Banner || i == Icon::Captain ||
               i == Icon::Rain || i == Icon::Scope || i == Icon::Lighthouse || i == Icon::Placeholder || i == Icon::Prizes;
    }
    /// Draws a picture over the whole rectangle.
    static void picture(UiRenderer& ui, Icon icon, tw::Rect r, tw::Color tint);
    /// Draws one glyph into the square of side `size` centred on `centre`.
    static void glyph(UiRenderer& ui, Icon icon, tw::Vec2 centre, float size, tw::Color c);
};
