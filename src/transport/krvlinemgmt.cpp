/*
 * Owns one player's lines, keeps them sorted by name and gives them ids. The table of used ids is
 * shared by all players, so an id is unique in the whole game. New and loaded lines both pass
 * through make_line() and add_line(), where a missing or doubled id is replaced. Before another
 * game is loaded clear_line_ids() must run, or its ids would count as doubled; afterwards
 * laden_abschliessen() registers the stops.
 */
#include "transport/krvlinemgmt.h"

#include "foundation/dataobj/loadsave.h"
#include "foundation/utils/krvstring.h"
#include "foundation/utils/log.h"
#include "foundation/version.h"
#include "gui/windows.h"
#include "transport/krvconvoi.h"
#include "transport/krvline.h"
#include "world/krvworld.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

/// One bit for each line id that has been given in this game.
std::array<uint8_t, 8192> used_line_ids{};

// Written into saves older than 0.101.0 and compared on loading, so changing the text would make
// those games unreadable.
constexpr const char* OLD_RECORD_ID = "Linemanagement";

// 8192 bytes hold 65536 bits, one for every uint16_t, so no range check is needed. Id 19 lies in
// byte 2.
uint8_t& byte_of(uint16_t id) {
    return used_line_ids[id / 8];
}

uint8_t bit_of(uint16_t id) {
    // The remainder is taken before the shift: id 19 gives 1 << 3, which is 8.
    return static_cast<uint8_t>(1 << id % 8);
}

bool is_id_used(uint16_t id) {
    return (byte_of(id) & bit_of(id)) != 0;
}

// Numbered names sort by value, so "(2) Line" comes before "(10) Line", which plain text would
// reverse. Equal numbers fall back to the whole name, and equal names to the handle id, so the
// order is always definite.
bool comes_before(const std::unique_ptr<krvline_t>& a, const std::unique_ptr<krvline_t>& b) {
    const std::string_view name_a = a->get_name();
    const std::string_view name_b = b->get_name();
    if (name_a.starts_with('(') && name_b.starts_with('(')) {
        const int32_t number_a = leading_int(name_a.substr(1));
        const int32_t number_b = leading_int(name_b.substr(1));
        if (number_a != number_b) {
            return number_a < number_b;
        }
    }
    return name_a != name_b ? name_a < name_b : a->get_handle().get_id() < b->get_handle().get_id();
}

} // namespace

krvlinemgmt_t::krvlinemgmt_t(karte_t* welt, spieler_t* owner) : welt(welt), owner(owner) {}

krvlinemgmt_t::~krvlinemgmt_t() {
    destroy_window_by_magic(magic_of(this));
}

void krvlinemgmt_t::clear_line_ids() {
    used_line_ids.fill(0);
}

// Finds the lowest free id. Bits are not cleared when a line is deleted, so its id is not given
// again in the same game.
uint16_t krvlinemgmt_t::get_unique_line_id() {
    // Id 0 is never given.
    for (uint16_t id = 1; id != INVALID_LINE_ID; ++id) {
        if (!is_id_used(id)) {
            return id;
        }
    }
    dbg->error("krvlinemgmt_t::get_unique_line_id()", "No valid id found!");
    return INVALID_LINE_ID;
}

// Takes a plain number because rdwr() passes on what the file holds, which has to be checked
// before the cast.
std::unique_ptr<krvline_t> krvlinemgmt_t::make_line(int32_t type) const {
    if (type < to_underlying(line_type_t::ROAD) || type > to_underlying(line_type_t::NARROWGAUGE)) {
        dbg->fatal("krvlinemgmt_t::create_line()", "Cannot create default line!");
    }
    return std::make_unique<krvline_t>(welt, owner, static_cast<line_type_t>(type));
}

linehandle_t krvlinemgmt_t::create_line(line_type_t type) {
    return add_line(make_line(to_underlying(type)));
}

