#pragma once

#include <sys/time.h>

#include <chrono>
#include <csignal>
#include <cstdlib>

/// Aborts the process when its scope hangs. It counts processor time, so a busy machine does not set it off.
class watchdog_t {
public:
    explicit watchdog_t(std::chrono::seconds limit) {
        std::signal(SIGVTALRM, [](int) { std::abort(); });
        set_timer(limit);
    }
    watchdog_t(const watchdog_t&) = delete;
    watchdog_t& operator=(const watchdog_t&) = delete;
    ~watchdog_t() { set_timer({}); }

private:
    static void set_timer(std::chrono::seconds limit) {
        const itimerval timer{.it_interval = {}, .it_value = {.tv_sec = limit.count(), .tv_usec = 0}};
        setitimer(ITIMER_VIRTUAL, &timer, nullptr);
    }
};
