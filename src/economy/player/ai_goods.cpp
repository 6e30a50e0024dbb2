/*
 * Runs a computer player that links factories, as a state machine: step() runs the method of the
 * current state and stores the state which that returns. The path leads from a root factory to one
 * unserved link in its supply tree, then through rating rail against road and building, with ships
 * ahead of the land link, to a review that sells at most one convoy. The states share one plan in
 * the members, such as supplier, consumer, link_good, the stops and the vehicle descriptions, so
 * each relies on what earlier ones filled in. A refused link stays barred until new_year()
 * forgives it or one of its factories goes.
 */
#include "economy/player/ai_goods.h"

#include <algorithm>

#include "besch/vehikel_besch.h"
#include "besch/vehikelbauer.h"
#include "besch/ware_besch.h"
#include "besch/warenbauer.h"
#include "besch/weg_besch.h"
#include "construction/bauer/wegbauer.h"
#include "economy/krvfab.h"
#include "economy/krvhalt.h"
#include "foundation/dataobj/loadsave.h"
#include "foundation/dataobj/translator.h"
#include "foundation/utils/log.h"
#include "foundation/version.h"
#include "map/boden/grund.h"
#include "transport/krvconvoi.h"
#include "transport/krvline.h"
#include "transport/krvlinemgmt.h"
#include "transport/vehicle/vehikel.h"
#include "world/interrupt.h"
#include "world/krvworld.h"

namespace {

/// The lower player slots go by road, the higher ones by rail, and those between choose.
constexpr uint8_t LAST_ROAD_PLAYER = 6;
constexpr uint8_t FIRST_RAIL_PLAYER = 3;

// In world steps.
constexpr int32_t FIRST_PAUSE_SPREAD = 400;
// The pause between rating a link and starting to build it.
constexpr int32_t MARKER_SHOW_TIME = 80;
constexpr int32_t LEAST_PAUSE = 1000;
// Added at random on top of LEAST_PAUSE, so a review is followed by a pause of at least 1000 and
// less than 9000 steps.
constexpr int32_t PAUSE_SPREAD = 8000;

// A root with one missing link weighs 100 / 2 + 1 = 51 and one with three weighs 26. The added 1
// keeps the weight above zero however many links are missing.
constexpr uint32_t ROOT_WEIGHT = 100;
// Must differ from 0, which count_missing_links() returns when nothing is left to build.
constexpr int CANNOT_BE_SUPPLIED = -1;
/// An input is short when it holds no more than this part of its capacity.
constexpr int32_t SHORTAGE_DIVISOR = 10;
constexpr size_t LINKS_FORGIVEN_PER_YEAR = 3;
constexpr int TRIAL_MONTHS = 6;
constexpr int64_t MIN_SHIP_SPEED = 20;
// The longest stop extent, in either direction, that rdwr() accepts.
constexpr int MAX_EXTENT = convoi_t::MAX_VEHICLES * 16;

// Adds up one column of the convoy's history from month index 0 up to, but not including,
// `months`.
int64_t sum_of_months(const convoi_t& cnv, convoi_cost_t column, int months) {
    int64_t sum = 0;
    for (int month = 0; month < months; ++month) {
        sum += cnv.get_financial_history(month, column);
    }
    return sum;
}

/// A description is saved by its name, and null as the empty text.
template <class Besch, class Lookup>
void rdwr_by_name(loadsave_t& file, const Besch*& besch, Lookup find) {
    // While saving, this holds the name to write; while loading, it is only a buffer for the text
    // read. `besch` itself changes only on loading.
    std::string name = file.is_saving() && besch != nullptr ? besch->get_name() : "";
    file.rdwr_str(name);
    if (file.is_loading()) {
        besch = name.empty() ? nullptr : find(name.c_str());
    }
}

} // namespace

