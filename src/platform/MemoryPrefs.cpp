/*
 * Answers integer preference calls from one map, where a key exists from its first setInt() until
 * deleteKey() or deleteAll() removes it.
 */
#include "platform/MemoryPrefs.h"

namespace tw {

int MemoryPrefs::getInt(std::string_view key, int defaultValue) {
    auto it = values_.find(key);
    // The default is returned without being stored, so hasKey() stays false.
    return it == values_.end() ? defaultValue : it->second;
}

void MemoryPrefs::setInt(std::string_view key, int value) {
    auto it = values_.find(key);
    if (it == values_.end())
        values_.emplace(std::string(key), value);
    else
        it->second = value;
}

bool MemoryPrefs::hasKey(std::string_view key) { return values_.find(key) != values_.end(); }

void MemoryPrefs::deleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
}

void MemoryPrefs::deleteAll() { values_.clear(); }

}  // namespace tw
