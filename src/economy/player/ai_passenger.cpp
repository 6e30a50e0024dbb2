/*
 * Plays a passenger company as a chain of states, one for each due step. A plan starts with a town
 * and a target, goes on to stop places, a bus and a road, and can fall back to a ferry or an
 * aircraft when the bus link fails. The states pass their results on through the shared towns,
 * places, target and bus, so each relies on those before it. An attempt ends in a review of the
 * existing lines, which sets the next pause and leads back to picking a target. An unfinished plan
 * that loses a town or target is dropped.
 */
#include "economy/player/ai_passenger.h"

#include <algorithm>
#include <limits>

#include "besch/fabrik_besch.h"
#include "besch/haus_besch.h"
#include "besch/vehikel_besch.h"
#include "besch/warenbauer.h"
#include "besch/weg_besch.h"
#include "economy/krvcity.h"
#include "economy/krvfab.h"
#include "economy/krvhalt.h"
#include "foundation/dataobj/loadsave.h"
#include "foundation/dataobj/translator.h"
#include "foundation/utils/krvstring.h"
#include "foundation/utils/log.h"
#include "foundation/utils/random.h"
#include "foundation/version.h"
#include "map/boden/grund.h"
#include "map/dings/gebaeude.h"
#include "transport/krvconvoi.h"
#include "transport/krvline.h"
#include "transport/krvlinemgmt.h"
#include "transport/vehicle/vehikel.h"
#include "world/krvworld.h"

namespace {

constexpr uint32_t COACH_WEIGHT = 50;
constexpr uint32_t COACH_SPEED = 80;
/// Low enough to get the cheapest road.
constexpr uint32_t ROAD_SPEED = 10;

// One plan in this many looks for an attraction or factory near the town instead of a second town.
constexpr uint32_t LOCAL_TARGET_ONE_IN = 3;
constexpr int32_t MIN_ATTRACTION_LEVEL = 26;
constexpr int32_t MIN_FACTORY_LEVEL = 11;
constexpr int MIN_LINK_DISTANCE = 4;
// A random handicap below this is added to each candidate's distance, so the nearest building does
// not win every time.
constexpr uint32_t DISTANCE_JITTER = 50;
constexpr koord STOP_RETRY_REACH(2, 2);

constexpr int32_t LEAST_PAUSE = 25;
// After a success the longest pause is divided by this: with the default of 8000 steps, the review
// follows within 500.
constexpr int32_t SUCCESS_HASTE = 16;

/// A line gets another convoy below this share of empty seats, and loses one above the next.
constexpr int64_t CROWDED_PERCENT = 10;
// Between the two shares a line is left alone, so that a convoy just added does not lead straight
// to one being taken away.
constexpr int64_t IDLE_PERCENT = 40;

// A town is stored as its position, since a pointer means nothing in a saved game. Null is written
// as the invalid position and read back as null; otherwise loading takes the town nearest to the
// stored square.
void rdwr_town(const karte_t* welt, loadsave_t& file, const stadt_t*& town) {
    koord pos = file.is_saving() && town != nullptr ? town->get_pos() : koord::invalid;
    pos.rdwr(file);
    if (file.is_loading()) {
        town = pos.is_valid() ? welt->find_nearest_city(pos) : nullptr;
    }
}

} // namespace

// The pause uses the constant and not `step_interval`: members are initialised in the order of
// their declaration, and `next_step_due` comes before `step_interval`, which has no value yet at
// this point.
ai_passenger_t::ai_passenger_t(karte_t* world, uint8_t number)
    : ai_t(world, number), next_step_due(step_due_in(0, DEFAULT_STEP_INTERVAL)) {}

// The bus is looked for only when switching on; switching off goes straight through.
bool ai_passenger_t::enable_ai(bool active) {
    return spieler_t::enable_ai(active && best_vehicle(waytype_t::ROAD, COACH_WEIGHT, COACH_SPEED, false) != nullptr);
}

// The planning states leave `next_step_due` alone, so once a plan is due its states follow on
// successive calls. Only a finished link and the review set a new pause. A plan that lost one of
// its ends goes to GIVE_UP without running its state.
void ai_passenger_t::step() {
    if (ai_active && welt->get_step_count() >= next_step_due) {
        state = is_plan_complete() ? run_state() : state_t::GIVE_UP;
    }
}