// Slots 0 to 2 may use only road, 3 to 6 road or rail, and those from 7 on only rail. The first
// step falls due within the next 400 world steps.
ai_goods_t::ai_goods_t(karte_t* world, uint8_t number)
    : ai_t(world, number), road_links_allowed(number <= LAST_ROAD_PLAYER),
      rail_links_allowed(number >= FIRST_RAIL_PLAYER), next_step_due(step_due_in(0, FIRST_PAUSE_SPREAD)) {}

// Switching off drops the current link but keeps root_factory and the refused links. After
// switching on again, goods_pick_root() therefore goes straight on with the same root.
bool ai_goods_t::enable_ai(bool active) {
    if (ai_active && !active) {
        remove_stop_markers();
        state = state_t::PICK_ROOT;
        supplier = nullptr;
        consumer = nullptr;
    }
    return spieler_t::enable_ai(active);
}

void ai_goods_t::step() {
    // States that leave next_step_due alone follow each other on successive calls; only rating and
    // reviewing set a pause.
    if (!ai_active || welt->get_step_count() < next_step_due) {
        return;
    }
    // The review runs in this same call. A player in debt is sent back here at each due step, so
    // it sells but neither picks nor builds links, nor extends its headquarters, until the debt is
    // gone.
    if (get_months_in_debt() > 0 || !is_plan_complete()) {
        remove_stop_markers();
        state = state_t::REVIEW_CONVOYS;
    }
    state = run_state();
}

ai_goods_t::state_t ai_goods_t::run_state() {
    switch (state) {
    case state_t::PICK_ROOT:
        return goods_pick_root();
    case state_t::PICK_LINK:
        return goods_pick_link();
    case state_t::RATE_LINK:
        return goods_rate_link();
    case state_t::BUILD_RAIL:
        return goods_build_rail();
    case state_t::BUILD_ROAD:
        return goods_build_road();
    case state_t::BUILD_SHIP:
        return goods_build_ship();
    case state_t::GIVE_UP:
        return goods_give_up();
    case state_t::RAIL_DONE:
        return goods_rail_done();
    case state_t::ROAD_DONE:
        return goods_road_done();
    case state_t::REVIEW_CONVOYS:
        return goods_review_convoys();
    }
    // The state is loaded from the saved game as a plain number, so a value outside the enum can
    // get this far. No value is returned after this call, so it must not come back.
    dbg->fatal("ai_goods_t::step()", "Illegal state!");
}

// A wagon count of IMPOSSIBLE marks rail as ruled out. goods_rate_link() sets it when road wins,
// and goods_build_ship() later reads the choice back through this method.
bool ai_goods_t::is_rail_planned() const {
    return wagon_desc != nullptr && engine_desc != nullptr && track_desc != nullptr && wagon_count > 0 &&
           wagon_count < IMPOSSIBLE;
}

bool ai_goods_t::is_road_planned() const {
    return truck_desc != nullptr && truck_road_desc != nullptr && truck_count > 0 && truck_count < IMPOSSIBLE;
}

/// A factory may have closed since it was chosen, and a saved plan may name what the pak set no longer has.
bool ai_goods_t::is_plan_complete() const {
    if (state == state_t::PICK_LINK) {
        return root_factory != nullptr;
    }
    // This comparison needs the states that work on a chosen link to lie together in the enum,
    // from RATE_LINK to ROAD_DONE. A new state placed between them gets the checks below as well.
    if (state < state_t::RATE_LINK || state > state_t::ROAD_DONE) {
        return true;
    }
    if (supplier == nullptr || consumer == nullptr || supplier->find_output(link_good) == nullptr) {
        return false;
    }
    // Vehicles and ways are checked only in the state that is about to use them, because a plan
    // may rightly lack the others.
    return (state != state_t::BUILD_RAIL || is_rail_planned()) && (state != state_t::BUILD_ROAD || is_road_planned()) &&
           (state != state_t::BUILD_SHIP || ship_desc != nullptr);
}

// ---- Choosing a link

