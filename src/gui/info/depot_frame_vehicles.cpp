// The vehicle pictures of the depot window, their coupling markers, and what a click on them does.

#include "gui/info/depot_frame.h"

#include "besch/vehikel_besch.h"
#include "besch/warenbauer.h"
#include "gui/windows.h"
#include "map/boden/grund.h"
#include "transport/krvconvoi.h"
#include "transport/vehicle/vehikel.h"
#include "world/krvworld.h"

#include <algorithm>

namespace {

// These colours carry meaning beyond the display: on_stock_image_clicked reads MARK_REFUSED back
// from a cell to decide whether a click counts.
constexpr color_t MARK_FITS = COLOR_GREEN;
constexpr color_t MARK_OUT_OF_DATE = COLOR_BLUE;
constexpr color_t MARK_REFUSED = COLOR_RED;
constexpr color_t MARK_NEEDS_MORE = COLOR_YELLOW;

/// Null stands for the end of the convoy.
bool may_follow(const vehikel_besch_t* front, const vehikel_besch_t* back) {
    // At most one side may be null. With no front, the question is whether the back vehicle can
    // lead a convoy. With no back, the front vehicle is asked whether it accepts nothing behind
    // it. Between two vehicles both have to agree.
    if (front == nullptr) {
        return back->can_be_first();
    }
    return front->accepts_successor(back) && (back == nullptr || back->accepts_predecessor(front));
}

// A single permitted leader leaves no choice, so it can be added unasked. With none or several the
// result is null, which ends the growth of the unit in on_stock_image_clicked.
const vehikel_besch_t* fixed_leader(const vehikel_besch_t& besch) {
    return besch.get_leader_count() == 1 ? besch.get_leader(0) : nullptr;
}

const vehikel_besch_t* fixed_trailer(const vehikel_besch_t& besch) {
    return besch.get_trailer_count() == 1 ? besch.get_trailer(0) : nullptr;
}

gui_image_list_t::cell_t make_cell(const vehikel_besch_t& besch) {
    return {.subject = &besch, .image = besch.get_picture()};
}

int16_t count_in_stock(const depot_t& depot, const vehikel_besch_t& besch) {
    return static_cast<int16_t>(std::ranges::count(depot.get_vehicles(), &besch, &vehikel_t::get_besch));
}

// Among vehicles bought in the same month the later one in the depot's list wins. Null means that
// none is in stock, and couple then buys one.
vehikel_t* find_newest_vehicle(const depot_t& depot, const vehikel_besch_t* besch) {
    vehikel_t* newest = nullptr;
    for (const auto& vehicle : depot.get_vehicles()) {
        if (vehicle->get_besch() == besch &&
            (newest == nullptr || vehicle->get_purchase_month() >= newest->get_purchase_month())) {
            newest = vehicle.get();
        }
    }
    return newest;
}

// Looks only at the depot's own tile. A tile without ground, or without a way of the depot's type,
// counts as not electrified.
bool is_electrified(const karte_t& welt, const depot_t& depot) {
    const grund_t* const ground = welt.ground_at(depot.get_pos());
    const weg_t* const way = ground != nullptr ? ground->get_way(waytype_on_map(depot.get_waytype())) : nullptr;
    return way != nullptr && way->is_electrified();
}

} // namespace

// Passenger and mail vehicles are sorted by their drive alone, with or without power. Among the
// others, a vehicle that neither pulls nor carries goes to the engines, so the wagon tab holds
// only unpowered vehicles with capacity.
depot_tab_t depot_frame_t::category_of(const vehikel_besch_t& besch) {
    if (besch.get_good() == warenbauer_t::passengers || besch.get_good() == warenbauer_t::mail) {
        return besch.is_electric() ? DEPOT_TAB_ELECTRIC : DEPOT_TAB_PASSENGER;
    }
    return besch.get_power() > 0 || besch.get_capacity() == 0 ? DEPOT_TAB_ENGINES : DEPOT_TAB_WAGONS;
}

// Stock comes first: a type that the depot already holds stays listed even if it is retired or the
// track has no wire. The other rules apply only to types that would have to be bought.
bool depot_frame_t::is_on_offer(const vehikel_besch_t& besch, bool with_obsolete, uint32_t month) const {
    if (count_in_stock(*depot, besch) > 0) {
        return true;
    }
    return (!besch.is_electric() || is_electrified(*welt, *depot)) && !besch.is_future(month) &&
           (with_obsolete || !besch.is_retired(month));
}

// The vehicle at the end where the next one would be coupled, or null for a missing or empty
// convoy. may_follow takes that null as the end of the convoy.
const vehikel_besch_t* depot_frame_t::get_coupling_partner() const {
    const convoihandle_t cnv = get_convoi();
    if (!cnv.is_bound() || cnv->get_vehicle_count() == 0) {
        return nullptr;
    }
    return (mode == click_mode_t::PUT_IN_FRONT ? cnv->front() : cnv->back())->get_besch();
}

