#pragma once
// Immediate-mode labels: behaviours add (rect, text) during their onGui moment; the world
// clears the list at the start of each GUI pass, so after a frame it holds exactly what that
// frame's pass drew. Rectangles follow the immediate-mode convention: screen pixels, origin
// at the top left, y down.
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"

namespace tw {

struct GuiLabel {
    Rect rect;
    std::string text;
    std::string style;  ///< skin or style name; empty for the default look
};

class GuiLabels {
public:
    void label(Rect rect, std::string text, std::string style = {});
    const std::vector<GuiLabel>& labels() const { return labels_; }
    /// True when a label of this pass contains the fragment.
    bool contains(std::string_view fragment) const;
    void clear() { labels_.clear(); }

private:
    std::vector<GuiLabel> labels_;
};

}  // namespace tw