bool ai_goods_t::is_refused(const fabconnection_t& link) const {
    return std::ranges::find(forbidden_links, link) != forbidden_links.end();
}

bool ai_goods_t::is_served(const fabconnection_t& link) const {
    return halts_link_positions(link.supplier->get_pos().get_2d(), link.consumer->get_pos().get_2d(), link.good);
}

/// The links over which the factory could get the good, without those that are refused.
std::vector<ai_goods_t::fabconnection_t> ai_goods_t::open_links_into(const fabrik_t* factory, const ware_besch_t* good,
                                                                     const chain_t& chain) const {
    // `chain` holds the factories on the path from the root down to this one. Leaving them out as
    // suppliers ends the recursion of the callers when factories supply each other in a circle.
    std::vector<fabconnection_t> links;
    for (const koord pos : factory->get_suppliers()) {
        const fabconnection_t link{fabrik_t::get_fab(welt, pos), factory, good};
        if (link.supplier == nullptr) {
            dbg->error("fabrik_t::get_fab()", "fab %s at %s does not find supplier at %s.", factory->get_name(),
                       factory->get_pos().to_text(), pos.to_text());
        } else if (link.supplier->find_output(good) != nullptr && !is_refused(link) &&
                   std::ranges::find(chain, link.supplier) == chain.end()) {
            links.push_back(link);
        }
    }
    return links;
}

// Counts the unserved links in the whole tree below the factory. A factory without inputs gives 0;
// an input that nobody can supply gives CANNOT_BE_SUPPLIED for the entire factory, however well
// the others are served. `chain` is taken by value, so that one branch does not block factories
// for its neighbours.
int ai_goods_t::count_missing_links(const fabrik_t* factory, chain_t chain) const {
    chain.push_back(factory);
    int missing = 0;
    for (const factory_stock_t& input : factory->get_inputs()) {
        bool can_be_supplied = false;
        for (const fabconnection_t& link : open_links_into(factory, input.type, chain)) {
            if (const int further = count_missing_links(link.supplier, chain); further != CANNOT_BE_SUPPLIED) {
                // Each usable supplier counts, not just the best one: an input with two unserved
                // suppliers that need nothing themselves adds 2, and with one of them served it
                // adds 1.
                missing += further + (is_served(link) ? 0 : 1);
                can_be_supplied = true;
            }
        }
        if (!can_be_supplied) {
            return CANNOT_BE_SUPPLIED;
        }
    }
    return missing;
}

// Searches depth first and stops at the first link worth building. supplier, consumer and
// link_good are written only when it returns true, so a failed search leaves the old values in
// place.
bool ai_goods_t::pick_link_to_build(const fabrik_t* factory, chain_t chain) {
    chain.push_back(factory);
    for (const factory_stock_t& input : factory->get_inputs()) {
        // With a capacity of 500 the limit is 50: a stock of 51 is passed over, while 50 counts as
        // short.
        if (input.amount > input.max / SHORTAGE_DIVISOR) {
            continue;
        }
        for (const fabconnection_t& link : open_links_into(factory, input.type, chain)) {
            // A served link ends this branch; the supplier's own inputs are not looked at from
            // here.
            if (is_served(link)) {
                continue;
            }
            // Worth carrying once the supplier's store is more than three quarters full.
            if (link.supplier->find_output(link.good)->compare_three_quarters() > 0) {
                supplier = link.supplier;
                consumer = link.consumer;
                link_good = link.good;
                return true;
            }
            // A supplier with nothing to ship must be supplied first.
            if (pick_link_to_build(link.supplier, chain)) {
                return true;
            }
        }
    }
    return false;
}

