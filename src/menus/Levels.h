#pragma once
// The information lines of one level on the level selection popup, one per popup text.
#include <string>
#include <vector>

#include "platform/FieldReader.h"

struct Levels {
    std::vector<std::string> levelInfoText = std::vector<std::string>(10);
    void fields(tw::FieldReader& f) { f.field("levelInfoText", levelInfoText); }
};
