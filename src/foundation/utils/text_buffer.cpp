/*
 * Appends text and formatted numbers to a bounded string through one shared cut-off.
 */
#include "foundation/utils/text_buffer.h"

#include <algorithm>

#include "foundation/utils/format.h"
#include "foundation/utils/krvstring.h"

int text_buffer_t::append(std::string_view text) {
    // A capacity of 10 with 7 bytes held leaves room for 2. Without the clamp, a negative rest
    // would become a huge count.
    buf += text.substr(0, std::max(capacity - 1 - get_length(), 0));
    return get_length();
}

int text_buffer_t::append(double number, int decimals) {
    return append(number_to_text(number, decimals));
}

void text_buffer_t::printf(const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    append(format_va_list(format, arguments));
    va_end(arguments);
}

void text_buffer_t::grow() {
    if (get_length() + GROWTH > capacity) {
        capacity += GROWTH;
    }
}
