/*
 * Lists one player's halts, filtered and sorted, and provides the window in which the filter is
 * set. The order and the filter are shared by the whole file, so the list and the filter window
 * work on the same settings, and these outlast both windows. make_rows() collects the halts that
 * pass, sorts them by rank() and makes one row for each. A row holds a handle and tests it before
 * use, because its halt can go while the row remains.
 */
#include "gui/info/halt_list.h"

#include "besch/warenbauer.h"
#include "display/krvgraph16.h"
#include "economy/krvfab.h"
#include "economy/krvhalt.h"
#include "foundation/dataobj/translator.h"
#include "foundation/utils/text_buffer.h"
#include "gui/info/info_helpers.h"
#include "gui/krvwin.h"
#include "world/krvworld.h"

#include <tuple>

namespace {

using bits = halt_filter_t;

enum sort_key_t : uint8_t { BY_NAME, BY_WAITING, BY_TYPE };
// In the order of sort_key_t; a new sort key needs the same place in both.
constexpr const char* SORT_KEYS[] = {"hl_btn_sort_name", "hl_btn_sort_waiting", "hl_btn_sort_type"};

constexpr int TEXT_X = 32;
constexpr int SUMMARY_CAPACITY = 1024;

// The halt and the filter number the kinds of station separately, so each pair translates one bit.
// A kind without a pair here can't be found by the type filter.
constexpr std::pair<uint32_t, uint32_t> FILTER_BIT_OF_STATION[] = {
    {haltestelle_t::LOADING_BAY, bits::LOADING_BAYS}, {haltestelle_t::RAILWAY_STATION, bits::RAILWAY_STATIONS},
    {haltestelle_t::BUS_STOP, bits::BUS_STOPS},       {haltestelle_t::DOCK, bits::DOCKS},
    {haltestelle_t::AIRPORT, bits::AIRPORTS},         {haltestelle_t::MONORAIL_STOP, bits::MONORAIL_STOPS},
    {haltestelle_t::MAGLEV_STOP, bits::MAGLEV_STOPS}, {haltestelle_t::NARROWGAUGE_STOP, bits::NARROWGAUGE_STOPS},
    {haltestelle_t::TRAM_STOP, bits::TRAM_STOPS},
};

list_order_t halt_order;
halt_filter_t halt_filter;

// A halt with a railway station and a bus stop gives 0x80 | 0x100 = 0x180.
uint32_t type_bits_of(const haltestelle_t& halt) {
    uint32_t found = 0;
    for (const auto& [station_bit, filter_bit] : FILTER_BIT_OF_STATION) {
        found |= halt.has_station_type(station_bit) ? filter_bit : 0;
    }
    return found;
}

uint32_t condition_bits_of(const haltestelle_t& halt) {
    // Starts as unconnected, and a single category with a connection clears that. The overcrowded
    // bit is added after the loop, so the clearing can't remove it. An unconnected halt with a red
    // status gives 0x1000 | 0x800 = 0x1800.
    uint32_t found = bits::UNCONNECTED;
    for (uint8_t catg = 0; catg < warenbauer_t::get_catg_count(); ++catg) {
        if (!halt.get_connections(catg).empty()) {
            found = 0;
        }
    }
    if (halt.get_status_colour() == COLOR_RED || halt.get_status_colour() == COLOR_ORANGE) {
        found |= bits::OVERCROWDED;
    }
    return found;
}

/// Passengers and mail as the halt serves them, and the goods in the given stores of the factories in its reach.
template <class stores_type>
goods_set_t traded_goods(const haltestelle_t& halt, stores_type stores_of) {
    goods_set_t goods;
    for (const fabrik_t* factory : halt.get_fab_list()) {
        // The caller chooses inputs or outputs by passing a member function of fabrik_t, which
        // std::invoke calls on the factory. Goods found at several factories just set the same bit
        // again.
        for (const factory_stock_t& store : std::invoke(stores_of, factory)) {
            goods.set(store.type->get_index());
        }
    }
    // These two are assigned and not merged, so the halt's own service decides, whatever the
    // factories store.
    goods[warenbauer_t::INDEX_PASSENGERS] = halt.serves_passengers();
    goods[warenbauer_t::INDEX_MAIL] = halt.serves_mail();
    return goods;
}

// The number is compared first and the name settles ties: 40 waiting at "A" comes before 40 at
// "B", and both before 75. Sorted by name, each number is 0 and the names alone decide. The name
// is a view into the halt's own, so a rank is for immediate comparison and not for keeping.
std::tuple<int64_t, std::string_view> rank(const haltestelle_t& halt) {
    switch (halt_order.sortby) {
    case BY_WAITING:
        return {halt.get_history()[HALT_WAITING], halt.get_name()};
    case BY_TYPE:
        return {halt.get_station_bits(), halt.get_name()};
    default:
        return {0, halt.get_name()};
    }
}

} // namespace

void halt_list_stats_t::infowin_event(const ui_event_t* ev) {
    if (!halt.is_bound()) {
        return;
    }
    if (ev->is_left_release() && ev->key_mod != MODIFIER_CONTROL) {
        halt->open_info_window();
    } else if (ev->is_right_release()) {
        ding_t::get_welt()->set_view_position(halt->first_tile_pos3d());
    }
}

