#include "platform/Version.h"

namespace tw {

// TW_VERSION comes from the build, for this file only, so a new version rebuilds one unit.
std::string_view gameVersion() { return TW_VERSION; }

}  // namespace tw
