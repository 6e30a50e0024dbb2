/*
 * Moves goods through a halt and derives its status from them. Goods enter by starte_mit_route()
 * or liefere_an(), wait in the slots of their category, and leave by fetch_goods() or
 * remove_from_most_waiting(). A slot that runs empty stays in its list with amount 0 until a new
 * packet takes it over. Departures and the passenger counters are booked in the history, and each
 * booking runs update_status(), which sums all slots again for the overcrowded flags, the colour
 * and the waiting total.
 */
#include <algorithm>
#include <limits>

#include "besch/ware_besch.h"
#include "besch/warenbauer.h"
#include "display/colors.h"
#include "economy/krvfab.h"
#include "economy/krvhalt.h"
#include "foundation/dataobj/translator.h"
#include "foundation/utils/log.h"
#include "foundation/utils/random.h"
#include "map/boden/grund.h"
#include "transport/schedule.h"
#include "transport/vehicle/fussgaenger.h"
#include "world/interrupt.h"
#include "world/krvworld.h"

namespace {

/// How badly a halt is overloaded; the worst of its goods decides the status colour.
enum crowding_t : unsigned { NOT_CROWDED = 0, ALMOST_FULL = 1, FULL = 2 };

/// Passengers or mail beyond the capacity that make a halt full.
constexpr int64_t FULL_MARGIN = 200;
constexpr int32_t SOME_UNHAPPY = 40;
constexpr int32_t MANY_UNHAPPY = 200;

// Both limits are exclusive. With a capacity of 96, 96 waiting units are not crowded, 97 to 296
// are almost full, and 297 are full.
unsigned rate_crowding(int64_t waiting, int64_t capacity) {
    return waiting > capacity + FULL_MARGIN ? FULL : waiting > capacity ? ALMOST_FULL : NOT_CROWDED;
}

} // namespace

// ---- The waiting lists

const std::vector<ware_t>* haltestelle_t::get_waiting(uint8_t catg) const {
    const auto& waiting = categories[catg].waiting;
    return waiting ? &*waiting : nullptr;
}

// Creates the category's list on first use and prefers an emptied slot to a new one, which keeps
// the list from growing with every packet. Growing it can move the slots, so pointers from
// find_packet_for() must not be kept across this call.
void haltestelle_t::add_waiting_packet(const ware_t& packet) {
    auto& waiting = categories[packet.get_catg_index()].waiting;
    if (!waiting) {
        waiting.emplace();
    }
    freight_text_dirty = true;
    const auto free_slot = std::ranges::find_if(*waiting, [](const ware_t& slot) { return slot.menge == 0; });
    if (free_slot != waiting->end()) {
        *free_slot = packet;
    } else {
        waiting->push_back(packet);
    }
}

// Needs an existing slot that can take the packet; otherwise nothing changes and the caller must
// store or route it.
bool haltestelle_t::merge_waiting_packet(const ware_t& packet) {
    auto& waiting = categories[packet.get_catg_index()].waiting;
    if (!waiting) {
        return false;
    }
    for (ware_t& slot : *waiting) {
        if (slot.can_merge(packet)) {
            // An arriving packet can still name this halt as its next one, because liefere_an()
            // tries to merge before it plans a route. Copying that would leave the whole slot
            // waiting for a trip to where it already is. Any other bound next halt replaces the
            // slot's, for the old units as well.
            if (packet.next_halt.is_bound() && packet.next_halt != self) {
                slot.next_halt = packet.next_halt;
            }
            slot.menge += packet.menge;
            freight_text_dirty = true;
            return true;
        }
    }
    return false;
}

void haltestelle_t::store_packet(const ware_t& packet) {
    if (!merge_waiting_packet(packet)) {
        add_waiting_packet(packet);
    }
}

