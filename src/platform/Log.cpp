#include "platform/Log.h"

#include <cstdio>

namespace tw {

void Log::add(LogLevel level, std::string_view text) {
    // Keep memory bounded in long runs: the oldest half goes when the cap is hit.
    constexpr size_t kCap = 20000;
    if (entries_.size() >= kCap) entries_.erase(entries_.begin(), entries_.begin() + kCap / 2);
    entries_.push_back({level, std::string(text)});
    if (echo_ && level != LogLevel::Debug) {
        const char* tag = level == LogLevel::Info ? "" : level == LogLevel::Warning ? "warning: " : "error: ";
        std::fprintf(stderr, "%s%.*s\n", tag, static_cast<int>(text.size()), text.data());
    }
}

bool Log::contains(std::string_view fragment) const {
    for (const auto& e : entries_)
        if (e.text.find(fragment) != std::string::npos) return true;
    return false;
}

Log& Log::global() {
    static Log log;
    return log;
}

}  // namespace tw
