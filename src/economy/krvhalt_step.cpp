/*
 * Keeps the halts' connections and waiting goods in line with the schedules, a little in each
 * world step, and closes the month. step_halts visits the halts from a remembered position until
 * the budget is spent. In step, a changed schedule counter makes a halt rebuild its connection
 * lists; on a later visit its waiting packets are routed again with them, which may take several
 * world steps. connection_builder_t does the rebuild: it walks lines and convoys, records the
 * stops they reach and turns the records into the lists.
 */
#include <algorithm>
#include <bitset>
#include <span>

#include "besch/vehikel_besch.h"
#include "besch/ware_besch.h"
#include "display/colors.h"
#include "economy/krvfab.h"
#include "economy/krvhalt.h"
#include "economy/player/spieler.h"
#include "economy/square_range.h"
#include "foundation/dataobj/translator.h"
#include "transport/krvconvoi.h"
#include "transport/krvline.h"
#include "transport/vehicle/vehikel.h"
#include "world/interrupt.h"
#include "world/krvworld.h"

namespace {

/// The work that all halts together may do in one world step; routing one packet is one unit.
constexpr int16_t STEP_BUDGET = 128;
// The fixed part of a rebuild's price. One unit is added for each full 256 schedule entries
// walked, so 1000 entries cost 2 + 3 = 5 units.
constexpr int REBUILD_COST = 2;
constexpr uint32_t SCHEDULE_ENTRIES_PER_UNIT = 256;

constexpr unsigned DEFAULT_WEIGHT_PER_HALT = 5;

/// Players steer their goods by beginning a line's name with "[1]" (preferred) to "[9]" (avoided).
unsigned weight_per_halt(std::string_view line_name) {
    // A name such as "[3] coal" gives 3. "[0]", "[12]" or a prefix behind a space does not count
    // and gives 5.
    const bool has_prefix = line_name.size() >= 3 && line_name[0] == '[' && line_name[1] >= '1' &&
                            line_name[1] <= '9' && line_name[2] == ']';
    return has_prefix ? line_name[1] - '0' : DEFAULT_WEIGHT_PER_HALT;
}

} // namespace

/// Gathers what the schedules reach from one halt and turns that into its connection lists. Lives for one rebuild.
class haltestelle_t::connection_builder_t {
public:
    explicit connection_builder_t(haltestelle_t& halt) : halt(halt), surroundings(surroundings_of(halt)) {}

    void add_line(const krvline_t& line);
    void add_convoy(const convoi_t& cnv);
    void build_tables();

    uint32_t get_entries_walked() const { return entries_walked; }

private:
    struct record_t {
        halthandle_t stop;
        uint8_t hops;
        uint8_t catg;
        uint8_t weight;
    };

    static square_range_t surroundings_of(const haltestelle_t& halt);
    bool may_call(const spieler_t* player) const { return player == halt.owner || halt.is_public(); }
    size_t first_call(const schedule_t& schedule, const spieler_t* player) const;
    void walk(const schedule_t& schedule, const spieler_t* player, std::span<const uint8_t> catgs, unsigned factor);
    bool add_record(halthandle_t stop, uint8_t hops, uint8_t catg, unsigned weight);
    void connect(const record_t& record);

    haltestelle_t& halt;
    /// Every halt looks through every convoy's schedule; this spares it a visit to the map for nearly all entries.
    const square_range_t surroundings;
    std::vector<record_t> records;
    uint32_t entries_walked = 0;
};

/// Takes in every square that can count as a stop here: for ships, that is the catchment and the factories in reach.
square_range_t haltestelle_t::connection_builder_t::surroundings_of(const haltestelle_t& halt) {
    // The area may be too large but must not be too small: first_call passes over entries outside
    // it without asking the map, so a stop missing here would go unseen.
    square_range_t area = square_range_t::around(halt.init_pos, 0);
    for (const tile_t& tile : halt.tiles) {
        area.extend(square_range_t::around(tile.grund->get_pos().get_2d(), welt->get_settings().station_coverage));
    }
    for (const fabrik_t* factory : halt.fab_list) {
        area.extend(square_range_t::around(factory->get_pos().get_2d(), 0));
    }
    return area;
}

void haltestelle_t::connection_builder_t::add_line(const krvline_t& line) {
    if (line.get_convoy_count() > 0 && may_call(line.get_owner())) {
        walk(*line.get_schedule(), line.get_owner(), line.get_goods_categories(), weight_per_halt(line.get_name()));
    }
}

