// Building factories and their supply chains.

#include "construction/bauer/fabrikbauer.h"

#include "besch/fabrik_besch.h"
#include "construction/bauer/factory_sites.h"
#include "display/colors.h"
#include "economy/krvcity.h"
#include "economy/krvfab.h"
#include "economy/krvhalt.h"
#include "economy/player/spieler.h"
#include "economy/square_range.h"
#include "foundation/dataobj/translator.h"
#include "foundation/utils/random.h"
#include "gui/windows.h"
#include "map/boden/grund.h"
#include "map/dings/gebaeude.h"
#include "world/interrupt.h"
#include "world/krvworld.h"

#include <algorithm>
#include <array>
#include <optional>

namespace {

/// A producer nearer than this is not worth a transport line.
constexpr int MIN_SUPPLIER_DISTANCE = 7;
// Keeps use_existing_producers() from picking a producer that has this many consumers already.
// cross_connect() adds consumers without looking at the limit.
constexpr uint32_t MAX_CONSUMERS = 10;
constexpr int SUPPLIER_ATTEMPTS = 50;
// Attempts count from 0, so 0 to 40 respect the climates of the building and the last nine, 41 to
// 49, ignore them.
constexpr int LAST_ATTEMPT_WITH_CLIMATES = 40;
constexpr int SUPPLIER_SEARCH_RADIUS = 40;
constexpr int CONSUMER_ATTEMPTS = 20;
constexpr int CONSUMER_SEARCH_RADIUS = 20;
/// A thousand, times the four units of industry that one unit of a power plant serves.
constexpr int64_t POWER_PROMILLE_FACTOR = 4000;
constexpr int QUARTER_TURNS = 4;

/// The areas in which a supplier's site is sought, in rings around the consumer.
constexpr std::array<koord, 25> SEARCH_AREAS{{
    {0, 0},   {-1, -1}, {0, -1}, {1, -1}, {1, 0},  {1, 1},  {0, 1},   {-1, 1}, {-1, 0},
    {-2, -2}, {-1, -2}, {0, -2}, {1, -2}, {2, -2}, {2, -1}, {2, 0},   {2, 1},  {2, 2},
    {1, 2},   {0, 2},   {-1, 2}, {-2, 2}, {-2, 1}, {-2, 0}, {-2, -1},
}};

bool is_at_sea(const fabrik_besch_t* desc) {
    return desc->get_placement() == factory_placement_t::WATER;
}

// Supply and demand are both a factor times the base production, so they can be set against each
// other. The factor is widened first so that the product is worked out in 64 bits. A good that the
// factory does not make gives 0.
int64_t supply_of(const fabrik_t* factory, const ware_besch_t* good) {
    const fabrik_besch_t* const desc = factory->get_besch();
    for (size_t i = 0; i < desc->get_product_count(); ++i) {
        if (desc->get_product(i)->get_good() == good) {
            return int64_t{desc->get_product(i)->get_factor()} * factory->get_base_production();
        }
    }
    return 0;
}

// Gives 0 for a factory that does not use the good, so a customer for another product of the same
// producer takes nothing off its spare supply.
int64_t demand_of(const fabrik_t* factory, const ware_besch_t* good) {
    const fabrik_besch_t* const desc = factory->get_besch();
    for (size_t i = 0; i < desc->get_supplier_count(); ++i) {
        if (desc->get_supplier(i)->get_good() == good) {
            return int64_t{desc->get_supplier(i)->get_consumption()} * factory->get_base_production();
        }
    }
    return 0;
}

/// Buildings that lack images for some rotations must be put up in a rotation in which the game can be saved.
/// Turns the world that way for its own lifetime, and the site with it.
class saveable_rotation_t {
public:
    saveable_rotation_t(karte_t* welt, const fabrik_besch_t* desc, koord3d& site, koord size)
        : welt(welt), site(site), size(size) {
        if (!welt->cannot_save() || fabrikbauer_t::can_chain_rotate(desc)) {
            return;
        }
        // Three turns reach each of the other rotations. If none of them can be saved, the
        // building goes on after the error, and the destructor still turns the world back.
        while (turns < QUARTER_TURNS - 1 && welt->cannot_save()) {
            turn();
        }
        if (welt->cannot_save()) {
            dbg->error("fabrikbauer_t::build_factory_with_chain()", "the game cannot be saved in any rotation");
        }
    }
    saveable_rotation_t(const saveable_rotation_t&) = delete;
    saveable_rotation_t& operator=(const saveable_rotation_t&) = delete;

