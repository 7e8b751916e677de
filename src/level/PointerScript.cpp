#include "level/PointerScript.h"

#include <algorithm>

#include "platform/FieldReader.h"

void PointerScript::fields(tw::FieldReader& f) { f.field("_pos", _pos); }

const tw::MethodTable& PointerScript::methods() const {
    static const tw::MethodTable table{
        tw::method<&PointerScript::RemovePos>("RemovePos"),
    };
    return table;
}

void PointerScript::onStart() { instance = this; }

void PointerScript::onUpdate() {
    if (_pos.empty()) return;
    // A point removed from the scene leaves the arrow where it points.
    if (tw::GameObject* target = _pos.front().get()) transform().lookAt(target->transform().position());
}

void PointerScript::RemovePos(tw::GameObject* point) {
    auto it = std::find_if(_pos.begin(), _pos.end(), [&](const tw::Ref<tw::GameObject>& p) { return p.get() == point; });
    if (it != _pos.end()) _pos.erase(it);
}
