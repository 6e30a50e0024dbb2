/*
 * Reads a scenario's goal, describes it and measures how far a player has come towards it. init()
 * fills the type, the size of the goal and its targets, and the other methods choose their way by
 * the type. For the supply goal, the walk goes from the target factory back through its suppliers
 * and counts filled stores; the other goals look at one player. The targets are plain pointers
 * into the world, so the world must report their end through forget_city() and forget_factory().
 * In a saved game they are replaced by an index and a position.
 */
#include "world/scenario.h"

#include <algorithm>

#include "economy/krvcity.h"
#include "economy/krvfab.h"
#include "economy/player/spieler.h"
#include "foundation/dataobj/loadsave.h"
#include "foundation/dataobj/tabfile.h"
#include "foundation/dataobj/translator.h"
#include "foundation/utils/krvstring.h"
#include "foundation/utils/log.h"
#include "transport/krvconvoi.h"
#include "transport/vehicle/vehikel.h"
#include "world/krvworld.h"

namespace {

constexpr int32_t COMPLETE = 100;
/// The share of the goal "headquarter and trains" that the headquarters stands for.
constexpr int32_t HEADQUARTER_PERCENT = 10;

int64_t count_profitable_trains(const karte_t& welt, const spieler_t& player) {
    return std::ranges::count_if(welt.get_convoys(), [&](convoihandle_t cnv) {
        // Trains in a depot or without profit this year do not count, nor does a convoy without
        // vehicles, whose front() is null.
        return cnv->get_owner() == &player && cnv->get_jahresgewinn() > 0 && !cnv->in_depot() &&
               cnv->front() != nullptr && cnv->front()->get_waytype() == waytype_t::TRACK;
    });
}

int32_t capped_percent(int64_t percent) {
    // Only the upper end is cut to a meaningful limit, so a negative account gives a negative
    // percentage. The lower bound just keeps the cast in range.
    return static_cast<int32_t>(std::clamp<int64_t>(percent, INT32_MIN, COMPLETE));
}

} // namespace

struct scenario_t::store_count_t {
    int32_t supplied = 0;
    int32_t total = 0;

    void add(const std::vector<factory_stock_t>& stores) {
        for (const factory_stock_t& store : stores) {
            ++total;
            // The comparison adds 1 or 0: a store counts as supplied when it is more than half of
            // UNIT, and exactly half is not enough.
            supplied += store.amount > factory_stock_t::UNIT / 2;
        }
    }
};

void scenario_t::init(const std::string& file_name, karte_t* world) {
    *this = scenario_t(world);
    // The empty name is how a won scenario ends, which is no error.
    if (file_name.empty()) {
        return;
    }
    tab_reader_t file;
    if (!file.open(file_name)) {
        dbg->error("scenario_t::scenario_t()", "Can't read %s", (file_name + ".tab").c_str());
        return;
    }
    tab_record_t keys;
    file.read(keys);
    savegame_name = keys.get_string("savegame");
    type = static_cast<scenario_type_t>(keys.get_int("type", 0));
    factor = keys.get_int64("factor", 1);
    // Listing a scenario needs only the values read so far. The targets below have to be looked up
    // in a world.
    if (welt == nullptr) {
        return;
    }
    const std::string_view city_name = keys.get_string("cityname");
    for (const stadt_t* city : welt->get_cities()) {
        if (!city_name.empty() && city_name == city->get_name()) {
            target_city = city;
        }
    }
    if (const std::vector<int32_t> pos = keys.get_ints("factorypos"); pos.size() == 2) {
        target_factory = fabrik_t::get_fab(welt, koord(pos[0], pos[1]));
    }
}

std::string scenario_t::get_goal_text() const {
    switch (type) {
    case scenario_type_t::SUPPLY_FACTORY:
        // There is no target when the scenario was read without a world, or when no factory was
        // found at the position.
        if (target_factory == nullptr) {
            return translator::translate("Connect factory");
        }
        return translator::format("Supply %s at (%i,%i)", target_factory->get_name(), target_factory->get_pos().x,
                                  target_factory->get_pos().y);
    case scenario_type_t::REACH_ACCOUNT:
        return translator::format("Account above %s", money_to_text(static_cast<double>(factor)));
    case scenario_type_t::HEADQUARTER_AND_TRAINS:
        return translator::format("Headquarter and %li trains", factor);
    case scenario_type_t::TRANSPORT_PASSENGERS:
        return translator::format("Transport %li passengers", factor);
    default:
        return "";
    }
}