linehandle_t krvlinemgmt_t::add_line(std::unique_ptr<krvline_t> line) {
    if (line->get_id() == INVALID_LINE_ID) {
        line->set_id(get_unique_line_id());
    } else if (is_id_used(line->get_id())) {
        dbg->error("krvlinemgmt_t::add_line()", "Line id %i doubled! (0x%X)", line->get_id(), byte_of(line->get_id()));
        // This also renames the line, so a loaded line with a doubled id loses its saved name.
        line->set_id(get_unique_line_id());
        dbg->message("krvlinemgmt_t::add_line()", "new line id %i!", line->get_id());
    }
    byte_of(line->get_id()) |= bit_of(line->get_id());

    const linehandle_t handle = line->get_handle();
    all_lines.push_back(std::move(line));
    sort_lines();
    return handle;
}

bool krvlinemgmt_t::delete_line(linehandle_t line) {
    const auto place = std::ranges::find(all_lines, line.get(), &std::unique_ptr<krvline_t>::get);
    if (place == all_lines.end()) {
        return false;
    }
    // The line leaves the list before it is destroyed at the end of this function, so nothing
    // called from its destructor can still find it here.
    const std::unique_ptr<krvline_t> unlisted = std::move(*place);
    all_lines.erase(place);
    return true;
}

// Call after an edit that began with keep_old_schedule(). The convoys are only told of a pending
// line; set_pending_line() must not change the line's convoy list, which is being walked.
void krvlinemgmt_t::update_line(linehandle_t line) {
    for (const convoihandle_t cnv : line->get_convoys()) {
        cnv->set_pending_line(line);
    }
    line->renew_stops();
    if (line->get_convoy_count() > 0) {
        welt->increment_schedule_change_counter();
    }
}

// The list is ordered by name, so the search is linear. An unknown id gives an unbound handle.
linehandle_t krvlinemgmt_t::get_line_by_id(uint16_t id) const {
    const auto found = std::ranges::find(all_lines, id, &krvline_t::get_id);
    if (found == all_lines.end()) {
        dbg->warning("krvlinemgmt_t::get_line_by_id()", "no line for id=%i", id);
        return {};
    }
    return (*found)->get_handle();
}

std::vector<linehandle_t> krvlinemgmt_t::get_lines(line_type_t type) const {
    std::vector<linehandle_t> lines;
    for (const auto& line : all_lines) {
        if (type == line_type_t::ALL || line->get_type() == type) {
            lines.push_back(line->get_handle());
        }
    }
    return lines;
}

// Renaming a line does not move it, so this has to be called afterwards.
void krvlinemgmt_t::sort_lines() {
    std::ranges::stable_sort(all_lines, comes_before);
}

void krvlinemgmt_t::open_line_window() {
    ::open_line_window(owner);
}

void krvlinemgmt_t::show_lineinfo(linehandle_t line) {
    ::open_line_window(owner, line);
}

void krvlinemgmt_t::new_month() {
    for (const auto& line : all_lines) {
        line->new_month();
    }
}

void krvlinemgmt_t::rotate90(int16_t ymax) {
    for (const auto& line : all_lines) {
        line->rotate90(ymax);
    }
}

void krvlinemgmt_t::rdwr(loadsave_t& file) {
    const xml_tag_t tag(file, "krvlinemgmt_t");
    if (file.get_version() < save_version(0, 101, 0)) {
        if (file.is_saving()) {
            file.wr_obj_id(OLD_RECORD_ID);
        } else if (file.rd_obj_id() == OLD_RECORD_ID) {
            all_lines.clear();
        } else {
            dbg->fatal("krvlinemgmt_t::rdwr", "Broken Savegame");
        }
    }

    auto count = static_cast<int32_t>(all_lines.size());
    file.rdwr_i32(count);
    for (int32_t i = 0; i < count; ++i) {
        // The type precedes the line's own record because a line cannot be constructed without it.
        int32_t type = file.is_saving() ? to_underlying(all_lines[i]->get_type()) : 0;
        file.rdwr_i32(type);
        if (file.is_saving()) {
            all_lines[i]->rdwr(file);
        } else {
            std::unique_ptr<krvline_t> line = make_line(type);
            line->rdwr(file);
            // Added only after reading, so that the check for doubled ids sees the saved id.
            add_line(std::move(line));
        }
    }
}

// Reading a line does not register it, since its halts must exist before they can be looked up by
// position. Lines without convoys are registered as well.
void krvlinemgmt_t::laden_abschliessen() {
    sort_lines();
    for (const auto& line : all_lines) {
        line->register_stops(*line->get_schedule());
        line->recalc_state_color();
    }
}
