#pragma once
// A UI button bound by name: a click calls `method` with `argument` on the behaviours of
// `target` (its own object when none is set).
#include <string>

#include "platform/Arg.h"
#include "platform/Component.h"
#include "platform/Ref.h"

namespace tw {

class Button final : public Component {
public:
    std::string_view typeName() const override { return "Button"; }
    void fields(FieldReader& f) override;
    void dump(Value::Object& out) const override;

    /// Presses the button as a click would; nothing when it is not interactable or inactive.
    bool click();

    Ref<GameObject> target;
    std::string method;
    Arg argument;
    bool interactable = true;
};

}  // namespace tw
