/*
 * Models power lines, transformers and the nets they form. A line in place runs
 * laden_abschliessen, which first floods one net over the lines reachable through get_neighbours,
 * then works out connections and image from the neighbours that share this net. The list of lines
 * in a net mirrors the net pointers of the lines, and set_net changes both together. Removing a
 * line splits its net by flooding again from the neighbours. Transformers add a factory and a sync
 * step: pumpe_t supplies the factory's power to the net, senke_t withdraws what its factory wants
 * and books revenue at intervals.
 */
#include "map/dings/leitung.h"

#include <utility>
#include <vector>

#include "besch/skinverwaltung.h"
#include "besch/weg_besch.h"
#include "construction/bauer/wegbauer.h"
#include "economy/krvfab.h"
#include "economy/player/spieler.h"
#include "foundation/dataobj/loadsave.h"
#include "foundation/dataobj/translator.h"
#include "foundation/utils/log.h"
#include "foundation/utils/text_buffer.h"
#include "map/dings/gebaeude.h"
#include "map/powernet.h"
#include "world/krvworld.h"

namespace {

/// Power lines have no diagonals. Their description keeps four straight pieces without a pylon in that list instead.
enum span_t : ribi_t {
    OVER_WAY_NORTH_SOUTH = RIBI_NORTH_EAST,
    OVER_WAY_EAST_WEST = RIBI_SOUTH_EAST,
    FREE_SPAN_NORTH_SOUTH = RIBI_NORTH_WEST,
    FREE_SPAN_EAST_WEST = RIBI_SOUTH_WEST,
};

/// Null under a pak set without power lines.
const weg_besch_t* line_besch() {
    return wegbauer_t::get_default_desc(waytype_t::POWERLINE);
}

money_t line_maintenance() {
    return line_besch() ? line_besch()->get_maintenance() : 0;
}

// Needs a description. calc_image checks for one first, and turned_image runs only for a plain
// line that already has an image.
image_id_t span_image(span_t span) {
    return line_besch()->get_diagonal_image_nr(span, false);
}

powernet_t* new_net(karte_t& welt) {
    auto* net = new powernet_t;
    welt.register_sync_object(net);
    return net;
}

} // namespace

fabrik_t* leitung_t::find_factory_next_to(koord pos) {
    for (const koord step : koord::nsow) {
        const grund_t* ground = welt->top_ground_at(pos + step);
        if (const gebaeude_t* building = ground ? ground->find<gebaeude_t>() : nullptr;
            building && building->get_fab()) {
            return building->get_fab();
        }
    }
    return nullptr;
}

leitung_t::leitung_t(karte_t* welt, koord3d pos, spieler_t* owner) : ding_t(welt, pos) {
    set_owner(owner);
}

leitung_t::leitung_t(karte_t* welt, loadsave_t& file) : ding_t(welt) {
    leitung_t::rdwr(file);
}

leitung_t::~leitung_t() {
    mark_image_dirty(image);
    if (net) {
        // The line must be off the ground before the split, or the floods from its neighbours
        // would find it and run through it. A line that was never joined has no net to split.
        leave_ground();
        set_net(nullptr);
        split_net();
    }
    if (maintenance_booked) {
        change_owner_maintenance(-line_maintenance());
    }
}

/// The first neighbour keeps the net. The others get new ones, which flow together again where they still meet.
void leitung_t::split_net() {
    const neighbours_t neighbours = get_neighbours();
    bool is_first = true;
    for (leitung_t* neighbour : neighbours) {
        // The exchange is reached only for a neighbour that exists, so an empty side does not use
        // up the place of the first.
        if (neighbour && !std::exchange(is_first, false)) {
            neighbour->replace_net(new_net(*welt));
        }
    }
    // This waits until all nets are settled, because connect_neighbours compares them. It also
    // rebuilds each neighbour's ribi and so drops the side towards the removed line.
    for (leitung_t* neighbour : neighbours) {
        if (neighbour) {
            neighbour->connect_neighbours();
        }
    }
}

