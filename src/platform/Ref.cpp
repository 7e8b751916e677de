#include "platform/Ref.h"

#include <unordered_map>

namespace tw {

namespace {
struct Registry {
    uint64_t next = 1;
    std::unordered_map<uint64_t, const void*> live;
};
Registry& registry() {
    static Registry r;
    return r;
}
}  // namespace

uint64_t LiveRegistry::add(const void* p) {
    auto& r = registry();
    uint64_t s = r.next++;
    r.live.emplace(s, p);
    return s;
}
void LiveRegistry::remove(uint64_t serial) { registry().live.erase(serial); }
bool LiveRegistry::alive(uint64_t serial, const void* p) {
    auto& r = registry();
    auto it = r.live.find(serial);
    return it != r.live.end() && it->second == p;
}

}  // namespace tw
