/*
 * Fills a button from scene data and, on a click, sends its method name and argument to the target
 * object, or to its own object when no target is set.
 */
#include "platform/Button.h"

#include "platform/FieldReader.h"
#include "platform/GameObject.h"

namespace tw {

void Button::fields(FieldReader& f) {
    f.field("target", target);
    f.field("method", method);
    f.field("interactable", interactable);
    if (const Value* a = f.get("argument")) {
        if (a->isString()) argument = a->asString();
        else if (a->isBool()) argument = a->asBool();
        else if (a->isNumber()) {
            double d = a->asNumber();
            // Whole numbers become int and the rest float: 3 or 3.0 is sent as int 3, 2.5 as a
            // float.
            if (d == static_cast<int>(d)) argument = static_cast<int>(d); else argument = static_cast<float>(d);
        }
    }
}

void Button::dump(Value::Object& out) const {
    out.emplace_back("method", method);
    out.emplace_back("interactable", interactable);
}

bool Button::click() {
    // False means that no message was sent.
    if (!interactable || !isActiveAndEnabled() || method.empty()) return false;
    GameObject* t = target ? target.get() : gameObject();
    t->sendMessage(method, argument);
    return true;
}

}  // namespace tw