void haltestelle_t::connection_builder_t::add_convoy(const convoi_t& cnv) {
    const schedule_t* schedule = cnv.get_schedule();
    // A convoy with a line is covered by that line. One that never stops here is dropped before
    // its vehicles are looked at.
    if (cnv.get_line().is_bound() || !may_call(cnv.get_owner()) || schedule == nullptr ||
        first_call(*schedule, cnv.get_owner()) == schedule->get_count()) {
        return;
    }
    vector_tpl<uint8_t> catgs;
    for (const auto& vehicle : cnv.get_vehicles()) {
        const ware_besch_t* good = vehicle->get_besch()->get_good();
        if (vehicle->carries_goods() && halt.accepts(good)) {
            catgs.append_unique(good->get_catg_index());
        }
    }
    if (!catgs.empty()) {
        walk(*schedule, cnv.get_owner(), {catgs.begin(), catgs.end()}, DEFAULT_WEIGHT_PER_HALT);
    }
}

/// The number of entries when the schedule never stops here.
size_t haltestelle_t::connection_builder_t::first_call(const schedule_t& schedule, const spieler_t* player) const {
    const auto entries = schedule.get_entries();
    const auto is_here = [&](const schedule_entry_t& entry) {
        return surroundings.contains(entry.pos.get_2d()) && halt_at(welt, entry.pos, player) == halt.self;
    };
    return std::ranges::find_if(entries, is_here) - entries.begin();
}

void haltestelle_t::connection_builder_t::walk(const schedule_t& schedule, const spieler_t* player,
                                               std::span<const uint8_t> catgs, unsigned factor) {
    frame_interrupt_check();
    const auto entries = schedule.get_entries();
    const size_t start = first_call(schedule, player);

    std::bitset<UINT8_MAX + 1> found_new;
    uint8_t hops = 0;
    // Starts behind this halt and goes round once, so the stops come in the order of travel. With
    // four entries and a start of 2, entries 3, 0 and 1 are looked at.
    for (size_t i = 1; i < entries.size(); ++i) {
        const halthandle_t stop = halt_at(welt, entries[(start + i) % entries.size()].pos, player);
        if (stop == halt.self) {
            // Goods can also board at this later call, so the count begins again. The schedule
            // here, B, C, here, D puts D at one hop, not at three or more.
            hops = 0;
        } else if (stop.is_bound()) {
            ++hops;
            for (const uint8_t catg : catgs) {
                if ((stop->served_kinds & served_kind_of(catg)) != 0 && add_record(stop, hops, catg, hops * factor)) {
                    found_new.set(catg);
                }
            }
        }
    }

    for (const uint8_t catg : catgs) {
        uint8_t& transfer_count = halt.categories[catg].transfer_count;
        // A schedule adds at most one per category, and only when it brought a new record. The
        // count stays at 255 instead of wrapping to 0.
        if (found_new[catg] && transfer_count < UINT8_MAX) {
            ++transfer_count;
        }
    }
    entries_walked += entries.size();
}

/// False when the stop is known to be reached at least as quickly. Weights wrap at eight bits.
bool haltestelle_t::connection_builder_t::add_record(halthandle_t stop, uint8_t hops, uint8_t catg, unsigned weight) {
    for (record_t& record : records) {
        if (record.stop == stop && record.catg == catg && record.hops <= hops) {
            // A lower weight is taken over while the hop count stays. If a stop is known at 2 hops
            // with weight 10, a line of factor 1 that needs 3 hops lowers the weight to 3 and adds
            // no record. A way with fewer hops than any known one becomes a second record, which
            // connect joins later.
            if (record.weight > weight) {
                record.weight = static_cast<uint8_t>(weight);
            }
            return false;
        }
    }
    records.push_back({stop, hops, catg, static_cast<uint8_t>(weight)});
    return true;
}

void haltestelle_t::connection_builder_t::build_tables() {
    // Nearer halts come first. The order within a level breaks ties in the route search.
    size_t first_open = 0;
    for (unsigned level = 1; first_open < records.size(); ++level) {
        for (size_t i = first_open; i < records.size(); ++i) {
            if (records[i].hops == level) {
                connect(records[i]);
                // The first open record fills the gap; this level has looked at it already, so
                // none is missed. With hops 2, 1, 3, level 1 takes the middle record, moves the 2
                // into its place and leaves index 0 behind as finished.
                records[i] = records[first_open++];
            }
        }
    }
}

void haltestelle_t::connection_builder_t::connect(const record_t& record) {
    category_t& category = halt.categories[record.catg];
    const size_t index = std::ranges::find(category.connections, record.stop) - category.connections.begin();
    if (index == category.connections.size()) {
        category.connections.push_back(record.stop);
        category.connection_hops.push_back(record.hops);
        category.connection_weights.push_back(record.weight);
        // A connected category has a waiting list even when nothing waits. drop_arrived_packets
        // keeps to this and removes an empty list only if there are no connections.
        if (!category.waiting) {
            category.waiting.emplace();
        }
    } else if (category.connection_weights[index] > record.weight) {
        // Records arrive by rising hops, so a later one for the same stop is never nearer but may
        // be lighter. The stop keeps its place in the order.
        category.connection_hops[index] = record.hops;
        category.connection_weights[index] = record.weight;
    }
}

