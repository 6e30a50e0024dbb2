/*
 * Turns transport service into citizens and citizens into buildings. add_growth_from_transport()
 * collects growth in sixteenths, and grow() spends it citizen by citizen, running building steps
 * while homes and jobs lag behind. A step picks a random square and tries a road, then a house,
 * then a renovation. Which class of house is built follows from demand_at(), which joins the
 * neighbourhood with the lack of homes and jobs. The counters `homes` and `jobs` close the circle:
 * new houses raise them, which ends the building and shifts the next demand.
 */
#include <algorithm>
#include <array>
#include <limits>

#include "besch/haus_besch.h"
#include "besch/weg_besch.h"
#include "construction/bauer/fabrikbauer.h"
#include "construction/bauer/hausbauer.h"
#include "economy/krvcity.h"
#include "economy/krvfab.h"
#include "economy/player/spieler.h"
#include "economy/square_range.h"
#include "foundation/utils/random.h"
#include "gui/windows.h"
#include "map/boden/grund.h"
#include "map/boden/wege/strasse.h"
#include "map/dings/gebaeude.h"
#include "world/interrupt.h"
#include "world/krvworld.h"

namespace {

constexpr int GROWTH_FRACTION_BITS = 4;
constexpr int32_t GROWTH_PER_CITIZEN = 1 << GROWTH_FRACTION_BITS;
constexpr int64_t FULL_SERVICE_SCORE = 64;
constexpr int32_t LARGEST_VILLAGE = 999;
constexpr int32_t LARGEST_CITY = 9999;

constexpr int BUILD_STEPS_PER_CITIZEN = 30;
/// Homes and jobs that may be lacking before a city builds.
constexpr int32_t TOLERATED_SHORTAGE = 100;
constexpr int32_t RULE_CHANCE_BIAS = 8;
constexpr int RENOVATION_TRIES = 4;

constexpr int32_t HOMES_PER_LEVEL = 10;
constexpr int32_t JOBS_PER_LEVEL = 20;
constexpr int32_t CITIZENS_PER_JOB_SEEKER = 4;
constexpr int32_t CLASS_CHANGE_PENALTY_PER_LEVEL = 10;
constexpr int NEIGHBOURHOOD_RADIUS = 2;

/// By the sides that have a street (1 south, 2 east, 4 north, 8 west); layouts from 4 on are corner houses.
constexpr std::array<uint8_t, 16> LAYOUT_BY_STREETS{0, 0, 1, 4, 2, 0, 5, 1, 3, 7, 1, 0, 6, 3, 2, 0};

/// A road beside a house becomes a city street. Its owner keeps it only under a stop or a depot.
void make_city_street(const karte_t* welt, grund_t& gr, strasse_t& road) {
    // The order keeps the accounts right: the old maintenance is taken from the present owner
    // before the road may lose its owner, and the new one goes to whoever owns it afterwards. A
    // road that already is the city road skips this and only gets its sidewalk.
    if (const weg_besch_t* city_road = welt->get_city_road(); city_road != nullptr && road.get_besch() != city_road) {
        spieler_t::change_maintenance(road.get_owner(), -road.get_besch()->get_maintenance());
        if (gr.get_depot() == nullptr && !gr.is_halt()) {
            road.set_owner(nullptr);
        }
        road.set_besch(city_road);
        spieler_t::change_maintenance(road.get_owner(), city_road->get_maintenance());
    }
    road.set_gehweg(true);
    gr.calc_bild();
    minimap_square_changed(gr.get_pos().get_2d());
}

} // namespace

// ---- From transport to citizens

void stadt_t::add_growth_from_transport() {
    for (const fabrik_t* factory : target_factories) {
        // Only the end of a supply chain counts: factories that have suppliers but deliver to no
        // other factory.
        if (!factory->get_consumers().empty() || factory->get_suppliers().empty()) {
            continue;
        }
        for (const factory_stock_t& input : factory->get_inputs()) {
            // Each input counts as one need per pass, and as supplied when any of it is in stock.
            // This is booked before the growth check, so the history goes on in a city that may
            // not grow.
            book(1, CITY_GOODS_NEEDED);
            book(factory->get_input_amount(input.type) > 0 ? 1 : 0, CITY_GOODS_SUPPLIED);
        }
    }
    if (!allow_growth) {
        // Growth is discarded, not saved up, so nothing bursts out when the city may grow again.
        growth = 0;
        return;
    }

    const einstellungen_t& settings = welt->get_settings();
    // With a multiplier of 40 and 50 of 99 passengers carried, the score is 40 * 64 * 50 / 100 =
    // 1280. A divisor of 400 turns that into 3 sixteenths of a citizen. The goods come without the
    // added 1, so a city without needs scores 0 for them.
    const auto score = [this](int32_t multiplier, city_column_t served, int64_t wanted) {
        return wanted > 0 ? multiplier * FULL_SERVICE_SCORE * history_month[served] / wanted : 0;
    };
    const int64_t service =
        score(settings.passenger_multiplier, CITY_PAX_TRANSPORTED, history_month[CITY_PAX_GENERATED] + 1) +
        score(settings.mail_multiplier, CITY_MAIL_TRANSPORTED, history_month[CITY_MAIL_GENERATED] + 1) +
        score(settings.goods_multiplier, CITY_GOODS_SUPPLIED, history_month[CITY_GOODS_NEEDED]);
    // The limits are inclusive: 999 citizens still use the village divisor, 1000 the city's, and
    // 10000 the capital's.
    const int32_t divisor = citizens <= LARGEST_VILLAGE ? settings.growthfactor_villages
                            : citizens <= LARGEST_CITY  ? settings.growthfactor_cities
                                                        : settings.growthfactor_capitals;
    growth += static_cast<int32_t>(service) / std::max(divisor, 1);
}

