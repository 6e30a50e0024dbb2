#pragma once

#include <algorithm>
#include <cstdint>

#include "foundation/utils/log.h"

/// A handle: a 16-bit index into the one table of all objects of class T. The table owns nothing.
/// An object detaches its own handle when it is destroyed, and from then on every copy reads as unbound.
template <typename T>
class quickstone_tpl {
public:
    static constexpr uint16_t INITIAL_SIZE = 1024;
    static constexpr uint16_t MAX_SIZE = 65535;

    /// Starts an empty table; no object of the class may exist.
    static void init() {
        replace_table(INITIAL_SIZE, 0);
        next = 1;
    }

    /// Whether making one more object would be fatal.
    static bool is_exhausted() { return size == MAX_SIZE && first_free_from(1) == size; }

    /// One more than the largest index that a handle can have at present.
    static uint16_t get_size() { return size; }

    /// The handle with this index; the null handle when the table has no such slot.
    static quickstone_tpl from_id(uint16_t id) {
        quickstone_tpl handle;
        handle.entry = id < size ? id : 0;
        return handle;
    }

    /// The null handle, which is never bound.
    constexpr quickstone_tpl() = default;

    /// Gives a new object its slot.
    explicit quickstone_tpl(T* object) : entry(find_next()) { data[entry] = object; }

    void detach() const { data[entry] = nullptr; }

    bool is_bound() const { return data[entry] != nullptr; }
    bool is_null() const { return entry == 0; }
    uint16_t get_id() const { return entry; }

    /// Null when unbound.
    T* get() const { return data[entry]; }
    T* operator->() const { return data[entry]; }
    T& operator*() const { return *data[entry]; }

    bool operator==(const quickstone_tpl&) const = default;

private:
    /// Searching on from the slot given last keeps a freed slot unused for long, so stale handles stay unbound.
    static uint16_t find_next() {
        uint16_t slot = first_free_from(next);
        if (slot == size) {
            slot = first_free_from(1);
        }
        if (slot == size) {
            grow();
        }
        next = slot + 1;
        return slot;
    }

    static uint16_t first_free_from(uint16_t start) {
        return static_cast<uint16_t>(std::find(data + std::min(start, size), data + size, nullptr) - data);
    }

    static void grow() {
        const auto new_size = static_cast<uint16_t>(std::min<int>(2 * size, MAX_SIZE));
        if (new_size <= size) {
            dbg->fatal("quickstone<T>::find_next()", "no free index found (size=%i)", size);
        }
        replace_table(new_size, size);
    }

    static void replace_table(uint16_t new_size, uint16_t slots_kept) {
        T** const table = new T*[new_size]();
        std::copy_n(data, slots_kept, table);
        if (size != 0) {
            delete[] data;
        }
        data = table;
        size = new_size;
    }

    /// Stands in for the table before `init`, so that the null handle can always be asked.
    static inline T* null_slot = nullptr;
    /// Not freed at exit: static objects may still ask their handles while they are destroyed.
    static inline T** data = &null_slot;
    static inline uint16_t size = 0;
    static inline uint16_t next = 1;

    uint16_t entry = 0;
};
