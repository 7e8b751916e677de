#pragma once
// The diagnostic console: plain messages, warnings and errors. Entries are kept in memory
// (tests read them back) and echoed to stderr unless echo is switched off. Debug lines (what
// a set piece or a menu just did) are only kept: they are not news for the console.
#include <string>
#include <string_view>
#include <vector>

namespace tw {

enum class LogLevel { Debug, Info, Warning, Error };

struct LogEntry {
    LogLevel level;
    std::string text;
};

class Log {
public:
    void debug(std::string_view text) { add(LogLevel::Debug, text); }
    void info(std::string_view text) { add(LogLevel::Info, text); }
    void warning(std::string_view text) { add(LogLevel::Warning, text); }
    void error(std::string_view text) { add(LogLevel::Error, text); }
    void add(LogLevel level, std::string_view text);

    const std::vector<LogEntry>& entries() const { return entries_; }
    /// True when some entry contains `fragment`.
    bool contains(std::string_view fragment) const;
    void clear() { entries_.clear(); }
    void setEcho(bool echo) { echo_ = echo; }

    /// The process-wide console the platform and the game write to.
    static Log& global();

private:
    std::vector<LogEntry> entries_;
    bool echo_ = true;
};

}  // namespace tw