    ~saveable_rotation_t() {
        if (turns == 0) {
            return;
        }
        // Up to now the site was the corner of an area; from here on it is followed as one square:
        // on a map 64 high, an area 2 high passes 62 to rotate90(), a single square 63. The turns
        // are then made up to four, which restores the first rotation.
        size = {1, 1};
        while (turns < QUARTER_TURNS) {
            turn();
        }
        welt->recalc_all_images();
    }

    bool has_turned() const { return turns != 0; }

private:
    void turn() {
        // The site must be turned before the other two steps: it needs the height of the map and
        // of the area as they were before the turn.
        site.rotate90(welt->get_height() - size.y);
        std::swap(size.x, size.y);
        welt->rotate90();
        ++turns;
    }

    karte_t* welt;
    koord3d& site;
    koord size;
    int turns = 0;
};

/// Finds or builds the suppliers of one input of a factory.
class supplier_search_t {
public:
    supplier_search_t(karte_t* welt, fabrik_t* consumer, const fabrik_lieferant_besch_t* input)
        : welt(welt), consumer(consumer), good(input->get_good()), wanted(input->get_supplier_count()),
          demand(int64_t{input->get_consumption()} * consumer->get_base_production()) {
        // Building a supplier starts searches for its own inputs while this one is still running.
        // The shared chain therefore lists the path from the outermost factory to this one, and
        // the destructor takes the entry off again.
        chain.push_back(consumer->get_besch());
    }
    supplier_search_t(const supplier_search_t&) = delete;
    // A copy would take a second entry off the chain when it is destroyed, though only one was put
    // on.
    supplier_search_t& operator=(const supplier_search_t&) = delete;
    ~supplier_search_t() { chain.pop_back(); }

    void use_existing_producers();
    /// Answers the number of factories built, suppliers of suppliers included.
    int build_producers(spieler_t* owner);
    void cross_connect();

private:
    struct tally_t {
        fabrik_t* consumer;
        int count;
    };

    koord consumer_square() const { return consumer->get_pos().get_2d(); }
    std::vector<fabrik_t*> consumers_of(const fabrik_t* producer) const;
    void share_busy_producer(fabrik_t* producer);
    const fabrik_besch_t* draw_producer() const;

    /// The factories that are waiting for suppliers, outermost first.
    static inline std::vector<const fabrik_besch_t*> chain;

