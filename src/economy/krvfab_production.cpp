/*
 * Runs the work of a factory: step() gathers time, turns it into ticks, consumes or produces,
 * ships, and then rates the stores. Between the steps liefere_an() fills the inputs and
 * add_power() collects electricity, which the next step turns into a higher production factor.
 * tick_output_amount() sets the pace for consume(), used when there are no outputs, and for
 * produce(). Shipping goes through verteile_waren(), which lets choose_shipment() pick consumer
 * and halt and asks make_room() when that halt is overfull.
 */
#include <algorithm>
#include <array>
#include <limits>

#include "besch/fabrik_besch.h"
#include "besch/haus_besch.h"
#include "display/colors.h"
#include "economy/krvfab.h"
#include "economy/krvhalt.h"
#include "foundation/utils/log.h"
#include "foundation/utils/random.h"
#include "map/boden/grund.h"
#include "map/dings/wolke.h"
#include "world/interrupt.h"
#include "world/krvworld.h"

// Production is worked out in unsigned 32 bits, and may wrap.

namespace {

constexpr uint32_t TICK_MS = 1024;
/// The consumption and production factors of a description count in 1/256.
constexpr int FACTOR_BITS = 8;
// Picks the part below one unit: 2500 holds 2 units and 452.
constexpr uint32_t FRACTION_MASK = factory_stock_t::UNIT - 1;
// In produce() it also stands for "no limit by the inputs".
constexpr uint32_t LARGEST_AMOUNT = std::numeric_limits<int32_t>::max();
/// What a plant gives for each point of base production in one tick: four times what a consumer asks.
constexpr uint32_t POWER_PER_TICK = 4 * TICK_MS;
// 64 bits wide, so that the product in liefere_an() cannot overflow.
constexpr int64_t MAX_DELIVERED_UNITS = 15000;

// step() ships only from stores that hold more than this, so the minimum packet never takes a
// store below zero.
constexpr int32_t MIN_SHIPMENT = 10;
/// A shipment may exceed the room at its halt by this much.
constexpr int32_t SHIPMENT_OVERHANG = 9;
/// A consumer for whom so much waits already gets no more.
constexpr int32_t HOPELESS_BACKLOG = 999999;

constexpr int SMOKE_SCATTER = 3;

// Indexed by the value of the status, so the order must follow factory_status_t.
constexpr std::array<color_t, 5> STATUS_COLOURS{COLOR_RED, COLOR_ORANGE, COLOR_GREEN, COLOR_YELLOW, COLOR_WHITE};

// A template, so that it gives a const or a changeable store as the list allows. If a good had two
// stores, the first would be found.
template <class Stores>
auto* find_store(Stores& stores, const ware_besch_t* good) {
    const auto found = std::ranges::find(stores, good, &factory_stock_t::type);
    return found != stores.end() ? &*found : nullptr;
}

uint32_t total_units(const std::vector<factory_stock_t>& stores) {
    int64_t sum = 0;
    for (const factory_stock_t& store : stores) {
        // A store below zero counts as empty and takes nothing from the others. Fractions are
        // added before they are cut: twice 1.5 units make 3.
        sum += std::max(store.amount, 0);
    }
    return static_cast<uint32_t>(sum >> factory_stock_t::FRACTION_BITS);
}

/// Where the chimney stands in a turned building: its square, and its pixels within that square.
std::pair<koord, koord> turned_chimney(const rauch_besch_t& smoke, koord size, int layout) {
    const koord square = smoke.get_pos_off();
    const koord pixel = smoke.get_xy_off();
    // The size is that of the unturned building. With 3x2 squares and a chimney at (2,0), layout 1
    // puts it at (1,2), layout 2 at (0,1) and layout 3 at (0,0).
    switch (layout) {
    case 1:
        return {{size.y - 1 - square.y, square.x}, {0, pixel.y + pixel.x / 2}};
    case 2:
        return {{size.x - 1 - square.x, size.y - 1 - square.y}, {-pixel.x, pixel.y}};
    case 3:
        return {{square.y, size.x - 1 - square.x}, {0, pixel.y - pixel.x / 2}};
    default:
        return {square, pixel};
    }
}

// Moves the offset by up to three either way: 10 becomes 7 to 13.
int scatter(int offset) {
    return offset + static_cast<int>(random_below(2 * SMOKE_SCATTER + 1)) - SMOKE_SCATTER;
}

} // namespace

