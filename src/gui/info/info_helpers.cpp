/*
 * Holds what the info windows share: making buttons, fitting a component into a window, drawing
 * money, captions and halt symbols, and wording counts and growth. The drawing functions differ in
 * what they return. draw_money() gives the width of its text, while draw_caption() and
 * draw_served_kinds() give the x at which the next item can start.
 */
#include "gui/info/info_helpers.h"

#include "besch/skinverwaltung.h"
#include "display/krvgraph16.h"
#include "economy/krvcity.h"
#include "economy/krvhalt.h"
#include "foundation/dataobj/translator.h"
#include "foundation/utils/krvstring.h"
#include "gui/gui_frame.h"
#include "gui/widgets/gui_button.h"

#include <span>

namespace {

constexpr int CAPTION_GAP = 5;
constexpr size_t POSITION_ARROW_IMAGE = 10;

struct symbol_t {
    uint32_t bit;
    // Points to the variable that holds the skin, not to the skin. The tables are fixed at compile
    // time, while the skin is read at each drawing.
    const skin_besch_t* const* skin;
};

constexpr int SERVED_KIND_WIDTH = 10;
constexpr symbol_t SERVED_KINDS[] = {
    {haltestelle_t::SERVES_PASSENGERS, &skinverwaltung_t::passengers},
    {haltestelle_t::SERVES_MAIL, &skinverwaltung_t::mail},
    {haltestelle_t::SERVES_FREIGHT, &skinverwaltung_t::goods},
};

constexpr int STATION_TYPE_WIDTH = 23;
constexpr symbol_t STATION_TYPES[] = {
    {haltestelle_t::RAILWAY_STATION, &skinverwaltung_t::train_stop},
    {haltestelle_t::LOADING_BAY, &skinverwaltung_t::car_stop},
    {haltestelle_t::BUS_STOP, &skinverwaltung_t::bus_stop},
    {haltestelle_t::DOCK, &skinverwaltung_t::ship_stop},
    {haltestelle_t::AIRPORT, &skinverwaltung_t::air_stop},
    {haltestelle_t::MONORAIL_STOP, &skinverwaltung_t::monorail_stop},
    {haltestelle_t::TRAM_STOP, &skinverwaltung_t::tram_stop},
    {haltestelle_t::MAGLEV_STOP, &skinverwaltung_t::maglev_stop},
    {haltestelle_t::NARROWGAUGE_STOP, &skinverwaltung_t::narrowgauge_stop},
};

// Symbols are packed in table order, without gaps for missing ones. With mail and freight at x 100
// and spacing 10 they stand at 100 and 110, and 120 is returned. Without a matching bit the start
// comes back unchanged.
int draw_symbols(std::span<const symbol_t> symbols, uint32_t bits, koord at, int spacing) {
    int x = at.x;
    for (const symbol_t& symbol : symbols) {
        if ((bits & symbol.bit) != 0) {
            display_gui_image(skin_image(*symbol.skin), x, at.y);
            x += spacing;
        }
    }
    return x;
}

} // namespace

void add_push_button(gui_frame_t& window, button_t& button, const char* text, koord pos, const char* tooltip,
                     std::function<void()> action) {
    button.init(button_t::ROUND_BOX, text, pos, {BUTTON_WIDTH, BUTTON_HEIGHT});
    button.set_tooltip(tooltip);
    button.on_action(std::move(action));
    // The window is given the button's address, so the button must not move or go while the window
    // uses it.
    window.add_komponente(&button);
}

void add_state_button(gui_frame_t& window, button_t& button, const char* text, koord pos, const char* tooltip,
                      std::function<void()> action) {
    add_push_button(window, button, text, pos, tooltip, std::move(action));
    // Must follow the call above, whose init() sets the plain type.
    button.set_typ(button_t::ROUND_BOX | button_t::STATE);
}

// Size the window and place the component first, since both enter the result: a client area of 300
// by 384 and a position of 1, 1 give 299 by 383.
void fill_rest_of_window(const gui_frame_t& window, gui_komponente_t& component) {
    component.set_size(window.get_client_size() - component.get_pos());
}

int draw_money(koord at, money_t amount) {
    // Only amounts above zero get the normal text colour; zero is red like a loss.
    return display_text_clip(at.x, at.y, cents_to_text(amount), amount > 0 ? COLOR_TEXT : COLOR_RED);
}

int draw_caption(koord at, const char* key) {
    return at.x + display_text_clip(at.x, at.y, translator::translate(key), COLOR_TEXT) + CAPTION_GAP;
}

std::string convoi_count_text(size_t count) {
    // None and one have phrases of their own, so the pattern with a number starts at two.
    if (count > 1) {
        return translator::format("%d convois", count);
    }
    return translator::translate(count == 1 ? "1 convoi" : "no convois");
}

void draw_position_arrow(koord at, bool pressed) {
    // The flag counts as 0 or 1, so the pressed arrow has to be the image right after the normal
    // one.
    display_gui_image(skin_image(skinverwaltung_t::window_skin, POSITION_ARROW_IMAGE + pressed), at.x, at.y);
}

int draw_served_kinds(const haltestelle_t& halt, koord at) {
    return draw_symbols(SERVED_KINDS, halt.get_served_kinds(), at, SERVED_KIND_WIDTH);
}

void draw_station_types(const haltestelle_t& halt, koord at) {
    draw_symbols(STATION_TYPES, halt.get_station_bits(), at, STATION_TYPE_WIDTH);
}

int32_t city_growth_tenths(const stadt_t& city) {
    const stadt_t::history_t& months = city.get_history_month();
    // The weights 5, 4 and 1 add up to 10, so the sum is a weighted mean in tenths without a
    // division. Growth of 20, 10 and 30 gives 100 + 40 + 30 = 170, which means 17.0.
    return static_cast<int32_t>(5 * months.at(0, CITY_GROWTH) + 4 * months.at(1, CITY_GROWTH) +
                                months.at(2, CITY_GROWTH));
}

std::string citizens_and_growth_text(int64_t citizens, int64_t growth_tenths) {
    return number_to_text(static_cast<double>(citizens), 0) + " (" +
           number_to_text(static_cast<double>(growth_tenths) / 10, 1) + ")";
}
