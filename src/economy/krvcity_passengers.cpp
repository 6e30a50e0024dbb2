/*
 * Creates the passengers and mail of one city building per call and sends them off in small
 * packets. generate_passengers() picks the building and a start halt, then send_packet() draws a
 * destination for each packet, asks the halt for a route and, on trips out of the home city,
 * starts a return load. The outcome is recorded in three places: the city's history columns, the
 * halts' happy, unhappy and no-route counts, and a coloured mark on the destination map.
 */
#include <algorithm>

#include "besch/haus_besch.h"
#include "besch/ware_besch.h"
#include "besch/warenbauer.h"
#include "display/colors.h"
#include "economy/krvcity.h"
#include "economy/krvfab.h"
#include "economy/krvhalt.h"
#include "foundation/utils/random.h"
#include "map/dings/gebaeude.h"
#include "world/interrupt.h"
#include "world/krvworld.h"

namespace {

/// Three passes in four make passengers, the fourth makes mail.
constexpr uint32_t PASS_RANGE = 400;
constexpr uint32_t PASSENGER_PASSES = 300;

constexpr uint32_t MAX_PACKET_SIZE = 7;
/// A trip to a city beyond this distance is drawn a second time, which favours the near ones.
constexpr int FAR_CITY_DISTANCE = 120;

// The marks on the destination maps.
constexpr color_t MARK_SERVED = COLOR_YELLOW;
constexpr color_t MARK_OVERCROWDED = COLOR_ORANGE;
constexpr color_t MARK_NO_ROUTE = COLOR_DARK_ORANGE;

// Levels up to 26 yield one piece of mail, and 27 yields (27 + 5) / 16 = 2. The lower limit keeps
// small buildings from yielding none.
uint32_t mail_of(const haus_besch_t* besch) {
    return std::max((besch->get_weighted_level() + 5) / 16, 1U);
}

// A square without a tile gives an empty span, so callers can loop without a test of their own.
std::span<const halthandle_t> halts_around(const karte_t* welt, koord square) {
    const planquadrat_t* plan = welt->tile_at(square);
    return plan != nullptr ? plan->get_haltlist() : std::span<const halthandle_t>();
}

/// The first halt in reach of the square that takes the good and passes the test; null when there is none.
template <class Test>
halthandle_t find_halt(const karte_t* welt, koord square, const ware_besch_t* good, Test passes) {
    for (const halthandle_t halt : halts_around(welt, square)) {
        if (halt->accepts(good) && passes(halt)) {
            return halt;
        }
    }
    return {};
}

} // namespace

void stadt_t::generate_passengers() {
    const bool is_mail = random_below(PASS_RANGE) >= PASSENGER_PASSES;
    // The index may lie past the end of the list, so it is reset before the lookup. It is not
    // advanced here. The empty test must also precede the lookup, because index 0 is invalid in an
    // empty list.
    if (gen_index >= building_list.get_count()) {
        gen_index = 0;
    }
    if (building_list.empty()) {
        return;
    }
    const gebaeude_t* gb = building_list[gen_index];
    const uint32_t count = is_mail ? mail_of(gb->get_besch()) : passengers_of_level(gb->get_besch()->get_level());
    if (!is_mail && welt->get_settings().random_pedestrians) {
        haltestelle_t::release_pedestrians(welt, gb->get_pos(), static_cast<int>(count));
    }
    // The load is booked as generated before a halt is sought, so people who stay at home count as
    // well.
    book(count, is_mail ? CITY_MAIL_GENERATED : CITY_PAX_GENERATED);

    const ware_besch_t* good = is_mail ? warenbauer_t::mail : warenbauer_t::passengers;
    const koord origin = gb->get_pos().get_2d();
    const halthandle_t start_halt = find_halt(
        welt, origin, good, [good](halthandle_t halt) { return !halt->is_overcrowded(good->get_catg_index()); });
    // Unbound means that no halt in reach takes the good or that those which do are overcrowded in
    // its category.
    if (!start_halt.is_bound()) {
        stay_at_home(good, origin, count);
        return;
    }

    const trip_t trip{good, is_mail ? CITY_MAIL_TRANSPORTED : CITY_PAX_TRANSPORTED, origin, start_halt};
    // A count of 20 leaves as packets of 7, 7 and 6, and each draws its own destination.
    for (uint32_t sent = 0; sent < count; sent += MAX_PACKET_SIZE) {
        send_packet(trip, std::min(count - sent, MAX_PACKET_SIZE));
    }
}

/// Any halt near the building is overcrowded, and gets the blame.
void stadt_t::stay_at_home(const ware_besch_t* good, koord origin, uint32_t count) {
    for (const halthandle_t halt : halts_around(welt, origin)) {
        if (halt->accepts(good)) {
            // Every accepting halt is charged the full count, so two halts near the building each
            // receive it.
            halt->add_unhappy(static_cast<int32_t>(count));
        }
    }
    // One destination is drawn for the whole load, merely to have a square to mark; its kind goes
    // unused.
    destination_t kind{};
    mark_destination(find_destination(kind), MARK_NO_ROUTE);
}

