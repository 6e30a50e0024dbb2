/*
 * Edits, compares and stores a ring of stops and the index of the current one. A table row per
 * kind supplies the waytype and the refusal text, and append() and insert() ask may_add_stop()
 * before they touch the list. Methods that insert or remove entries finish with set_aktuell(),
 * which keeps the index inside the list. Loading fills the list directly, without the ground
 * tests, and checks the index itself.
 */
#include "transport/schedule.h"

#include "foundation/dataobj/loadsave.h"
#include "foundation/utils/log.h"
#include "foundation/version.h"
#include "gui/windows.h"
#include "map/boden/grund.h"
#include "transport/krvdepot.h"
#include "world/krvworld.h"

#include <algorithm>
#include <array>

namespace {

struct schedule_kind_t {
    waytype_t waytype;
    const char* refusal;
};

constexpr const char* RAIL_REFUSAL = "Zughalt muss auf\nSchiene liegen!\n";

/// By line_type_t.
constexpr std::array<schedule_kind_t, 9> SCHEDULE_KINDS{{
    {waytype_t::INVALID, ""},
    {waytype_t::ROAD, "Autohalt muss auf\nStrasse liegen!\n"},
    {waytype_t::TRACK, RAIL_REFUSAL},
    {waytype_t::WATER, "Schiffhalt muss im\nWasser liegen!\n"},
    {waytype_t::AIR, "Flugzeughalt muss auf\nRunway liegen!\n"},
    {waytype_t::MONORAIL, "Monorailhalt muss auf\nMonorail liegen!\n"},
    {waytype_t::TRAM, RAIL_REFUSAL},
    {waytype_t::MAGLEV, "Maglevhalt muss auf\nMaglevschiene liegen!\n"},
    {waytype_t::NARROWGAUGE, "On narrowgauge track only!\n"},
}};

constexpr schedule_entry_t MISSING_ENTRY;
// Two stops already form a way there and back.
constexpr size_t MIN_ENTRIES_FOR_RETURN = 3;
// 126 stops grow to 126 + 124 = 250, within MAX_ENTRIES.
constexpr size_t MAX_ENTRIES_FOR_RETURN = 126;

bool is_reachable(const grund_t& ground, waytype_t waytype) {
    if (ground.has_way(waytype_on_map(waytype))) {
        return true;
    }
    // Aircraft may have waypoints anywhere in the open.
    return (waytype == waytype_t::AIR && !ground.is_halt()) || (waytype == waytype_t::WATER && ground.is_water());
}

bool is_depot_stop(const karte_t& welt, std::span<const schedule_entry_t> entries, size_t index) {
    // An index past the end is no depot, which lets matches() ask about a list it has used up.
    const grund_t* ground = index < entries.size() ? welt.ground_at(entries[index].pos) : nullptr;
    return ground && ground->get_depot();
}

void rdwr_entry(loadsave_t& file, schedule_entry_t& entry) {
    entry.pos.rdwr(file);
    if (file.get_version() < save_version(0, 99, 12)) {
        file.rdwr_i32(entry.minimum_load);
    } else {
        file.rdwr_i8(entry.minimum_load);
    }
    // Entries from older files keep the default 0, which sets no time limit. The cap of 16 keeps
    // the exponent 16 - w from going negative.
    if (file.get_version() >= save_version(0, 99, 18)) {
        file.rdwr_i8(entry.waiting_time_shift);
        entry.waiting_time_shift = std::min(entry.waiting_time_shift, schedule_entry_t::MAX_WAITING_TIME_SHIFT);
    }
}

} // namespace

line_type_t line_type_of(waytype_t waytype) {
    const auto kind = std::ranges::find(SCHEDULE_KINDS, waytype, &schedule_kind_t::waytype);
    // The row number is the kind: TRACK is in row 2, which is RAIL, so the rows must follow the
    // order of line_type_t.
    return kind == SCHEDULE_KINDS.end() ? line_type_t::ALL : static_cast<line_type_t>(kind - SCHEDULE_KINDS.begin());
}

std::unique_ptr<schedule_t> schedule_t::copy() const {
    // The copy is a plain schedule_t even if this is a typed_schedule_t; the kind is carried by
    // `type`.
    auto twin = std::make_unique<schedule_t>(type);
    copy_to(*twin);
    return twin;
}

void schedule_t::copy_to(schedule_t& dest) const {
    // The stops go first, because set_aktuell() clamps against the list of `dest`.
    dest.entries = entries;
    dest.set_aktuell(aktuell);
    dest.finished = finished;
}

waytype_t schedule_t::get_waytype() const {
    return SCHEDULE_KINDS.at(to_underlying(type)).waytype;
}

const char* schedule_t::get_error_msg() const {
    return SCHEDULE_KINDS.at(to_underlying(type)).refusal;
}

bool schedule_t::is_stop_allowed(const grund_t* ground) const {
    if (!ground || !is_reachable(*ground, get_waytype())) {
        return false;
    }
    const depot_t* depot = ground->get_depot();
    return !depot || depot->get_waytype() == get_waytype();
}

const schedule_entry_t& schedule_t::get_entry(unsigned index) const {
    KRV_ASSERT(index < entries.size());
    return entries[index];
}

schedule_entry_t& schedule_t::get_entry(unsigned index) {
    KRV_ASSERT(index < entries.size());
    return entries[index];
}

