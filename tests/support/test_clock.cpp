#include "support/test_clock.h"

#include "platform/krvsys.h"

namespace {

uint32_t now = 1000000;

} // namespace

void advance_test_clock(uint32_t milliseconds) {
    now += milliseconds;
}

uint32_t dr_time() {
    return now;
}

void dr_sleep(uint32_t milliseconds) {
    advance_test_clock(milliseconds);
}