// Appending puts the new vehicle behind the partner, putting in front makes it the front one,
// hence the swapped arguments. In the remaining mode nothing is coupled, so every vehicle fits.
bool depot_frame_t::fits_convoi(const vehikel_besch_t& besch) const {
    switch (mode) {
    case click_mode_t::APPEND:
        return may_follow(get_coupling_partner(), &besch);
    case click_mode_t::PUT_IN_FRONT:
        return may_follow(&besch, get_coupling_partner());
    default:
        return true;
    }
}

bool depot_frame_t::matches_action(const vehikel_besch_t& besch) const {
    // When appending, a vehicle that would follow the last one is still shown where that one refuses it.
    const vehikel_besch_t* const partner = get_coupling_partner();
    // Such a vehicle still fails fits_convoi, so mark_vehicle_type colours it as refused and a
    // click on it does nothing.
    return mode == click_mode_t::APPEND && partner != nullptr ? besch.accepts_predecessor(partner) : fits_convoi(besch);
}

// Each type has at most one cell in its tab, however many vehicles of it there are; the cell's
// count shows the number in stock. The type is marked when it is added, so its colours reflect the
// mode and convoy of that moment.
void depot_frame_t::list_vehicle_type(const vehikel_besch_t& besch) {
    std::vector<cell_t>& cells = categories[category_of(besch)].cells;
    if (std::ranges::find(cells, &besch, &cell_t::subject) == cells.end()) {
        cells.push_back(make_cell(besch));
        mark_vehicle_type(cells.back());
    }
}

void depot_frame_t::mark_vehicle_type(cell_t& cell) const {
    const vehikel_besch_t& besch = besch_of(cell);
    cell.count = count_in_stock(*depot, besch);
    // When selling, age is no obstacle, so a type in stock gets the good colour even if it can no
    // longer be bought.
    const bool is_good =
        besch.is_available(welt->get_timeline_month()) || (mode == click_mode_t::SELL && cell.count > 0);
    cell.left_color = cell.right_color = is_good ? MARK_FITS : MARK_OUT_OF_DATE;
    // Refusal overrides the other colours and marks both sides. Only a vehicle that fits can get
    // the milder mark, and only on the outer side where another vehicle has to follow: the left in
    // front, the right when appending.
    if (!fits_convoi(besch)) {
        cell.left_color = cell.right_color = MARK_REFUSED;
    } else if (mode == click_mode_t::PUT_IN_FRONT && !besch.can_be_first()) {
        cell.left_color = MARK_NEEDS_MORE;
    } else if (mode == click_mode_t::APPEND && !besch.can_be_last()) {
        cell.right_color = MARK_NEEDS_MORE;
    }
}

// Clearing also drops the types that show_convoi_pictures added from the convoy; they come back
// when it runs again.
void depot_frame_t::rebuild_vehicle_lists() {
    for (category_t& category : categories) {
        category.cells.clear();
    }
    if (mode == click_mode_t::SELL && !show_all) {
        for (const auto& vehicle : depot->get_vehicles()) {
            list_vehicle_type(*vehicle->get_besch());
        }
        return;
    }
    for (const vehikel_besch_t* besch : depot->get_vehicle_type()) {
        // show_all lifts the restriction to types that suit the current action, but not the rules
        // of is_on_offer.
        if (is_on_offer(*besch, show_obsolete, welt->get_timeline_month()) && (show_all || matches_action(*besch))) {
            list_vehicle_type(*besch);
        }
    }
}

// Records which convoy is on display and how many there are, then rebuilds its pictures. Without a
// convoy the picture list stays empty.
void depot_frame_t::refresh_convoy_view() {
    shown_convoi = get_convoi();
    shown_convoi_count = depot->get_convois().size();
    count_label.set_plain_text(convoi_selector_text());
    show_convoi_name();
    convoi_cells.clear();
    if (shown_convoi.is_bound()) {
        show_convoi_pictures(*shown_convoi);
    }
}

// Every joint is judged twice, once by the vehicle on each side. If the front one accepts the back
// one but not the reverse, the front one's right mark is good and the back one's left mark is red.
// The two ends are yellow where the convoy cannot start or finish like this.
void depot_frame_t::show_convoi_pictures(const convoi_t& cnv) {
    const unsigned count = cnv.get_vehicle_count();
    for (unsigned i = 0; i < count; ++i) {
        const vehikel_besch_t& besch = *cnv.get_vehicle(i)->get_besch();
        const color_t fits = besch.is_available(welt->get_timeline_month()) ? MARK_FITS : MARK_OUT_OF_DATE;
        cell_t cell = make_cell(besch);
        if (i == 0) {
            cell.left_color = besch.can_be_first() ? fits : MARK_NEEDS_MORE;
        } else {
            cell.left_color = besch.accepts_predecessor(cnv.get_vehicle(i - 1)->get_besch()) ? fits : MARK_REFUSED;
        }
        if (i + 1 == count) {
            cell.right_color = besch.can_be_last() ? fits : MARK_NEEDS_MORE;
        } else {
            cell.right_color = besch.accepts_successor(cnv.get_vehicle(i + 1)->get_besch()) ? fits : MARK_REFUSED;
        }
        convoi_cells.push_back(cell);
        // The convoy's own types are listed in the tabs too, even if the current filter left them
        // out.
        list_vehicle_type(besch);
    }
}