    karte_t* welt;
    fabrik_t* consumer;
    const ware_besch_t* good;
    int wanted; ///< 0: as many as the demand needs
    int64_t demand;
    int found = 0;
    // Busy producers that this consumer will join. They are only noted at first and get connected
    // in cross_connect().
    std::vector<fabrik_t*> shared_producers;
    /// Who else buys from the shared producers; they get the new producers in return.
    std::vector<tally_t> other_consumers;
    std::vector<fabrik_t*> new_producers;
};

std::vector<fabrik_t*> supplier_search_t::consumers_of(const fabrik_t* producer) const {
    std::vector<fabrik_t*> consumers;
    for (const koord square : producer->get_consumers()) {
        if (fabrik_t* const factory = fabrik_t::get_fab(welt, square)) {
            consumers.push_back(factory);
        }
    }
    return consumers;
}

void supplier_search_t::use_existing_producers() {
    for (fabrik_t* producer : welt->get_factories()) {
        // With no fixed number the remaining demand decides, otherwise the number of producers
        // found, however much they supply.
        if (wanted == 0 ? demand <= 0 : found >= wanted) {
            break;
        }
        if (producer->find_output(good) == nullptr || producer->get_consumers().get_count() >= MAX_CONSUMERS ||
            koord::manhattan_distance(producer->get_pos().get_2d(), consumer_square()) < MIN_SUPPLIER_DISTANCE) {
            continue;
        }
        // Each present customer counts with its full demand, even if it has other suppliers. A
        // supply of 6000 with two customers of 2500 leaves 1000 to spare, which lowers a demand of
        // 4000 to 3000.
        int64_t spare = supply_of(producer, good);
        for (const fabrik_t* other : consumers_of(producer)) {
            spare -= demand_of(other, good);
        }
        if (spare > 0) {
            demand -= spare;
            producer->add_consumer(consumer_square());
            ++found;
        } else if (static_cast<int>(random_below(100)) < welt->get_settings().crossconnect_factories_percentage) {
            // A producer with nothing to spare is shared by chance: a percentage of 0 rules it out
            // and 100 makes it certain. It counts as found but leaves the demand as it is, so new
            // producers may still be built.
            share_busy_producer(producer);
            ++found;
        }
    }
    frame_interrupt_check();
}

// Counts for each present customer how many of the shared producers it buys from. One that buys
// from two of them ends up with a count of 2.
void supplier_search_t::share_busy_producer(fabrik_t* producer) {
    shared_producers.push_back(producer);
    for (fabrik_t* other : consumers_of(producer)) {
        if (const auto tally = std::ranges::find(other_consumers, other, &tally_t::consumer);
            tally != other_consumers.end()) {
            ++tally->count;
        } else {
            other_consumers.push_back({other, 1});
        }
    }
}

/// Null ends the search for new producers.
const fabrik_besch_t* supplier_search_t::draw_producer() const {
    constexpr const char* WHO = "fabrikbauer_t::baue_hierarchie()";
    const fabrik_besch_t* const producer = fabrikbauer_t::finde_hersteller(welt->get_timeline_month(), good);
    if (producer == nullptr) {
        dbg->warning(WHO, "no produder for %s yet!", good->get_name());
    } else if (producer == consumer->get_besch()) {
        dbg->fatal(WHO, "found myself! (pak corrupted?)");
    } else if (std::ranges::find(chain, producer) != chain.end()) {
        // This producer is still waiting for its own suppliers further out. Building it again
        // would start the same searches over and over, without an end.
        dbg->error(WHO, "%s is part of its own supply chain", producer->get_name());
        return nullptr;
    }
    return producer;
}

int supplier_search_t::build_producers(spieler_t* owner) {
    int built = 0;
    size_t area = 0;
    const fabrik_besch_t* producer = nullptr;
    // Successes and failures use up the same attempts. The demand ends the loop even when a fixed
    // number is wanted, so fewer may be built than that.
    for (int attempt = 0; attempt < SUPPLIER_ATTEMPTS && demand > 0 && (wanted == 0 || found < wanted); ++attempt) {
        // A producer is drawn at the start, after each success and when all areas have failed. The
        // 25 areas have the indexes 0 to 24; 25 wraps round to the centre, which is tried once
        // more, and 26 leads to a new draw.
        if (area == 0 || area > SEARCH_AREAS.size()) {
            area = 0;
            producer = draw_producer();
            if (producer == nullptr) {
                break;
            }
        }
        const haus_besch_t* const building = producer->get_building();
        const int rotation = random_factory_rotation(building);
        // Areas lie two radii, or 80 squares, apart, so that neighbouring ones meet without much
        // overlap. Area 1 is centred 80 squares off on both axes.
        const koord center =
            consumer_square() + SEARCH_AREAS[area % SEARCH_AREAS.size()] * (2 * SUPPLIER_SEARCH_RADIUS);
        koord3d site =
            fabrikbauer_t::find_random_site(welt, center, SUPPLIER_SEARCH_RADIUS, building->get_size(rotation),
                                            is_at_sea(producer), building, attempt > LAST_ATTEMPT_WITH_CLIMATES);
        frame_interrupt_check();

        // A position without ground means that no site was found. Otherwise the call may come back
        // here through baue_hierarchie(), for the inputs of the new factory.
        const int count = welt->ground_at(site) == nullptr
                              ? 0
                              : fabrikbauer_t::build_factory_with_chain(welt, consumer_square(), producer, rotation,
                                                                        site, owner, fabrikbauer_t::ALL_INPUTS);
        if (count == 0) {
            ++area;
            continue;
        }
        frame_interrupt_check();
        // The call above can move `site`, as it does for a factory in a city, so the factory is
        // looked up where it really stands.
        new_producers.push_back(fabrik_t::get_fab(welt, site.get_2d()));
        demand -= supply_of(new_producers.back(), good);
        built += count;
        ++found;
        area = 0;
    }
    return built;
}

void supplier_search_t::cross_connect() {
    for (fabrik_t* producer : shared_producers) {
        producer->add_consumer(consumer_square());
    }
    for (fabrik_t* producer : new_producers) {
        for (tally_t& tally : other_consumers) {
            // New producers already sell to this consumer, so only the others are added. The entry
            // goes when its count falls below 0: a factory with a count of 1 gets the first new
            // producer at 0 and the second at -1, and is then dropped.
            --tally.count;
            producer->add_consumer(tally.consumer->get_pos().get_2d());
        }
        std::erase_if(other_consumers, [](const tally_t& tally) { return tally.count < 0; });
    }
}

/// A factory at sea is its own harbour.
void create_sea_halt(karte_t* welt, const fabrik_t* factory) {
    const koord origin = factory->get_pos().get_2d();
    const halthandle_t halt = welt->get_public_player()->create_halt(origin);
    for (const koord square : square_range_t::of_size(origin, factory->get_size())) {
        grund_t* const ground = welt->top_ground_at(square);
        if (ground != nullptr && ground->is_water() && ground->find<gebaeude_t>() != nullptr &&
            !ground->has_way(waytype_t::WATER)) {
            halt->add_grund(ground);
        }
    }
    halt->set_name(translator::translate(factory->get_besch()->get_name()));
    halt->get_station_type();
}

void link_halts_in_reach(karte_t* welt, const fabrik_t* factory) {
    const koord origin = factory->get_pos().get_2d();
    for (const koord pos : square_range_t(origin, origin + factory->get_size())) {
        if (const planquadrat_t* const square = welt->tile_at(pos)) {
            // These halts may be older than the factory, so their lists have to be made again. A
            // halt that reaches several of the squares is asked once for each.
            for (const halthandle_t halt : square->get_haltlist()) {
                halt->recalc_factory_list();
            }
        }
    }
}

/// Moves `pos` to a site in the nearest city.
bool find_city_site(karte_t* welt, const haus_besch_t* building, koord3d& pos, int& rotation) {
    const stadt_t* const city = welt->find_nearest_city(pos.get_2d());
    if (city == nullptr) {
        return false;
    }
    bool turned = false;
    const koord size = building->get_groesse();
    // The finder is given a place to report a turn only if the building has more than one layout;
    // otherwise the rotation stays 0. On failure `pos` and `rotation` keep their values.
    const koord site = factory_bauplatz_mit_strasse_sucher_t(welt).find_site(
        city->get_pos(), size.x, size.y, building->get_allowed_climates(),
        building->get_layouts() > 1 ? &turned : nullptr);
    if (!site.is_valid()) {
        return false;
    }
    // `pos` is the caller's variable, and through it the callers further out learn where the
    // factory was put.
    pos = welt->top_ground_at(site)->get_pos();
    rotation = turned ? 1 : 0;
    frame_interrupt_check();
    return true;
}

/// Builds a factory on a site that suits it, with the suppliers of its inputs.
int build_with_suppliers(karte_t* welt, koord supplied, const fabrik_besch_t* desc, int rotation, koord3d& pos,
                         spieler_t* owner, uint32_t max_inputs) {
    if (desc->get_placement() == factory_placement_t::CITY &&
        !find_city_site(welt, desc->get_building(), pos, rotation)) {
        return 0;
    }
    // The factory has to stand before its suppliers are sought, because they are connected to it
    // as their consumer. It stays even if no supplier can be found.
    fabrik_t* const factory = fabrikbauer_t::build_factory(welt, supplied, desc, rotation, pos, owner);
    frame_interrupt_check();
    // The factory itself counts, so an answer of 0 means that nothing was built, which is what the
    // callers test.
    int count = 1;
    for (uint32_t input = 0; input < std::min<uint32_t>(max_inputs, desc->get_supplier_count()); ++input) {
        count += fabrikbauer_t::baue_hierarchie(welt, input, factory, owner);
    }
    return count;
}

// `text` has to take two strings and a number, in this order: the factory, the city and the count.
void announce_chain(karte_t* welt, const char* text, const fabrik_t* factory, int count) {
    const koord square = factory->get_pos().get_2d();
    const stadt_t* const city = welt->find_nearest_city(square);
    welt->get_news().post_message(message_t::NEWS_INDUSTRY,
                                  translator::format(text, translator::translate(factory->get_name()),
                                                     city != nullptr ? city->get_name() : "davezir", count),
                                  square, COLOR_CITY_NEWS,
                                  factory->get_besch()->get_building()->get_tile(0)->get_background(0, 0, 0));
}

/// The input after the last one that has a supplier.
uint32_t first_unsupplied_input(const karte_t* welt, const fabrik_t* consumer) {
    // The search runs from the back, so a gap before a supplied input is passed over. With three
    // inputs of which only the second is supplied the answer is 2, the third input; if the third
    // is supplied it is 3, and none is left.
    for (uint32_t end = consumer->get_besch()->get_supplier_count(); end > 0; --end) {
        const ware_besch_t* const good = consumer->get_besch()->get_supplier(end - 1)->get_good();
        for (const koord square : consumer->get_suppliers()) {
            if (const fabrik_t* supplier = fabrik_t::get_fab(welt, square); supplier && supplier->find_output(good)) {
                return end;
            }
        }
    }
    return 0;
}

/// Supplies one more input of the consumer; answers the number of new factories, or nothing when none was supplied.
std::optional<int> extend_chain(karte_t* welt, fabrik_t* consumer) {
    const uint32_t inputs = consumer->get_besch()->get_supplier_count();
    const uint32_t old_suppliers = consumer->get_suppliers().get_count();
    uint32_t input = first_unsupplied_input(welt, consumer);
    if (input == inputs) {
        return std::nullopt;
    }
    koord3d site = consumer->get_pos();
    const saveable_rotation_t rotation(welt, consumer->get_besch(), site, consumer->get_size());
    int count = 0;
    for (; input < inputs; ++input) {
        count += fabrikbauer_t::baue_hierarchie(welt, input, consumer, welt->get_public_player());
        // The longer list of suppliers shows the success, not the count: an input served by
        // existing producers alone adds no factory, and the answer is then 0 rather than nothing.
        if (consumer->get_suppliers().get_count() > old_suppliers) {
            return count;
        }
    }
    return std::nullopt;
}

bool needs_power_plant(const karte_t* welt) {
    int64_t power = 0;
    int64_t industry = 1;
    for (const fabrik_t* factory : welt->get_factories()) {
        (factory->get_besch()->is_electricity_producer() ? power : industry) += factory->get_base_production();
    }
    // Industry starts at 1 to keep the divisor above zero. Plants of 100 and other factories of
    // 999 give 100 * 4000 / 1000 = 400, so a setting of 400 or more asks for another plant.
    return power * POWER_PROMILLE_FACTOR / industry <= welt->get_settings().electric_promille;
}

/// Builds the consumer somewhere, with the suppliers of its first input; `site` receives its position.
int try_new_chain(karte_t* welt, const fabrik_besch_t* desc, bool ignore_climates, koord3d& site) {
    const haus_besch_t* const building = desc->get_building();
    const bool is_in_city = desc->get_placement() == factory_placement_t::CITY;
    // For a city factory this square merely names the city: find_city_site() looks for the real
    // site later. There must be at least one city, which start_chain() checks.
    const koord square = is_in_city ? welt->get_cities().pick_random()->get_pos() : random_square(welt);
    const int rotation = random_factory_rotation(building);
    site = is_in_city
               ? welt->top_ground_at(square)->get_pos()
               : fabrikbauer_t::find_random_site(welt, square, CONSUMER_SEARCH_RADIUS, building->get_size(rotation),
                                                 is_at_sea(desc), building, ignore_climates);
    if (welt->ground_at(site) == nullptr) {
        return 0;
    }
    // The invalid square marks the head of a chain, which has no consumer to supply. Further
    // inputs can be supplied by later calls of increase_industry_density(), through
    // extend_chain().
    return fabrikbauer_t::build_factory_with_chain(welt, koord::invalid, desc, rotation, site,
                                                   welt->get_public_player(), 1);
}

int start_chain(karte_t* welt, bool power_plant, koord3d& site) {
    bool ignore_climates = false;
    for (int attempts_left = CONSUMER_ATTEMPTS; attempts_left > 0; --attempts_left) {
        const fabrik_besch_t* const desc =
            fabrikbauer_t::get_random_consumer(power_plant, ALL_CLIMATES, welt->get_timeline_month());
        if (desc == nullptr || (desc->get_placement() == factory_placement_t::CITY && welt->get_cities().empty())) {
            continue;
        }
        if (const int count = try_new_chain(welt, desc, ignore_climates, site); count > 0) {
            return count;
        }
        // No site suits the climates: start over without them.
        if (attempts_left == 1 && !ignore_climates) {
            ignore_climates = true;
            // The loop still counts down after this, so the second round has 19 attempts. With the
            // flag now set there is no third.
            attempts_left = CONSUMER_ATTEMPTS;
        }
    }
    return 0;
}

} // namespace

