#pragma once

#include <cstdint>

/// Something that moves in real time. Once registered with the world it is called in every sync step.
/// A destroyed object leaves the sync list by itself.
class sync_steppable {
public:
    sync_steppable() = default;
    sync_steppable(const sync_steppable&) = delete;
    sync_steppable& operator=(const sync_steppable&) = delete;

    /// Advances the object by `delta_ms` of game time. Answering false makes the world delete it.
    virtual bool sync_step(uint32_t delta_ms) = 0;

    virtual ~sync_steppable() { leave_sync_list(); }

    bool is_in_sync_list() const { return sync_slot != nullptr; }

private:
    friend class sync_list_t;

    void leave_sync_list() {
        if (sync_slot != nullptr) {
            *sync_slot = nullptr;
            sync_slot = nullptr;
        }
    }

    sync_steppable** sync_slot = nullptr;
};
