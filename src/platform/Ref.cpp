/*
 * Hands out serials and slots to live objects and takes them back when they go. add() and remove()
 * keep two views in step: the slot table that alive() indexes, and an address map for aliveAt().
 * Serials start at 1, so 0 can mark a free slot.
 */
#include "platform/Ref.h"

#include <unordered_map>
#include <vector>

namespace tw {

namespace {
struct Registry {
    uint64_t next = 1;
    std::vector<uint64_t> slots;  // the serial living in each slot, 0 when free
    std::vector<uint32_t> freeSlots;
    std::unordered_map<const void*, uint64_t> byAddress;
};
Registry& registry() {
    // Never destroyed: objects that outlive main still leave the registry on their way out.
    static Registry* r = new Registry;
    return *r;
}
}  // namespace

LiveRegistry::Entry LiveRegistry::add(const void* p) {
    auto& r = registry();
    Entry e{r.next++, 0};
    if (r.freeSlots.empty()) {
        e.slot = static_cast<uint32_t>(r.slots.size());
        r.slots.push_back(e.serial);
        // push_back may move the table, so the pointer that alive() reads must be refreshed here;
        // reusing a slot moves nothing.
        slots_ = r.slots.data();
        slotCount_ = static_cast<uint32_t>(r.slots.size());
    } else {
        e.slot = r.freeSlots.back();
        r.freeSlots.pop_back();
        r.slots[e.slot] = e.serial;
    }
    r.byAddress[p] = e.serial;
    return e;
}

void LiveRegistry::remove(Entry e, const void* p) {
    auto& r = registry();
    if (e.slot >= r.slots.size() || r.slots[e.slot] != e.serial) return;
    r.slots[e.slot] = 0;
    r.freeSlots.push_back(e.slot);
    auto at = r.byAddress.find(p);
    // The address may already map to a newer serial, and that entry must stay.
    if (at != r.byAddress.end() && at->second == e.serial) r.byAddress.erase(at);
}

bool LiveRegistry::aliveAt(const void* p) { return registry().byAddress.count(p) != 0; }

}  // namespace tw
