#pragma once

#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

/// Polls until `done` holds; false when it has not within a time that even a loaded machine should not need.
bool eventually(const std::function<bool()>& done);

/// Another program, which is ended with this object at the latest.
class process_t {
public:
    using words_t = std::vector<std::string>;

    /// The program sees no other environment than the given "NAME=value" words. Its standard output goes to a file.
    process_t(const words_t& command, const words_t& environment, const std::string& output_file = "/dev/null");
    process_t(const process_t&) = delete;
    process_t& operator=(const process_t&) = delete;
    ~process_t();

    bool is_running();
    void send_signal(int signal_number);
    /// The exit status, or 128 plus the signal that ended it; nothing when it just runs on.
    std::optional<int> wait();

private:
    pid_t pid = 0;
    std::optional<int> exit_status;
};