ai_goods_t::state_t ai_goods_t::goods_pick_root() {
    spare_counter = 0;
    built_update_headquarter();
    // The root is kept over many rounds until goods_pick_link() finds nothing more to build for
    // it, so a chain is extended link by link.
    if (root_factory != nullptr) {
        return state_t::PICK_LINK;
    }

    // Chains that are nearly complete pay soonest.
    weighted_vector_tpl<const fabrik_t*> candidates;
    for (const fabrik_t* factory : welt->get_factories()) {
        // Only factories that produce nothing, the ends of their chains, can be roots.
        if (!factory->get_outputs().empty() || factory->get_status() == factory_status_t::BAD) {
            continue;
        }
        // This leaves out both 0, where all links are served, and CANNOT_BE_SUPPLIED.
        if (const int missing = count_missing_links(factory, {}); missing > 0) {
            candidates.append_unique(factory, ROOT_WEIGHT / (missing + 1) + 1);
        }
    }
    if (candidates.empty()) {
        return state_t::REVIEW_CONVOYS;
    }
    root_factory = candidates.pick_random();
    return state_t::PICK_LINK;
}

ai_goods_t::state_t ai_goods_t::goods_pick_link() {
    // Dropping the root here lets the next round draw another one. A refused link, in contrast,
    // keeps the root, and the next round looks for a different link below it.
    if (!pick_link_to_build(root_factory, {})) {
        root_factory = nullptr;
        return state_t::REVIEW_CONVOYS;
    }
    // A supplier at sea can only be reached by ship, so without a vessel for the good the link is
    // refused before anything is rated.
    return is_supplier_at_sea() && pick_carrier(waytype_t::WATER) == nullptr ? refuse_link() : state_t::RATE_LINK;
}

// Needs supplier, consumer and link_good still set, as get_link() is called before consumer is
// cleared.
ai_goods_t::state_t ai_goods_t::refuse_link() {
    forbidden_links.push_back(get_link());
    consumer = nullptr;
    return state_t::REVIEW_CONVOYS;
}

void ai_goods_t::new_year() {
    // New refusals are added at the back, so the oldest are forgiven first: of five, two remain.
    // The minimum keeps the range inside a list of fewer than three.
    const auto forgiven = static_cast<std::ptrdiff_t>(std::min(forbidden_links.size(), LINKS_FORGIVEN_PER_YEAR));
    forbidden_links.erase(forbidden_links.begin(), forbidden_links.begin() + forgiven);
}

ai_goods_t::state_t ai_goods_t::goods_rate_link() {
    frame_interrupt_check();
    // Has to come before the ratings and the planning of stops, which work with the vehicles and
    // counts of the plan.
    choose_carriers();
    frame_interrupt_check();
    const int64_t production = expected_production(FACTOR_ONE);
    const int64_t rail_cost = rate_rail(production);
    const int64_t road_cost = rate_road(production);

    // Rail must be strictly cheaper, so a tie goes to road. Stops are planned only after the costs
    // favour rail, and if no place fits the train, road gets its chance below with a train length
    // of 0.
    const bool by_rail = rail_cost < road_cost && plan_stop_places(supplier, consumer, train_length(wagon_count));
    if (!by_rail) {
        if (!is_road_planned() || !plan_stop_places(supplier, consumer, 0)) {
            return refuse_link();
        }
        // Makes is_rail_planned() false, so that goods_build_ship() goes on to the road and not to
        // a railway.
        wagon_count = IMPOSSIBLE;
    }
    next_step_due = step_due_in(MARKER_SHOW_TIME, 0);
    // Ships come first even when rail has won; goods_build_ship() picks the land link afterwards.
    return ship_desc != nullptr ? state_t::BUILD_SHIP : by_rail ? state_t::BUILD_RAIL : state_t::BUILD_ROAD;
}

// ---- Building it

/// Somebody else has been quicker. Only a dock needs taking down again.
ai_goods_t::state_t ai_goods_t::yield_link() {
    remove_stop_markers();
    // `state` still names the state being run, because step() assigns the new one only after the
    // return. In BUILD_SHIP no dock of this plan is in use yet; in the later building states the
    // ships already run, and goods_give_up() has to clear them away.
    return ship_desc != nullptr && state != state_t::BUILD_SHIP ? state_t::GIVE_UP : state_t::REVIEW_CONVOYS;
}

