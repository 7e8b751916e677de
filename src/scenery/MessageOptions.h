#pragma once
// The messages a waypoint mover sends when it reaches one waypoint: seven parallel lists
// with one entry per message. Scene data (one record per waypoint):
//   {"message": ["Drop", "SetSpeed"], "type": ["None", "Numeric"],
//    "obj": [null, null], "text": ["", ""], "num": [0, 12], "vect2": [[0,0],[0,0]], "vect3": [[0,0,0],[0,0,0]]}
// "type" entries are names or numbers; an entry's argument comes from the list its type
// names, and a list that is too short gives the type's empty value.
#include <string>
#include <vector>

#include "platform/FieldReader.h"
#include "platform/Math.h"
#include "platform/Ref.h"

struct MessageOptions {
    enum class ValueType { None = 0, Object = 1, Text = 2, Numeric = 3, Vector2 = 4, Vector3 = 5 };

    std::vector<std::string> message;
    std::vector<ValueType> type;
    std::vector<tw::Ref<tw::GameObject>> obj;
    std::vector<std::string> text;
    std::vector<float> num;
    std::vector<tw::Vec2> vect2;
    std::vector<tw::Vec3> vect3;

    void fields(tw::FieldReader& f);
};
