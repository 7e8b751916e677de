#pragma once
// A UI sprite: a rectangle of a texture in pixels (x, y from the bottom-left corner, as the
// UI model counts) and a pivot in 0 ... 1 of that rectangle.
#include <memory>
#include <string>

#include "platform/Math.h"
#include "platform/Texture.h"

namespace tw {

struct Sprite {
    std::shared_ptr<const Texture> texture;
    Rect rect;
    Vec2 pivot{0.5f, 0.5f};
    std::string name;

    /// Cuts a sprite from a texture. Null (with `error` set) when there is no texture or the
    /// rectangle is empty or does not lie inside the texture.
    static std::shared_ptr<const Sprite> create(std::shared_ptr<const Texture> texture, Rect rect, Vec2 pivot,
                                                std::string* error = nullptr);
};

}  // namespace tw
