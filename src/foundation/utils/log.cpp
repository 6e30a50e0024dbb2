/*
 * Routes printf-style reports to up to two streams and ends the process on fatal errors. The
 * callers share one static logger through a constant pointer; initialisation overwrites that
 * object in place, so the pointer stays valid. The four ordinary levels pass through one filter
 * and writer, while the fatal path formats its own text, hands it to an optional display callback
 * and aborts. Until initialisation both streams are null: ordinary lines vanish and a fatal text
 * goes to standard output.
 */
#include "foundation/utils/log.h"

#include <array>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>

#include "foundation/utils/format.h"

namespace {

constexpr const char* CONTACT_LINE = "the maintainers, as README.md describes.\n";

// Initialised at compile time, so constructors of other static objects can already use it.
constinit log_t program_log;
log_t::fatal_display_t fatal_display = nullptr;

const char* prefix_of(log_t::level_t level) {
    switch (level) {
    case log_t::LEVEL_ERROR:
        return "ERROR: %s:\t";
    case log_t::LEVEL_WARNING:
        return "Warning: %s:\t";
    case log_t::LEVEL_MESSAGE:
        return "Message: %s:\t";
    default:
        return "Debug: %s:\t";
    }
}

} // namespace

constinit log_t* const dbg = &program_log;

void init_logging(const char* target, bool force_flush, bool debug_lines) {
    program_log = log_t(target, force_flush, debug_lines);
}

void log_t::set_fatal_display(fatal_display_t display) {
    fatal_display = display;
}

log_t::log_t(const char* target, bool force_flush, bool debug_lines)
    : force_flush(force_flush), debug_lines(debug_lines) {
    // Null leaves both streams unset, which silences the ordinary levels but not fatal errors.
    if (target == nullptr) {
        return;
    }
    const std::string_view name = target;
    if (name == "stdio") {
        log_file = stdout;
    } else if (name == "stderr") {
        log_file = stderr;
    } else {
        log_file = std::fopen(target, "wb");
        // Set even when the file cannot be opened, so the lines still reach the error stream.
        tee_file = stderr;
        if (log_file == nullptr) {
            std::fprintf(stderr, "log_t::log_t: can't open file '%s' for writing\n", target);
        }
    }
}

void log_t::write_line(level_t level, const char* who, const char* format, std::va_list arguments) {
    // With a verbosity of 2, errors (1) and warnings (2) pass and messages (3) do not. Debug lines
    // need a verbosity of 4 and the separate switch as well.
    if (log_level < level || (level == LEVEL_DEBUG && !debug_lines)) {
        return;
    }
    // Formatted once for both streams, because an argument list cannot be read a second time after
    // use.
    const std::string text = format_va_list(format, arguments);
    for (std::FILE* stream : {log_file, tee_file}) {
        if (stream == nullptr) {
            continue;
        }
        std::fprintf(stream, prefix_of(level), who);
        std::fprintf(stream, "%s\n", text.c_str());
        if (level == LEVEL_ERROR) {
            std::fprintf(stream, "Please report all errors to\n%s", CONTACT_LINE);
        }
        if (force_flush) {
            std::fflush(stream);
        }
    }
}

// Only a macro can pass on a variable argument list.
#define WRITE_LINE(level)                                                                                              \
    std::va_list arguments;                                                                                            \
    va_start(arguments, format);                                                                                       \
    write_line(level, who, format, arguments);                                                                         \
    va_end(arguments)

void log_t::error(const char* who, const char* format, ...) {
    WRITE_LINE(LEVEL_ERROR);
}

void log_t::warning(const char* who, const char* format, ...) {
    WRITE_LINE(LEVEL_WARNING);
}

void log_t::message(const char* who, const char* format, ...) {
    WRITE_LINE(LEVEL_MESSAGE);
}

void log_t::debug(const char* who, const char* format, ...) {
    WRITE_LINE(LEVEL_DEBUG);
}

void log_t::fatal(const char* who, const char* format, ...) {
    // Exhausted memory ends up here too, so the text is built without the heap.
    static std::array<char, 768> reason;
    static std::array<char, 1024> text;
    std::va_list arguments;
    va_start(arguments, format);
    // Cuts the reason at 767 characters; the larger second buffer leaves room for the heading and
    // the caller's name.
    std::vsnprintf(reason.data(), reason.size(), format, arguments);
    va_end(arguments);
    std::snprintf(text.data(), text.size(), "FATAL ERROR: %s\n%s\n", who, reason.data());

    for (std::FILE* stream : {log_file, tee_file}) {
        if (stream != nullptr) {
            std::fprintf(stream, "%sAborting program execution ...\n\nPlease report all fatal errors to\n%s",
                         text.data(), CONTACT_LINE);
        }
    }
    if (log_file == nullptr && tee_file == nullptr) {
        std::puts(text.data());
    }
    // Flushes every open output stream, since aborting need not write out what is still buffered.
    std::fflush(nullptr);
    // The lowest level is 1, so this mutes ordinary lines while the display callback runs.
    log_level = 0;

    // Taken out first, so that a second fatal error on the way to the screen cannot recurse.
    if (const fatal_display_t display = std::exchange(fatal_display, nullptr)) {
        display(text.data());
    }
    std::abort();
}

// Bypasses the logger, so the text appears whatever the verbosity and even before initialisation.
void assertion_failed(const char* condition, const char* file, int line) {
    std::fprintf(stderr, "Assertion failed: %s, file %s, line %d\n", condition, file, line);
    std::fflush(nullptr);
    std::abort();
}