fabrik_t* fabrikbauer_t::build_factory(karte_t* welt, koord supplied, const fabrik_besch_t* desc, int rotation,
                                       koord3d pos, spieler_t* owner) {
    auto* const factory = new fabrik_t(welt, pos, owner, desc);
    if (supplied.is_valid()) {
        factory->add_consumer(supplied);
    }
    factory->baue(rotation);
    welt->add_factory(factory);
    close_factory_area(factory, welt);

    if (is_at_sea(desc)) {
        create_sea_halt(welt, factory);
    } else {
        link_halts_in_reach(welt, factory);
    }
    if (desc->get_pax_level() > 0) {
        for (stadt_t* city : welt->get_cities()) {
            city->link_factory(factory);
        }
    }
    return factory;
}

int fabrikbauer_t::baue_hierarchie(karte_t* welt, uint32_t input, fabrik_t* factory, spieler_t* owner) {
    const fabrik_lieferant_besch_t* const wanted = factory->get_besch()->get_supplier(input);
    if (count_producers(welt->get_timeline_month(), wanted->get_good()) == 0) {
        dbg->error("fabrikbauer_t::baue_hierarchie()", "No producer for %s found, chain uncomplete!",
                   wanted->get_good()->get_name());
        return 0;
    }
    supplier_search_t search(welt, factory, wanted);
    // Existing producers come first because they lower the demand that new ones have to meet.
    // cross_connect() must be last, as it joins the producers noted by the first step with those
    // built by the second. The answer counts new factories only.
    search.use_existing_producers();
    const int count = search.build_producers(owner);
    search.cross_connect();
    return count;
}