ai_passenger_t::state_t ai_passenger_t::run_state() {
    switch (state) {
    case state_t::PICK_TARGET:
        return pax_pick_target();
    case state_t::LOCATE_TARGET_STOP:
        return pax_locate_target_stop();
    case state_t::CHOOSE_BUS:
        return pax_choose_bus();
    case state_t::TRY_AIR:
        return pax_try_air();
    case state_t::BUILD_BUS_LINK:
        return pax_build_bus_link();
    case state_t::TRY_FERRY:
        return pax_try_ferry();
    case state_t::GIVE_UP:
        return pax_give_up();
    case state_t::LINK_DONE:
        return pax_link_done();
    case state_t::REVIEW_LINES:
        return pax_review_lines();
    }
    // Reached by a number without a state of its own, such as 8 read from a saved game; planning
    // then starts afresh.
    return state_t::PICK_TARGET;
}

/// One end of the link may have been torn down since it was chosen, and saved games hold neither bus nor road.
bool ai_passenger_t::is_plan_complete() {
    // Picking a target needs no plan yet, and the states from GIVE_UP on no longer need one. That
    // leaves the numbers 1 to 5 to be checked.
    if (state <= state_t::PICK_TARGET || state >= state_t::GIVE_UP) {
        return true;
    }
    const bool has_target = town_b != nullptr || target_attraction != nullptr || target_factory != nullptr;
    // LOCATE_TARGET_STOP and CHOOSE_BUS come before the bus is known. The later states use it, so
    // after loading it is chosen again here, together with the road.
    const bool has_bus = state <= state_t::CHOOSE_BUS || bus_desc != nullptr;
    return town_a != nullptr && has_target && (has_bus || choose_bus_and_road());
}

// ---- Choosing a link

ai_passenger_t::state_t ai_passenger_t::pax_pick_target() {
    built_update_headquarter();
    // Being in debt is not enough to stop building: cash and this month's assets together must
    // also be no more than the starting money. The lines are still reviewed, which may improve the
    // balance.
    const bool is_poor =
        get_cash() <= 0 && get_cash() + get_account_month()[COST_ASSETS] <= welt->get_settings().starting_money;
    const auto& towns = welt->get_cities();
    if (is_poor || towns.empty()) {
        return state_t::REVIEW_LINES;
    }

    uint32_t first_index = random_below(towns.get_count() - 1);
    // Shifts the chain by one link. After a link from A to B, `town_a` becomes B, `town_b` becomes
    // null and `previous_town` is A, so the next link leads on from B and not straight back to A.
    // The inner exchange must read `town_b` before it is cleared.
    const stadt_t* previous_town = std::exchange(town_a, std::exchange(town_b, nullptr));
    target_attraction = nullptr;
    target_factory = nullptr;
    place_b = koord::invalid;
    // There is no town to go on from at the first plan, after giving up, or when the last town was
    // removed. A random one starts a new chain.
    if (town_a == nullptr) {
        first_index = towns.index_of(towns.pick_random());
        town_a = towns[first_index];
    }
    place_a = town_stop_place(town_a);
    if (!place_a.is_valid()) {
        return state_t::REVIEW_LINES;
    }

    // A local target sets `place_b` at once, while a town target sets only `town_b` and gets its
    // place in the next state. If neither is set, nothing suitable was found and the plan ends
    // here.
    if (towns.get_count() == 1 || random_below(LOCAL_TARGET_ONE_IN) == 0) {
        pick_local_target();
    } else {
        pick_target_town(first_index, previous_town);
    }
    return town_b != nullptr || place_b.is_valid() ? state_t::LOCATE_TARGET_STOP : state_t::REVIEW_LINES;
}

void ai_passenger_t::pick_local_target() {
    int best_distance = std::numeric_limits<int>::max();
    // Keeps `place_b` in step with the chosen target: a rejected building leaves the earlier place
    // standing. It also lowers `best_distance` through find_local_stop(), so callers must test the
    // building's level first, or a building too small to be chosen would still move the place.
    const auto is_best_yet = [&](koord pos, koord size) {
        const koord stop = find_local_stop(pos, size, best_distance);
        place_b = stop.is_valid() ? stop : place_b;
        return stop.is_valid();
    };

    // Half of the local plans look only at attractions and the other half only at the town's
    // factories. An empty result is not followed by a try at the other kind.
    if (random_below(2) == 1) {
        for (const gebaeude_t* attraction : welt->get_attractions()) {
            if (attraction->get_passenger_level() >= MIN_ATTRACTION_LEVEL &&
                is_best_yet(attraction->get_origin().get_2d(), attraction->get_extent())) {
                target_attraction = attraction;
            }
        }
        return;
    }
    for (const fabrik_t* factory : town_a->get_target_factories()) {
        if (factory->get_besch()->get_pax_level() >= MIN_FACTORY_LEVEL &&
            is_best_yet(factory->get_pos().get_2d(), factory->get_size())) {
            target_factory = factory;
        }
    }
}

