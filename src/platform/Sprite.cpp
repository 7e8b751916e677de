/*
 * Cuts a sprite from a texture once its pixel rectangle proves to fit, sharing the texture instead
 * of copying pixels.
 */
#include "platform/Sprite.h"

namespace tw {

std::shared_ptr<const Sprite> Sprite::create(std::shared_ptr<const Texture> texture, Rect rect, Vec2 pivot,
                                             std::string* error) {
    auto fail = [&](std::string why) -> std::shared_ptr<const Sprite> {
        if (error) *error = std::move(why);
        return nullptr;
    };
    if (!texture || texture->empty()) return fail("no texture to cut a sprite from");
    // The negated comparisons refuse NaN as well as zero and negative sizes.
    if (!(rect.width > 0) || !(rect.height > 0)) return fail("sprite rectangle is empty");
    // Touching the edge passes: x 96 plus width 32 fits a 128-wide texture.
    if (!(rect.x >= 0) || !(rect.y >= 0) || rect.x + rect.width > static_cast<float>(texture->width) ||
        rect.y + rect.height > static_cast<float>(texture->height))
        return fail("sprite rectangle lies outside the texture " + texture->name);
    auto s = std::make_shared<Sprite>();
    s->texture = std::move(texture);
    s->rect = rect;
    s->pivot = pivot;
    // Read through s because the parameter has been moved from.
    s->name = s->texture->name;
    return s;
}

}  // namespace tw
