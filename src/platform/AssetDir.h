#pragma once
// Where the game's data (scenes, templates, fonts) is found when --assets does not say:
// next to the executable, never at a path fixed when it was built, so an installed copy can
// be moved and a build tree run in place.
#include <string>

namespace tw {

/// The first of these that holds a scenes/ folder: the installed layout's share folder as
/// seen from the executable's folder (bin/ → ../share/tidewright), then assets/ beside the
/// executable (a build tree). The first candidate when none does, so the error names it.
std::string defaultAssetDir();

/// The folder the running executable is in ("." when the system does not say).
std::string executableDir();

}  // namespace tw