int32_t haltestelle_t::get_ware_summe(const ware_besch_t* good) const {
    int64_t sum = 0;
    if (const std::vector<ware_t>* waiting = get_waiting(good->get_catg_index())) {
        for (const ware_t& slot : *waiting) {
            sum += slot.goods_index == good->get_index() ? slot.menge : 0;
        }
    }
    // Summed in 64 bits and capped, so a huge total cannot turn negative in the 32-bit result.
    return static_cast<int32_t>(std::min<int64_t>(sum, std::numeric_limits<int32_t>::max()));
}

int32_t haltestelle_t::waiting_to_target(const ware_besch_t* good, koord target) const {
    if (const std::vector<ware_t>* waiting = get_waiting(good->get_catg_index())) {
        for (const ware_t& slot : *waiting) {
            if (slot.goods_index == good->get_index() && slot.target_pos == target) {
                return slot.menge;
            }
        }
    }
    return 0;
}

void haltestelle_t::sum_waiting(goods_sums_t& sums) const {
    // The array arrives uninitialised and only the entries of existing goods are cleared, so
    // callers must not read beyond warenbauer_t::get_count().
    std::fill_n(sums.begin(), warenbauer_t::get_count(), 0);
    for (const category_t& category : categories) {
        if (category.waiting) {
            for (const ware_t& slot : *category.waiting) {
                sums[slot.goods_index] += slot.menge;
            }
        }
    }
}

// ---- Goods coming in

void haltestelle_t::deliver_to_factory(const ware_t& packet) {
    if (!packet.is_freight()) {
        return;
    }
    for (fabrik_t* factory : fab_list) {
        // The target must be exactly the factory's own position. A negative answer from the
        // factory lets the search go on; if none takes the goods, they are dropped without notice.
        if (factory->get_pos().get_2d() == packet.target_pos &&
            factory->liefere_an(packet.get_besch(), packet.menge) >= 0) {
            return;
        }
    }
}

// The packet is a copy, so a route planned here does not reach the caller. The full amount is
// answered even when no route is found and the goods are lost.
uint32_t haltestelle_t::starte_mit_route(ware_t packet) {
    if (packet.final_halt != self && packet.next_halt == self) {
        dbg->error("haltestelle_t::starte_mit_route()",
                   "route cannot contain us as first transfer stop => recalc route!");
        // Only NO_ROUTE gives up here; after any other answer the packet is handled by its new
        // final halt.
        if (plan_goods_route(packet) == goods_route_t::NO_ROUTE) {
            dbg->error("haltestelle_t::starte_mit_route()", "no route found!");
            return packet.menge;
        }
    }
    if (packet.final_halt == self) {
        deliver_to_factory(packet);
    } else {
        store_packet(packet);
    }
    return packet.menge;
}

// The order of the cases matters: lost routes first, then goods whose target lies in this halt's
// reach, then merging with goods already waiting, and only then the route search. The amount is
// answered in every case, including those where the goods vanish.
uint32_t haltestelle_t::liefere_an(ware_t packet) {
    if (!packet.final_halt.is_bound() || !packet.next_halt.is_bound()) {
        dbg->warning("haltestelle_t::liefere_an()",
                     "%d %s delivered to %s have no longer a route to their destination!", packet.menge,
                     translator::translate(packet.get_besch()->get_name()), get_name());
    } else if (covers(packet.target_pos)) {
        deliver_to_factory(packet);
        if (packet.is_passenger() && welt->get_settings().stop_pedestrians != 0) {
            let_passengers_leave(packet.menge);
        }
    } else if (!merge_waiting_packet(packet)) {
        // Goods without a found route are not stored, so they disappear here.
        if (plan_goods_route(packet) == goods_route_t::FOUND) {
            store_packet(packet);
        } else {
            frame_interrupt_check();
        }
    }
    return packet.menge;
}

void haltestelle_t::let_passengers_leave(uint32_t count) const {
    int left = static_cast<int>(count);
    // Each tile takes what it can and the remainder moves on to the next; people still left after
    // the last tile are not placed.
    for (size_t i = 0; i < tiles.size() && left > 0; ++i) {
        left = release_pedestrians(welt, tiles[i].grund->get_pos(), left);
    }
    frame_interrupt_check();
}

