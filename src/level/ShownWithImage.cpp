/*
 * Copies another image's enabled state onto this object's images and texts, at start and again
 * every late update.
 */
#include "level/ShownWithImage.h"

#include "platform/FieldReader.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Text.h"

void ShownWithImage::fields(tw::FieldReader& f) { f.field("image", image); }

void ShownWithImage::onStart() { follow(); }

void ShownWithImage::onLateUpdate() { follow(); }

void ShownWithImage::follow() {
    // A missing or destroyed image counts as hidden, so the caption goes off too.
    const bool shown = tw::isAlive(image) && image->enabled();
    for (tw::Image* own : gameObject()->getComponents<tw::Image>())
        if (own->enabled() != shown) own->setEnabled(shown);
    for (tw::Text* own : gameObject()->getComponents<tw::Text>())
        if (own->enabled() != shown) own->setEnabled(shown);
}
