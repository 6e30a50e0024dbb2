/*
 * Keeps a line's convoys, the halts on its schedule and its monthly accounts in step with each
 * other. The first convoy to join registers the line at the halts and the last to go takes it off
 * again, and both changes refresh the goods categories or state colour. The halts hold the line's
 * handle, so an edit of the stops has to go through keep_old_schedule() and then renew_stops(). A
 * change in the categories raises the world's schedule change counter.
 */
#include "transport/krvline.h"

#include "besch/vehikel_besch.h"
#include "besch/ware_besch.h"
#include "display/colors.h"
#include "economy/krvhalt.h"
#include "foundation/dataobj/loadsave.h"
#include "foundation/dataobj/translator.h"
#include "foundation/utils/format.h"
#include "foundation/version.h"
#include "gui/windows.h"
#include "transport/krvconvoi.h"
#include "transport/vehicle/vehikel.h"
#include "world/krvworld.h"

#include <algorithm>
#include <utility>

krvline_t::krvline_t(karte_t* welt, spieler_t* owner, line_type_t type)
    : welt(welt), schedule(std::make_unique<schedule_t>(type)), owner(owner), type(type), self(this),
      state_color(COLOR_YELLOW) {
    // The name carries the handle's number only until set_id() puts the line id in its place.
    name_by_number(self.get_id());
}

krvline_t::~krvline_t() {
    minimap_forget_schedule(schedule.get());
    // The loop ends only because unset_line() takes the convoy off this list; handles that are
    // stale or belong to another line are popped here.
    while (!convoys.empty()) {
        const convoihandle_t cnv = convoys.back();
        if (cnv.is_bound() && cnv->get_line() == self) {
            cnv->unset_line();
        } else {
            convoys.pop_back();
        }
    }
    // Needed even after the last convoy has gone, because loading registers lines without convoys
    // too. It must precede detach(), as the halts are given self.
    unregister_stops(*schedule);
    self.detach();
    // Last, so that the editor finds no line to write its stops back to.
    destroy_window_by_magic(magic_of(this));
}

void krvline_t::set_name(std::string_view text) {
    name = text.substr(0, MAX_NAME_LENGTH);
}

void krvline_t::name_by_number(int number) {
    set_name(format_text("(%i) %s", number, translator::translate("Line")));
}

// Overwrites a name the player chose; rdwr() therefore reads the id straight into the field.
void krvline_t::set_id(uint16_t new_id) {
    id = new_id;
    name_by_number(id);
}

// The old stops go first, so a halt on both schedules ends up registered; the other order would
// drop it.
void krvline_t::renew_stops() {
    if (old_schedule) {
        unregister_stops(*old_schedule);
    }
    register_stops(*schedule);
}

void krvline_t::register_stops(const schedule_t& stops) {
    for (const schedule_entry_t& entry : stops.get_entries()) {
        // Entries without a halt for this owner, such as plain waypoints, are skipped.
        if (const halthandle_t halt = haltestelle_t::halt_at(welt, entry.pos, owner); halt.is_bound()) {
            halt->add_line(self);
        }
    }
}

void krvline_t::unregister_stops(const schedule_t& stops) {
    for (const schedule_entry_t& entry : stops.get_entries()) {
        if (const halthandle_t halt = haltestelle_t::halt_at(welt, entry.pos, owner); halt.is_bound()) {
            halt->remove_line(self);
        }
    }
}

void krvline_t::add_convoy(convoihandle_t cnv) {
    if (convoys.empty()) {
        register_stops(*schedule);
        // Old games knew only rail lines; the first convoy shows what such a line really is.
        if (type == line_type_t::RAIL && cnv->front()) {
            const line_type_t real_type = line_type_of(cnv->front()->get_besch()->get_waytype());
            if (real_type == line_type_t::TRAM || real_type == line_type_t::MONORAIL) {
                type = real_type;
            }
        }
    }
    if (std::ranges::find(convoys, cnv) == convoys.end()) {
        convoys.push_back(cnv);
    }
    // A convoy still in a depot adds no categories at this point.
    if (!cnv->in_depot() && add_goods_categories_of(*cnv)) {
        welt->increment_schedule_change_counter();
    }
    convoy_count_changed();
}

