#include "world/sync_list.h"

#include <algorithm>

#include "world/sync_steppable.h"

sync_list_t::~sync_list_t() {
    for (sync_steppable* object : slots) {
        if (object != nullptr) {
            object->leave_sync_list();
        }
    }
}

void sync_list_t::add(sync_steppable& object) {
    if (!object.is_in_sync_list()) {
        object.sync_slot = &slots.emplace_back(&object);
    }
}

void sync_list_t::remove(sync_steppable& object) {
    object.leave_sync_list();
}

void sync_list_t::step(uint32_t delta_ms) {
    // The objects lie all over the heap, and a large game has more of them than the cache holds.
    constexpr size_t PREFETCH_DISTANCE = 8;
    // Closing the gaps touches every object behind the first one, so it waits until there are many.
    constexpr size_t SLOTS_PER_TOLERATED_GAP = 16;

    size_t gaps = 0;
    for (size_t i = slots.size(); i-- > 0;) {
        if (i >= PREFETCH_DISTANCE) {
            __builtin_prefetch(slots[i - PREFETCH_DISTANCE]);
        }
        sync_steppable*& slot = slots[i];
        if (sync_steppable* object = slot; object != nullptr && !object->sync_step(delta_ms)) {
            object->leave_sync_list();
            delete object;
        }
        gaps += slot == nullptr ? 1 : 0;
    }
    if (gaps > slots.size() / SLOTS_PER_TOLERATED_GAP) {
        close_gaps();
    }
}

void sync_list_t::delete_all() {
    // A destructor may add or delete other objects, so no position is held across it.
    while (!slots.empty()) {
        if (sync_steppable* object = slots.back()) {
            object->leave_sync_list();
            delete object;
        } else {
            slots.pop_back();
        }
    }
}

size_t sync_list_t::count() const {
    return slots.size() - std::count(slots.begin(), slots.end(), nullptr);
}

void sync_list_t::close_gaps() {
    auto free_slot = std::find(slots.begin(), slots.end(), nullptr);
    for (auto slot = free_slot; slot != slots.end(); ++slot) {
        if (sync_steppable* object = *slot) {
            *free_slot = object;
            object->sync_slot = &*free_slot;
            ++free_slot;
        }
    }
    slots.resize(free_slot - slots.begin());
}
