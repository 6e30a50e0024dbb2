// The convoy's schedule, and the line that it may take it from.

#include "transport/krvconvoi.h"

#include "gui/windows.h"
#include "transport/krvline.h"
#include "transport/vehicle/vehikel.h"
#include "world/krvworld.h"

#include <array>
#include <utility>

using enum convoi_state_t;

namespace {

/// The index in `line` at which the current stop of `own` and the three after it fit best.
unsigned corresponding_index(const schedule_t& own, const schedule_t& line) {
    // The next stop counts for most: the convoy is at the current one, or nearly.
    constexpr std::array<int, 4> WEIGHTS{3, 4, 2, 1};

    // If no stop matches, the line's own current stop is the answer.
    unsigned best_index = line.get_aktuell();
    int best_score = 0;
    // An empty schedule skips the loop, which would otherwise divide by its count of 0.
    for (unsigned start = 0; !own.empty() && start < line.get_count(); ++start) {
        int score = 0;
        unsigned first_match = 0;
        // Counting down leaves the nearest match in first_match. With own stops A, B, C, D at A
        // and a line X, B, C, D, start 0 scores 1 + 2 + 4 = 7 and the answer is the index of B.
        for (unsigned ahead = WEIGHTS.size(); ahead-- > 0;) {
            const unsigned index = (start + ahead) % line.get_count();
            if (line.get_entry(index).pos == own.get_entry((own.get_aktuell() + ahead) % own.get_count()).pos) {
                score += WEIGHTS[ahead];
                first_match = index;
            }
        }
        // At equal scores the earlier start stays.
        if (score > best_score) {
            best_score = score;
            best_index = first_match;
        }
    }
    return best_index;
}

} // namespace

// Makes a schedule only if there is none yet, and marks it as finished because nobody is editing
// it. The result is null for a convoy with neither schedule nor vehicles.
schedule_t* convoi_t::create_schedule() {
    if (!fpl && front()) {
        fpl = front()->create_schedule();
        fpl->set_finished(true);
    }
    return fpl.get();
}

bool convoi_t::set_schedule(std::unique_ptr<schedule_t> schedule) {
    if (state == SELF_DESTRUCT) {
        return false;
    }
    // The editor is found by the address of the old schedule, so it must be closed before that
    // schedule is replaced.
    close_schedule_editor();
    // The change is announced for the old stops here and for the new ones in apply_schedule.
    announce_schedule_change();
    fpl = std::move(schedule);
    if (!fpl) {
        state = INITIAL;
        return true;
    }
    return apply_schedule();
}

// Makes the convoy act on a schedule that was changed in place. One in a depot keeps its state,
// and one outside gets FAHRPLANEINGABE without further waiting.
bool convoi_t::apply_schedule() {
    if (state == SELF_DESTRUCT) {
        return false;
    }
    remove_stale_freight();
    announce_schedule_change();
    if (!in_depot()) {
        state = FAHRPLANEINGABE;
    }
    wait_lock = 0;
    return true;
}

void convoi_t::remove_stale_freight() {
    for (const auto& vehicle : vehicles) {
        vehicle->remove_stale_freight();
    }
    freight_info_dirty = true;
}

void convoi_t::announce_schedule_change() {
    // A line speaks for its convoys.
    if (has_stops() && !line.is_bound()) {
        welt->increment_schedule_change_counter();
    }
}

void convoi_t::open_schedule_window() {
    if ((owner && owner != welt->get_active_player()) || state == SELF_DESTRUCT || !create_schedule() || !front()) {
        return;
    }
    if (state == FAHRPLANEINGABE || has_pending_line()) {
        show_message("Not allowed!\nThe convoi's schedule can\nnot be changed currently.\nTry again later!",
                     WINDOW_TIMED);
        return;
    }
    if (state == DRIVING) {
        // The trip is broken off here, so the revenue earned so far is booked first.
        book_freight_revenue();
    }
    if (!in_depot()) {
        akt_speed = 0;
        state = FAHRPLANEINGABE;
        wait_lock = IDLE_WAIT_MS;
        // go_alte_richtung compares the next route with this direction to see whether the convoy
        // has to turn.
        alte_richtung = front()->get_direction();
    }
    ::open_schedule_window(fpl.get(), owner, self);
}

void convoi_t::close_schedule_editor() {
    if (fpl && !fpl->is_finished()) {
        destroy_window_by_magic(magic_of(fpl.get()));
    }
}

// ---- Lines

void convoi_t::set_line(linehandle_t new_line) {
    if (!new_line.is_bound()) {
        return;
    }
    unset_line();
    // This must follow unset_line, which clears the pending line as well.
    pending_line = new_line;
    apply_line_update();
}

void convoi_t::unset_line() {
    pending_line = {};
    line_id = INVALID_LINE_ID;
    // The handle is cleared before the line is told, so the convoy no longer counts itself as a
    // member during that call.
    if (const linehandle_t old_line = std::exchange(line, {}); old_line.is_bound()) {
        old_line->remove_convoy(self);
    }
}

void convoi_t::join_line(linehandle_t new_line) {
    if (line == new_line) {
        return;
    }
    unset_line();
    // Stands between leaving the old line and joining the new one, because a convoy with a line
    // announces nothing. The stops are still the old ones here.
    announce_schedule_change();
    line = new_line;
    line_id = line->get_id();
    line->add_convoy(self);
}

// Takes over the stops of the pending line and tries to keep the convoy on its way. If the current
// stop is also in the line, the convoy goes on; otherwise it gets FAHRPLANEINGABE.
void convoi_t::apply_line_update() {
    if (!has_pending_line() || state == SELF_DESTRUCT) {
        return;
    }
    // The pending line is taken out first, since join_line may clear it through unset_line.
    const linehandle_t new_line = std::exchange(pending_line, {});
    const schedule_t& stops = *new_line->get_schedule();
    if (!create_schedule()) {
        fpl = std::make_unique<schedule_t>(stops.get_type());
        fpl->set_finished(true);
    }

    unsigned index = 0;
    bool keeps_its_stop = false;
    const grund_t* depot_visit = nullptr;
    if (!fpl->empty() && !stops.empty()) {
        index = fpl->get_aktuell();
        const koord3d stop = fpl->get_current_entry().pos;
        if (index >= stops.get_count() || stops.get_entry(index).pos != stop) {
            // A depot visit is an extra stop that the line does not know. It is removed so that
            // the stops after it can be compared, and put back into the copied schedule below.
            if (depot_at(stop)) {
                depot_visit = welt->ground_at(stop);
                fpl->remove_current();
            }
            index = corresponding_index(*fpl, stops);
        }
        keeps_its_stop = depot_visit || stops.get_entry(index).pos == stop;
    }

    join_line(new_line);
    const bool was_finished = fpl->is_finished();
    stops.copy_to(*fpl);
    fpl->set_finished(was_finished);
    fpl->set_aktuell(index);
    // The depot goes in at the index of the next line stop, and the index is set to it again so
    // that the convoy visits the depot first.
    if (depot_visit && fpl->insert(depot_visit)) {
        fpl->set_aktuell(index);
    }

    if (in_depot()) {
        return;
    }
    if (keeps_its_stop) {
        remove_stale_freight();
    } else {
        state = FAHRPLANEINGABE;
    }
    // A convoy that is loading keeps its waiting time, while others act on the new stops at once.
    if (state != LOADING) {
        wait_lock = 0;
    }
}
