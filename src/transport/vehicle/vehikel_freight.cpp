// A vehicle's side of loading, unloading and earning.

#include "transport/vehicle/vehikel.h"

#include "besch/vehikel_besch.h"
#include "besch/warenbauer.h"
#include "economy/krvfab.h"
#include "economy/krvhalt.h"
#include "economy/player/spieler.h"
#include "foundation/dataobj/translator.h"
#include "foundation/utils/log.h"
#include "foundation/utils/text_buffer.h"
#include "map/boden/grund.h"
#include "map/dings/gebaeude.h"
#include "transport/krvconvoi.h"
#include "world/interrupt.h"
#include "world/krvworld.h"

#include <algorithm>
#include <utility>

namespace {

/// The values of the setting `pay_for_total_distance`.
enum payment_mode_t : uint8_t { PAY_DISTANCE_DRIVEN = 0, PAY_TOWARDS_NEXT_HALT = 1, PAY_TOWARDS_TARGET = 2 };

/// Revenue rates count in these parts of a cent.
constexpr int64_t RATE_DIVISOR = 3000;

constexpr uint32_t KG_PER_TONNE = 1000;

// Tells how much nearer to `goal` the move has come, and is negative when it leads away. From
// (0,0) to (4,3) with the goal at (10,0), the distance falls from 10 to 9, so the gain is 1
// although 7 tiles were covered.
int distance_gained(koord goal, koord from, koord to) {
    return koord::manhattan_distance(goal, from) - koord::manhattan_distance(goal, to);
}

player_cost_t delivery_account_of(const ware_t& packet) {
    return packet.is_passenger() ? COST_PAX_DELIVERED : packet.is_mail() ? COST_MAIL_DELIVERED : COST_GOODS_DELIVERED;
}

// Compares halts and not positions, so any schedule entry that resolves to this halt for the
// convoy's owner will do. Without a schedule the answer is false.
bool calls_at(const karte_t* welt, const convoi_t& cnv, halthandle_t halt) {
    const schedule_t* schedule = cnv.get_schedule();
    return schedule && std::ranges::any_of(schedule->get_entries(), [&](const schedule_entry_t& entry) {
               return haltestelle_t::halt_at(welt, entry.pos, cnv.get_owner()) == halt;
           });
}

// Null when there is no ground, no building on it, or a building that belongs to no factory.
const fabrik_t* factory_at(const karte_t& welt, koord pos) {
    const grund_t* ground = welt.top_ground_at(pos);
    const gebaeude_t* building = ground ? ground->find<gebaeude_t>() : nullptr;
    return building ? building->get_fab() : nullptr;
}

} // namespace

bool vehikel_t::carries_goods() const {
    return besch->get_capacity() > 0 && besch->get_good() != warenbauer_t::nothing;
}

// The result is in kilograms. The amount is widened before it is multiplied, and packets without a
// description weigh nothing.
uint32_t vehikel_t::freight_weight() const {
    uint32_t weight = 0;
    for (const ware_t& packet : freight) {
        if (const ware_besch_t* good = packet.get_besch()) {
            weight += uint32_t{packet.menge} * good->get_weight_per_unit();
        }
    }
    return weight;
}

// Rounds the freight to the nearest tonne, with an exact half going down: 500 kg gives 999 / 1000
// = 0, while 501 kg gives 1000 / 1000 = 1. Call it after the freight or the description has
// changed, since the sum is stored and not computed on demand.
void vehikel_t::calc_total_weight() {
    total_weight =
        static_cast<uint16_t>(besch->get_weight() + (freight_weight() + KG_PER_TONNE / 2 - 1) / KG_PER_TONNE);
}

// Rebuilds `freight_amount` from the packets. Code that removes packets must call this, because
// `take_freight` works out the free room from the stored number.
void vehikel_t::recount_load() {
    uint32_t amount = 0;
    for (const ware_t& packet : freight) {
        amount += packet.menge;
    }
    freight_amount = static_cast<uint16_t>(amount);
}

// Returns true only if the halt took something; dropping lost packets alone does not count. Weight
// and image are left as they were until `load_freight_at` refreshes them.
bool vehikel_t::unload_freight_at(halthandle_t halt) {
    const uint32_t amount = hand_over_freight(halt);
    if (amount == 0) {
        return false;
    }
    cnv->book(amount, CONVOI_TRANSPORTED);
    halt->book(amount, HALT_ARRIVED);
    halt->update_status();
    return true;
}

uint32_t vehikel_t::hand_over_freight(halthandle_t halt) {
    KRV_ASSERT(halt.is_bound());
    if (freight.empty() || !halt->accepts(besch->get_good())) {
        return 0;
    }
    uint32_t handed_over = 0;
    // The index moves on only when a packet stays on board. After an erase the next packet has
    // slipped into the same place, and another step would skip it.
    for (size_t i = 0; i < freight.size();) {
        const ware_t packet = freight[i];
        // A packet whose final or next halt no longer exists cannot be delivered. It is removed
        // without being handed over or counted.
        const bool is_lost = !packet.final_halt.is_bound() || !packet.next_halt.is_bound();
        if (!is_lost && packet.final_halt != halt && packet.next_halt != halt) {
            ++i;
            continue;
        }
        freight.erase(freight.begin() + static_cast<ptrdiff_t>(i));
        if (is_lost) {
            continue;
        }
        const uint32_t amount = halt->liefere_an(packet);
        handed_over += amount;
        // A packet that only changes here counts towards the amount handed over, but the owner's
        // delivery statistics grow only at its final halt.
        if (spieler_t* owner = get_owner(); owner && packet.final_halt == halt) {
            owner->add_to_account(amount, delivery_account_of(packet));
        }
        frame_interrupt_check();
    }
    recount_load();
    return handed_over;
}

