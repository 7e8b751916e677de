#pragma once
// The options of a headless session on a real level: LevelN as the running level, its saved
// state in dir/data, quiet, without a network or ads.
#include <string>

#include "session/GameSession.h"
#include "support/GameProcess.h"

namespace twtest {

inline SessionOptions levelOptions(const TempDir& dir, int level) {
    SessionOptions o;
    o.scene = "Level" + std::to_string(level);
    o.level = level;
    o.dataDir = dir / "data";
    o.quiet = true;
    o.network = "none";
    o.ads = "none";
    return o;
}

}  // namespace twtest
