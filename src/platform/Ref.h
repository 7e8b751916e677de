#pragma once
// Weak references to scene objects and components. A slot that outlives its object (a
// singleton whose scene was unloaded, a pickup that was destroyed) tests false instead of
// dangling: this is the platform's "does the object still exist" test.
#include <cstdint>

namespace tw {

/// Live-object registry. Every object gets a serial number that is never reused (so it also
/// orders objects by creation) and a slot that is reused once the object is gone; a reference
/// keeps both, and checks the slot still holds its serial: an index, not a hash lookup.
class LiveRegistry {
public:
    struct Entry {
        uint64_t serial;
        uint32_t slot;
    };
    static Entry add(const void* p);
    static void remove(Entry e, const void* p);
    /// Inline: every Ref read asks it.
    static bool alive(uint64_t serial, uint32_t slot) { return slot < slotCount_ && slots_[slot] == serial; }
    /// Whether a live object sits at this address; never reads the object itself.
    static bool aliveAt(const void* p);

private:
    // The registry's slot table (the serial living in each slot, 0 when free), as add()
    // last left it.
    static inline const uint64_t* slots_ = nullptr;
    static inline uint32_t slotCount_ = 0;
};

/// Base of everything a Ref can point at.
class Live {
public:
    Live() : entry_(LiveRegistry::add(this)) {}
    Live(const Live&) = delete;
    Live& operator=(const Live&) = delete;
    virtual ~Live() { LiveRegistry::remove(entry_, this); }
    uint64_t serial() const { return entry_.serial; }
    uint32_t liveSlot() const { return entry_.slot; }

private:
    LiveRegistry::Entry entry_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p), serial_(p ? p->serial() : 0), slot_(p ? p->liveSlot() : 0) {}
    template <class U>
    Ref(const Ref<U>& o) : Ref(o.get()) {}

    T* get() const { return ptr_ && LiveRegistry::alive(serial_, slot_) ? ptr_ : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    operator T*() const { return get(); }
    bool operator==(const Ref& o) const { return ptr_ == o.ptr_ && serial_ == o.serial_; }
    bool operator==(const T* p) const { return get() == p; }

private:
    T* ptr_ = nullptr;
    uint64_t serial_ = 0;
    uint32_t slot_ = 0;
};

/// True when `p` points at an object that still exists.
template <class T>
bool isAlive(const T* p) {
    // By address: reading the serial through a freed object is the fault this test exists
    // to avoid.
    return p && LiveRegistry::aliveAt(static_cast<const Live*>(p));
}

}  // namespace tw