// ---- Stores

const factory_stock_t* fabrik_t::find_input(const ware_besch_t* good) const {
    return find_store(inputs, good);
}

const factory_stock_t* fabrik_t::find_output(const ware_besch_t* good) const {
    return find_store(outputs, good);
}

int32_t fabrik_t::get_input_amount(const ware_besch_t* good) const {
    const factory_stock_t* input = find_input(good);
    return input != nullptr ? input->get_units() : -1;
}

int32_t fabrik_t::get_output_amount(const ware_besch_t* good) const {
    // A new mine with a tiny store starts below zero, which must not read as "no such output".
    const factory_stock_t* output = find_output(good);
    return output != nullptr ? std::max(output->get_units(), 0) : -1;
}

int32_t fabrik_t::check_input(const ware_besch_t* good) const {
    const factory_stock_t* input = find_input(good);
    // A store filled exactly to its capacity still answers 0, although is_full() holds for it.
    return input == nullptr ? -1 : input->amount > input->max ? 1 : 0;
}

int32_t fabrik_t::liefere_an(const ware_besch_t* good, int32_t amount) {
    factory_stock_t* input = find_store(inputs, good);
    if (input == nullptr) {
        return -1;
    }
    // The limit is the same for all stores and ignores their own capacity, so a store can be over
    // its maximum. A delivery of 100 is added while less than 14900 units are there; beyond that
    // the amount is answered but not stored.
    if (input->amount < (MAX_DELIVERED_UNITS - amount) * factory_stock_t::UNIT) {
        input->amount += amount * factory_stock_t::UNIT;
    }
    return amount;
}

// ---- Production

uint32_t fabrik_t::tick_output_amount(uint32_t index) const {
    // Base production 100 at the normal factor 16 gives 400, which is 400/1024 of a unit for each
    // tick.
    const uint32_t full_rate = (production_factor * base_production) >> 2;
    // consume() asks for output 0 of a factory that has none and gets the full rate here.
    if (index >= outputs.size()) {
        return full_rate;
    }
    const factory_stock_t& output = outputs[index];
    // Past this point there is room left, and the divisors below are at least 1.
    if (output.is_full() || output.max < factory_stock_t::UNIT) {
        return 0;
    }
    // The rate falls to nothing as the store fills.
    const uint32_t max = output.max;
    const uint32_t room = max - output.amount;
    // The product would leave 31 bits, so each side gives up five bits first and the divisor ten.
    // At rate 3200, capacity 1000 units and half of it free this is 100 * 16000 / 1000 = 1600, the
    // same as the plain formula.
    if (full_rate > LARGEST_AMOUNT / max) {
        constexpr int HALF = factory_stock_t::FRACTION_BITS / 2;
        return (full_rate >> HALF) * (room >> HALF) / (max >> factory_stock_t::FRACTION_BITS);
    }
    return full_rate * room / max;
}

/// The step of an end consumer. Like produce(), it answers how busy the factory was; 1024 is one unit completed.
uint32_t fabrik_t::consume(uint32_t ticks) {
    const uint32_t demand = tick_output_amount(0) * ticks;
    uint32_t activity = 0;
    for (size_t i = 0; i < inputs.size(); ++i) {
        int32_t& amount = inputs[i].amount;
        // A consumption of 256 takes the demand one to one; 128 takes 200 of a demand of 400.
        const auto wanted = static_cast<int32_t>((besch->get_supplier(i)->get_consumption() * demand) >> FACTOR_BITS);
        // A store that holds no more than is wanted is emptied below and does not count as
        // producing.
        if (amount > wanted) {
            amount -= wanted;
            currently_producing = true;
            // Reaches 1024 when the store drops past a whole unit: from 3100 to 2900 leaves the
            // fraction 852, and 852 + 200 = 1052.
            activity += (amount & FRACTION_MASK) + wanted;
        } else {
            activity += std::exchange(amount, 0);
        }
    }
    // step() calls this only with inputs present, so there is no division by zero.
    return activity / inputs.size();
}