int fabrikbauer_t::build_factory_with_chain(karte_t* welt, koord supplied, const fabrik_besch_t* desc, int rotation,
                                            koord3d& pos, spieler_t* owner, uint32_t max_inputs) {
    if (desc == nullptr || (desc->get_placement() == factory_placement_t::CITY && welt->get_cities().empty())) {
        return 0;
    }
    if (supplied.is_valid()) {
        // For a supplier the world is not turned: the searches still running further out hold
        // squares that would no longer fit.
        return build_with_suppliers(welt, supplied, desc, rotation, pos, owner, max_inputs);
    }

    const koord size = desc->get_building()->get_size(rotation);
    const saveable_rotation_t turn(welt, desc, pos, size);
    // The building keeps its layout, so in a turned world it may cover squares that nobody has looked at.
    if (turn.has_turned() && desc->get_placement() != factory_placement_t::CITY &&
        !(is_at_sea(desc) ? welt->is_water_area(pos.get_2d(), size)
                          : welt->is_area_buildable(pos.get_2d(), size.x, size.y, ALL_CLIMATES))) {
        // The destructor of `turn` brings the world back on this path too.
        return 0;
    }
    const int count = build_with_suppliers(welt, supplied, desc, rotation, pos, owner, max_inputs);
    minimap_size_changed();
    frame_interrupt_check();
    return count;
}