void stadt_t::change_size(int32_t delta) {
    if (delta > 0) {
        // The cap keeps the multiplication by 16 within 32 bits. The assignment replaces any
        // growth collected so far.
        growth = std::min(delta, std::numeric_limits<int32_t>::max() / GROWTH_PER_CITIZEN) * GROWTH_PER_CITIZEN;
        grow();
    } else {
        // Shrinking stops at 0 citizens and leaves buildings, homes and jobs as they are.
        citizens = static_cast<int32_t>(std::max<int64_t>(int64_t{citizens} + delta, 0));
    }
    growth = 0;
}

void stadt_t::grow() {
    // Read once before the loop, so it stays true for every newcomer of the founding batch,
    // although the first one already makes `citizens` positive.
    const bool new_town = citizens == 0;
    // A growth of 50 gives 3 newcomers and leaves 2 sixteenths for the next call.
    const int32_t newcomers = growth >> GROWTH_FRACTION_BITS;
    growth &= GROWTH_PER_CITIZEN - 1;

    // Each citizen asks for one home and one job. 500 citizens with 400 jobs and 450 homes need
    // places, since 1000 exceeds 950.
    const auto lacks_places = [this] { return int64_t{2} * citizens > int64_t{jobs} + homes + TOLERATED_SHORTAGE; };
    for (int32_t i = 0; i < newcomers; ++i) {
        // Citizens arrive singly so that the checks below see every count and no threshold is
        // jumped over.
        ++citizens;
        // The limit on steps ends the loop when the city finds no room and the shortage remains.
        for (int step = 0; step < BUILD_STEPS_PER_CITIZEN && lacks_places(); ++step) {
            build_step();
        }
        check_special_buildings(new_town);
        check_bau_rathaus(new_town);
        if (!new_town && rules.is_industry_threshold(citizens)) {
            fabrikbauer_t::increase_industry_density(welt, true);
        }
        frame_interrupt_check();
    }
}

// ---- The building step

void stadt_t::rate_rule(koord square, const city_rule_t& rule, best_site_t& best) const {
    // A chance of 0 gives the rule one turn in 8, and a chance of -7 or less a turn every time,
    // without a random draw. The sum is taken in 64 bits so that a large chance cannot overflow.
    const int64_t one_in = int64_t{rule.chance} + RULE_CHANCE_BIAS;
    const bool has_its_turn = one_in <= 1 || random_below(static_cast<uint32_t>(one_in)) == 0;
    if (has_its_turn && rule_matches(square, rule)) {
        best = {1, square};
    }
}

bool stadt_t::try_rules(koord square, const std::vector<city_rule_t>& list, best_site_t& best,
                        void (stadt_t::*rate)(koord, const city_rule_t&)) {
    // Clears the hit of the previous step, as the loop below runs only while the score is 0.
    best = {0, square};
    // The random start keeps early rules from always winning, since the first hit ends the search.
    // With 5 rules and a start of 3 the order is 3, 4, 0, 1, 2.
    const size_t start = random_below(static_cast<uint32_t>(list.size()));
    for (size_t i = 0; i < list.size() && best.score <= 0; ++i) {
        (this->*rate)(square, list[(start + i) % list.size()]);
    }
    return best.score > 0;
}