// An unbound halt counts as served and loads nothing. Weight and image are refreshed in every
// case, which also covers what was unloaded before.
bool vehikel_t::load_freight_at(halthandle_t halt) {
    const bool served = !halt.is_bound() || take_freight(halt);
    calc_total_weight();
    calc_bild();
    return served;
}

// False means that the halt has no waiting list for this category of goods. True does not promise
// that anything was loaded: the vehicle may be full already, or the first fetch may bring nothing.
bool vehikel_t::take_freight(halthandle_t halt) {
    const ware_besch_t* good = besch->get_good();
    if (!halt->get_waiting(good->get_catg_index())) {
        return false;
    }
    // One fetch may bring less than the room that was asked for, so the loop goes on until the
    // vehicle is full or an empty packet comes back.
    while (freight_amount < besch->get_capacity()) {
        const ware_t packet =
            halt->fetch_goods(good, besch->get_capacity() - freight_amount, cnv->get_schedule(), cnv->get_owner());
        if (packet.menge == 0) {
            break;
        }
        // Merging keeps the list short. What cannot be merged goes to the front, where `calc_bild`
        // looks for the good that decides the image.
        const auto same =
            std::ranges::find_if(freight, [&](const ware_t& on_board) { return on_board.can_merge(packet); });
        if (same != freight.end()) {
            same->menge += packet.menge;
        } else {
            freight.insert(freight.begin(), packet);
        }
        freight_amount += packet.menge;
        frame_interrupt_check();
    }
    return true;
}

// Keeps only packets whose next halt is still in the schedule; with no schedule everything goes.
// `cnv` must be set.
void vehikel_t::remove_stale_freight() {
    std::erase_if(freight, [this](const ware_t& packet) { return !calls_at(welt, *cnv, packet.next_halt); });
    for (ware_t& packet : freight) {
        // A target on any tile of a factory is moved to the factory's own position, so that
        // packets for the same factory agree on their target.
        if (const fabrik_t* factory = factory_at(*welt, packet.target_pos)) {
            packet.target_pos = factory->get_pos().get_2d();
        }
    }
    recount_load();
}

void vehikel_t::discard_freight() {
    freight.clear();
    freight_amount = 0;
    calc_total_weight();
}

void vehikel_t::rotate_freight(int16_t ymax) {
    for (ware_t& packet : freight) {
        packet.rotate90(welt, ymax);
    }
}

// The two modes that pay for progress can give a negative distance when the vehicle moves away
// from the goal. Any other value of the setting pays for the distance between the two stops.
int64_t vehikel_t::paid_distance(const ware_t& packet, koord from, koord to) const {
    const uint8_t mode = welt->get_settings().pay_for_total_distance;
    if (mode == PAY_TOWARDS_TARGET) {
        return distance_gained(packet.target_pos, from, to);
    }
    if (!packet.next_halt.is_bound()) {
        return 0;
    }
    return mode == PAY_TOWARDS_NEXT_HALT ? distance_gained(packet.next_halt->get_init_pos(), from, to)
                                         : koord::manhattan_distance(from, to);
}

money_t vehikel_t::calc_revenue(koord from, koord to) const {
    if (from == to || freight.empty()) {
        return 0;
    }
    // The lower bound of 1 keeps the division below from failing when the bonus speed is 0. At a
    // bonus speed of 80 km/h, a convoy with a top speed of 120 km/h gets 120 * 100 / 80 - 100 = 50
    // percent.
    const int32_t bonus_speed = std::max(1, welt->get_speedbonus_speed(besch->get_waytype()));
    const int32_t percent_faster = speed_to_kmh(cnv->get_min_top_speed()) * 100 / bonus_speed - 100;

    int64_t sum = 0;
    for (const ware_t& packet : freight) {
        if (const ware_besch_t* good = packet.get_besch()) {
            // The amount is widened first, so that the whole product is computed in 64 bits.
            sum += int64_t{packet.menge} * good->get_revenue_rate(percent_faster) * paid_distance(packet, from, to);
        }
    }
    // Adding half the divisor rounds a positive sum to the nearest cent: 4500 gives 6000 / 3000 =
    // 2, and 4499 gives 1.
    return (sum + RATE_DIVISOR / 2) / RATE_DIVISOR;
}

// The last stop moves here even when nothing is earned, so an empty trip is never paid later. A
// second call on the same tile returns 0. Call it before unloading, as only packets still on board
// earn.
money_t vehikel_t::collect_revenue() {
    const koord here = get_pos().get_2d();
    return calc_revenue(std::exchange(last_stop_pos, here), here);
}

void vehikel_t::get_freight_info(text_buffer_t& buffer) const {
    if (freight.empty()) {
        buffer.printf("  %s\n", translator::translate("leer"));
    }
    for (const ware_t& packet : freight) {
        buffer.printf("   %u %s > %s\n", uint32_t{packet.menge}, translator::translate(good_of(packet)->get_name()),
                      packet.final_halt.is_bound() ? packet.final_halt->get_name() : "Error in Routing");
    }
}

// Never returns null as long as `warenbauer_t::nothing` is set, so callers can ask for the name
// directly.
const ware_besch_t* vehikel_t::good_of(const ware_t& packet) {
    return packet.get_besch() ? packet.get_besch() : warenbauer_t::nothing;
}