void krvline_t::remove_convoy(convoihandle_t cnv) {
    if (std::erase(convoys, cnv) > 0) {
        recalc_goods_categories();
        convoy_count_changed();
    }
    if (convoys.empty()) {
        unregister_stops(*schedule);
    }
}

void krvline_t::convoy_count_changed() {
    // The count must be stored first, since the colour is worked out from this column.
    history[LINE_CONVOYS] = get_convoy_count();
    recalc_state_color();
}

void krvline_t::set_withdraw(bool value) {
    withdraw = value && !convoys.empty();
    // An empty convoy leaves the line at once, so the walk goes over a copy.
    const std::vector<convoihandle_t> last_first(convoys.rbegin(), convoys.rend());
    for (const convoihandle_t cnv : last_first) {
        cnv->set_no_load(value);
        cnv->set_withdraw(value);
        if (value) {
            cnv->withdraw_if_empty();
        }
    }
}

// Categories are only added here, so a changed size is enough to show a new one. Two goods of one
// category count once.
bool krvline_t::add_goods_categories_of(const convoi_t& cnv) {
    const size_t known = goods_categories.size();
    for (const auto& vehicle : cnv.get_vehicles()) {
        if (!vehicle->carries_goods()) {
            continue;
        }
        const uint8_t category = vehicle->get_besch()->get_good()->get_catg_index();
        if (std::ranges::find(goods_categories, category) == goods_categories.end()) {
            goods_categories.push_back(category);
        }
    }
    return goods_categories.size() != known;
}

void krvline_t::recalc_goods_categories() {
    // all_of() is true for an empty list, hence the separate test.
    withdraw = !convoys.empty() && std::ranges::all_of(convoys, [](convoihandle_t cnv) { return cnv->is_withdraw(); });
    const std::vector<uint8_t> before = std::exchange(goods_categories, {});
    for (const convoihandle_t cnv : convoys) {
        add_goods_categories_of(*cnv);
    }
    // Order depends on the convoys and means nothing: {2, 5} turning into {5, 2} leaves the
    // counter alone.
    if (!std::ranges::is_permutation(before, goods_categories)) {
        welt->increment_schedule_change_counter();
    }
}

// The first match wins: a line that loses money is red even if it also runs obsolete vehicles.
// Yellow needs two months without operation, so a line is not marked idle just because a month has
// begun.
void krvline_t::recalc_state_color() {
    if (history[LINE_CONVOYS] == 0) {
        state_color = COLOR_WHITE;
        withdraw = false;
    } else if (history[LINE_PROFIT] < 0) {
        state_color = COLOR_RED;
    } else if (history.at(0, LINE_OPERATION) == 0 && history.at(1, LINE_OPERATION) == 0) {
        state_color = COLOR_YELLOW;
    } else if (welt->uses_timeline() &&
               std::ranges::any_of(convoys, [](convoihandle_t cnv) { return cnv->is_obsolete(); })) {
        state_color = COLOR_DARK_BLUE;
    } else {
        state_color = COLOR_BLACK;
    }
}

void krvline_t::new_month() {
    // Judges the month that is ending, so it has to run before the roll.
    recalc_state_color();
    history.roll();
    history[LINE_CONVOYS] = get_convoy_count();
}

void krvline_t::rotate90(int16_t ymax) {
    schedule->rotate90(ymax);
    if (old_schedule) {
        // Otherwise renew_stops() would look for the old halts at their former coordinates.
        old_schedule->rotate90(ymax);
    }
}

void krvline_t::rdwr(loadsave_t& file) {
    const xml_tag_t tag(file, "krvline_t");
    file.rdwr_str(name, MAX_NAME_LENGTH + 1);
    if (file.get_version() < save_version(0, 88, 3)) {
        file.rdwr_i32(id);
    } else {
        file.rdwr_i16(id);
    }
    schedule->rdwr(file);
    history.rdwr_columns(file);
    if (file.get_version() >= save_version(0, 102, 2)) {
        file.rdwr_bool(withdraw);
    }
    // A line being loaded has no convoys yet, so the saved count gives way to the real one, which
    // add_convoy() then raises.
    history[LINE_CONVOYS] = get_convoy_count();
}