int32_t scenario_t::completion_percent(int player_number) const {
    // This goal belongs to the factory, not to a player, so it is handled before the player is
    // looked up.
    if (type == scenario_type_t::SUPPLY_FACTORY) {
        return supply_percent();
    }
    const spieler_t* player = welt != nullptr ? welt->get_player(player_number % PLAYER_SLOTS) : nullptr;
    if (player == nullptr || factor == 0) {
        return 0;
    }
    switch (type) {
    // With a cash value of 250000, which is 2500.00, and a factor of 10000, the quotient is 25
    // percent.
    case scenario_type_t::REACH_ACCOUNT:
        // The cash is in hundredths and the factor in whole units, which makes the quotient a percentage.
        return capped_percent(player->get_account_month()[COST_CASH] / factor);
    case scenario_type_t::HEADQUARTER_AND_TRAINS:
        // The trains make up the other 90 percent: 3 of 10 trains give 3 * 90 / 10 = 27, and a
        // headquarters raises that to 37.
        return static_cast<int32_t>(count_profitable_trains(*welt, *player) * (COMPLETE - HEADQUARTER_PERCENT) /
                                    factor) +
               (player->get_hq_pos().is_valid() ? HEADQUARTER_PERCENT : 0);
    case scenario_type_t::TRANSPORT_PASSENGERS:
        return capped_percent(player->get_account_month()[COST_PAX_DELIVERED] * COMPLETE / factor);
    default:
        return 0;
    }
}

int32_t scenario_t::supply_percent() const {
    store_count_t count;
    if (target_factory != nullptr) {
        std::vector<const fabrik_t*> consumers;
        count_supply_chain(*target_factory, count, consumers);
    }
    // Without a target, or with a chain that has no stores to count, the result is 0 and nothing
    // is divided by zero.
    return count.total > 0 ? count.supplied * COMPLETE / count.total : 0;
}

void scenario_t::count_supply_chain(const fabrik_t& factory, store_count_t& count,
                                    std::vector<const fabrik_t*>& consumers) const {
    store_count_t own;
    own.add(factory.get_inputs());
    // A factory without inputs, at the start of a chain, adds no stores of its own, so its output
    // does not weigh in the result.
    if (!factory.get_inputs().empty()) {
        own.add(factory.get_outputs());
    }
    count.supplied += own.supplied;
    count.total += own.total;

    // The list holds only the current path, as the factory is taken off again at the end. A
    // supplier reached over two branches is therefore counted in both, and only a ring is cut.
    consumers.push_back(&factory);
    for (const koord pos : factory.get_suppliers()) {
        const fabrik_t* supplier = fabrik_t::get_fab(welt, pos);
        // Factories may supply each other in a ring.
        if (supplier == nullptr || std::ranges::count(consumers, supplier) > 0) {
            continue;
        }
        // The supplier gets a count of its own, so that its whole chain can be credited at once.
        // If this factory has 1 of 1 stores filled and the chain 1 of 3, the sum is 4 of 4; with 1
        // of 2 filled here, it is 2 of 5.
        store_count_t chain;
        count_supply_chain(*supplier, chain, consumers);
        // What reaches a fully supplied factory must have passed its whole chain.
        count.supplied += own.supplied == own.total ? chain.total : chain.supplied;
        count.total += chain.total;
    }
    consumers.pop_back();
}

void scenario_t::forget_city(const stadt_t* city) {
    if (target_city == city) {
        target_city = nullptr;
    }
}

void scenario_t::forget_factory(const fabrik_t* factory) {
    // Without this the pointer would outlive the factory, and the goal text, the percentage and
    // saving would all read through it. Once cleared, the supply goal stands at 0 percent.
    if (target_factory == factory) {
        target_factory = nullptr;
    }
}

void scenario_t::rdwr(loadsave_t& file) {
    // Needs a world. When loading, its cities and factories must already be in place, because the
    // targets are looked up in them below.
    const weighted_vector_tpl<stadt_t*>& cities = welt->get_cities();
    const auto found = std::ranges::find(cities, target_city);
    int32_t city_index = found != cities.end() ? static_cast<int32_t>(found - cities.begin()) : -1;
    koord factory_pos = target_factory != nullptr ? target_factory->get_pos().get_2d() : koord::invalid;

    file.rdwr_i16(type);
    file.rdwr_i32(city_index);
    file.rdwr_amount(factor);
    factory_pos.rdwr(file);

    if (file.is_loading()) {
        // The cast turns -1, the mark for no city, into the largest unsigned number, so one
        // comparison rejects it along with an index past the end.
        target_city = static_cast<uint32_t>(city_index) < cities.get_count() ? cities[city_index] : nullptr;
        target_factory = fabrik_t::get_fab(welt, factory_pos);
    }
}
