#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>

class sync_steppable;

/// The world's real-time objects, called newest first. Every object knows its slot, so leaving takes constant time
/// and is safe in the middle of a walk: the slot is emptied, and the gaps are closed after a later walk.
class sync_list_t {
public:
    sync_list_t() = default;
    sync_list_t(const sync_list_t&) = delete;
    sync_list_t& operator=(const sync_list_t&) = delete;
    ~sync_list_t();

    /// An object added during a walk is first called in the next one. Adding it twice changes nothing.
    void add(sync_steppable& object);
    static void remove(sync_steppable& object);

    /// Calls every object and deletes those that answer false.
    void step(uint32_t delta_ms);

    void delete_all();
    size_t count() const;

private:
    void close_gaps();

    // Oldest first. A deque, because growing it must not move the slots.
    std::deque<sync_steppable*> slots;
};
