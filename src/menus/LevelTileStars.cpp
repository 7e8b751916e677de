/*
 * Colours a tile's stars once, at start, from the count stored for its level.
 */
#include "menus/LevelTileStars.h"

#include "platform/FieldReader.h"
#include "platform/Image.h"
#include "platform/Prefs.h"
#include "platform/World.h"
#include "shell/GameEnums.h"

void LevelTileStars::fields(tw::FieldReader& f) {
    f.field("level", level);
    f.field("stars", stars);
    f.field("lit", lit);
    f.field("dim", dim);
}

void LevelTileStars::onStart() {
    const int earned = prefs().getInt(GameEnums::levelStarsKey(level));
    // With 2 earned, indexes 0 and 1 are lit and index 2 is dim.
    for (size_t i = 0; i < stars.size(); ++i)
        if (stars[i]) stars[i]->color = static_cast<int>(i) < earned ? lit : dim;
}
