#pragma once

#include <cstdint>

/// The bar shown while a world is made, saved or loaded. It may be told of every small step: it draws only when that
/// would show, and only while there is a display.
class progress_bar_t {
public:
    /// `text` is a translation key; null keeps the text that is shown.
    progress_bar_t(const char* text, int64_t total, int64_t start = 0);

    void set(int64_t new_part);
    void advance() { set(part + 1); }
    int64_t get_part() const { return part; }

private:
    int64_t total;
    int64_t part = 0;
    int64_t shown_percent = -1;
};