void schedule_t::set_aktuell(unsigned index) {
    aktuell = static_cast<uint8_t>(empty() ? 0 : std::min<size_t>(index, entries.size() - 1));
}

void schedule_t::advance() {
    if (!empty()) {
        aktuell = static_cast<uint8_t>((aktuell + 1) % entries.size());
    }
}

const schedule_entry_t& schedule_t::get_current_entry() const {
    return aktuell < entries.size() ? entries[aktuell] : MISSING_ENTRY;
}

bool schedule_t::may_add_stop(const grund_t* ground) const {
    if (entries.size() >= MAX_ENTRIES) {
        show_symbol_message("Maximum 254 stops\nin a schedule!\n", WINDOW_TIMED);
        return false;
    }
    if (!is_stop_allowed(ground)) {
        show_symbol_message(get_error_msg(), WINDOW_TIMED);
        return false;
    }
    return true;
}

bool schedule_t::append(const grund_t* ground, uint8_t minimum_load) {
    if (!may_add_stop(ground)) {
        return false;
    }
    entries.push_back({ground->get_pos(), minimum_load});
    return true;
}

bool schedule_t::insert(const grund_t* ground) {
    if (!may_add_stop(ground)) {
        return false;
    }
    entries.insert(entries.begin() + aktuell, {ground->get_pos()});
    // With P Q R and Q current, X gives P X Q R and the index goes from 1 to 2. In an empty
    // schedule the clamp keeps it at 0.
    set_aktuell(aktuell + 1U);
    return true;
}

bool schedule_t::remove_current() {
    if (aktuell >= entries.size()) {
        return false;
    }
    entries.erase(entries.begin() + aktuell);
    // The follower moves up into the index; if the last stop was removed, the new last one becomes
    // current.
    set_aktuell(aktuell);
    return true;
}

void schedule_t::cleanup() {
    if (empty()) {
        return;
    }
    // The last stop precedes the first in the ring. P Q Q P loses its first P and one Q and
    // becomes Q P; a lone stop precedes itself and is removed too.
    koord3d previous = entries.back().pos;
    for (size_t i = 0; i < entries.size();) {
        if (entries[i].pos != previous && entries[i].pos.is_valid()) {
            previous = entries[i++].pos;
            continue;
        }
        entries.erase(entries.begin() + static_cast<ptrdiff_t>(i));
        // If the current stop itself goes, the index stays and its follower becomes current.
        if (i < aktuell) {
            --aktuell;
        }
    }
    set_aktuell(aktuell);
}

void schedule_t::add_return_way() {
    if (entries.size() < MIN_ENTRIES_FOR_RETURN || entries.size() > MAX_ENTRIES_FOR_RETURN) {
        return;
    }
    // Starts at the next-to-last stop and ends before the first, as repeating either end would put
    // a stop next to itself in the ring.
    for (size_t i = entries.size() - 2; i > 0; --i) {
        entries.push_back(entries[i]);
    }
}

bool schedule_t::matches(karte_t* welt, const schedule_t* other) const {
    if (!other || empty() != other->empty()) {
        return false;
    }
    // P D Q matches P Q if D is a depot: D is skipped, then Q meets Q. The walk starts at the
    // first stop of both, so a ring that begins elsewhere does not match; loads and waiting times
    // are ignored.
    size_t i = 0;
    size_t j = 0;
    while (i < entries.size() || j < other->entries.size()) {
        if (i < entries.size() && j < other->entries.size() && entries[i].pos == other->entries[j].pos) {
            ++i;
            ++j;
            continue;
        }
        const bool skips_own = is_depot_stop(*welt, entries, i);
        const bool skips_other = is_depot_stop(*welt, other->entries, j);
        if (!skips_own && !skips_other) {
            return false;
        }
        i += skips_own;
        j += skips_other;
    }
    return true;
}

void schedule_t::rotate90(int16_t ymax) {
    for (schedule_entry_t& entry : entries) {
        entry.pos.rotate90(ymax);
    }
}

uint8_t schedule_t::rdwr_header(loadsave_t& file) {
    if (file.get_version() > save_version(0, 101, 0)) {
        uint8_t count = get_count();
        file.rdwr_i8(aktuell);
        file.rdwr_i8(count);
        return count;
    }
    int64_t count = get_count();
    file.rdwr_i32(aktuell);
    file.rdwr_i32(count);
    // The oldest files hold the last index in place of the count.
    if (file.is_loading() && file.get_version() < save_version(0, 86, 10)) {
        // A last index of 4 means 5 stops, and -1 means none.
        ++count;
    }
    return static_cast<uint8_t>(std::clamp<int64_t>(count, 0, UINT8_MAX));
}

void schedule_t::rdwr(loadsave_t& file) {
    const xml_tag_t tag(file, "fahrplan_t");
    // The index is brought into range before it is written.
    set_aktuell(aktuell);
    const uint8_t count = rdwr_header(file);
    if (file.is_loading()) {
        entries.assign(count, {});
        finished = true;
    }
    for (schedule_entry_t& entry : entries) {
        rdwr_entry(file, entry);
    }
    // Index 0 is allowed for an empty schedule.
    if (aktuell >= count && aktuell != 0) {
        dbg->error("fahrplan_t::rdwr()", "aktuell %i >count %i => aktuell = 0", aktuell, count);
        aktuell = 0;
    }
}
