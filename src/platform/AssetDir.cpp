#include "platform/AssetDir.h"

#include <filesystem>

// The build gives the data folder as seen from the binary folder, relative, e.g.
// "../share/tidewright".
#ifndef TW_DATA_FROM_BIN
#define TW_DATA_FROM_BIN "../share/tidewright"
#endif

namespace tw {

namespace fs = std::filesystem;

std::string executableDir() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec || exe.empty() ? std::string(".") : exe.parent_path().string();
}

std::string defaultAssetDir() {
    const fs::path bin = executableDir();
    const fs::path candidates[] = {(bin / TW_DATA_FROM_BIN).lexically_normal(), bin / "assets"};
    std::error_code ec;
    for (const fs::path& c : candidates)
        if (fs::is_directory(c / "scenes", ec)) return c.string();
    return candidates[0].string();
}

}  // namespace tw
