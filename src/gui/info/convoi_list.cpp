/*
 * Collects one player's convoys for the list window and provides the window that sets the list's
 * filter. make_rows walks the world's convoys, keeps those of the owner that
 * convoi_filter_t::passes lets through, sorts them with compare_convois and wraps each in a
 * gui_convoiinfo_t. The order and the filter are objects of this file and not of a window, so both
 * windows work on the same settings, whichever player they are opened for, and the settings
 * outlast the windows. The switches of the filter window stand for the same bits that passes
 * tests.
 */
#include "gui/info/convoi_list.h"

#include "besch/vehikel_besch.h"
#include "economy/player/spieler.h"
#include "gui/krvwin.h"
#include "gui/widgets/gui_convoiinfo.h"
#include "transport/krvconvoi.h"
#include "transport/vehicle/vehikel.h"
#include "world/krvworld.h"

#include <tuple>

namespace {

using bits = convoi_filter_t;

// Keep the order in step with SORT_KEYS, which lists the button texts in the same sequence.
// BY_TYPE is also the name of a filter bit: inside convoi_filter_t the member 0x4 hides this key,
// whose value is 2.
enum sort_key_t : uint8_t { BY_NAME, BY_INCOME, BY_TYPE, BY_ID };
constexpr const char* SORT_KEYS[] = {"cl_btn_sort_name", "cl_btn_sort_income", "cl_btn_sort_type", "cl_btn_sort_id"};

list_order_t convoi_order;
convoi_filter_t convoi_filter;

/// 0 for a convoy that is of no type yet.
uint32_t type_bit_of(const convoi_t& cnv) {
    // A convoy without vehicles has no front to ask for a description, so it is given NONE and
    // ends in the default branch.
    switch (cnv.front() != nullptr ? cnv.front()->get_besch()->get_waytype() : waytype_t::NONE) {
    case waytype_t::ROAD:
        return bits::CARS;
    case waytype_t::TRACK:
        return bits::TRAINS;
    case waytype_t::TRAM:
        return bits::TRAMS;
    case waytype_t::MONORAIL:
        return bits::MONORAILS;
    case waytype_t::MAGLEV:
        return bits::MAGLEVS;
    case waytype_t::NARROWGAUGE:
        return bits::NARROWGAUGE;
    case waytype_t::WATER:
        return bits::SHIPS;
    case waytype_t::AIR:
        return bits::AIRCRAFT;
    default:
        return 0;
    }
}

uint32_t condition_bits_of(const convoi_t& cnv) {
    const auto bit_if = [](bool holds, uint32_t bit) { return holds ? bit : 0; };
    // The conditions do not exclude each other, so the result can hold several bits. A convoy in a
    // depot with neither line nor schedule and a yearly profit of 0 gives 0x1000 | 0x2000 | 0x400
    // | 0x800 = 0x3C00. A profit below one whole currency unit already counts as no income.
    return bit_if(cnv.has_no_route(), bits::NO_ROUTE) | bit_if(cnv.is_stuck(), bits::STUCK) |
           bit_if(cnv.in_depot(), bits::IN_DEPOT) | bit_if(!cnv.get_line().is_bound(), bits::NO_LINE) |
           bit_if(cnv.get_schedule() == nullptr, bits::NO_SCHEDULE) |
           bit_if(cnv.get_jahresgewinn() < CENTS_PER_UNIT, bits::NO_INCOME);
}

/// Convoys without vehicles come first.
std::tuple<int, int, int> type_rank(const convoi_t& cnv) {
    if (cnv.front() == nullptr) {
        return {};
    }
    // Tuples compare from the left, so the goods category matters only within one vehicle type,
    // and the picture only within one category: (1, 3, 10) comes before (1, 4, 2).
    const vehikel_besch_t& besch = *cnv.front()->get_besch();
    return {to_underlying(cnv.front()->get_typ()), besch.get_good()->get_catg_index(), besch.get_picture()};
}

std::weak_ordering compare_convois(convoihandle_t a, convoihandle_t b) {
    switch (convoi_order.sortby) {
    case BY_NAME:
        return std::string_view(b->get_bare_name()) <=> a->get_bare_name();
    case BY_INCOME:
        return a->get_jahresgewinn() <=> b->get_jahresgewinn();
    case BY_TYPE:
        return type_rank(*a) <=> type_rank(*b);
    default:
        return a.get_id() <=> b.get_id();
    }
}

} // namespace

