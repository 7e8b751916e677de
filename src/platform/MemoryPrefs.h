#pragma once
// A preferences store that lives only as long as the object: for tests, and the fallback when
// the store on disk cannot be used.
#include <map>
#include <string>

#include "platform/Prefs.h"

namespace tw {

class MemoryPrefs : public Prefs {
public:
    int getInt(std::string_view key, int defaultValue = 0) override;
    void setInt(std::string_view key, int value) override;
    bool hasKey(std::string_view key) override;
    void deleteKey(std::string_view key) override;
    void deleteAll() override;

private:
    std::map<std::string, int, std::less<>> values_;
};

}  // namespace tw