void halt_list_stats_t::draw(koord offset) {
    const koord at = offset + get_pos();
    const clip_rect_t clip = display_clip_rect_get();
    // Rows wholly outside the clip area cost no drawing. A row at y 100 ends at 128, so it is
    // skipped when the area starts at 129 but drawn when it starts at 128.
    if (!halt.is_bound() || at.y > clip.yy || at.y + HEIGHT < clip.y) {
        return;
    }
    display_fill_rect_clip(at.x + 2, at.y + 6, 26, 4, halt->get_status_colour());
    // The drawn width is needed next, to put the station symbols right behind the name.
    const int name_width =
        display_text_clip(at.x + TEXT_X, at.y + 2, translator::translate(halt->get_name()), COLOR_TEXT);
    draw_station_types(*halt, at + koord(TEXT_X + name_width, -41));

    draw_served_kinds(*halt, at + koord(0, 14));
    text_buffer_t summary(SUMMARY_CAPACITY);
    halt->write_waiting_summary(summary);
    display_text_clip(at.x + TEXT_X, at.y + 14, summary.str(), COLOR_TEXT);
}

// With the filter off each halt passes. With it on, the name and every switched-on criterion must
// agree. For goods, one chosen good that the halt trades is enough, but with the criterion on and
// no good chosen, no halt passes. BY_TYPE is here the filter's flag 0x4, not the sort key of the
// same name that rank() uses.
bool halt_filter_t::passes(const haltestelle_t& halt) const {
    if (!has(ENABLED)) {
        return true;
    }
    return passes_name(halt.get_name()) && (!has(BY_TYPE) || has(type_bits_of(halt))) &&
           (!has(BY_CONDITION) || has(condition_bits_of(halt))) &&
           (!has(BY_SUPPLIED_GOODS) || (supplied_goods & traded_goods(halt, &fabrik_t::get_outputs)).any()) &&
           (!has(BY_ACCEPTED_GOODS) || (accepted_goods & traded_goods(halt, &fabrik_t::get_inputs)).any());
}

const filtered_list_frame_t::design_t halt_list_frame_t::DESIGN = {
    .title = "hl_title",
    .row_height = halt_list_stats_t::HEIGHT,
    .sort_texts = {SORT_KEYS},
    .filter_caption = "hl_txt_filter",
    .filter_on = "hl_btn_filter_enable",
    .filter_off = "hl_btn_filter_disable",
    .filter_settings = "hl_btn_filter_settings",
};

halt_list_frame_t::halt_list_frame_t(const spieler_t* player)
    : filtered_list_frame_t(player, DESIGN, halt_order, halt_filter) {
    // A virtual call from the base's constructor could not reach this class's make_rows(), so the
    // list is first sorted here.
    sort_list();
}

filtered_list_frame_t::rows_t halt_list_frame_t::make_rows() const {
    std::vector<halthandle_t> halts;
    for (const halthandle_t halt : haltestelle_t::get_alle_haltestellen()) {
        if (halt->get_owner() == get_owner() && halt_filter.passes(*halt)) {
            halts.push_back(halt);
        }
    }
    // The handles are sorted before rows exist, so only halts that passed are ranked and the rows
    // come out in their final order.
    halt_order.sort(halts, [](halthandle_t a, halthandle_t b) { return rank(*a) <=> rank(*b); });

    rows_t made;
    for (const halthandle_t halt : halts) {
        made.push_back(std::make_unique<halt_list_stats_t>(halt));
    }
    return made;
}

void halt_list_frame_t::open_filter_window(magic_t magic) const {
    open_window<halt_list_filter_frame_t>(magic, get_owner());
}

// The entries marked true switch a whole criterion on or off. Those indented to x 21 choose the
// kinds or conditions that belong to the criterion above them.
const std::array<list_filter_frame_t::switch_def_t, 16> halt_list_filter_frame_t::SWITCHES = {{
    {"hlf_chk_name_filter", {5, 4}, bits::BY_NAME, true},
    {"hlf_chk_type_filter", {5, 43}, bits::BY_TYPE, true},
    {"hlf_chk_frachthof", {21, 58}, bits::LOADING_BAYS},
    {"hlf_chk_bushalt", {21, 74}, bits::BUS_STOPS},
    {"hlf_chk_bahnhof", {21, 90}, bits::RAILWAY_STATIONS},
    {"hlf_chk_tramstop", {21, 106}, bits::TRAM_STOPS},
    {"hlf_chk_anleger", {21, 122}, bits::DOCKS},
    {"hlf_chk_airport", {21, 138}, bits::AIRPORTS},
    {"hlf_chk_monorailstop", {21, 154}, bits::MONORAIL_STOPS},
    {"hlf_chk_maglevstop", {21, 170}, bits::MAGLEV_STOPS},
    {"hlf_chk_narrowgaugestop", {21, 186}, bits::NARROWGAUGE_STOPS},
    {"hlf_chk_spezial_filter", {5, 207}, bits::BY_CONDITION, true},
    {"hlf_chk_overflow", {21, 223}, bits::OVERCROWDED},
    {"hlf_chk_keine_verb", {21, 239}, bits::UNCONNECTED},
    {"hlf_chk_waren_annahme", {125, 4}, bits::BY_ACCEPTED_GOODS, true},
    {"hlf_chk_waren_abgabe", {265, 4}, bits::BY_SUPPLIED_GOODS, true},
}};

halt_list_filter_frame_t::halt_list_filter_frame_t(const spieler_t* player)
    : list_filter_frame_t("hlf_title", player, {395, 275}, halt_filter, SWITCHES, MAGIC_HALT_LIST) {
    constexpr goods_button_texts_t TEXTS = {"hlf_btn_alle", "hlf_btn_keine", "hlf_btn_invers"};
    // The goods columns stand at the x of the switches for accepted and supplied goods, 125 and
    // 265, and work on the matching sets of the shared filter.
    add_goods_column(125, halt_filter.accepted_goods, TEXTS, false);
    add_goods_column(265, halt_filter.supplied_goods, TEXTS, false);
}

void open_halt_list(spieler_t* player) {
    open_window<halt_list_frame_t>(MAGIC_HALT_LIST, player);
}