bool convoi_filter_t::passes(const convoi_t& cnv) const {
    if (!has(ENABLED)) {
        return true;
    }
    const uint32_t type_bit = type_bit_of(cnv);
    const auto carries_chosen_good = [&](const auto& vehicle) {
        return ware_filter[vehicle->get_besch()->get_good()->get_index()];
    };
    // A group whose switch is off lets everything pass. With BY_TYPE and CARS set, a train is
    // dropped because its bit 0x40 is not set, while a convoy without vehicles has type bit 0 and
    // stays. The goods group does drop such a convoy, since any_of over no vehicles is false.
    return passes_name(cnv.get_name()) && (!has(BY_TYPE) || type_bit == 0 || has(type_bit)) &&
           (!has(BY_CONDITION) || has(condition_bits_of(cnv))) &&
           (!has(BY_GOODS) || std::ranges::any_of(cnv.get_vehicles(), carries_chosen_good));
}

const filtered_list_frame_t::design_t convoi_frame_t::DESIGN = {
    .title = "cl_title",
    .row_height = gui_convoiinfo_t::HEIGHT,
    .sort_texts = {SORT_KEYS, "cl_txt_sort", "cl_btn_sort_asc", "cl_btn_sort_desc"},
    .filter_caption = "cl_txt_filter",
    .filter_on = "cl_btn_filter_enable",
    .filter_off = "cl_btn_filter_disable",
    .filter_settings = "cl_btn_filter_settings",
};

convoi_frame_t::convoi_frame_t(const spieler_t* player)
    : filtered_list_frame_t(player, DESIGN, convoi_order, convoi_filter) {
    // Called here and not left to the base constructor, where a virtual call would not yet reach
    // this class's make_rows.
    sort_list();
}

filtered_list_frame_t::rows_t convoi_frame_t::make_rows() const {
    std::vector<convoihandle_t> convois;
    for (const convoihandle_t cnv : get_owner()->get_welt()->get_convoys()) {
        if (cnv->get_owner() == get_owner() && convoi_filter.passes(*cnv)) {
            convois.push_back(cnv);
        }
    }
    convoi_order.sort(convois, compare_convois);

    rows_t made;
    for (const convoihandle_t cnv : convois) {
        made.push_back(std::make_unique<gui_convoiinfo_t>(cnv));
    }
    return made;
}

void convoi_frame_t::open_filter_window(magic_t magic) const {
    open_window<convoi_filter_frame_t>(magic, get_owner());
}

// The entries marked true are the switches of whole groups, and the indented ones at x = 21 are
// the choices within a group. A new choice needs a bit in convoi_filter_t, a test in passes and a
// larger array size here and in the header.
const std::array<list_filter_frame_t::switch_def_t, 18> convoi_filter_frame_t::SWITCHES = {{
    {"clf_chk_name_filter", {5, 4}, bits::BY_NAME, true},
    {"clf_chk_type_filter", {5, 43}, bits::BY_TYPE, true},
    {"clf_chk_cars", {21, 58}, bits::CARS},
    {"clf_chk_trains", {21, 74}, bits::TRAINS},
    {"clf_chk_ships", {21, 90}, bits::SHIPS},
    {"clf_chk_aircrafts", {21, 106}, bits::AIRCRAFT},
    {"clf_chk_monorail", {21, 122}, bits::MONORAILS},
    {"clf_chk_maglev", {21, 138}, bits::MAGLEVS},
    {"clf_chk_narrowgauge", {21, 154}, bits::NARROWGAUGE},
    {"clf_chk_trams", {21, 170}, bits::TRAMS},
    {"clf_chk_spezial_filter", {5, 191}, bits::BY_CONDITION, true},
    {"clf_chk_noroute", {21, 207}, bits::NO_ROUTE},
    {"clf_chk_stucked", {21, 223}, bits::STUCK},
    {"clf_chk_noincome", {21, 239}, bits::NO_INCOME},
    {"clf_chk_indepot", {21, 255}, bits::IN_DEPOT},
    {"clf_chk_noschedule", {21, 271}, bits::NO_SCHEDULE},
    {"clf_chk_noline", {21, 287}, bits::NO_LINE},
    {"clf_chk_waren", {125, 4}, bits::BY_GOODS, true},
}};

convoi_filter_frame_t::convoi_filter_frame_t(const spieler_t* player)
    : list_filter_frame_t("clf_title", player, {255, 323}, convoi_filter, SWITCHES, MAGIC_CONVOI_LIST) {
    add_goods_column(125, convoi_filter.ware_filter, {"clf_btn_alle", "clf_btn_keine", "clf_btn_invers"}, true);
}

void open_convoi_list(spieler_t* player) {
    open_window<convoi_frame_t>(MAGIC_CONVOI_LIST, player);
}