void stadt_t::build_step() {
    const int x = top_left.x + static_cast<int>(random_below(bottom_right.x - top_left.x + 2)) - 1;
    const int y = top_left.y + static_cast<int>(random_below(bottom_right.y - top_left.y + 2)) - 1;
    // Squares on the map's edge are refused too. This has to precede the lookup below, which uses
    // the ground without a null check. A refused square still uses up one of the steps in grow().
    if (x < 1 || y < 1 || x >= welt->get_max_x() || y >= welt->get_max_y()) {
        return;
    }
    const koord square(x, y);
    const bool is_free = welt->top_ground_at(square)->is_natural();

    // A matching road rule settles the step even if baue_strasse() then builds nothing; houses get
    // their turn only when no road rule matches.
    if (is_free && try_rules(square, rules.road_rules, best_road, &stadt_t::rate_road_rule)) {
        baue_strasse(best_road.pos, false);
    } else if (is_free && try_rules(square, rules.house_rules, best_house, &stadt_t::rate_house_rule)) {
        build_city_building(best_house.pos);
    } else if (!renovate_random_building()) {
        return;
    }
    frame_interrupt_check();
}

// ---- City buildings

building_type_t stadt_t::building_type_at(koord square) const {
    const grund_t* gr = welt->top_ground_at(square);
    const gebaeude_t* gb = gr != nullptr ? ding_cast<gebaeude_t>(gr->first_non_way_object()) : nullptr;
    // SPECIAL also stands for a square without a building, so callers ignore both alike.
    return gb != nullptr ? gb->get_besch()->get_type() : building_type_t::SPECIAL;
}

stadt_t::demand_t stadt_t::neighbourhood_scores(koord square) const {
    demand_t scores{rules.residential.start, rules.commercial.start, rules.industrial.start};
    for (const koord near : square_range_t::around(square, NEIGHBOURHOOD_RADIUS)) {
        // The comparison leaves out special buildings and empty squares, and it keeps the index
        // within the classes that have a score. The range includes the square itself, so a house
        // under renovation counts among its own neighbours.
        if (const building_type_t type = building_type_at(near); type < building_type_t::SPECIAL) {
            scores.residential += rules.residential.near[to_underlying(type)];
            scores.commercial += rules.commercial.near[to_underlying(type)];
            scores.industrial += rules.industrial.near[to_underlying(type)];
        }
    }
    return scores;
}

stadt_t::demand_t stadt_t::demand_at(koord square) const {
    // With 500 citizens, 300 jobs and 450 homes, will_work is 200 / 4 = 50 and will_live is 50. A
    // surplus makes them negative. Shops and industry get the same will_work, so only the
    // neighbourhood decides between them.
    const int64_t will_work = (int64_t{citizens} - jobs) / CITIZENS_PER_JOB_SEEKER;
    const int64_t will_live = int64_t{citizens} - homes;
    const demand_t scores = neighbourhood_scores(square);
    return {scores.residential + will_live, scores.commercial + will_work, scores.industrial + will_work};
}

const haus_besch_t* stadt_t::pick_house(building_type_t type, int level, int height) const {
    return hausbauer_t::pick_building_of_level(hausbauer_t::get_city_list(type), level, welt->get_timeline_month(),
                                               welt->get_climate(height));
}

void stadt_t::count_places(const haus_besch_t* besch, int32_t levels) {
    // Two levels of homes add 20 places, two levels of another class 40 jobs. Negative levels take
    // places away again.
    if (besch->get_type() == building_type_t::RESIDENTIAL) {
        homes += HOMES_PER_LEVEL * levels;
    } else {
        jobs += JOBS_PER_LEVEL * levels;
    }
}

/// Answers the layout that faces the streets; nothing when a house like `unwanted_neighbour` stands beside the square.
std::optional<uint8_t> stadt_t::pave_roads_around(koord square, const haus_besch_t* unwanted_neighbour) {
    // One bit per neighbour with a street. Streets on the south and east sides give 1 + 2 = 3 and
    // thus corner layout 4. A further street on the first diagonal makes it 19, which the modulo
    // brings back to 3.
    size_t streets = 0;
    for (size_t i = 0; i < koord::neighbours.size(); ++i) {
        grund_t* gr = welt->top_ground_at(square + koord::neighbours[i]);
        if (gr == nullptr || gr->get_way_slope() != gr->get_slope()) {
            continue;
        }
        if (weg_t* road = gr->get_way(waytype_t::ROAD)) {
            streets |= size_t{1} << i;
            make_city_street(welt, *gr, static_cast<strasse_t&>(*road));
        } else if (const gebaeude_t* gb = gr->find<gebaeude_t>();
                   gb != nullptr && gb->get_besch() == unwanted_neighbour) {
            // Streets visited before this point have already been converted and stay so.
            return std::nullopt;
        }
    }
    // Only the four sides count, which come first.
    return LAYOUT_BY_STREETS[streets % LAYOUT_BY_STREETS.size()];
}

