#pragma once
// The further calls of a button press, in order. A tw::Button calls one method; the menus
// often need two or three per press (the click sound and the screen's handler, the level
// number before the tab's name, opening a page before its pop-in). The button's own binding
// is then `onClick` on this object, and this list does the rest:
//   {"type": "Button", "method": "onClick"},
//   {"type": "ButtonCalls", "calls": [{"target": "@SettingsPage", "method": "SetActive", "argument": true},
//                                     {"target": "@Menu", "method": "SettingPageAnimation"}]}
// "SetActive" switches the target object itself; any other method goes to the target's
// behaviours as a message (a name nobody has does nothing).
#include <string>
#include <vector>

#include "platform/Arg.h"
#include "platform/Behaviour.h"
#include "platform/Ref.h"

class ButtonCalls : public tw::Behaviour {
public:
    struct Call {
        tw::Ref<tw::GameObject> target;  ///< this object when none is set
        std::string method;
        tw::Arg argument;
        bool targetSet = false;          ///< a named target that is gone gets nothing
        void fields(tw::FieldReader& f);
    };

    std::vector<Call> calls;

    std::string_view typeName() const override { return "ButtonCalls"; }
    void fields(tw::FieldReader& f) override;
    const tw::MethodTable& methods() const override;

    /// Runs every call in list order.
    void onClick();
};
