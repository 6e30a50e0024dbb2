/*
 * Draws a halt's waiting bars and status box, and writes the texts about its passengers and
 * waiting goods. The bars and the waiting summary add up the slots afresh through sum_waiting() on
 * each call, while the freight list stays in the caller's buffer until the dirty mark is set
 * again. Clearing that mark is the only change the drawing and text methods make to the halt.
 */
#include <algorithm>

#include "besch/ware_besch.h"
#include "besch/warenbauer.h"
#include "display/colors.h"
#include "display/krvgraph16.h"
#include "economy/freight_list_sorter.h"
#include "economy/krvhalt.h"
#include "foundation/dataobj/translator.h"
#include "foundation/utils/text_buffer.h"
#include "gui/windows.h"

namespace {

/// The font's two faces.
constexpr char HAPPY_GLYPH = 30;
constexpr char UNHAPPY_GLYPH = 31;

constexpr int BAR_PITCH = 4;
constexpr int BAR_BASE_HEIGHT = 2;
constexpr int UNITS_PER_PIXEL = 4;
/// The bars of larger halts are scaled to this height.
constexpr int FULL_BAR_HEIGHT = 128;
constexpr int STATUS_LIFT = 11;
constexpr int STATUS_BOX_HEIGHT = 4;
constexpr int STATUS_BOX_OVERHANG = 5;

// Up to a capacity of 512 a bar grows one pixel per 4 units: 50 waiting of 96 give 2 + 12 = 14.
// Above that it is scaled: 256 waiting of 1024 give 2 + 128 * 256 / 1024 = 34. Only the scaled
// branch divides by the capacity, so a capacity of 0 is never a divisor.
void draw_waiting_bar(int x, int base_y, int64_t waiting, int64_t capacity, color_t colour) {
    const int64_t shown = std::min(waiting, capacity);
    const bool scaled = capacity > FULL_BAR_HEIGHT * UNITS_PER_PIXEL;
    const int height =
        BAR_BASE_HEIGHT + static_cast<int>(scaled ? FULL_BAR_HEIGHT * shown / capacity : shown / UNITS_PER_PIXEL);
    const int top = base_y - height;

    display_vline_clip(x, top, height, COLOR_GREY);
    display_fill_rect_clip(x + 1, top, BAR_PITCH - 2, height, colour);
    display_vline_clip(x + BAR_PITCH - 1, top, height, COLOR_CHARCOAL);
    if (waiting > capacity) {
        // A small arrow: the bar would go on.
        display_fill_rect_clip(x + 1, top - 5, BAR_PITCH - 2, 4, COLOR_WHITE);
        display_fill_rect_clip(x, top - 4, BAR_PITCH, 1, COLOR_WHITE);
    }
}

} // namespace

void haltestelle_t::open_info_window() {
    open_halt_info(self);
}

void haltestelle_t::draw_status(int x, int y) const {
    // Counting and drawing must use this same test, or the row would not fit the width computed
    // for it. A good gets a bar as soon as its category has a list, even with no units waiting.
    const auto has_bar = [this](const ware_besch_t* good) {
        return good != warenbauer_t::nothing && get_waiting(good->get_catg_index()) != nullptr;
    };
    const int width = BAR_PITCH * static_cast<int>(std::ranges::count_if(warenbauer_t::get_goods(), has_bar));
    const int left = x + (display_get_raster_width() - width) / 2;
    y -= STATUS_LIFT;

    goods_sums_t sums;
    sum_waiting(sums);
    int bar_x = left;
    for (const ware_besch_t* good : warenbauer_t::get_goods()) {
        if (has_bar(good)) {
            // Indexes 0 and 1 pick their own capacity; every higher index falls on the shared
            // freight capacity.
            const size_t kind = std::min<size_t>(good->get_index(), CAPACITY_FREIGHT);
            draw_waiting_bar(bar_x, y, sums[good->get_index()], capacity[kind], good->get_colour());
            bar_x += BAR_PITCH;
        }
    }
    display_fill_rect_clip(left - STATUS_BOX_OVERHANG, y, width + 2 * STATUS_BOX_OVERHANG, STATUS_BOX_HEIGHT,
                           status_colour);
}

void haltestelle_t::info_passenger_counts(text_buffer_t& buffer) const {
    buffer.append(translator::format("Passengers %d %c, %d %c, %d no route", happy_count, HAPPY_GLYPH, unhappy_count,
                                     UNHAPPY_GLYPH, no_route_count));
}

void haltestelle_t::write_waiting_summary(text_buffer_t& buffer) const {
    goods_sums_t sums;
    sum_waiting(sums);
    bool any = false;
    for (const ware_besch_t* good : warenbauer_t::get_goods()) {
        if (const int64_t sum = sums[good->get_index()]; sum > 0) {
            buffer.append(format_text("%s%i %s %s", any ? ", " : "", sum, translator::translate(good->get_unit()),
                                      translator::translate(good->get_name())));
            any = true;
        }
    }
    buffer.printf("%s%s\n", any ? " " : "", translator::translate(any ? "waiting" : "no goods waiting"));
}

// When nothing changed, the buffer is left untouched, so the caller must pass the one that still
// holds the last text.
void haltestelle_t::write_freight_info(text_buffer_t& buffer) {
    if (!std::exchange(freight_text_dirty, false)) {
        return;
    }
    buffer.clear();
    for (const category_t& category : categories) {
        if (category.waiting) {
            freight_list_sorter::build_freight_text(*category.waiting, buffer, freight_sort_mode, {}, "waiting");
        }
    }
}
