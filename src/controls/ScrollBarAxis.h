#pragma once
// The scroll-bar-to-axis handler of the throttle levers: bind a lever's ScrollBar to
// "HandleInput" and a position p in 0 … 1 sets the virtual axis to 2p − 1, so the middle
// is stop, the top full ahead and the bottom full astern.
//
//   {"type": "ScrollBar", "method": "HandleInput", "value": 0.5, ...},
//   {"type": "ScrollBarAxis", "axisName": "Vertical"}
#include <string>

#include "platform/Behaviour.h"

class ScrollBarAxis final : public tw::Behaviour {
public:
    std::string axisName = "Vertical";  ///< the virtual axis the lever drives

    std::string_view typeName() const override { return "ScrollBarAxis"; }
    void fields(tw::FieldReader& f) override;
    const tw::MethodTable& methods() const override;

    /// The lever's value-changed handler: axis = 2p − 1.
    void HandleInput(float value);
};
