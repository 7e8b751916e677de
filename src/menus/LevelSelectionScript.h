#pragma once
// The level selection screen. Its class-wide level number is the running or chosen level.
#include "platform/Behaviour.h"

class LevelSelectionScript : public tw::Behaviour {
public:
    /// The number of the running or chosen level, 1 for the first; keeps its value across scenes.
    static inline int levelIndexNo = 1;

    std::string_view typeName() const override { return "LevelSelectionScript"; }
};