// Without ships the stops were laid out for a train, so they are planned anew for trucks. If that
// fails too, the link is given up.
ai_goods_t::state_t ai_goods_t::fall_back_to_road() {
    if (ship_desc != nullptr) {
        // The dock stands, so the road must start where the railway would have.
        stop_a_extent = stop_b_extent = {0, 0};
        return is_road_planned() ? state_t::BUILD_ROAD : state_t::GIVE_UP;
    }
    return is_road_planned() && plan_stop_places(supplier, consumer, 0) ? state_t::BUILD_ROAD : state_t::GIVE_UP;
}

ai_goods_t::state_t ai_goods_t::goods_build_rail() {
    // Asked again because other players may have linked the factories since the rating.
    if (is_served(get_link())) {
        return yield_link();
    }
    if (!build_rail_route()) {
        return fall_back_to_road();
    }

    const int32_t planned_wagons = wagon_count;
    // The first platform may cut the number of wagons, and the second is then built for that
    // smaller number. Below MIN_WAGONS the second is not tried at all.
    wagon_count = build_freight_platform(stop_a, wagon_count);
    if (wagon_count >= MIN_WAGONS) {
        wagon_count = build_freight_platform(stop_b, wagon_count);
    }
    if (wagon_count >= MIN_WAGONS) {
        // The engine was chosen for the planned length, so it is reconsidered only when the train
        // became shorter.
        if (wagon_count < planned_wagons) {
            try_lighter_engine();
        }
        if (start_trains(stop_a, stop_b, wagon_count)) {
            return state_t::RAIL_DONE;
        }
    }
    // Reached when the track exists but the platforms or trains failed; the track is taken up
    // before the road is tried.
    remove_way_between(surface_pos(stop_a), surface_pos(stop_b), waytype_t::TRACK);
    return fall_back_to_road();
}

ai_goods_t::state_t ai_goods_t::goods_build_road() {
    if (is_served(get_link())) {
        return yield_link();
    }
    // The order matters: trucks are started only once the road joins both stops.
    const bool is_running = build_road_between(stop_a, stop_a_extent, stop_b, stop_b_extent, truck_road_desc) &&
                            start_trucks(supplier, truck_count);
    return is_running ? state_t::ROAD_DONE : state_t::GIVE_UP;
}

ai_goods_t::state_t ai_goods_t::goods_build_ship() {
    const int64_t production = expected_production(1);
    if (is_served(get_link()) || production < 0) {
        return yield_link();
    }
    // Copied before start_ships() runs, so that the halt is looked up below on the square from
    // which the distance was measured.
    const koord dock_pos = stop_a;
    const int64_t distance = koord::manhattan_distance(supplier->get_pos().get_2d(), dock_pos);
    // The lower bounds keep the divisor above zero, at 20 or more.
    const int64_t pace =
        std::max<int64_t>(ship_desc->get_capacity(), 1) * std::max<int64_t>(ship_desc->get_speed(), MIN_SHIP_SPEED);
    // The ships grow with production and distance and shrink with capacity and speed. A production
    // of 60 over 100 squares, with a capacity of 100 and a speed of 30, gives 6000 / 3000 + 1 = 3;
    // the added 1 means at least one ship.
    if (!start_ships(supplier, static_cast<int32_t>(production * distance / pace + 1))) {
        // Clearing this first tells yield_link() and later states that no sea leg is left to take
        // down.
        ship_desc = nullptr;
        return yield_link();
    }

    const auto& factories_in_reach = usable_halt_at(dock_pos)->get_fab_list();
    if (std::ranges::find(factories_in_reach, consumer) != factories_in_reach.end()) {
        // The ships deliver to the consumer's door.
        return is_rail_planned() ? state_t::RAIL_DONE : state_t::ROAD_DONE;
    }
    // The ships cover only the first part of the way, so a land link has to carry on from the
    // dock.
    return is_rail_planned() ? state_t::BUILD_RAIL : state_t::BUILD_ROAD;
}

