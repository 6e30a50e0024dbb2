/*
 * Lays a halt's name field, map view, status, capacity and passenger counts over the freight
 * window it derives from. The base is set up from DESIGN and the halt's history, and reaches the
 * halt's sort order and details window through the overrides here. Each draw first brings name,
 * owner and freight text up to date, then lets the base draw, then adds the halt's own symbols and
 * figures on top. The sort order is kept in the halt, not in the window.
 */
#include "gui/info/halt_info.h"

#include "besch/skinverwaltung.h"
#include "display/krvgraph16.h"
#include "economy/krvhalt.h"
#include "economy/player/spieler.h"
#include "foundation/dataobj/translator.h"
#include "gui/info/halt_detail.h"
#include "gui/info/info_helpers.h"
#include "gui/krvwin.h"
#include "world/krvworld.h"
#include "world/umgebung.h"

#include <array>

namespace {

constexpr curve_def_t CURVES[] = {
    {"Happy", 215, HALT_HAPPY},       {"Unhappy", 131, HALT_UNHAPPY},
    {"No Route", 147, HALT_NO_ROUTE}, {"hl_btn_sort_waiting", 171, HALT_WAITING},
    {"Arrived", 153, HALT_ARRIVED},   {"Departed", 168, HALT_DEPARTED},
    {"Convoys", 55, HALT_CONVOYS},
};

constexpr size_t MAX_NAME_SIZE = 256;
constexpr int COUNTS_TEXT_CAPACITY = 256;
constexpr int MARGIN = 11;
constexpr int SYMBOL_WIDTH = 10;

} // namespace

const freight_window_t::design_t halt_info_t::DESIGN = {
    .size = {378, 264},
    .min_height_with_chart = 372,
    .list_pos = {1, 96},
    .list_caption = "Hier warten/lagern:",
    .sort_tooltip = "Sort waiting list by",
    .details_tooltip = nullptr,
    .text_capacity = 4096,
    .chart_height = 165,
    .chart_pos = {46, 80},
    .chart_size = {326, 100},
    .curve_buttons_y = 198,
    .curves = CURVES,
};

halt_info_t::halt_info_t(karte_t* welt, halthandle_t halt)
    : freight_window_t(halt->get_name(), halt->get_owner(), DESIGN, halt->get_history().data(), MAX_HALT_COLUMNS),
      welt(welt), halt(halt), name_input(MAX_NAME_SIZE), view(welt, halt->first_tile_pos3d()) {
    name_input.set_pos({MARGIN, 4});
    name_input.show(halt->get_name());
    add_komponente(&name_input);
    add_komponente(&view);
    halt_info_t::adopt_default_sort_mode();
    // A change of zero still runs the placing code, which gives the name field its size and the
    // view its position.
    halt_info_t::resize({0, 0});
}

// Both parts follow the right edge: in a window 378 wide the name field is 355 wide and the view
// starts at x 298.
void halt_info_t::resize(koord delta) {
    freight_window_t::resize(delta);
    name_input.set_size({get_windowsize().x - 23, 13});
    view.set_pos({get_windowsize().x - 80, 21});
}

void halt_info_t::infowin_event(const ui_event_t* ev) {
    // The overrides below use the halt without a test, so the base gets no events once the halt is
    // gone.
    if (halt.is_bound()) {
        freight_window_t::infowin_event(ev);
    }
}

void halt_info_t::update_freight_text() {
    halt->write_freight_info(freight_text);
    // The buffer grows only after it has been written, so this frame still shows the text as it
    // fitted.
    if (freight_text.is_full()) {
        // The next frame shows more of it.
        freight_text.grow();
        adopt_default_sort_mode();
    }
    show_freight_text();
}

void halt_info_t::draw(koord pos, koord size) {
    if (!halt.is_bound()) {
        return;
    }
    name_input.synchronise(*halt);
    set_name(halt->get_name());
    set_owner(halt->get_owner());
    update_freight_text();
    freight_window_t::draw(pos, size);

    display_fill_rect_clip(pos.x + MARGIN, pos.y + 38, 20, 4, halt->get_status_colour());
    // The station types start 20 left of where the served kinds end. Two kinds from x 33 end at
    // 53, so the types begin at 33 again.
    const int symbols_end = draw_served_kinds(*halt, pos + koord(33, 36));
    draw_station_types(*halt, {symbols_end - 20, pos.y - 8});
    draw_capacity(pos + koord(MARGIN, 50));

    text_buffer_t counts(COUNTS_TEXT_CAPACITY);
    halt->info_passenger_counts(counts);
    display_multiline_text(pos.x + MARGIN, pos.y + 64, counts.str(), COLOR_TEXT);
}

void halt_info_t::draw_capacity(koord at) const {
    // The position in this array is also the number passed to get_capacity(), so the order must
    // not change on its own.
    const std::array symbols = {skinverwaltung_t::passengers, skinverwaltung_t::mail, skinverwaltung_t::goods};
    int x = at.x + display_text_clip(at.x, at.y, translator::translate("Storage capacity"), COLOR_TEXT);
    for (size_t kind = 0; kind < symbols.size(); ++kind) {
        x += display_text_clip(x, at.y, (kind == 0 ? ": " : ",  ") + std::to_string(halt->get_capacity(kind)),
                               COLOR_TEXT);
        // With one shared capacity the text ends after the first number, without a symbol.
        // Otherwise three numbers follow each other, each with its symbol.
        if (!welt->get_settings().seperate_halt_capacities) {
            return;
        }
        display_gui_image(skin_image(symbols[kind]), x, at.y);
        x += SYMBOL_WIDTH;
    }
}

uint8_t halt_info_t::get_sort_mode() const {
    return halt->get_freight_sort_mode();
}

void halt_info_t::adopt_default_sort_mode() {
    halt->set_freight_sort_mode(umgebung_t::default_goods_order);
}

void halt_info_t::open_details() {
    open_window<halt_detail_t>(second_magic_of(halt.get()), welt, halt);
}

bool halt_info_t::is_details_open() const {
    // Must use the same key as open_details(), or the open window would not be found.
    return is_window_open(second_magic_of(halt.get()));
}

void open_halt_info(halthandle_t halt) {
    // The constructor reads the halt at once, so an unbound handle must be stopped here.
    if (halt.is_bound()) {
        open_window<halt_info_t>(magic_of(halt.get()), ding_t::get_welt(), halt);
    }
}
