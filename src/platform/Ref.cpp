#include "platform/Ref.h"

#include <unordered_map>

namespace tw {

namespace {
struct Registry {
    uint64_t next = 1;
    std::unordered_map<uint64_t, const void*> live;
    std::unordered_map<const void*, uint64_t> byAddress;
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
    r.byAddress[p] = s;
    return s;
}
void LiveRegistry::remove(uint64_t serial) {
    auto& r = registry();
    auto it = r.live.find(serial);
    if (it == r.live.end()) return;
    auto at = r.byAddress.find(it->second);
    if (at != r.byAddress.end() && at->second == serial) r.byAddress.erase(at);
    r.live.erase(it);
}
bool LiveRegistry::aliveAt(const void* p) { return registry().byAddress.count(p) != 0; }
bool LiveRegistry::alive(uint64_t serial, const void* p) {
    auto& r = registry();
    auto it = r.live.find(serial);
    return it != r.live.end() && it->second == p;
}

}  // namespace tw