uint32_t haltestelle_t::collect_served_halts() {
    for (category_t& category : categories) {
        category.connections.clear();
        category.connection_hops.clear();
        category.connection_weights.clear();
        category.transfer_count = 0;
    }
    // Taken before the schedules are walked. If one changes meanwhile, the stamp is already out of
    // date and step rebuilds again.
    connections_stamp = welt->get_schedule_change_counter();
    freight_text_dirty = true;
    // A rerouting under way relied on the old lists, so it starts again from the first category.
    reroute_catg = NO_REROUTING;

    // A sync step may run between two schedules, so the lists are walked by index.
    connection_builder_t builder(*this);
    for (size_t i = 0; i < serving_lines.size(); ++i) {
        if (serving_lines[i].is_bound()) {
            builder.add_line(*serving_lines[i]);
        }
    }
    for (uint32_t i = 0; i < welt->get_convoys().get_count(); ++i) {
        builder.add_convoy(*welt->get_convoys()[i]);
    }
    builder.build_tables();
    return builder.get_entries_walked();
}

bool haltestelle_t::is_connected(halthandle_t halt, uint8_t catg) const {
    return std::ranges::find(get_connections(catg), halt) != get_connections(catg).end();
}

/// A change of the catchment may have brought waiting goods to their target.
void haltestelle_t::drop_arrived_packets(category_t& category) {
    std::vector<ware_t>& waiting = *category.waiting;
    std::ranges::reverse(waiting);
    // The predicate also delivers the goods. erase_if asks it exactly once for each packet, so
    // nothing is delivered twice.
    std::erase_if(waiting, [this](const ware_t& packet) {
        const bool arrived = packet.menge > 0 && covers(packet.target_pos);
        if (arrived) {
            deliver_to_factory(packet);
        }
        return arrived || packet.menge == 0;
    });
    if (waiting.empty() && category.connections.empty()) {
        category.waiting.reset();
    }
}

// reroute_catg and reroute_index keep the place between calls. False means that the budget ran out
// and the next call goes on from there; the stamp is set only after the last category.
bool haltestelle_t::route_waiting_again(int16_t& budget) {
    if (reroute_catg == NO_REROUTING) {
        reroute_catg = 0;
        reroute_index = 0;
    }
    for (; reroute_catg < categories.size(); ++reroute_catg, reroute_index = 0) {
        category_t& category = categories[reroute_catg];
        // Left out when resuming further down a list, because it reverses and shortens the list
        // and the index would then point at another packet.
        if (category.waiting && reroute_index == 0) {
            drop_arrived_packets(category);
        }
        while (category.waiting && reroute_index < category.waiting->size()) {
            const auto packet = category.waiting->begin() + reroute_index;
            if (plan_goods_route(*packet) == goods_route_t::NO_ROUTE) {
                // The next packet moves into this place, so the index stays as it is.
                category.waiting->erase(packet);
            } else {
                ++reroute_index;
            }
            if (--budget <= 0) {
                return false;
            }
        }
    }
    freight_text_dirty = true;
    reroute_catg = NO_REROUTING;
    reroute_stamp = welt->get_schedule_change_counter();
    return true;
}

bool haltestelle_t::step(int16_t& budget) {
    const uint8_t counter = welt->get_schedule_change_counter();
    if (connections_stamp != counter) {
        // Rerouting waits for the next visit, as the rebuild is this visit's whole work. The sum
        // is formed in unsigned numbers and the cast restores the sign: a budget of 1 less 2
        // becomes -1, which ends the loop in step_halts.
        budget = static_cast<int16_t>(budget - REBUILD_COST - collect_served_halts() / SCHEDULE_ENTRIES_PER_UNIT);
    } else if (reroute_stamp != counter) {
        if (!route_waiting_again(budget)) {
            return false;
        }
    } else {
        // With nothing to do, the halts take turns: one refreshes its status in each world step.
        budget = 0;
    }
    update_status();
    return true;
}

void haltestelle_t::step_halts() {
    if (step_position >= alle_haltestellen.get_count()) {
        step_position = 0;
        return;
    }
    int16_t budget = STEP_BUDGET;
    // Iterator and position move on together. A halt that is not finished leaves by the return
    // below without moving the position, so the next world step continues with it.
    for (auto halt = std::next(alle_haltestellen.begin(), step_position); budget > 0; ++halt, ++step_position) {
        if (halt == alle_haltestellen.end()) {
            step_position = 0;
            return;
        }
        if (!(*halt)->step(budget)) {
            return;
        }
    }
}

void haltestelle_t::new_month() {
    // Goes by the colour last set, since the status is not refreshed here. Halts of other players
    // stay silent.
    if (owner != nullptr && owner == welt->get_active_player() && status_colour == COLOR_RED) {
        welt->get_news().post_message(message_t::NEWS_HALT_FULL, translator::format("!0_STATION_CROWDED", get_name()),
                                      init_pos, owner->get_message_color());
    }
    served_kinds &= ~FULL_FOR_FACTORY;
    happy_count = 0;
    no_route_count = 0;
    unhappy_count = 0;
    history.roll();
}