/// The place for a stop at a building, when it is unserved and, give or take, nearer than the best so far.
koord ai_passenger_t::find_local_stop(koord pos, koord size, int& best_distance) const {
    // A building that lies nearer to another town is left for plans that start there.
    if (const stadt_t* nearest = welt->find_nearest_city(pos); nearest != nullptr && nearest != town_a) {
        return koord::invalid;
    }
    // The stop may stand as far off as its coverage reaches, on each side of the building.
    const koord reach(get_coverage(), get_coverage());
    const koord stop = search_road_stop_tile(pos - reach, pos + size + reach, pos);
    if (!stop.is_valid() || usable_halt_at(stop).is_bound()) {
        return koord::invalid;
    }
    const int distance = koord::manhattan_distance(stop, place_a);
    // With a best distance of 20, a candidate at 18 passes only if the random handicap is 0 or 1.
    // The first candidate is measured against the largest int and so fails only when it is too
    // close, below 4 squares, where people might as well walk.
    if (distance + static_cast<int>(random_below(DISTANCE_JITTER)) >= best_distance || distance < MIN_LINK_DISTANCE) {
        return koord::invalid;
    }
    best_distance = distance;
    return stop;
}

// Takes the nearest town that is not yet linked with `place_a`. Only a strictly shorter distance
// replaces the best, so among equally near towns the first one met wins, and `first_index` varies
// which that is. The distance is compared before the hub is looked up, which spares a search
// through the halts for towns too far away.
void ai_passenger_t::pick_target_town(uint32_t first_index, const stadt_t* previous_town) {
    const auto& towns = welt->get_cities();
    int best_distance = std::numeric_limits<int>::max();
    for (uint32_t i = 0; i < towns.get_count(); ++i) {
        const stadt_t* town = towns[(first_index + i) % towns.get_count()];
        const int distance = koord::manhattan_distance(town->get_pos(), place_a);
        if (town == previous_town || town == town_a || distance >= best_distance) {
            continue;
        }
        const halthandle_t hub = find_town_hub(town);
        if (!hub.is_bound() || !halts_link_positions(place_a, hub->get_init_pos(), warenbauer_t::passengers)) {
            best_distance = distance;
            town_b = town;
        }
    }
}

// A town gets its hub or a fresh stop tile here, whereas a local target keeps the place found when
// it was picked. Without a place it calls pax_give_up() directly, so that `town_b` is cleared in
// the same step.
ai_passenger_t::state_t ai_passenger_t::pax_locate_target_stop() {
    const koord place = town_b != nullptr ? town_stop_place(town_b) : place_b;
    if (!place.is_valid()) {
        return pax_give_up();
    }
    place_b = place;
    return state_t::CHOOSE_BUS;
}

/// Without a road to build, the bus link fails and a ferry or an aircraft is tried instead.
bool ai_passenger_t::choose_bus_and_road() {
    bus_desc = best_vehicle(waytype_t::ROAD, COACH_WEIGHT, COACH_SPEED, false);
    road_desc = find_way(waytype_t::ROAD, ROAD_SPEED);
    return bus_desc != nullptr;
}

ai_passenger_t::state_t ai_passenger_t::pax_choose_bus() {
    return choose_bus_and_road() ? state_t::BUILD_BUS_LINK : pax_give_up();
}

// ---- Building it

/// The new road may have made a bend or a junction of `place`, which then moves a little.
bool ai_passenger_t::build_bus_stop_near(koord& place, const haus_besch_t* stop) {
    // Reads `place` by reference, so the second call below tests the square found by the new
    // search. An existing usable halt counts as success and nothing is built.
    const auto has_stop = [&] { return usable_halt_at(place).is_bound() || build_station(stop, place); };
    if (has_stop()) {
        return true;
    }
    place = search_road_stop_tile(place - STOP_RETRY_REACH, place + STOP_RETRY_REACH, place);
    return place.is_valid() && has_stop();
}

