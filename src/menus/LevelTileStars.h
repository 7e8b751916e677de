#pragma once
// The stars a level's tile on the level selection shows: the best its completions earned,
// lit, the rest dim.
#include <vector>

#include "platform/Behaviour.h"

namespace tw { class Image; }

class LevelTileStars : public tw::Behaviour {
public:
    int level = 0;                   ///< the tile's level number
    std::vector<tw::Image*> stars;   ///< first, second, third
    tw::Color lit{1.0f, 0.82f, 0.2f, 1};
    tw::Color dim{0.03f, 0.12f, 0.24f, 0.92f};

    std::string_view typeName() const override { return "LevelTileStars"; }
    void fields(tw::FieldReader& f) override;
    void onStart() override;
};
