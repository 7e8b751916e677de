/*
 * Passes a scroll bar's position on to a named virtual axis.
 */
#include "controls/ScrollBarAxis.h"

#include "platform/FieldReader.h"
#include "platform/Input.h"

void ScrollBarAxis::fields(tw::FieldReader& f) { f.field("axisName", axisName); }

const tw::MethodTable& ScrollBarAxis::methods() const {
    static const tw::MethodTable table{
        tw::method<&ScrollBarAxis::HandleInput>("HandleInput"),
    };
    return table;
}

// Nothing is clamped here: 0.75 gives 0.5, and 1.5 would pass on 2.
void ScrollBarAxis::HandleInput(float value) { input().setAxis(axisName, value * 2 - 1); }