ai_passenger_t::state_t ai_passenger_t::pax_build_bus_link() {
    const haus_besch_t* stop = pick_bus_stop();
    // The order matters: the road comes first because stops can only go on what it leaves behind,
    // and the first failure skips the rest. The places can move while the stops are built, so the
    // line below uses them as they are afterwards.
    if (stop == nullptr || !build_road_between(place_a, {1, 1}, place_b, {1, 1}, road_desc) ||
        !build_bus_stop_near(place_a, stop) || !build_bus_stop_near(place_b, stop)) {
        return state_t::TRY_FERRY;
    }
    // Must be read before `town_b` is set to `town_a` further down, which would make a local link
    // look like one between towns.
    const bool is_local = town_b == nullptr;
    create_shuttle_bus_line(place_a, {place_a, place_b}, is_local);
    // The news shows `bus_desc`, the bus of this link. It has to come before
    // create_town_bus_line(), which puts a town bus in that field.
    announce_bus_link();
    if (is_local) {
        // Lets the next plan start from the same town again, since a local target is no town to go
        // on from.
        town_b = town_a;
    } else {
        create_town_bus_line(place_a);
        create_town_bus_line(place_b);
    }
    return state_t::LINK_DONE;
}

// For a local target `place_a` is overwritten with the target's position, where the news then
// points. The shuttle line must therefore exist already; the next plan sets `place_a` anew.
void ai_passenger_t::announce_bus_link() {
    std::string text;
    if (town_b != nullptr) {
        text = translator::format("Travellers now\nuse %s's\nbusses between\n%s \nand %s.\n", get_name(),
                                  town_a->get_name(), town_b->get_name());
    } else if (target_attraction != nullptr) {
        place_a = target_attraction->get_pos().get_2d();
        text = translator::format("%s now\noffers bus services\nbetween %s\nand attraction\n%s\nat (%i,%i).\n",
                                  get_name(), town_a->get_name(),
                                  single_line_text(translator::translate(target_attraction->get_besch()->get_name())),
                                  place_a.x, place_a.y);
    } else {
        place_a = target_factory->get_pos().get_2d();
        text = translator::format("%s now\noffers bus services\nbetween %s\nand factory\n%s\nat (%i,%i).\n", get_name(),
                                  town_a->get_name(), target_factory->get_name(), place_a.x, place_a.y);
    }
    post_news(text, place_a, picture_of(bus_desc));
}

// Gives the town's hub a round of town buses that feed the new port. A town without a hub is
// passed over.
void ai_passenger_t::serve_town(const stadt_t* town) {
    if (const halthandle_t hub = find_town_hub(town); hub.is_bound()) {
        create_town_bus_line(hub->get_init_pos());
    }
}

ai_passenger_t::state_t ai_passenger_t::pax_try_ferry() {
    // What remains here is an attraction, for which there is neither a ferry nor a flight.
    if (town_b == nullptr && target_factory == nullptr) {
        return state_t::GIVE_UP;
    }
    const koord target = town_b != nullptr ? town_b->get_pos() : target_factory->get_pos().get_2d();
    if (!ship_links_allowed || !create_ferry_connection(town_a, target)) {
        // Only a link between two towns can still go by air; a factory ends the plan.
        return town_b != nullptr ? state_t::TRY_AIR : state_t::GIVE_UP;
    }
    serve_town(town_a);
    if (town_b != nullptr) {
        serve_town(town_b);
    } else {
        town_b = town_a;
    }
    post_news(translator::format("Ferry service by\n%s\nnow between\n%s \nand %s.\n", get_name(), town_a->get_name(),
                                 town_b->get_name()),
              town_b->get_pos());
    return state_t::LINK_DONE;
}

ai_passenger_t::state_t ai_passenger_t::pax_try_air() {
    // Flying asks for more money than buses do: entry 1 of the monthly accounts must show cash of
    // at least the starting money.
    const bool is_rich = get_account_month().at(1, COST_CASH) >= welt->get_settings().starting_money;
    if (!air_links_allowed || !is_rich || town_b == nullptr || !create_air_connection(town_a, town_b)) {
        return state_t::GIVE_UP;
    }
    serve_town(town_a);
    serve_town(town_b);
    post_news(translator::format("Airline service by\n%s\nnow between\n%s \nand %s.\n", get_name(), town_a->get_name(),
                                 town_b->get_name()),
              town_b->get_pos());
    return state_t::LINK_DONE;
}