void leitung_t::set_net(powernet_t* new_net) {
    if (net) {
        net->lines.erase(this);
    }
    net = new_net;
    if (net) {
        net->lines.insert(this);
    }
}

leitung_t::neighbours_t leitung_t::get_neighbours() const {
    neighbours_t neighbours{};
    const grund_t* ground = get_ground();
    for (size_t side = 0; ground && side < neighbours.size(); ++side) {
        const grund_t* next = ground->get_neighbour(waytype_t::INVALID, koord::nsow[side]);
        leitung_t* line = next ? next->find_power_line() : nullptr;
        // The rule is seen from this line: a player's line finds a public one beside it, but the
        // public line does not find the player's. The index of a side matches koord::nsow and
        // ribi_nsow.
        if (line && (line->get_owner_nr() == get_owner_nr() || get_owner_nr() == PLAYER_NOBODY ||
                     line->get_owner_nr() == PLAYER_PUBLIC)) {
            neighbours[side] = line;
        }
    }
    return neighbours;
}

// Floods with a stack of its own instead of recursion. Lines that already have the new net are not
// visited again, which ends the walk on a ring. It also means that nothing behind such a line is
// reached through it.
void leitung_t::replace_net(powernet_t* new_net) {
    set_net(new_net);
    std::vector<const leitung_t*> open{this};
    while (!open.empty()) {
        const neighbours_t neighbours = open.back()->get_neighbours();
        open.pop_back();
        for (leitung_t* neighbour : neighbours) {
            if (neighbour && neighbour->net != new_net) {
                neighbour->set_net(new_net);
                open.push_back(neighbour);
            }
        }
    }
}

// The line's own net wins, then the first one found at a neighbour. Between net 1 in the north and
// net 2 in the south a new line takes net 1, and the flood turns the southern lines over to it.
// Neighbours still without a net, as during loading, are passed over in the choice but flooded as
// well.
void leitung_t::join_nets() {
    powernet_t* chosen = net;
    for (const leitung_t* neighbour : get_neighbours()) {
        if (!chosen && neighbour) {
            chosen = neighbour->net;
        }
    }
    replace_net(chosen ? chosen : new_net(*welt));
}

// Run this after join_nets, since a side counts only when both nets are the same. The line's own
// ribi is rebuilt from nothing, but a neighbour only gains a bit. A neighbour that lost a
// connection therefore needs a call of its own, as in split_net.
void leitung_t::connect_neighbours() {
    ribi = RIBI_NONE;
    const neighbours_t neighbours = get_neighbours();
    for (size_t side = 0; side < neighbours.size(); ++side) {
        if (leitung_t* neighbour = neighbours[side]; neighbour && neighbour->net == net) {
            ribi |= ribi_nsow[side];
            neighbour->ribi |= ribi_backward[ribi_nsow[side]];
            neighbour->calc_image();
        }
    }
    set_flag(DIRTY);
    calc_image();
}

void leitung_t::set_image(image_id_t new_image) {
    // The old image is marked before it is replaced, so that its area is redrawn too. Transformers
    // come here in their sync steps, mostly without a change.
    if (new_image != image) {
        mark_image_dirty(image);
        image = new_image;
        set_flag(DIRTY);
    }
}

void leitung_t::calc_image() {
    const grund_t* ground = get_ground();
    if (!ground) {
        return;
    }
    const weg_besch_t* besch = line_besch();
    // Pylons stand on alternate squares of a straight line: at (3,4) the sum 7 is odd and the
    // cable hangs free, at (3,5) there is a pylon.
    const bool is_between_pylons = (get_pos().x + get_pos().y) % 2 != 0;
    if (!besch || ground->is_bridge()) {
        set_image(NO_IMAGE);
    } else if (ground->get_way_slope() != SLOPE_FLAT) {
        set_image(besch->get_slope_image_nr(ground->get_way_slope(), false));
    } else if (const weg_t* way = ground->get_way_nr(0)) {
        // The line crosses the way, so a way running east-west gets the north-south piece.
        set_image(span_image(ribi_is_east_west(way->get_ribi()) ? OVER_WAY_NORTH_SOUTH : OVER_WAY_EAST_WEST));
    } else if (is_between_pylons && (ribi == RIBI_NORTH_SOUTH || ribi == RIBI_EAST_WEST)) {
        set_image(span_image(ribi == RIBI_NORTH_SOUTH ? FREE_SPAN_NORTH_SOUTH : FREE_SPAN_EAST_WEST));
    } else {
        set_image(besch->get_image_nr(ribi, false));
    }
}

