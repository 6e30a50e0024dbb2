/*
 * Reads a steady clock, cut to 32 bits and so wrapping after about 49.7 days, and pauses the
 * thread.
 */
#include <chrono>
#include <thread>

#include "platform/krvsys.h"

uint32_t dr_time() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

void dr_sleep(uint32_t milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}