// Clearing `town_b` breaks the chain: the next plan finds no town to go on from and picks a random
// one.
ai_passenger_t::state_t ai_passenger_t::pax_give_up() {
    town_b = nullptr;
    return state_t::REVIEW_LINES;
}

ai_passenger_t::state_t ai_passenger_t::pax_link_done() {
    // Brings the coming review forward. `town_b` is kept, so the next plan continues from the far
    // end of this link.
    next_step_due = step_due_in(0, step_interval / SUCCESS_HASTE);
    return state_t::REVIEW_LINES;
}

// ---- Tending the lines

ai_passenger_t::state_t ai_passenger_t::pax_review_lines() {
    // Replaces the short pause set after a success, so the time until the next plan is measured
    // from here.
    next_step_due = step_due_in(LEAST_PAUSE, step_interval);

    // One change for each review.
    const std::vector<linehandle_t> all_lines = get_lines().get_lines();
    // A random start gives the later lines their turn too, as the loop stops at the first change.
    // It runs over a copy of the list because review_line() may delete a line from the original.
    const size_t start = random_below(static_cast<uint32_t>(all_lines.size()));
    for (size_t i = 0; i < all_lines.size(); ++i) {
        if (review_line(all_lines[(start + i) % all_lines.size()])) {
            break;
        }
    }
    return state_t::PICK_TARGET;
}

/// True when the line was changed.
bool ai_passenger_t::review_line(linehandle_t line) {
    // Ships and other kinds of line are left as they are.
    if (line->get_type() != line_type_t::ROAD && line->get_type() != line_type_t::AIR) {
        return false;
    }
    if (line->get_convoy_count() == 0) {
        get_lines().delete_line(line);
        return true;
    }
    // The user may have been at work here while playing this company.
    if (line->get_schedule()->get_count() < 2 || line->get_convoys().front()->front() == nullptr) {
        return false;
    }
    // An exchange of old convoys goes first, and when it happens the capacity is not touched in
    // the same review. Both functions rely on the check above, since they read the first vehicle
    // of the first convoy without testing it.
    return replace_obsolete_convoys(line) || adjust_line_capacity(line);
}

bool ai_passenger_t::replace_obsolete_convoys(linehandle_t line) {
    // Replacing costs money, so it is done only for a line that loses money this period, in a game
    // with a timeline, and with at least two convoys.
    if (line->get_history(0, LINE_PROFIT) >= 0 || !welt->uses_timeline() || line->get_convoy_count() < 2) {
        return false;
    }
    std::vector<convoihandle_t> obsolete;
    int32_t seats = 0;
    for (const convoihandle_t cnv : line->get_convoys()) {
        if (cnv->is_obsolete() && cnv->front() != nullptr) {
            obsolete.push_back(cnv);
            // Counts the first vehicle of each convoy. The sum decides how many successors are
            // bought, not the number of old convoys.
            seats += cnv->front()->get_besch()->get_capacity();
        }
    }
    if (seats == 0) {
        return false;
    }

    const vehikel_besch_t* in_use = line->get_convoys().front()->front()->get_besch();
    const waytype_t waytype = in_use->get_waytype();
    const vehikel_besch_t* successor = best_vehicle(waytype, COACH_WEIGHT, welt->get_speedbonus_speed(waytype), false);
    // Nothing is gained when the best vehicle is the one already running, and a retired one would
    // soon need replacing itself.
    if (successor == nullptr || successor == in_use || successor->is_retired(get_date())) {
        return false;
    }
    // Rounds up so that no seats are lost: 130 old seats and a successor with 50 give (130 + 49) /
    // 50 = 3 convoys. The lower bound of 1 keeps a vehicle without capacity from causing a
    // division by zero.
    const int32_t seats_each = std::max<int32_t>(successor->get_capacity(), 1);
    launch_convoys(line, {&successor, 1}, line->get_schedule()->get_entry(0).pos,
                   (seats + seats_each - 1) / seats_each);
    // The old convoys go only after the launch above, and from a separate list, so the line's own
    // list is not walked while it shrinks.
    for (const convoihandle_t cnv : obsolete) {
        cnv->self_destruct();
    }
    return true;
}

