/*
 * Starts a program by fork and exec, polls for its end and keeps its exit status. The status is
 * collected in is_running without blocking, and the other methods ask there first, so no signal
 * goes to a process id that has already been given up.
 */
#include "played/process.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <thread>

using namespace std::chrono_literals;

namespace {

// The pointers refer into the given words, which must outlive them. The null at the end is how
// execvpe finds the end of a list.
std::vector<char*> null_terminated(const process_t::words_t& words) {
    std::vector<char*> pointers;
    for (const std::string& word : words) {
        pointers.push_back(const_cast<char*>(word.c_str()));
    }
    pointers.push_back(nullptr);
    return pointers;
}

} // namespace

bool eventually(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + 120s;
    // The condition is tested again after each sleep and before the clock, so one that comes true
    // during the last sleep still counts.
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

process_t::process_t(const words_t& command, const words_t& environment, const std::string& output_file) {
    const std::vector<char*> arguments = null_terminated(command);
    const std::vector<char*> variables = null_terminated(environment);
    pid = fork();
    if (pid < 0) {
        throw std::runtime_error("cannot start " + command.front());
    }
    if (pid == 0) {
        // Not even a test that crashes leaves its programs behind.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        dup2(creat(output_file.c_str(), S_IRUSR | S_IWUSR), STDOUT_FILENO);
        execvpe(arguments.front(), arguments.data(), variables.data());
        // Only a failed execvpe gets here. _exit then ends the child without running the test
        // program's own exit handlers.
        std::perror(arguments.front());
        _exit(EXIT_FAILURE);
    }
}

process_t::~process_t() {
    // SIGTERM gives the program time to end by itself. SIGKILL cannot be caught, so the blocking
    // waitpid after it returns.
    if (is_running() && (kill(pid, SIGTERM) != 0 || !wait())) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
}

bool process_t::is_running() {
    constexpr int SIGNAL_BASE = 128;
    // With WNOHANG, waitpid returns 0 while the program runs. A program ended by SIGTERM, which is
    // 15, gives 143. Once a status is stored, the process is not asked about again.
    if (int status = 0; !exit_status && waitpid(pid, &status, WNOHANG) == pid) {
        exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : SIGNAL_BASE + WTERMSIG(status);
    }
    return !exit_status;
}

void process_t::send_signal(int signal_number) {
    if (is_running()) {
        kill(pid, signal_number);
    }
}

std::optional<int> process_t::wait() {
    eventually([this] { return !is_running(); });
    return exit_status;
}