void stadt_t::send_packet(const trip_t& trip, uint32_t amount) {
    const halthandle_t start = trip.start_halt;
    const auto count = static_cast<int32_t>(amount);
    destination_t kind{};
    const koord target = find_destination(kind);
    const bool returns = kind != destination_t::HOME_CITY;

    // When the start halt itself reaches the target, the trip counts as transported without a
    // packet, a route search or a return load.
    if (find_halt(welt, target, trip.good, [start](halthandle_t halt) { return halt == start; }).is_bound()) {
        // Near enough to walk.
        start->add_happy(count);
        book(amount, trip.transported_column);
        mark_destination(target, MARK_SERVED);
        return;
    }

    // Mail travels as a quantity of 1 whatever the amount, and the FOUND case books packet.menge,
    // the load that sets out.
    ware_t packet(trip.good, trip.good == warenbauer_t::mail ? 1 : amount, target);
    koord last_transfer;
    // The search also fills in the packet's final halt and last_transfer, which the cases below
    // depend on.
    switch (start->plan_goods_route(packet, &last_transfer, welt->get_settings().no_routing_over_overcrowded)) {
    case goods_route_t::FOUND:
        start->starte_mit_route(packet);
        start->add_happy(packet.menge);
        book(packet.menge, trip.transported_column);
        mark_destination(target, MARK_SERVED);
        if (returns) {
            send_return_packet(trip, packet.final_halt, last_transfer, amount);
        }
        break;
    case goods_route_t::OVERCROWDED:
        start->add_unhappy(count);
        // On a trip with a way back, the destination's halt would have lost the return load, so it
        // is charged too.
        if (returns) {
            packet.final_halt->add_unhappy(count);
        }
        mark_destination(target, MARK_OVERCROWDED);
        break;
    case goods_route_t::NO_ROUTE:
        start->add_no_route(count);
        mark_destination(target, MARK_NO_ROUTE);
        break;
    }
    frame_interrupt_check();
}

/// The way back is taken to be the way there, which saves a second route search.
void stadt_t::send_return_packet(const trip_t& trip, halthandle_t destination, koord last_transfer, uint32_t amount) {
    const uint8_t catg = trip.good->get_catg_index();
    const auto count = static_cast<int32_t>(amount);
    // The traveller may get off at another halt near home, provided it is connected to the start
    // halt for this category.
    const halthandle_t home = find_halt(welt, trip.origin, trip.good, [&](halthandle_t halt) {
        return halt == trip.start_halt || halt->is_connected(trip.start_halt, catg);
    });

    // Overcrowding is tested first, so it takes precedence over a missing way home.
    if (destination->is_overcrowded(catg)) {
        destination->add_unhappy(count);
    } else if (!home.is_bound()) {
        destination->add_no_route(count);
    } else {
        ware_t packet(trip.good, amount, trip.origin);
        packet.final_halt = home;
        // The last transfer of the way out becomes the first stop of the way back: after A, B, C
        // the return runs C, B, A.
        packet.next_halt = haltestelle_t::halt_at(welt, last_transfer, nullptr);
        destination->starte_mit_route(packet);
        destination->add_happy(count);
    }
}

koord stadt_t::find_destination(destination_t& kind) {
    const einstellungen_t& settings = welt->get_settings();
    // One draw serves both tests. With 33 percent workers and 16 percent tourists, 0 to 32 means a
    // factory, 33 to 48 an attraction and the rest a city. If no factory has weight, draws below
    // 33 fall through to the attractions.
    const auto percentile = static_cast<int>(random_below(100));

    if (percentile < settings.factory_worker_percentage && target_factories.get_total_weight() > 0) {
        kind = destination_t::FACTORY;
        return target_factories.pick_random()->get_pos().get_2d();
    }
    if (percentile < settings.factory_worker_percentage + settings.tourist_percentage &&
        welt->get_attractions().get_total_weight() > 0) {
        kind = destination_t::ATTRACTION;
        return welt->get_random_ausflugsziel()->get_pos().get_2d();
    }

    stadt_t* city = welt->get_random_city();
    // The second draw is kept whatever its distance, so far cities become rarer but stay possible.
    if (city != nullptr && koord::manhattan_distance(city->pos, pos) > FAR_CITY_DISTANCE) {
        city = welt->get_random_city();
    }
    if (city == nullptr || city == this) {
        kind = destination_t::HOME_CITY;
        return get_zufallspunkt();
    }
    kind = destination_t::OTHER_CITY;
    return city->get_zufallspunkt();
}

void stadt_t::mark_destination(koord square, uint8_t colour) {
    const auto scale = [](int coordinate, int extent) {
        // Multiplying before dividing keeps the fraction: on a 128-wide map for a world of 256, x
        // = 100 lands on 50. The mask works as a wrap only while the map size is a power of two.
        return (coordinate * DESTINATION_MAP_SIZE / extent) & (DESTINATION_MAP_SIZE - 1);
    };
    destinations_new.set({scale(square.x, welt->get_width()), scale(square.y, welt->get_height())}, colour);
    ++destinations_changed;
}
