#pragma once

#include "economy/history_table.h"
#include "foundation/handles.h"
#include "transport/schedule.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class convoi_t;
class karte_t;
class loadsave_t;
class spieler_t;

enum line_cost_t {
    LINE_FREE_CAPACITY,
    LINE_TRANSPORTED,
    LINE_CONVOYS,
    LINE_REVENUE,
    LINE_OPERATION,
    LINE_PROFIT,
    MAX_LINE_COST
};

using line_history_t = history_table_t<MAX_LINE_COST>;

constexpr uint16_t INVALID_LINE_ID = 0xFFFF;

/// A schedule shared by several convoys of one player, with their joint accounts and the goods they carry.
/// The player's krvlinemgmt_t owns it; everybody else holds a handle.
class krvline_t {
public:
    static constexpr size_t MAX_NAME_LENGTH = 127;

    krvline_t(karte_t* welt, spieler_t* owner, line_type_t type);
    ~krvline_t();
    krvline_t(const krvline_t&) = delete;
    krvline_t& operator=(const krvline_t&) = delete;

    linehandle_t get_handle() const { return self; }
    spieler_t* get_owner() const { return owner; }
    line_type_t get_type() const { return type; }

    const char* get_name() const { return name.c_str(); }
    void set_name(std::string_view text);
    uint16_t get_id() const { return id; }
    /// Also names the line after its new id.
    void set_id(uint16_t new_id);

    schedule_t* get_schedule() const { return schedule.get(); }
    /// Copies the stops of `source`.
    void set_schedule(const schedule_t& source) { source.copy_to(*schedule); }
    /// Call before an edit, so that renew_stops() can tell the halts that are no longer served.
    void keep_old_schedule() { old_schedule = schedule->copy(); }
    void renew_stops();
    void register_stops(const schedule_t& stops);
    void unregister_stops(const schedule_t& stops);

    /// Only the convoys call these two; see convoi_t::set_line().
    void add_convoy(convoihandle_t cnv);
    void remove_convoy(convoihandle_t cnv);
    const std::vector<convoihandle_t>& get_convoys() const { return convoys; }
    uint32_t get_convoy_count() const { return static_cast<uint32_t>(convoys.size()); }

    bool is_withdraw() const { return withdraw; }
    /// Makes every convoy stop loading and sells it once it is empty.
    void set_withdraw(bool value);

    const std::vector<uint8_t>& get_goods_categories() const { return goods_categories; }
    void recalc_goods_categories();

    const line_history_t& get_history() const { return history; }
    int64_t get_history(int month, line_cost_t column) const { return history.at(month, column); }
    void book(int64_t amount, line_cost_t column) { history[column] += amount; }

    uint8_t get_state_color() const { return state_color; }
    void recalc_state_color();

    void new_month();
    void rotate90(int16_t ymax);
    void rdwr(loadsave_t& file);

private:
    void name_by_number(int number);
    /// True when the convoy brought a new category.
    bool add_goods_categories_of(const convoi_t& cnv);
    void convoy_count_changed();

    karte_t* welt;
    std::unique_ptr<schedule_t> schedule;
    std::unique_ptr<schedule_t> old_schedule;
    spieler_t* owner;
    line_type_t type;
    bool withdraw = false;
    std::string name;
    linehandle_t self;
    uint16_t id = INVALID_LINE_ID;
    uint8_t state_color;
    std::vector<convoihandle_t> convoys;
    std::vector<uint8_t> goods_categories;
    line_history_t history;
};
