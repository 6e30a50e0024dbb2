/*
 * Turns steps into percentages and redraws only when the whole percentage changes.
 */
#include "world/progress_bar.h"

#include <algorithm>

#include "display/krvgraph16.h"
#include "foundation/dataobj/translator.h"

progress_bar_t::progress_bar_t(const char* text, int64_t total, int64_t start) : total(std::max<int64_t>(total, 1)) {
    if (text != nullptr) {
        display_set_progress_text(translator::translate(text));
    }
    set(start);
}

void progress_bar_t::set(int64_t new_part) {
    // The total is at least 1, so the division is defined. The initial -1 lets even 0 percent be
    // drawn.
    part = std::min(new_part, total);
    const int64_t percent = part * 100 / total;
    if (percent != shown_percent && display_is_ready()) {
        shown_percent = percent;
        display_progress(part, total);
    }
}
