/*
 * Stores the labels in the order they were added; an empty fragment matches as soon as one label
 * exists.
 */
#include "platform/GuiLabels.h"

namespace tw {

void GuiLabels::label(Rect rect, std::string text, std::string style) {
    labels_.push_back({rect, std::move(text), std::move(style)});
}

bool GuiLabels::contains(std::string_view fragment) const {
    for (const auto& l : labels_)
        if (l.text.find(fragment) != std::string::npos) return true;
    return false;
}

}  // namespace tw
