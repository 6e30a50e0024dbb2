// The convoy at a halt, and its accounts.

#include "transport/krvconvoi.h"

#include "besch/vehikel_besch.h"
#include "economy/krvhalt.h"
#include "economy/player/spieler.h"
#include "map/boden/grund.h"
#include "transport/krvline.h"
#include "transport/vehicle/vehikel.h"
#include "world/interrupt.h"
#include "world/krvworld.h"

#include <algorithm>
#include <array>

namespace {

constexpr int32_t LOADING_INTERVAL_MS = 2000;
/// On open water there is room for any ship.
constexpr int HARBOUR_LENGTH = 24 * LENGTH_UNITS_PER_TILE;

/// By convoi_cost_t.
constexpr std::array<line_cost_t, MAX_CONVOI_COST> LINE_COLUMNS{LINE_FREE_CAPACITY, LINE_TRANSPORTED, LINE_REVENUE,
                                                                LINE_OPERATION, LINE_PROFIT};

} // namespace

// Runs one round at a halt and returns false only when the convoy has destroyed itself, so the
// caller must not touch it after that. Each round ends either with the convoy waiting on, or with
// the schedule moved to the next stop and the state set to ROUTING_1.
bool convoi_t::loading_step() {
    const schedule_entry_t stop = fpl->get_current_entry();
    if (const halthandle_t halt = halt_at(stop.pos);
        halt.is_bound() && (halt->get_owner() == owner || halt->is_public())) {
        load_at_halt(halt);
    }
    if (departure_ticks == NO_DEPARTURE_TIME && stop.waiting_time_shift > 0) {
        // A stop at MAX_WAITING_TIME_SHIFT waits for a whole month, since the shift is then 0. One
        // step lower gives half a month, two steps lower a quarter. The clamp keeps the shift from
        // going negative.
        const int shift = std::max(0, schedule_entry_t::MAX_WAITING_TIME_SHIFT - stop.waiting_time_shift);
        departure_ticks = welt->get_ticks() + (welt->get_month_length_ticks() >> shift);
    }
    frame_interrupt_check();

    wait_lock = LOADING_INTERVAL_MS;
    if (loading_level < loading_limit && !no_load && welt->get_ticks() <= departure_ticks) {
        return true;
    }
    if (withdraw && loading_level == 0) {
        welt->set_dirty();
        destroy();
        return false;
    }
    // The free capacity is booked at departure and not in each round, so a long wait does not
    // count the same empty seats again and again.
    for (const auto& vehicle : vehicles) {
        book(vehicle->get_besch()->get_capacity() - vehicle->get_load(), CONVOI_FREE_CAPACITY);
    }
    fpl->advance();
    state = convoi_state_t::ROUTING_1;
    return true;
}

// Walks backward from the tile under the front vehicle and counts whole tiles of this halt. It
// stops once the convoy fits, so a convoy of two and a half tiles gets three at most, however long
// the platform is. The result is 0 when the front vehicle does not stand on the halt.
int convoi_t::platform_length(halthandle_t halt) const {
    const grund_t* ground = front()->get_ground();
    if (!ground || ground->is_water()) {
        return ground ? HARBOUR_LENGTH : 0;
    }
    // A bridge start carries its way one level above its own height.
    const auto is_raised = [](const grund_t* tile) { return tile && tile->get_way_yoff() != 0; };
    const koord backward = -koord_from_ribi(front()->get_direction());
    koord3d pos(ground->get_pos().get_2d(), ground->get_height() + (is_raised(ground) ? 1 : 0));

    int length = 0;
    while (length < get_length() && ground && ground->get_halt() == halt) {
        length += LENGTH_UNITS_PER_TILE;
        pos += backward;
        // The way may go on at the same height, or on a tile one level below whose way is raised.
        // The tile at the same height is preferred, and without either the platform ends.
        const grund_t* below = welt->ground_at(pos - koord3d(0, 0, 1));
        const grund_t* level = welt->ground_at(pos);
        ground = level ? level : is_raised(below) ? below : nullptr;
    }
    return length;
}

// Serves the vehicles from the front until one would stick out behind the platform. With 16 units
// of platform and vehicles of 6, the rest is 10, 4 and then -2, so the third vehicle neither
// unloads nor loads.
void convoi_t::load_at_halt(halthandle_t halt) {
    int platform_left = platform_length(halt);
    money_t revenue = 0;
    for (const auto& vehicle : vehicles) {
        platform_left -= vehicle->get_besch()->get_length();
        if (platform_left < 0) {
            break;
        }
        revenue += vehicle->collect_revenue();
        freight_info_dirty |= vehicle->unload_freight_at(halt);
        freight_info_dirty |= vehicle->load_freight_at(no_load ? halthandle_t() : halt);
    }
    calc_loading();
    // This must follow calc_loading, which sets the limit back to 0.
    loading_limit = fpl->get_current_entry().minimum_load;
    book_revenue(revenue);
}

void convoi_t::calc_loading() {
    int32_t load = 0;
    int32_t capacity = 0;
    for (const auto& vehicle : vehicles) {
        load += vehicle->get_load();
        capacity += vehicle->get_besch()->get_capacity();
    }
    // The percentage is rounded down, so 2 of 3 gives 66. A convoy without any capacity counts as
    // full, which also avoids a division by zero.
    loading_level = capacity > 0 ? load * 100 / capacity : 100;
    loading_limit = 0;
}

// ---- Accounts

void convoi_t::book_freight_revenue() {
    money_t revenue = 0;
    for (const auto& vehicle : vehicles) {
        revenue += vehicle->collect_revenue();
    }
    book_revenue(revenue);
}

void convoi_t::book_revenue(money_t revenue) {
    // Without revenue there is nothing to book, and no money text should pop up over the convoy.
    if (revenue == 0) {
        return;
    }
    if (owner) {
        owner->add_to_account(revenue, COST_REVENUE);
        owner->show_money_text(front()->get_pos().get_2d(), revenue);
    }
    jahresgewinn += revenue;
    book(revenue, CONVOI_PROFIT);
    book(revenue, CONVOI_REVENUE);
}

// The amount is added with its own sign to both the operation and the profit column, so it lowers
// the profit only if it is negative.
void convoi_t::add_running_cost(money_t amount) {
    if (owner) {
        owner->add_to_account(amount, COST_OPERATION);
    }
    jahresgewinn += amount;
    book(amount, CONVOI_OPERATION);
    book(amount, CONVOI_PROFIT);
}

// Books into the convoy's history and passes the same amount on to its line. LINE_COLUMNS is
// indexed by the column, so its order must follow convoi_cost_t.
void convoi_t::book(int64_t amount, convoi_cost_t column) {
    financial_history[column] += amount;
    if (line.is_bound()) {
        line->book(amount, LINE_COLUMNS[column]);
    }
    // Revenue and running costs reach the player's account in book_revenue and add_running_cost.
    // Booking them here too would count them twice, so this passes on the transported amount
    // alone.
    if (column == CONVOI_TRANSPORTED && owner) {
        owner->add_to_account(amount, COST_TRANSPORTED);
    }
}

int32_t convoi_t::get_running_cost() const {
    int32_t cost = 0;
    for (const auto& vehicle : vehicles) {
        cost += vehicle->get_besch()->get_running_cost();
    }
    return cost;
}

money_t convoi_t::calc_restwert() const {
    money_t value = 0;
    for (const auto& vehicle : vehicles) {
        value += vehicle->calc_restwert();
    }
    return value;
}
