#pragma once
// A sound by name. The desktop backend finds or synthesises its samples; the null backend
// only needs the name and length.
#include <string>

namespace tw {

struct AudioClip {
    std::string name;
    float length = 1;  ///< seconds
};

}  // namespace tw