void leitung_t::rotate90() {
    ding_t::rotate90();
    const ribi_t old_ribi = std::exchange(ribi, ribi_rotate90(ribi));
    // A transformer's image comes from a skin and does not turn.
    if (image != NO_IMAGE && get_typ() == typ::POWER_LINE) {
        image = turned_image(old_ribi);
    }
}

/// The grounds cannot be asked while the map turns, so the new image follows from the old one.
image_id_t leitung_t::turned_image(ribi_t old_ribi) const {
    const weg_besch_t* besch = line_besch();
    for (const slope_t slope : {SLOPE_NORTH, SLOPE_EAST, SLOPE_SOUTH, SLOPE_WEST}) {
        if (image == besch->get_slope_image_nr(slope, false)) {
            return besch->get_slope_image_nr(slope_rotate90(slope), false);
        }
    }
    if (image == besch->get_image_nr(old_ribi, false)) {
        return besch->get_image_nr(ribi, false);
    }
    // Slopes and ordinary pieces are done, so a span is left. A free span running north-south
    // becomes the east-west one, and a piece over a way stays one over a way. The ribi has already
    // turned, hence the old one is asked.
    if (ribi_is_north_south(old_ribi)) {
        return span_image(image == span_image(OVER_WAY_NORTH_SOUTH) ? OVER_WAY_EAST_WEST : FREE_SPAN_EAST_WEST);
    }
    return span_image(image == span_image(OVER_WAY_EAST_WEST) ? OVER_WAY_NORTH_SOUTH : FREE_SPAN_NORTH_SOUTH);
}

void leitung_t::cleanup(spieler_t* player) {
    if (const weg_besch_t* besch = line_besch()) {
        charge(player, besch->get_price() / -2);
    }
}

void leitung_t::laden_abschliessen() {
    KRV_ASSERT(get_ground());
    join_nets();
    connect_neighbours();
    // The flag keeps a second call from booking again, and tells the destructor whether there is
    // anything to take back.
    if (!std::exchange(maintenance_booked, true)) {
        change_owner_maintenance(line_maintenance());
    }
}

void leitung_t::append_power(text_buffer_t& buf) const {
    buf.printf("%s: %d", translator::translate("Power"), net ? net->get_history_average() : 0);
}

void leitung_t::append_net(text_buffer_t& buf) const {
    buf.append(translator::translate("\nNet: "));
    buf.append(net ? net->get_id() : 0);
}

void leitung_t::info_text(text_buffer_t& buf) const {
    append_power(buf);
    append_net(buf);
}

void leitung_t::rdwr(loadsave_t& file) {
    xml_tag_t tag(file, "leitung_t");
    ding_t::rdwr(file);
    // Never read back. A constant keeps the files of equal games equal.
    int32_t net_identifier = 0;
    file.rdwr_i32(net_identifier);
}

transformer_t::transformer_t(spieler_t* owner, karte_t* welt, koord3d pos) : leitung_t(welt, pos, owner) {
    all_transformers.insert(this);
    // The public player pays for this, too.
    if (const money_t cost = welt->get_settings().cost_transformer; cost != 0) {
        owner->add_to_account(cost, COST_CONSTRUCTION);
        owner->show_money_text(pos.get_2d(), cost);
    }
}

// A loaded transformer is not paid for again, but must be in the set for forget_factory to reach
// it.
transformer_t::transformer_t(karte_t* welt, loadsave_t& file) : leitung_t(welt, file) {
    all_transformers.insert(this);
}