// Returns true once the player has been told, and the caller must then stop without creating a
// convoy.
bool depot_frame_t::refuse_without_handles() {
    if (convoihandle_t::is_exhausted()) {
        show_symbol_message("Convoi handles exhausted!", WINDOW_TIMED);
        return true;
    }
    return false;
}

void depot_frame_t::on_stock_image_clicked(const cell_t& cell) {
    if (cell.left_color == MARK_REFUSED || cell.right_color == MARK_REFUSED) {
        return;
    }
    // Vehicles that allow only one neighbour come as a unit. Its length is bounded, as a pak set may form a ring.
    std::deque<const vehikel_besch_t*> unit = {&besch_of(cell)};
    // The limit lets a unit grow to one more than the longest convoy. With a maximum of 4, a ring
    // stops at 5 vehicles, and couple then turns it down as too long rather than coupling a part
    // of it.
    const auto may_grow = [&] { return unit.size() <= depot->get_max_vehicles(); };
    // When appending, the convoy already provides what goes in front, so no leaders are added;
    // when putting in front, the same holds for trailers. Selling collects both.
    while (mode != click_mode_t::APPEND && may_grow() && fixed_leader(*unit.front()) != nullptr) {
        unit.push_front(fixed_leader(*unit.front()));
    }
    while (mode != click_mode_t::PUT_IN_FRONT && may_grow() && fixed_trailer(*unit.back()) != nullptr) {
        unit.push_back(fixed_trailer(*unit.back()));
    }

    if (mode != click_mode_t::SELL) {
        couple(std::move(unit));
        return;
    }
    for (const vehikel_besch_t* besch : unit) {
        // A member of the unit that is not in stock is passed over, and the rest is still sold.
        if (vehikel_t* const vehicle = depot->find_oldest_vehicle(besch)) {
            depot->sell_vehicle(vehicle);
        }
    }
}

void depot_frame_t::couple(std::deque<const vehikel_besch_t*> unit) {
    if (!get_convoi().is_bound()) {
        if (refuse_without_handles()) {
            return;
        }
        depot->add_convoi()->set_name(unit.front()->get_name());
        // The new convoy is the last in the list. Selecting it lets get_convoi below return it.
        convoi_index = static_cast<int>(depot->get_convois().size()) - 1;
    }
    const convoihandle_t cnv = get_convoi();
    // The whole unit has to fit, and this is settled before any vehicle is bought, so a unit is
    // never coupled in part.
    if (cnv->get_vehicle_count() + unit.size() > depot->get_max_vehicles()) {
        return;
    }
    const bool in_front = mode == click_mode_t::PUT_IN_FRONT;
    if (in_front) {
        // Vehicles put in front one by one end up in reverse order. For a unit A, B the loop
        // places B first and then A before it, which gives A, B again.
        std::ranges::reverse(unit);
    }
    for (const vehikel_besch_t* besch : unit) {
        vehikel_t* const stored = find_newest_vehicle(*depot, besch);
        // Stock is used up first, and money is spent only on types of which the depot has none.
        depot->append_vehicle(cnv, stored != nullptr ? stored : depot->buy_vehicle(besch), in_front);
    }
}

void depot_frame_t::on_convoy_image_clicked(unsigned index) {
    const convoihandle_t cnv = get_convoi();
    if (!cnv.is_bound() || index >= cnv->get_vehicle_count()) {
        return;
    }
    // Only the trailer rule of the front vehicle ties two neighbours. The range check comes first,
    // so the last vehicle is never tied to anything.
    const auto is_tied_to_next = [&](unsigned i) {
        return i + 1 < cnv->get_vehicle_count() && cnv->get_vehicle(i)->get_besch()->get_trailer_count() == 1;
    };
    // Widens the click to the whole tied group. In a convoy A, B, C where only A has a single
    // permitted trailer, a click on B gives first 0 and last 1, and C stays.
    unsigned first = index;
    while (first > 0 && is_tied_to_next(first - 1)) {
        --first;
    }
    unsigned last = index;
    while (is_tied_to_next(last)) {
        ++last;
    }

    // If the group is the entire convoy, the convoy itself is removed instead of being emptied
    // vehicle by vehicle.
    if (last - first + 1 == cnv->get_vehicle_count()) {
        remove_convoi(false);
        return;
    }
    for (unsigned i = first; i <= last; ++i) {
        // The index stays at first because the vehicles behind move up after each removal; using i
        // would skip every second one.
        depot->remove_vehicle(cnv, first);
    }
}
