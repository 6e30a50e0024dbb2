// What windows and lists show of a convoy.

#include "transport/krvconvoi.h"

#include "besch/vehikel_besch.h"
#include "besch/ware_besch.h"
#include "display/colors.h"
#include "economy/freight_list_sorter.h"
#include "foundation/dataobj/translator.h"
#include "foundation/utils/krvstring.h"
#include "foundation/utils/log.h"
#include "foundation/utils/text_buffer.h"
#include "gui/windows.h"
#include "transport/vehicle/vehikel.h"
#include "world/krvworld.h"
#include "world/umgebung.h"

#include <algorithm>
#include <utility>

using enum convoi_state_t;

namespace {

// Prepares a convoy's state, accounts and freight for display. The status colour comes from the
// state first and from the last two months' accounts after that. The freight text is built from
// two merged lists, what is loaded and what there is room for, and only while freight_info_dirty
// is set; building it clears the flag, so code that changes the freight or its order has to set it
// again. The windows are found by the number of the convoy's handle, which must therefore still be
// bound when they are closed.
std::vector<ware_t> merged_freight(const convoi_t& cnv) {
    std::vector<ware_t> packets;
    for (const auto& vehicle : cnv.get_vehicles()) {
        for (const ware_t& packet : vehicle->get_freight()) {
            const auto same =
                std::ranges::find_if(packets, [&](const ware_t& other) { return other.can_merge(packet); });
            if (same != packets.end()) {
                // The list holds copies, so the vehicles' own packets stay as they are: 10 and 5
                // units that can merge show up as one entry of 15.
                same->menge += packet.menge;
            } else if (packet.menge > 0) {
                packets.push_back(packet);
            }
        }
    }
    return packets;
}

/// One entry for each good without a category, then one for each category; the amounts are the room for them.
std::vector<ware_t> merged_capacities(const convoi_t& cnv) {
    std::vector<ware_t> holds;
    for (const auto& vehicle : cnv.get_vehicles()) {
        if (vehicle->carries_goods()) {
            // Room has no destination, hence the invalid position.
            holds.emplace_back(vehicle->get_besch()->get_good(), vehicle->get_besch()->get_capacity(), koord::invalid);
        }
    }
    // Brings interchangeable goods next to each other, because the loop below compares a hold only
    // with the last entry.
    std::ranges::sort(holds, {}, [](const ware_t& hold) {
        return std::pair(hold.get_besch()->get_catg(), hold.get_besch()->get_index());
    });

    std::vector<ware_t> capacities;
    for (const ware_t& hold : holds) {
        if (!capacities.empty() && capacities.back().get_besch()->is_interchangeable(hold.get_besch())) {
            // Holds of 20 and 30 for interchangeable goods become one entry of 50 under the first
            // good in the sort order.
            capacities.back().menge += hold.menge;
        } else {
            capacities.push_back(hold);
        }
    }
    return capacities;
}

} // namespace

uint8_t convoi_t::get_status_color() const {
    const auto last_two_months = [this](convoi_cost_t column) {
        // Month 0 is the current one. A loss of 500 now and a profit of 300 in the month before
        // add up to -200, which shows red.
        return get_financial_history(0, column) + get_financial_history(1, column);
    };
    if (in_depot()) {
        return COLOR_WHITE;
    }
    if (state == NO_ROUTE || state == WAITING_FOR_CLEARANCE_ONE_MONTH || state == CAN_START_ONE_MONTH) {
        return COLOR_ORANGE;
    }
    // The order of the tests is their priority: a loss hides an idle convoy, and age shows only
    // when nothing else is to be reported.
    if (last_two_months(CONVOI_PROFIT) < 0) {
        return COLOR_RED;
    }
    if (last_two_months(CONVOI_OPERATION) == 0) {
        return COLOR_YELLOW;
    }
    return obsolete ? COLOR_BLUE : COLOR_BLACK;
}

void convoi_t::info(text_buffer_t& buffer) const {
    if (!front()) {
        return;
    }
    // The first speed is that of the slowest vehicle, the second that of the lead vehicle's type.
    buffer.printf("\n %d/%dkm/h (%1.2f$/km)\n", speed_to_kmh(min_top_speed), front()->get_besch()->get_speed(),
                  in_currency_units(get_running_cost()));
    buffer.printf(" %s: %ikW\n", translator::translate("Leistung"), sum_power);
    // The figure in brackets is the load: an empty weight of 80 and a total of 110 print as "80
    // (30) t".
    buffer.printf(" %s: %i (%i) t\n", translator::translate("Gewicht"), sum_weight, sum_total_weight - sum_weight);
    buffer.printf(" %s: ", translator::translate("Gewinn"));
    buffer.append(cents_to_text(jahresgewinn));
    buffer.append("\n");
}

void convoi_t::get_freight_info(text_buffer_t& buffer) {
    // Reads and clears the flag in one go. When it was not set the buffer is left alone, so a
    // caller with a fresh buffer must call mark_freight_info_dirty() first.
    if (std::exchange(freight_info_dirty, false)) {
        buffer.clear();
        freight_list_sorter::build_freight_text(merged_freight(*this), buffer, freight_sort_mode,
                                                merged_capacities(*this), "loaded");
    }
}

void convoi_t::set_freight_sort_mode() {
    freight_sort_mode = umgebung_t::default_goods_order;
    // Without this the next call would keep the text in its old order.
    freight_info_dirty = true;
}

void convoi_t::open_info_window() {
    if (in_depot()) {
        return;
    }
    if (log_t::log_level > 0) {
        dump();
    }
    open_convoi_info(self);
}

void convoi_t::close_info_windows() {
    destroy_window_by_magic(MAGIC_CONVOI_INFO + self.get_id());
    destroy_window_by_magic(MAGIC_CONVOI_DETAIL + self.get_id());
}

void convoi_t::dump() const {
    dbg->debug(
        "convoi::dump",
        "\nanz_vehikel = %d\nwait_lock = %d\nbesitzer_n = %d\nakt_speed = %d\nakt_speed_soll = %d\nsp_soll = %d\n"
        "state = %d\nstatename = %s\nalte_richtung = %d\njahresgewinn = %ld\nname = '%s'\nline_id = '%d'\n"
        "fpl = '%p'",
        get_vehicle_count(), wait_lock, welt->sp2num(owner), akt_speed, akt_speed_soll, sp_soll, to_underlying(state),
        get_state_name(), alte_richtung, jahresgewinn / CENTS_PER_UNIT, get_name(), line_id,
        static_cast<const void*>(fpl.get()));
}
