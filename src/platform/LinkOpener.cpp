/*
 * Decides whether a string is an acceptable web link and starts xdg-open on it.
 * openWithSystemOpener runs the check first, so a refused string never reaches a process. A
 * started opener is left to a detached thread that collects its exit status.
 */
#include "platform/LinkOpener.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <thread>

extern char** environ;

namespace tw {

bool isWebLink(std::string_view url) {
    auto lower = [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
    size_t schemeEnd = url.find("://");
    if (schemeEnd == std::string_view::npos) return false;
    std::string scheme;
    for (char c : url.substr(0, schemeEnd)) scheme += lower(c);
    if (scheme != "http" && scheme != "https") return false;
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f || std::strchr("\"<>\\^`{|}", c)) return false;
    std::string_view rest = url.substr(schemeEnd + 3);
    std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    if (size_t at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
    std::string_view host = authority, port;
    if (!authority.empty() && authority.front() == '[') {
        size_t close = authority.find(']');
        // A bracketed host has colons of its own, so the port is sought after the bracket:
        // "[::1]:8080" splits into "[::1]" and "8080". A close at 1 means empty brackets.
        if (close == std::string_view::npos || close == 1) return false;
        host = authority.substr(0, close + 1);
        std::string_view after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != ':') return false;
            port = after.substr(1);
        }
    } else if (size_t colon = authority.find(':'); colon != std::string_view::npos) {
        host = authority.substr(0, colon);
        port = authority.substr(colon + 1);
    }
    if (host.empty()) return false;
    // An empty port passes. In "a:1:2" the port is "1:2", whose colon is refused.
    for (char c : port)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

bool openWithSystemOpener(const std::string& url, std::string* error) {
    if (!isWebLink(url)) {
        if (error) *error = "not an http or https link";
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Gives the opener an empty standard input instead of the game's own.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    std::string program = "xdg-open";
    char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns the error number itself, so strerror takes rc and not errno.
    if (rc != 0) {
        if (error) *error = std::string("could not start xdg-open: ") + std::strerror(rc);
        return false;
    }
    // Reaped on the side so the game thread never waits for the browser to come up.
    std::thread([pid] {
        // The pid is captured by value because the function returns while this thread still waits.
        // A wait interrupted by a signal is repeated; otherwise the ended child would stay a
        // zombie.
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    }).detach();
    return true;
}

}  // namespace tw
