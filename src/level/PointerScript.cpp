#include "level/PointerScript.h"

#include <algorithm>
#include <cmath>

#include "platform/FieldReader.h"
#include "platform/GameObject.h"

void PointerScript::fields(tw::FieldReader& f) {
    f.field("_pos", _pos);
    f.field("faceTilt", faceTilt);
}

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
    tw::GameObject* target = _pos.front().get();
    if (!target) return;
    const tw::Vec3 here = transform().position(), goal = target->transform().position();
    transform().lookAt(goal);
    // A fixed lean shows the face only while the arrow points away from the view: turned back
    // it stood edge-on or showed its dark underside. Lean the face towards the eye instead and
    // draw the bearing on it as a chart would: ahead of the view up the face, abeam across it.
    // "Ahead" is where the view looks, not the line to the arrow, so off the view's axis (the
    // cabin's side window) a target dead ahead still shows straight up.
    tw::GameObject* view = gameObject()->parent();
    if (!view || gameObject()->children().empty()) return;
    auto level = [](tw::Vec3 v) { return tw::Vec3{v.x, 0, v.z}; };
    tw::Vec3 sight = level(here - view->transform().position());
    tw::Vec3 ahead = level(view->transform().forward());
    if (sight.sqrLength() < 1e-6f || ahead.sqrLength() < 1e-6f) return;
    sight = sight.normalized();
    ahead = ahead.normalized();
    const float lean = faceTilt * tw::kPi / 180;
    const tw::Vec3 face = tw::Vec3{0, std::cos(lean), 0} - sight * std::sin(lean);
    const tw::Vec3 across = tw::cross(tw::Vec3{0, 1, 0}, sight), up = tw::cross(across, face);
    const tw::Vec3 way = goal - here;
    const tw::Vec3 tip = up * tw::dot(way, ahead) + across * tw::dot(way, tw::cross(tw::Vec3{0, 1, 0}, ahead));
    if (tip.sqrLength() > 1e-6f) gameObject()->children().front()->transform().setRotation(tw::Quat::lookRotation(tip, face));
}

void PointerScript::RemovePos(tw::GameObject* point) {
    auto it = std::find_if(_pos.begin(), _pos.end(), [&](const tw::Ref<tw::GameObject>& p) { return p.get() == point; });
    if (it != _pos.end()) _pos.erase(it);
}
