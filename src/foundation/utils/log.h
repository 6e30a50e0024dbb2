#pragma once

#include <cstdarg>
#include <cstdint>
#include <cstdio>

/// The program-wide logger, and the one way in which the program ends on an impossible state.
/// There is always one, reached through `dbg`; until `init_logging` it has no streams.
class log_t {
public:
    /// The lowest verbosity at which each kind of line is written.
    enum level_t : uint8_t { LEVEL_ERROR = 1, LEVEL_WARNING = 2, LEVEL_MESSAGE = 3, LEVEL_DEBUG = 4 };

    /// The verbosity; the environment keeps it between runs.
    static inline uint8_t log_level = 0;

    /// Shows the text of a fatal error to the user; the process is aborted when it returns.
    using fatal_display_t = void (*)(const char* text);
    static void set_fatal_display(fatal_display_t display);

    constexpr log_t() = default;
    /// `target` is "stdio", "stderr", the name of a file that is written besides the error stream, or null.
    log_t(const char* target, bool force_flush, bool debug_lines);

    [[gnu::format(printf, 3, 4)]] void error(const char* who, const char* format, ...);
    [[gnu::format(printf, 3, 4)]] void warning(const char* who, const char* format, ...);
    [[gnu::format(printf, 3, 4)]] void message(const char* who, const char* format, ...);
    [[gnu::format(printf, 3, 4)]] void debug(const char* who, const char* format, ...);
    [[noreturn, gnu::cold, gnu::format(printf, 3, 4)]] void fatal(const char* who, const char* format, ...);

private:
    void write_line(level_t level, const char* who, const char* format, std::va_list arguments);

    std::FILE* log_file = nullptr;
    std::FILE* tee_file = nullptr;
    bool force_flush = false;
    bool debug_lines = false;
};

extern log_t* const dbg;

void init_logging(const char* target, bool force_flush, bool debug_lines);

[[noreturn, gnu::cold]] void assertion_failed(const char* condition, const char* file, int line);

/// Guards what only a programming error can break. Stays on in release builds.
#define KRV_ASSERT(condition) ((condition) ? void(0) : assertion_failed(#condition, __FILE__, __LINE__))