int haltestelle_t::release_pedestrians(karte_t* world, koord3d pos, int count) {
    fussgaenger_t::generate_pedestrians_at(world, pos, count);
    for (const koord step : koord::nsow) {
        if (count > 0) {
            fussgaenger_t::generate_pedestrians_at(world, pos + step, count);
        }
    }
    return count;
}

// ---- Goods going out

ware_t haltestelle_t::take_from_slot(ware_t& slot, uint32_t max_amount, halt_column_t column) {
    ware_t taken = slot;
    taken.menge = std::min<uint32_t>(slot.menge, max_amount);
    slot.menge -= taken.menge;
    freight_text_dirty = true;
    book(taken.menge, column);
    return taken;
}

/// Goods wait for the quickest connection, so they refuse a vehicle that needs another number of stops.
bool haltestelle_t::is_served_after(halthandle_t stop, uint8_t catg, unsigned hops) const {
    const category_t& category = categories[catg];
    const auto found = std::ranges::find(category.connections, stop);
    // A stop missing from the connections has no stop count to compare, so it is accepted.
    return found == category.connections.end() ||
           category.connection_hops[found - category.connections.begin()] == hops;
}

// The category's list must exist and hold at least one slot, since a random start is drawn from
// its size; fetch_goods() checks this first.
ware_t* haltestelle_t::find_packet_for(halthandle_t stop, uint8_t catg) {
    std::vector<ware_t>& waiting = *categories[catg].waiting;
    // With this setting on, an overcrowded stop receives only goods that end their journey there,
    // not those that would change vehicles.
    const bool no_transfers = welt->get_settings().avoid_overcrowding && stop->is_overcrowded(catg);
    const auto wants_stop = [&](const ware_t& slot) {
        return slot.menge > 0 && slot.next_halt == stop && (!no_transfers || slot.final_halt == stop);
    };

    // Starting anywhere gives every destination its turn when vehicles are scarce.
    const auto start = waiting.begin() + random_below(static_cast<uint32_t>(waiting.size()));
    if (const auto found = std::find_if(start, waiting.end(), wants_stop); found != waiting.end()) {
        return &*found;
    }
    // The second search covers the slots before the start, so no match is signalled by `start`,
    // not by the end of the list.
    const auto found = std::find_if(waiting.begin(), start, wants_stop);
    return found != start ? &*found : nullptr;
}

ware_t haltestelle_t::fetch_goods(const ware_besch_t* good, uint32_t max_amount, const schedule_t* schedule,
                                  const spieler_t* player) {
    const uint8_t catg = good->get_catg_index();
    const std::vector<ware_t>* waiting = get_waiting(catg);
    if (waiting == nullptr || waiting->empty()) {
        return ware_t(good);
    }

    const auto entries = schedule->get_entries();
    unsigned hops = 0;
    // Begins behind the current entry and wraps around without reaching it again: with 4 entries
    // and entry 2 current, it visits 3, 0 and 1.
    for (size_t i = 1; i < entries.size(); ++i) {
        const halthandle_t stop = halt_at(welt, entries[(schedule->get_aktuell() + i) % entries.size()].pos, player);
        if (stop == self) {
            // Goods for later stops can board when the vehicle is back.
            break;
        }
        // An entry without a usable halt skips the right-hand side, so it does not raise the stop
        // count. If the next entry has no halt and the one after it does, that halt counts as stop
        // 1.
        if (!stop.is_bound() || !is_served_after(stop, catg, ++hops)) {
            continue;
        }
        if (ware_t* slot = find_packet_for(stop, catg)) {
            return take_from_slot(*slot, max_amount, HALT_DEPARTED);
        }
    }
    return ware_t(good);
}

