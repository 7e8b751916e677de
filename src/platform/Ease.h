#pragma once
// The named ease curves of the tween facility. Each maps progress t in 0 ... 1 to a value
// from `start` to `end`; t is clamped first.
#include <optional>
#include <string_view>

namespace tw {

enum class Ease { linear, spring, easeOutQuad, easeInOutQuad, easeOutExpo, easeInExpo, easeOutBounce, easeOutElastic };

float ease(Ease e, float start, float end, float t);
/// The curve named in data ("easeOutQuad"); nothing for an unknown name.
std::optional<Ease> easeFromName(std::string_view name);
std::string_view easeName(Ease e);

}  // namespace tw