transformer_t::~transformer_t() {
    all_transformers.erase(this);
    if (is_working) {
        change_owner_maintenance(welt->get_settings().cost_maintain_transformer);
    }
}

void transformer_t::forget_factory(const fabrik_t* factory) {
    for (transformer_t* transformer : all_transformers) {
        if (transformer->fab == factory) {
            // With the pointer cleared, neither the next sync step nor the destructor touches the
            // destroyed factory.
            transformer->fab = nullptr;
        }
    }
}

void transformer_t::show_activity(bool active) {
    const bool is_feeder = get_typ() == typ::POWER_FEEDER;
    set_image(skin_image(is_feeder ? skinverwaltung_t::power_source : skinverwaltung_t::power_dest, active ? 1 : 0));
}

void transformer_t::laden_abschliessen() {
    // The base class goes first because the sync steps use get_net() without a check. A factory
    // given through set_fab is kept; otherwise the four adjoining squares are searched.
    leitung_t::laden_abschliessen();
    if (!std::exchange(is_working, true)) {
        change_owner_maintenance(-welt->get_settings().cost_maintain_transformer);
    }
    if (!fab) {
        fab = find_factory_next_to(get_pos().get_2d());
    }
    welt->register_sync_object(this);
}

pumpe_t::~pumpe_t() {
    if (fab) {
        // Halves the factor but stops at the normal one: four times normal becomes twice normal,
        // and normal stays as it is.
        fab->set_production_factor(std::max(fab->get_production_factor() / 2, fabrik_t::NORMAL_PRODUCTION_FACTOR));
    }
}

bool pumpe_t::sync_step(uint32_t /*delta_ms*/) {
    if (!fab) {
        return false;
    }
    if (fab->is_currently_producing()) {
        get_net()->supply_power(fab->get_power());
        // Cleared once handed over, so that the same power is not supplied again in the next step.
        fab->set_power(0);
    }
    show_activity(fab->is_currently_producing());
    return true;
}

senke_t::~senke_t() {
    if (fab) {
        fab->set_production_factor(fabrik_t::NORMAL_PRODUCTION_FACTOR);
    }
}

bool senke_t::sync_step(uint32_t delta_ms) {
    constexpr uint32_t WANTED_PER_BOOKING = 4096000;
    if (!fab) {
        return false;
    }
    const uint32_t wanted = fab->get_base_production() * delta_ms;
    const uint32_t got = fab->is_currently_producing() ? get_net()->withdraw_power(wanted) : 0;
    fab->add_power(got);
    // More than half of the demand must be met: of 5000 wanted, 2500 still shows the idle image
    // and 2501 the active one.
    show_activity(got > wanted / 2);

    wanted_sum += wanted;
    supplied_sum += got;
    // Small amounts are gathered before booking. With 5000 wanted in each step, the sum passes the
    // limit at the 820th step.
    if (wanted_sum > WANTED_PER_BOOKING) {
        book_revenue();
    }
    return true;
}

void senke_t::book_revenue() {
    const money_t revenue = supplied_sum >> powernet_t::POWER_SHIFT;
    if (spieler_t* owner = get_owner(); owner && revenue != 0) {
        owner->add_to_account(revenue, COST_POWERLINES);
        owner->add_to_account(revenue, COST_REVENUE);
        // Booked twice but earned once. Two texts on one square in one step would add up to twice the sum.
        owner->show_money_text(get_pos().get_2d(), revenue);
    }
    // The sums start afresh even when nothing was booked. wanted_sum restarts at 1 because
    // info_text divides by it.
    supplied_sum = 0;
    wanted_sum = 1;
}

void senke_t::info_text(text_buffer_t& buf) const {
    // Widened to 64 bits before multiplying. 3000000 supplied of 4000000 wanted gives 75; a new
    // senke_t, with both sums at 1, shows 100.
    const uint64_t percent = (uint64_t{supplied_sum} * 200 + 1) / (uint64_t{wanted_sum} * 2);
    append_power(buf);
    buf.printf("\n%s: ", translator::translate("Available"));
    buf.append(percent);
    append_net(buf);
}