// Only the first non-empty matching slot is used. If it holds 15 and `amount` is 40, the packet
// gets 15; without a match it keeps amount 0.
bool haltestelle_t::remove_from_most_waiting(ware_t& packet, uint32_t amount) {
    packet.menge = 0;
    auto& waiting = categories[packet.get_catg_index()].waiting;
    if (!waiting) {
        return false;
    }
    for (ware_t& slot : *waiting) {
        if (slot.menge > 0 && slot.goods_index == packet.goods_index && slot.target_pos == packet.target_pos) {
            packet.menge = take_from_slot(slot, amount, HALT_ARRIVED).menge;
            return true;
        }
    }
    return false;
}

// ---- Status and statistics

unsigned haltestelle_t::rate_passenger_crowding(int64_t waiting) const {
    const unsigned crowding = rate_crowding(waiting, capacity[CAPACITY_PASSENGERS]);
    if (crowding != NOT_CROWDED && unhappy_count > MANY_UNHAPPY) {
        return FULL;
    }
    return unhappy_count > SOME_UNHAPPY ? std::max<unsigned>(crowding, ALMOST_FULL) : crowding;
}

int64_t haltestelle_t::update_status() {
    goods_sums_t sums;
    sum_waiting(sums);
    // The flags are only ever switched on below, since several goods can share a category, so they
    // must be cleared first.
    for (category_t& category : categories) {
        category.overcrowded = false;
    }

    unsigned crowding = NOT_CROWDED;
    int64_t total = 0;
    // Each good on its own is held against the whole capacity of its kind.
    const auto count_good = [&](const ware_besch_t* good, capacity_index_t kind) {
        const int64_t waiting = sums[good->get_index()];
        total += waiting;
        categories[good->get_catg_index()].overcrowded |= waiting > capacity[kind];
        return waiting;
    };
    // Goods of a kind the halt does not serve count neither towards the total nor towards
    // overcrowding.
    if (serves_passengers()) {
        crowding = rate_passenger_crowding(count_good(warenbauer_t::passengers, CAPACITY_PASSENGERS));
    }
    if (serves_mail()) {
        const int64_t waiting = count_good(warenbauer_t::mail, CAPACITY_MAIL);
        crowding = std::max(crowding, rate_crowding(waiting, capacity[CAPACITY_MAIL]));
    }
    if (serves_freight()) {
        for (const ware_besch_t* good : warenbauer_t::get_goods().subspan(ware_t::INDEX_FIRST_FREIGHT)) {
            // Freight has no margin: a single unit over the capacity makes the halt full.
            if (count_good(good, CAPACITY_FREIGHT) > capacity[CAPACITY_FREIGHT]) {
                crowding = FULL;
            }
        }
    }

    if (crowding == NOT_CROWDED) {
        // The waiting column still holds the total of the previous call here; the new one is
        // written below.
        status_colour = history[HALT_DEPARTED] + history[HALT_WAITING] != 0 ? COLOR_GREEN : COLOR_YELLOW;
    } else {
        status_colour = crowding == FULL ? COLOR_RED : COLOR_ORANGE;
    }
    history[HALT_WAITING] = total;
    return total;
}

// The colour lasts until the next update_status(), which sets it from crowding alone and leaves
// the served bit as it is.
void haltestelle_t::mark_full_for_factory() {
    served_kinds |= FULL_FOR_FACTORY;
    status_colour = COLOR_RED;
}

void haltestelle_t::book(int64_t amount, halt_column_t column) {
    history[column] += amount;
    update_status();
}

void haltestelle_t::add_happy(int32_t count) {
    happy_count += count;
    book(count, HALT_HAPPY);
}

void haltestelle_t::add_unhappy(int32_t count) {
    // Raised before book(), because the status update inside it reads this counter.
    unhappy_count += count;
    book(count, HALT_UNHAPPY);
}

void haltestelle_t::add_no_route(int32_t count) {
    no_route_count += count;
    book(count, HALT_NO_ROUTE);
}