ai_goods_t::state_t ai_goods_t::goods_give_up() {
    for (const koord step : koord::nsow) {
        // After the sea leg, the land stop lies beside the dock, so the four neighbours are
        // searched. Without a ship in the plan the handle stays unbound and nothing is torn down.
        const halthandle_t dock = ship_desc != nullptr ? own_dock_at(stop_a + step) : halthandle_t();
        if (!dock.is_bound()) {
            continue;
        }
        const std::vector<linehandle_t> ship_lines = get_lines().get_lines(line_type_t::SHIP);
        // Looks only at the last ship line in the list, and closes it only if it starts at this
        // dock, so that other ship lines keep running.
        if (!ship_lines.empty() && starts_at(ship_lines.back(), dock)) {
            close_line(ship_lines.back());
        }
        remove_quay(dock);
        break;
    }
    remove_stop_markers();
    return refuse_link();
}

// supplier and consumer can be used without a test, since is_plan_complete() has checked them in
// the same step. The same holds for goods_road_done().
ai_goods_t::state_t ai_goods_t::goods_rail_done() {
    const koord from = supplier->get_pos().get_2d();
    const koord to = consumer->get_pos().get_2d();
    post_news(translator::format("%s\nopened a new railway\nbetween %s\nat (%i,%i) and\n%s at (%i,%i).", get_name(),
                                 supplier->get_name(), from.x, from.y, consumer->get_name(), to.x, to.y),
              from, picture_of(engine_desc));
    return state_t::REVIEW_CONVOYS;
}

ai_goods_t::state_t ai_goods_t::goods_road_done() {
    const koord from = supplier->get_pos().get_2d();
    const koord to = consumer->get_pos().get_2d();
    post_news(translator::format("%s\nnow operates\n%i trucks between\n%s at (%i,%i)\nand %s at (%i,%i).", get_name(),
                                 truck_count, supplier->get_name(), from.x, from.y, consumer->get_name(), to.x, to.y),
              from, picture_of(truck_desc));
    return state_t::REVIEW_CONVOYS;
}

// ---- Selling what does not pay

ai_goods_t::state_t ai_goods_t::goods_review_convoys() {
    // Each round ends here, whether it built something or not, so this sets the pace of the
    // player.
    next_step_due = step_due_in(LEAST_PAUSE, PAUSE_SPREAD);
    for (uint32_t i = welt->get_convoys().get_count(); i-- > 0;) {
        if (const convoihandle_t cnv = welt->get_convoys()[i]; should_sell(cnv)) {
            sell_with_infrastructure(cnv);
            // Leaves the loop at once, because selling changes the list of convoys that it walks
            // through.
            break;
        }
    }
    return state_t::PICK_ROOT;
}

bool ai_goods_t::should_sell(convoihandle_t cnv) const {
    // Ships go together with the land link that they feed.
    if (cnv->get_owner() != this || cnv->front() == nullptr || cnv->front()->get_waytype() == waytype_t::WATER) {
        return false;
    }
    const money_t profit = sum_of_months(*cnv, CONVOI_PROFIT, MONTHS_PER_YEAR);
    // In debt, a convoy goes once its loss over twelve months exceeds what its sale would bring:
    // at a value of 5000, a profit of -5001 sells it and -5000 does not.
    if (get_months_in_debt() > 0 && profit < -cnv->calc_restwert()) {
        return true;
    }
    // Otherwise it must be more than six months old, have made no profit in a year and have
    // carried nothing in the last six months. The age test spares new convoys that are still on
    // their first trip.
    return welt->get_absolute_month() - cnv->front()->get_purchase_month() > TRIAL_MONTHS && profit <= 0 &&
           sum_of_months(*cnv, CONVOI_TRANSPORTED, TRIAL_MONTHS) == 0;
}

