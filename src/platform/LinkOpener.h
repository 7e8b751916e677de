#pragma once
// Links leave the game only as web links: checked here, then handed to the system's opener
// as a single argument of a program started directly, never through a shell.
#include <string>
#include <string_view>

namespace tw {

/// An http or https link with a host and no space, control character or character that is
/// never valid in a link (" < > \ ^ ` { | }).
bool isWebLink(std::string_view url);

/// Starts the desktop's opener (xdg-open) on a web link without waiting for it. False (with
/// `error` set) for anything that is not a web link or when the opener cannot be started.
/// The desktop frontend installs it as World::linkOpener.
bool openWithSystemOpener(const std::string& url, std::string* error = nullptr);

}  // namespace tw