void stadt_t::build_city_building(koord square) {
    const grund_t* gr = welt->top_ground_at(square);
    if (gr == nullptr || !gr->is_natural() || gr->check_all_removable(nullptr) != nullptr) {
        return;
    }
    // On a slope the foundation takes the height of the highest corner.
    const int height = welt->max_corner_height(square);
    if (gr->get_slope() != SLOPE_FLAT && welt->ground_at(koord3d(square, height)) != nullptr) {
        return;
    }

    const auto [residential, commercial, industrial] = demand_at(square);
    const haus_besch_t* besch = nullptr;
    // The comparisons are strict, so a tie for the highest demand builds nothing: 60, 60 and 40
    // leave the square empty.
    if (commercial > std::max(industrial, residential)) {
        besch = pick_house(building_type_t::COMMERCIAL, 0, height);
    } else if (industrial > std::max(commercial, residential)) {
        besch = pick_house(building_type_t::INDUSTRIAL, 0, height);
    } else if (residential > std::max(commercial, industrial)) {
        besch = pick_house(building_type_t::RESIDENTIAL, 0, height);
    }
    if (besch == nullptr) {
        return;
    }
    count_places(besch, 1);
    // Without an unwanted neighbour there is a layout to read, provided that no standing building
    // has a null description.
    const uint8_t layout = *pave_roads_around(square, nullptr);
    // The house is built without an owner, which later lets renovate_random_building() replace it.
    add_gebaeude_to_stadt(hausbauer_t::build(welt, nullptr, gr->get_pos(), layout, besch));
}

bool stadt_t::renovate_random_building() {
    if (building_list.empty() || static_cast<int32_t>(random_below(100)) > rules.renovation_percentage) {
        return false;
    }
    for (int i = 0; i < RENOVATION_TRIES; ++i) {
        // A house that a player has bought stays as it is.
        gebaeude_t* gb = building_list[random_below(building_list.get_count())];
        if (gb->get_owner() == nullptr || welt->get_public_player() == nullptr) {
            renovate_building(gb);
            return true;
        }
    }
    return false;
}

/// A larger house of the same class, or one of the same level from a class that is wanted more; may be null.
const haus_besch_t* stadt_t::pick_successor(const gebaeude_t& gb) const {
    const haus_besch_t* old_besch = gb.get_besch();
    const haus_besch_t* chosen = nullptr;
    int64_t score = 0;
    const auto consider = [&](building_type_t type, int64_t demand) {
        const bool same_class = type == old_besch->get_type();
        const int level = old_besch->get_level() + (same_class ? 1 : 0);
        const haus_besch_t* candidate = pick_house(type, level, gb.get_pos().z);
        // The level is checked again because the candidate may be smaller than the one asked for.
        // Changing class costs 10 per old level: a demand of 70 for another class leaves 40 for a
        // house of level 3.
        if (candidate != nullptr && candidate->get_level() >= level) {
            chosen = candidate;
            score = demand - (same_class ? 0 : CLASS_CHANGE_PENALTY_PER_LEVEL * old_besch->get_level());
        }
    };

    const auto [residential, commercial, industrial] = demand_at(gb.get_pos().get_2d());
    if (commercial > std::max(industrial, residential)) {
        consider(building_type_t::COMMERCIAL, commercial);
    }
    if (chosen == nullptr && commercial > residential) {
        consider(building_type_t::INDUSTRIAL, industrial);
    }
    // Homes are tried whenever nothing else was found, whatever their demand; the final test then
    // rejects a score of 0 or less.
    if (chosen == nullptr) {
        consider(building_type_t::RESIDENTIAL, residential);
    }
    return score > 0 ? chosen : nullptr;
}

void stadt_t::renovate_building(gebaeude_t* gb) {
    const haus_besch_t* old_besch = gb->get_besch();
    // Only single tiles are exchanged, because the new tile below is set on this one building
    // object.
    if (old_besch->get_type() == building_type_t::SPECIAL || old_besch->get_groesse() != koord(1, 1)) {
        return;
    }
    const haus_besch_t* besch = pick_successor(*gb);
    const std::optional<uint8_t> layout =
        besch != nullptr ? pave_roads_around(gb->get_pos().get_2d(), besch) : std::nullopt;
    // The layout is missing when there is no successor or when the same house already stands next
    // door, which keeps equal houses from lining up. Nothing has been counted or changed on the
    // building up to here.
    if (!layout) {
        return;
    }

    // The old places leave before the new ones come: a residential house going from level 2 to 3
    // gives -20 and +30 homes.
    count_places(old_besch, -old_besch->get_level());
    gb->set_tile(hausbauer_t::get_tile(besch, *layout, 0, 0));
    gb->get_ground()->calc_bild();
    // The weight depends on the level, so the tile is listed afresh. The list is changed directly
    // because the house stays on its square and the bounding rectangle needs no rebuilding.
    building_list.remove(gb);
    list_building(gb, besch->get_level() + 1);
    count_places(besch, besch->get_level());
}
