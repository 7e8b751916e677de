#pragma once
// The set-up desktop tests share: whether SDL's offscreen driver gives a GL context, the
// options that open the desktop app on a scene in a fresh data folder, and the game's assets
// with the short harbour run (a straight line into a berth) as Level1.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "desktop/GlTestContext.h"
#include "session/GameSession.h"
#include "support/GameProcess.h"

namespace twtest {

/// True where the offscreen driver gives a GL context (tried once a process). Picks that driver
/// for this process either way: no test depends on the machine having a screen.
inline bool offscreenGl() {
    static const bool ok = GlTestContext(64, 64).ok();
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    return ok;
}

/// Opens `scene` (with `level` as the running level when > 0) at width × height pixels, its
/// saved state in dir/data, quiet and without a network.
inline SessionOptions desktopOptions(const TempDir& dir, const std::string& scene, int width, int height, int level = 0) {
    SessionOptions o;
    o.scene = scene;
    o.level = level;
    o.dataDir = dir / "data";
    o.width = width;
    o.height = height;
    o.quiet = true;
    o.network = "none";
    return o;
}

/// A copy of the game's assets in dir/assets with the harbour run in the place of Level1.
inline std::string harbourAssets(const TempDir& dir) {
    namespace fs = std::filesystem;
    const std::string root = dir / "assets";
    fs::copy(TW_ASSET_DIR, root, fs::copy_options::recursive);
    fs::copy_file(fs::path(TW_TEST_DATA_DIR) / "scenes" / "ContactHarbour.json", root + "/scenes/Level1.json",
                  fs::copy_options::overwrite_existing);
    return root;
}

}  // namespace twtest
