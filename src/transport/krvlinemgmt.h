#pragma once

#include "foundation/handles.h"
#include "transport/schedule.h"

#include <cstdint>
#include <memory>
#include <vector>

class karte_t;
class krvline_t;
class loadsave_t;
class spieler_t;

/// The lines of one player, sorted for the line windows. Each player holds one by value, and it owns the lines.
/// Line ids are unique across all players and are not given again within a game.
class krvlinemgmt_t {
public:
    krvlinemgmt_t(karte_t* welt, spieler_t* owner);
    ~krvlinemgmt_t();
    krvlinemgmt_t(const krvlinemgmt_t&) = delete;
    krvlinemgmt_t& operator=(const krvlinemgmt_t&) = delete;

    /// Forgets every id in use; for a world that is made or destroyed.
    static void clear_line_ids();

    linehandle_t create_line(line_type_t type);
    bool delete_line(linehandle_t line);
    /// After the line's schedule was edited: tells its convoys and halts.
    void update_line(linehandle_t line);

    linehandle_t get_line_by_id(uint16_t id) const;
    /// The lines of one kind, in list order.
    std::vector<linehandle_t> get_lines(line_type_t type = line_type_t::ALL) const;
    /// By the number in a leading "(n)", then by name.
    void sort_lines();

    void open_line_window();
    /// Opens the line window with that line selected.
    void show_lineinfo(linehandle_t line);

    void new_month();
    void rotate90(int16_t ymax);
    void rdwr(loadsave_t& file);
    void laden_abschliessen();

private:
    static uint16_t get_unique_line_id();

    std::unique_ptr<krvline_t> make_line(int32_t type) const;
    linehandle_t add_line(std::unique_ptr<krvline_t> line);

    karte_t* welt;
    spieler_t* owner;
    std::vector<std::unique_ptr<krvline_t>> all_lines;
};