uint32_t fabrik_t::produce(uint32_t ticks) {
    uint32_t input_limit = LARGEST_AMOUNT;
    for (size_t i = 0; i < inputs.size(); ++i) {
        if (const uint32_t consumption = besch->get_supplier(i)->get_consumption(); consumption > 0) {
            // The scarcest input sets the limit: 2 units at consumption 512 allow 1024. What
            // liefere_an() fills stays below 15000 units, or 15360000, so the shift fits into 32
            // bits.
            input_limit = std::min(input_limit, (static_cast<uint32_t>(inputs[i].amount) << FACTOR_BITS) / consumption);
        }
    }

    uint32_t activity = 0;
    uint32_t largest = 0;
    for (uint32_t i = 0; i < outputs.size(); ++i) {
        factory_stock_t& output = outputs[i];
        // The gain is not cut at the capacity, so a store may overshoot. Here it is set just below
        // full, and it adds no activity in this step.
        if (output.is_full()) {
            output.amount = output.max - 1;
            continue;
        }
        const uint32_t production = std::min(tick_output_amount(i) * ticks, input_limit);
        largest = std::max(largest, production);
        const uint32_t gain = (besch->get_product(i)->get_factor() * production) >> FACTOR_BITS;
        activity += (output.amount & FRACTION_MASK) + gain;
        output.amount = static_cast<int32_t>(output.amount + gain);
        // Output into a store that is three quarters full no longer counts as producing.
        currently_producing |= gain > 0 && !output.is_high();
    }

    // All products come from the same material, so only the largest of them uses it up.
    for (size_t i = 0; i < inputs.size(); ++i) {
        // With two products at 300 and 200 and consumption 128, the input loses 150, not 250.
        const auto used = static_cast<int32_t>((besch->get_supplier(i)->get_consumption() * largest) >> FACTOR_BITS);
        inputs[i].amount = std::max(inputs[i].amount - used, 0);
    }
    return activity / outputs.size();
}

void fabrik_t::step(uint32_t delta_t) {
    gathered_time += delta_t;
    if (gathered_time <= TICK_MS) {
        return;
    }
    // Leaves a remainder of 1 to 1024: 2049 gives two ticks and keeps 1, while 2048 gives one tick
    // and keeps 1024.
    const uint32_t ticks = (gathered_time - 1) / TICK_MS;
    gathered_time -= ticks * TICK_MS;

    const bool is_power_plant = besch->is_electricity_producer();
    if (is_power_plant && outputs.empty()) {
        // Set, not added, so power that was not fed in does not pile up.
        power = base_production * ticks * POWER_PER_TICK;
    }
    // Without stores there is nothing to ship or rate, and the divisions in consume() and
    // produce() need at least one.
    if (inputs.empty() && outputs.empty()) {
        currently_producing = is_power_plant;
        smoke();
        return;
    }
    if (!is_power_plant) {
        // A factory that got all the power it asked for works twice as fast.
        const uint32_t demand = base_production * ticks * TICK_MS;
        // Full power gives 32, half of it 24, none 16. A demand of zero must not become a divisor.
        production_factor = NORMAL_PRODUCTION_FACTOR + (demand > 0 ? power * NORMAL_PRODUCTION_FACTOR / demand : 0);
        power = 0;
    }

    // consume() and produce() only ever set this, so it has to be cleared before them.
    currently_producing = false;
    const uint32_t activity = outputs.empty() ? consume(ticks) : produce(ticks);

    for (uint32_t i = 0; i < outputs.size(); ++i) {
        if (outputs[i].amount > MIN_SHIPMENT * factory_stock_t::UNIT) {
            verteile_waren(i);
            frame_interrupt_check();
        }
    }
    // Comes after shipping, so that the status rates what is left in the stores.
    update_status();

    if (activity >= factory_stock_t::UNIT) {
        smoke();
        if (const field_besch_t* field = besch->get_field()) {
            add_random_field(field->get_threshold());
        }
        frame_interrupt_check();
    }
    ++consumer_start;
}

void fabrik_t::new_month() {
    for (factory_stock_t& output : outputs) {
        output.last_month = std::exchange(output.this_month, 0);
    }
}