halthandle_t ai_goods_t::own_dock_at(koord pos) const {
    const halthandle_t halt = usable_halt_at(pos);
    // usable_halt_at() may also find a halt of another owner, so ownership is tested before
    // anything is torn down on the strength of this answer.
    return halt.is_bound() && halt->get_owner() == this && halt->has_station_type(haltestelle_t::DOCK) ? halt
                                                                                                       : halthandle_t();
}

// A ship line is tied to a dock by its first stop alone; schedules for ships must therefore begin
// at the dock for the clean-up to find them.
bool ai_goods_t::starts_at(linehandle_t line, halthandle_t halt) const {
    const schedule_t& schedule = *line->get_schedule();
    return !schedule.empty() && haltestelle_t::halt_at(welt, schedule.get_entry(0).pos, this) == halt;
}

void ai_goods_t::close_line(linehandle_t line) {
    // Walks over a copy, because scrapping a convoy takes it out of the line's own list.
    for (const convoihandle_t cnv : std::vector(line->get_convoys())) {
        scrap_convoy(cnv);
    }
    get_lines().delete_line(line);
}

void ai_goods_t::close_dock_at(koord land_stop) {
    const halthandle_t dock = own_dock_at(land_stop);
    if (!dock.is_bound()) {
        return;
    }
    bool had_ships = false;
    for (const linehandle_t line : get_lines().get_lines(line_type_t::SHIP)) {
        if (starts_at(line, dock)) {
            close_line(line);
            had_ships = true;
        }
    }
    // A dock at which none of the player's ship lines began is left standing.
    if (had_ships) {
        remove_quay(dock);
    }
}

/// The quay is the part of a dock that stands on no way; the stops of the land link stay.
void ai_goods_t::remove_quay(halthandle_t dock) {
    const auto quay = std::ranges::find_if(dock->get_tiles(), [](const auto& tile) { return !tile.grund->has_ways(); });
    if (quay != dock->get_tiles().end()) {
        call_general_tool(TOOL_REMOVER, quay->grund->get_pos().get_2d());
    }
}

void ai_goods_t::sell_with_infrastructure(convoihandle_t cnv) {
    // Line, waytype and schedule are read before the sale, as the convoy cannot be asked
    // afterwards. The schedule is a copy owned by this method.
    const linehandle_t line = cnv->get_line();
    const waytype_t waytype = cnv->front()->get_waytype();
    const std::unique_ptr<schedule_t> schedule = cnv->create_schedule()->copy();
    scrap_convoy(cnv);
    // Without two stops there is no stretch to remove, so only the convoy goes.
    if (schedule->get_count() < 2) {
        return;
    }

    const koord3d first = schedule->get_entry(0).pos;
    const koord3d second = schedule->get_entry(1).pos;
    // Asked after the sale, so a count of 0 means that the sold convoy was the last one.
    const bool was_last_of_line = line.is_bound() && line->get_convoy_count() == 0;
    if (!line.is_bound() || was_last_of_line) {
        // Comes before the ways are removed, since the dock is found through the halt at the first
        // stop.
        close_dock_at(first.get_2d());
    }
    if (waytype == waytype_t::TRACK) {
        remove_way_between(first, second, waytype);
    } else if (was_last_of_line) {
        get_lines().delete_line(line);
        // A road that runs over other people's streets cannot be taken up as a whole; then only the stops go.
        if (!remove_way_between(first, second, waytype)) {
            remove_way_between(first, first, waytype);
            remove_way_between(second, second, waytype);
        }
    }
}

// ---- Changes of the world

void ai_goods_t::notify_factory_removed(const fabrik_t* factory) {
    // Clears the pointers before they can dangle. A plan that needed the factory then fails
    // is_plan_complete() at the next due step and ends in a review.
    for (const fabrik_t** planned : {&root_factory, &supplier, &consumer}) {
        if (*planned == factory) {
            *planned = nullptr;
        }
    }
    // Refusals are compared by factory pointer, so one that names a factory that is gone can no
    // longer be matched properly.
    std::erase_if(forbidden_links, [factory](const fabconnection_t& link) {
        return link.supplier == factory || link.consumer == factory;
    });
}

