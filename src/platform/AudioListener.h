#pragma once
// The ears of the scene, on the main camera. Disabled, nothing is heard.
#include "platform/Component.h"

namespace tw {

class AudioListener final : public Component {
public:
    std::string_view typeName() const override { return "AudioListener"; }
};

}  // namespace tw
