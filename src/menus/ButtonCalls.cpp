/*
 * Turns a scene-defined list of calls into actions on a button press. Loading records for each
 * call whether a target was named and gives its argument a type; onClick then walks the list and
 * reads both.
 */
#include "menus/ButtonCalls.h"

#include "platform/FieldReader.h"
#include "platform/GameObject.h"

void ButtonCalls::Call::fields(tw::FieldReader& f) {
    f.field("target", target);
    // Kept apart from the reference, which is empty both when no target was named and when the
    // named one is gone. onClick falls back to its own object only in the first case.
    targetSet = f.get("target") != nullptr;
    f.field("method", method);
    if (const tw::Value* a = f.get("argument")) {
        if (a->isString()) argument = a->asString();
        else if (a->isBool()) argument = a->asBool();
        else if (a->isNumber()) {
            double d = a->asNumber();
            // Whole numbers travel as int, others as float: 2.0 becomes the int 2, 0.5 stays a
            // float.
            if (d == static_cast<int>(d)) argument = static_cast<int>(d); else argument = static_cast<float>(d);
        }
    }
}

void ButtonCalls::fields(tw::FieldReader& f) { f.field("calls", calls); }

const tw::MethodTable& ButtonCalls::methods() const {
    static const tw::MethodTable table{tw::method<&ButtonCalls::onClick>("onClick")};
    return table;
}

void ButtonCalls::onClick() {
    // Copied: a handler may touch this object (switch it off, edit its calls) mid-list.
    const std::vector<Call> list = calls;
    for (const Call& c : list) {
        tw::GameObject* t = c.targetSet ? c.target.get() : gameObject();
        if (!t || c.method.empty()) continue;
        if (c.method == "SetActive")
            t->setActive(tw::argAs<bool>(c.argument));
        else
            t->sendMessage(c.method, c.argument);
    }
}