int fabrikbauer_t::increase_industry_density(karte_t* welt, bool announce) {
    const auto& factories = welt->get_factories();
    // Takes the first factory in the list that makes no product. Only this one is considered for
    // an extension; if that fails, a new chain is started.
    const auto newest_consumer = std::find_if(factories.begin(), factories.end(), [](const fabrik_t* factory) {
        return factory->get_besch()->get_product_count() == 0;
    });
    if (newest_consumer != factories.end()) {
        fabrik_t* const consumer = *newest_consumer;
        // Tests whether there is an answer, not whether it is above 0. An input supplied by
        // existing producers alone ends the call with 0, and no new chain is started.
        if (const std::optional<int> count = extend_chain(welt, consumer)) {
            if (announce) {
                announce_chain(welt, "Factory chain extended\nfor %s near\n%s built with\n%i factories.", consumer,
                               *count);
            }
            minimap_invalidate();
            return *count;
        }
    }

    koord3d site;
    // If no power plant can be placed, the count stays 0 and an ordinary consumer is tried
    // instead.
    int count = needs_power_plant(welt) ? start_chain(welt, true, site) : 0;
    if (count == 0) {
        count = start_chain(welt, false, site);
    }
    if (count == 0) {
        dbg->warning("fabrikbauer_t::increase_industry_density()",
                     "No suitable city industry found => pak missing something?");
    } else if (announce) {
        announce_chain(welt, "New factory chain\nfor %s near\n%s built with\n%i factories.",
                       fabrik_t::get_fab(welt, site.get_2d()), count);
    }
    return count;
}
