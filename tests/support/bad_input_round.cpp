#include "support/bad_input_round.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>

#include "foundation/utils/format.h"
#include "foundation/utils/freelist.h"
#include "foundation/utils/log.h"
#include "support/scratch_folder.h"

namespace {

constexpr int EXIT_FATAL_ERROR = 70;

/// Processor time tells a hang from a busy machine; the wall clock catches a case that waits for ever.
constexpr rlim_t CASE_CPU_SECONDS = 30;
constexpr unsigned CASE_WALL_SECONDS = 300;

constexpr int MOST_REPORTED_FAILURES = 20;
constexpr size_t REPORTED_OUTPUT_BYTES = 2500;

/// Gives the wait status. The child writes its output to the file, and runs no exit handlers.
int run_in_child(const std::string& output_path, const std::function<void()>& body) {
    std::fflush(nullptr);
    const pid_t child = fork();
    KRV_ASSERT(child >= 0);
    if (child == 0) {
        KRV_ASSERT(std::freopen(output_path.c_str(), "w", stdout) != nullptr);
        dup2(STDOUT_FILENO, STDERR_FILENO);
        // An exception must end the child, not unwind into its copy of the test framework.
        [&]() noexcept { body(); }();
        std::fflush(nullptr);
        _exit(EXIT_SUCCESS);
    }
    int status = 0;
    KRV_ASSERT(waitpid(child, &status, 0) == child);
    return status;
}

bool exited_with(int status, int code) {
    return WIFEXITED(status) && WEXITSTATUS(status) == code;
}

/// How a child ended, with a sanitizer's report or else its last words.
std::string describe_end(int status, const std::string& output) {
    size_t start = std::min(output.find("ERROR: AddressSanitizer"), output.find("runtime error:"));
    if (start == std::string::npos) {
        start = output.size() - std::min(output.size(), REPORTED_OUTPUT_BYTES);
    }
    const std::string end = WIFSIGNALED(status) ? strsignal(WTERMSIG(status)) : "failed";
    return end + '\n' + output.substr(output.rfind('\n', start) + 1, REPORTED_OUTPUT_BYTES) + '\n';
}

void limit_case() {
    const rlimit processor_time{CASE_CPU_SECONDS, CASE_CPU_SECONDS + 1};
    setrlimit(RLIMIT_CPU, &processor_time);
    alarm(CASE_WALL_SECONDS);
}

/// The first line of a fatal message says who raised it.
[[noreturn]] void end_with_fatal_source(const char* text) {
    std::printf("\n%.*s", static_cast<int>(std::strcspn(text, "\n")), text);
    std::fflush(stdout);
    _exit(EXIT_FATAL_ERROR);
}

std::string last_line(const std::string& output) {
    return output.substr(output.rfind('\n') + 1);
}

/// Leaves its findings in the files "failures" and "tally".
void run_cases(const scratch_folder_t& folder, int case_count, const std::function<void(damage_t&)>& run_case) {
    const char* only_case = std::getenv("KERVALINE_CASE");
    const int first = only_case != nullptr ? std::atoi(only_case) : 0;
    const int end = only_case != nullptr ? first + 1 : case_count;

    std::ofstream failures(folder.path("failures"));
    std::map<std::string, int> count_of_outcome;
    int failed = 0;
    for (int number = first; number < end && failed < MOST_REPORTED_FAILURES; ++number) {
        const int status = run_in_child(folder.path("case"), [&] {
            limit_case();
            damage_t damage(number);
            run_case(damage);
        });
        if (exited_with(status, EXIT_SUCCESS)) {
            ++count_of_outcome["returned"];
        } else if (exited_with(status, EXIT_FATAL_ERROR)) {
            ++count_of_outcome[last_line(folder.read("case"))];
        } else {
            ++failed;
            failures << "Case " << number << ": " << describe_end(status, folder.read("case")) << std::flush;
        }
    }
    std::ofstream tally(folder.path("tally"));
    for (const auto& [outcome, count] : count_of_outcome) {
        tally << format_text("%6d %s\n", count, outcome);
    }
}

} // namespace

bool is_long_round() {
    const char* value = std::getenv("KERVALINE_LONG_ROUND");
    return value != nullptr && std::string_view(value) == "1";
}

::testing::AssertionResult survives_round(int case_count, const std::function<void()>& prepare,
                                          const std::function<void(damage_t&)>& run_case) {
    const scratch_folder_t folder;
    const int status = run_in_child(folder.path("round"), [&] {
        // The children never tidy up, so their temporary files go where this process removes them.
        setenv("TMPDIR", folder.path().c_str(), true);
        std::set_new_handler(krv_new_handler);
        log_t::set_fatal_display(end_with_fatal_source);
        prepare();
        run_cases(folder, case_count, run_case);
    });
    if (!exited_with(status, EXIT_SUCCESS)) {
        return ::testing::AssertionFailure() << "Preparing the round: " << describe_end(status, folder.read("round"));
    }
    std::fputs(folder.read("tally").c_str(), stdout);
    const std::string failures = folder.read("failures");
    return failures.empty() ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << '\n' << failures;
}
