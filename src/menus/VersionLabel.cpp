/*
 * Writes the version into a Text component beside it, if any.
 */
#include "menus/VersionLabel.h"

#include "platform/Text.h"
#include "platform/Version.h"

void VersionLabel::onCreated() {
    if (auto* text = gameObject()->getComponent<tw::Text>()) text->text = "v" + std::string(tw::gameVersion());
}