// Compares empty seats with all seats offered. 50 empty and 50 used seats give 50 percent, and a
// convoy goes; 29 empty of 300 give 9 after rounding down, and one is added; 30 of 300 give 10,
// and the line stays as it is.
bool ai_passenger_t::adjust_line_capacity(linehandle_t line) {
    const int64_t empty_seats = line->get_history(0, LINE_FREE_CAPACITY);
    const int64_t seats = empty_seats + line->get_history(0, LINE_TRANSPORTED);
    // A line that has offered nothing yet gives no figure to judge by, and would divide by zero.
    if (seats == 0) {
        return false;
    }
    const int64_t empty_percent = 100 * empty_seats / seats;
    // The last convoy is kept however empty it runs; such a line falls through to the next test
    // and stays unchanged.
    if (empty_percent > IDLE_PERCENT && line->get_convoy_count() > 1) {
        line->get_convoys().front()->self_destruct();
        return true;
    }
    if (empty_percent >= CROWDED_PERCENT) {
        return false;
    }

    const schedule_t& schedule = *line->get_schedule();
    // The newcomer is of the same type as the line's first vehicle, so the fleet stays alike.
    const vehikel_besch_t* vehicle = line->get_convoys().front()->front()->get_besch();
    const convoihandle_t cnv = buy_convoy({&vehicle, 1}, schedule.get_entry(0).pos);
    if (!cnv.is_bound()) {
        return false;
    }
    cnv->set_line(line);
    // Every other aircraft waits for its load at the other end.
    if (line->get_type() != line_type_t::ROAD && schedule.get_entry(1).minimum_load == SERVICE_LOAD &&
        line->get_convoy_count() % 2 == 0) {
        // start_service() puts the wait at entry 1; here it moves to entry 0. This is done before
        // the convoy starts, so it sets out with its own order.
        cnv->get_schedule()->get_entry(0).minimum_load = SERVICE_LOAD;
        cnv->get_schedule()->get_entry(1).minimum_load = 0;
    }
    start_convoy(cnv);
    return true;
}

// ---- Changes of the world

void ai_passenger_t::notify_factory_removed(const fabrik_t* factory) {
    // Prevents a pointer to a factory that is gone. If it was the target of a running plan,
    // is_plan_complete() fails at the next step.
    if (target_factory == factory) {
        target_factory = nullptr;
    }
}

void ai_passenger_t::notify_city_removed(const stadt_t* city) {
    // Both fields are checked to the end, because after a local link they name the same town.
    for (const stadt_t** town : {&town_a, &town_b}) {
        if (*town == city) {
            *town = nullptr;
        }
    }
}

void ai_passenger_t::notify_attraction_removed(const gebaeude_t* attraction) {
    if (target_attraction == attraction) {
        target_attraction = nullptr;
    }
}

// Only the stored squares need turning, as towns and targets are held as pointers. An invalid
// place must keep its special value.
void ai_passenger_t::rotate90(int16_t ymax) {
    spieler_t::rotate90(ymax);
    for (koord* place : {&place_a, &place_b}) {
        if (place->is_valid()) {
            place->rotate90(ymax);
        }
    }
}

void ai_passenger_t::rdwr(loadsave_t& file) {
    // Older games hold only the common player data, so the planning fields keep the values they
    // were constructed with.
    if (file.get_version() < save_version(0, 102, 2)) {
        spieler_t::rdwr(file);
        return;
    }
    const xml_tag_t tag(file, "ai_passenger_t");
    spieler_t::rdwr(file);
    // Reading and writing share this sequence, so a field that is added, dropped or moved changes
    // the format. Bus and road are not stored and are chosen again when a state needs them.
    file.rdwr_i32(state);
    file.rdwr_i32(step_interval);
    file.rdwr_bool(air_links_allowed);
    file.rdwr_bool(ship_links_allowed);
    place_a.rdwr(file);
    place_b.rdwr(file);
    rdwr_step_due(file, next_step_due);
    rdwr_town(welt, file, town_a);
    rdwr_town(welt, file, town_b);

    koord3d attraction_pos = target_attraction != nullptr ? target_attraction->get_pos() : koord3d::invalid;
    attraction_pos.rdwr(file);
    if (file.is_loading()) {
        // Finds the attraction again by its position. When there is no ground or no building on
        // it, the target becomes null.
        const grund_t* gr = welt->ground_at(attraction_pos);
        gebaeude_t* building = gr != nullptr ? gr->find<gebaeude_t>() : nullptr;
        // The world reports the removal of attractions only.
        target_attraction = welt->get_attractions().contains(building) ? building : nullptr;
    }
    rdwr_factory(file, target_factory);
}
