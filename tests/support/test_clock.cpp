/*
 * Stands in for the system layer's clock with a plain counter: dr_time() reads it, and sleeping or
 * advancing moves it on without real waiting. The same counter supplies the dates given to files.
 */
#include "support/test_clock.h"

#include <chrono>
#include <filesystem>
#include <map>

#include "platform/krvsys.h"

namespace {

uint32_t now = 1000000;

/// The day on which the test clock starts: 1 January 2030, in seconds of the system clock.
constexpr std::chrono::seconds FIRST_DAY{1893456000};

// The date last given to a file; a different date on disk means it was written since.
std::map<std::filesystem::path, std::filesystem::file_time_type> dated_files;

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

void date_by_test_clock(const std::string& folder) {
    using std::chrono::file_clock;
    const file_clock::time_point date =
        file_clock::from_sys(std::chrono::sys_time(FIRST_DAY + std::chrono::milliseconds(now)));
    std::error_code error;
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::filesystem::file_time_type written = entry.last_write_time(error);
        if (error || !entry.is_regular_file(error) || dated_files[entry.path()] == written) {
            continue;
        }
        std::filesystem::last_write_time(entry.path(), date, error);
        // Read back rather than stored from `date`, since a file system may round it and the file
        // would then look newly written on the next call.
        dated_files[entry.path()] = std::filesystem::last_write_time(entry.path(), error);
    }
}
