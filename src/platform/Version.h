#pragma once
// The game's name and version. The version is defined once, as the project version in
// CMakeLists.txt; everything that shows it (--version, the main menu) reads it from here.
#include <string_view>

namespace tw {

inline constexpr std::string_view kGameName = "Tidewright";
/// "MAJOR.MINOR", e.g. "1.0".
std::string_view gameVersion();

}  // namespace tw