void fabrik_t::smoke() const {
    const rauch_besch_t* chimney = besch->get_smoke();
    if (chimney == nullptr || chimney->get_skin() == nullptr) {
        return;
    }
    const haus_besch_t* building = besch->get_building();
    const auto [square, pixel] = turned_chimney(*chimney, building->get_groesse(), rotation % building->get_layouts());
    grund_t* gr = welt->top_ground_at(pos.get_2d() + square);
    if (gr == nullptr) {
        return;
    }
    const int x = scatter(pixel.x);
    const int y = scatter(pixel.y);
    auto* puff = new wolke_t(welt, chimney->get_skin(), gr->get_pos(), x, y);
    // Only a puff that lies on the map is registered; one that the ground refuses is marked as off
    // the map and deleted here.
    if (gr->add_object(puff)) {
        welt->register_sync_object(puff);
    } else {
        puff->set_flag(ding_t::NOT_ON_MAP);
        delete puff;
    }
}

// ---- Status

uint8_t fabrik_t::get_status_colour() const {
    return STATUS_COLOURS[to_underlying(status)];
}

void fabrik_t::update_status() {
    const planquadrat_t* square = welt->tile_at(pos.get_2d());
    const bool has_halts = square != nullptr && square->get_haltlist_count() > 0;
    // rate_stores() reads this total, so it has to be set first.
    total_input = total_units(inputs);

    const auto is_used_up = [](const factory_stock_t& input) { return input.get_units() < 1; };
    // One input below a whole unit is enough for the worst rating, provided that there are
    // products and a halt.
    if (has_halts && !outputs.empty() && std::ranges::any_of(inputs, is_used_up)) {
        status = factory_status_t::BAD;
        return;
    }
    total_output = total_units(outputs);
    status = rate_stores(has_halts);
}

factory_status_t fabrik_t::rate_stores(bool has_halts) const {
    using enum factory_status_t;
    // The test above zero matters for a store without capacity, which is_high() would report as
    // high even when empty.
    const auto is_piling_up = [](const factory_stock_t& output) { return output.amount > 0 && output.is_high(); };
    // all_of() holds for an empty list, so the cases without inputs or outputs are settled before
    // these flags are combined.
    const bool all_inputs_full = std::ranges::all_of(inputs, &factory_stock_t::is_full);
    const bool all_outputs_high = std::ranges::all_of(outputs, is_piling_up);
    const bool no_input = total_input == 0;
    const bool no_output =
        std::ranges::none_of(outputs, [](const factory_stock_t& output) { return output.amount > 0; });

    if (inputs.empty() && outputs.empty()) {
        return NOTHING;
    }
    if (inputs.empty()) {
        if (std::ranges::none_of(outputs, is_piling_up)) {
            return GOOD;
        }
        return !has_halts ? INACTIVE : all_outputs_high ? BAD : MEDIUM;
    }
    if (outputs.empty()) {
        if (std::ranges::any_of(inputs, &factory_stock_t::is_full)) {
            return all_inputs_full ? BAD : MEDIUM;
        }
        return !no_input ? GOOD : has_halts ? BAD : INACTIVE;
    }
    if (all_inputs_full || all_outputs_high) {
        return all_inputs_full && all_outputs_high ? BAD : MEDIUM;
    }
    if (no_input && no_output) {
        return INACTIVE;
    }
    return has_halts && (no_input || no_output) ? MEDIUM : GOOD;
}

// ---- Shipping

/// A routed packet for one consumer, and the halt at which it would start.
struct fabrik_t::shipment_t {
    // Stays unbound when no consumer can be reached; verteile_waren() tests for that.
    halthandle_t best_halt;
    ware_t best_ware;
    /// What waits at the halt for this consumer already.
    int32_t backlog = HOPELESS_BACKLOG;
    // Below zero means that the halt is overfull, and shipping depends on make_room().
    int32_t capacity_left = -1;
};