void ai_goods_t::rotate90(int16_t ymax) {
    spieler_t::rotate90(ymax);
    stop_a.rotate90(ymax);
    stop_b.rotate90(ymax);
    // Extents are differences between squares, not places on the map, so they turn around 0 and
    // take no offset from the map's size.
    stop_a_extent.rotate90(0);
    stop_b_extent.rotate90(0);
}

void ai_goods_t::rdwr(loadsave_t& file) {
    // Older saves hold only the data of the base class; the plan then keeps the values it was
    // constructed with.
    if (file.get_version() < save_version(0, 102, 2)) {
        spieler_t::rdwr(file);
        return;
    }
    const xml_tag_t tag(file, "ai_goods_t");
    spieler_t::rdwr(file);
    // The same calls read and write, so their order is the file format. Moving, adding or dropping
    // one breaks existing saves unless a version test guards it.
    file.rdwr_i32(state);
    for (koord* value : {&stop_a, &stop_a_extent, &stop_b, &stop_b_extent}) {
        value->rdwr(file);
    }
    for (koord* extent : {&stop_a_extent, &stop_b_extent}) {
        // An extent must run along one axis, which makes x + y its signed length. (3, 0) and (0,
        // -3) pass if within MAX_EXTENT, while (2, 1) is reset to no extent.
        if ((extent->x != 0 && extent->y != 0) || std::abs(extent->x + extent->y) > MAX_EXTENT) {
            *extent = {0, 0};
        }
    }
    file.rdwr_i32(wagon_count);
    file.rdwr_i32(truck_count);
    file.rdwr_i32(spare_counter);
    file.rdwr_bool(road_links_allowed);
    file.rdwr_bool(rail_links_allowed);
    file.rdwr_bool(ship_links_allowed);
    rdwr_step_due(file, next_step_due);
    for (const fabrik_t** factory : {&root_factory, &supplier, &consumer}) {
        rdwr_factory(file, *factory);
    }
    rdwr_descriptions(file);
    rdwr_forbidden_links(file);
}

// A name that is empty loads as null, and is_plan_complete() then stops any state that needs that
// vehicle or way.
void ai_goods_t::rdwr_descriptions(loadsave_t& file) {
    rdwr_by_name(file, link_good, warenbauer_t::get_info);
    for (const vehikel_besch_t** vehicle : {&engine_desc, &wagon_desc, &truck_desc, &ship_desc}) {
        rdwr_by_name(file, *vehicle, [](const char* name) { return vehikelbauer_t::get_info(name); });
    }
    for (const weg_besch_t** way : {&track_desc, &truck_road_desc}) {
        rdwr_by_name(file, *way, [](const char* name) { return wegbauer_t::get_desc(name); });
    }
}

void ai_goods_t::rdwr_forbidden_links(loadsave_t& file) {
    auto count = static_cast<int32_t>(forbidden_links.size());
    // When loading, this replaces the current size with the number of entries in the file.
    file.rdwr_i32(count);
    if (file.is_loading()) {
        forbidden_links.clear();
    }
    for (int32_t i = 0; i < count; ++i) {
        fabconnection_t link = file.is_saving() ? forbidden_links[i] : fabconnection_t{};
        // All three parts are read even if the entry is dropped afterwards, so that the next one
        // starts at the right place in the file.
        rdwr_factory(file, link.supplier);
        rdwr_factory(file, link.consumer);
        rdwr_by_name(file, link.good, warenbauer_t::get_info);
        // A refusal is kept only if both of its factories still exist.
        if (file.is_loading() && link.supplier != nullptr && link.consumer != nullptr) {
            forbidden_links.push_back(link);
        }
    }
}
