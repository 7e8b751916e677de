#pragma once
// The game's icon, drawn in code so every size is sharp: a passenger ship on a blue sea under
// a gold star, on a rounded tile. The build writes it at the usual sizes for the desktop's
// icon theme, and the window shows it.
#include <cstdint>
#include <vector>

class AppIcon {
public:
    /// Sizes installed into the icon theme, pixels.
    static constexpr int kSizes[] = {16, 24, 32, 48, 64, 128, 256, 512};

    /// RGBA, `size` × `size`, top row first, straight (not premultiplied) alpha.
    static std::vector<uint8_t> draw(int size);
};