/// Of all the consumers that can be reached from the halts, picks the one with the least waiting; the last of equals.
/// Full consumers are served only when all are full, and never just in time.
fabrik_t::shipment_t fabrik_t::choose_shipment(const ware_besch_t* good, std::span<const halthandle_t> halts) const {
    const einstellungen_t& settings = welt->get_settings();
    bool skip_full = settings.just_in_time;
    shipment_t best;
    for (const halthandle_t halt : halts) {
        for (uint32_t n = 0; n < consumers.get_count(); ++n) {
            // The start wraps round: with three consumers and a start of 4 the order is 1, 2, 0.
            const koord target = consumers[(consumer_start + n) % consumers.get_count()];
            const fabrik_t* consumer = get_fab(welt, target);
            // Also makes sure that find_input() below has a store to answer.
            if (consumer == nullptr || consumer->check_input(good) < 0) {
                continue;
            }
            const bool is_full = consumer->find_input(good)->is_full();
            if (skip_full && is_full) {
                continue;
            }
            ware_t packet(good, 0, target);
            if (halt->plan_goods_route(packet, nullptr, settings.no_routing_over_overcrowded) != goods_route_t::FOUND) {
                continue;
            }
            // The first reachable consumer with room throws out any full one chosen so far and
            // bars the rest of them.
            if (!skip_full && !is_full) {
                skip_full = true;
                best = {};
            }
            const int32_t backlog = std::min(halt->waiting_to_target(good, target), HOPELESS_BACKLOG);
            // Equal backlogs replace the earlier choice; as the start of the walk moves on, the
            // last of equals changes too.
            if (backlog <= best.backlog) {
                best = {halt, packet, backlog};
            }
        }
    }
    // Also skips the case that no halt was found. At a hopeless backlog the room stays -1, and
    // make_room() then refuses because goods are waiting.
    if (best.backlog < HOPELESS_BACKLOG) {
        best.capacity_left =
            best.best_halt->get_capacity(haltestelle_t::CAPACITY_FREIGHT) - best.best_halt->get_ware_summe(good);
    }
    return best;
}

/// At an overfull halt a consumer with nothing waiting gets a share of what waits for the best served one.
bool fabrik_t::make_room(shipment_t& shipment, const factory_stock_t& output) const {
    ware_t most_waiting(output.type);
    for (const koord consumer : consumers) {
        const uint32_t waiting = shipment.best_halt->waiting_to_target(output.type, consumer);
        if (waiting > most_waiting.menge) {
            most_waiting = ware_t(output.type, waiting, consumer);
        }
    }
    // Only a consumer with nothing waiting may take a share from another. Otherwise nothing is
    // shipped, and the halt is marked as full once the store is three quarters full.
    if (shipment.backlog > 0 || most_waiting.menge == 0) {
        if (output.is_high()) {
            shipment.best_halt->mark_full_for_factory();
        }
        return false;
    }
    // At most half of the longest queue, and one more than the halt is over: with 60 waiting and
    // room -4 it is 5.
    const int64_t share = std::min<int64_t>(most_waiting.menge / 2, int64_t{1} - shipment.capacity_left);
    if (!shipment.best_halt->remove_from_most_waiting(most_waiting, static_cast<uint32_t>(share))) {
        return false;
    }
    shipment.best_ware.menge += most_waiting.menge;
    return true;
}

void fabrik_t::verteile_waren(uint32_t index) {
    if (consumers.empty()) {
        return;
    }
    const planquadrat_t* square = welt->tile_at(pos.get_2d());
    if (square == nullptr) {
        dbg->fatal("fabrik_t::verteile_waren", "%s has not distibution target", get_name());
    }
    factory_stock_t& output = outputs[index];
    shipment_t shipment = choose_shipment(output.type, square->get_haltlist());
    if (!shipment.best_halt.is_bound()) {
        return;
    }

    // With 50 units in store, room for 20 gives a packet of 29. At room -30 the minimum of 10
    // applies.
    const int32_t units =
        std::max(std::min(output.get_units(), shipment.capacity_left + SHIPMENT_OVERHANG), MIN_SHIPMENT);
    // Set before make_room(), which adds to this amount.
    shipment.best_ware.menge = units;
    if (shipment.capacity_left >= 0 || make_room(shipment, output)) {
        // Only the factory's own units leave the store; what make_room() added was at the halt
        // already.
        output.amount -= units * factory_stock_t::UNIT;
        shipment.best_halt->starte_mit_route(shipment.best_ware);
    }
}
