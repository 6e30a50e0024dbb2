#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "economy/history_table.h"
#include "foundation/dataobj/koord.h"
#include "foundation/dataobj/koord3d.h"
#include "foundation/handles.h"
#include "foundation/tpl/slist_tpl.h"
#include "foundation/types.h"
#include "world/einstellungen.h"

class ding_t;
class fabrik_t;
class gebaeude_t;
class grund_t;
class karte_t;
class krvlinemgmt_t;
class loadsave_t;
class stadt_t;

/// The columns of a player's accounts. Only the first five move cash.
enum player_cost_t : uint8_t {
    COST_CONSTRUCTION = 0,
    COST_OPERATION = 1,
    COST_NEW_VEHICLES = 2,
    COST_REVENUE = 3,
    COST_MAINTENANCE = 4,
    COST_ASSETS = 5,
    COST_CASH = 6,
    COST_NET_WEALTH = 7,
    COST_GROSS_PROFIT = 8,
    COST_OPS_PROFIT = 9,
    /// In hundredths of a percent.
    COST_MARGIN = 10,
    COST_TRANSPORTED = 11,
    COST_POWERLINES = 12,
    COST_PAX_DELIVERED = 13,
    COST_MAIL_DELIVERED = 14,
    COST_GOODS_DELIVERED = 15,
    COST_CONVOYS = 16,
    COST_SCENARIO = 17,
    MAX_PLAYER_COST = 18,
};

/// A company: its accounts, halts, lines, colours and headquarters. The computer players derive from it.
/// The world owns one for each occupied player slot.
class spieler_t {
public:
    using account_t = history_table_t<MAX_PLAYER_COST>;

    /// An amount that floats above the square where it was spent or earned.
    struct money_text_t {
        money_t amount;
        std::string text;
        int8_t fade;
        koord pos;
    };

    spieler_t(karte_t* world, uint8_t number);
    virtual ~spieler_t();

    spieler_t(const spieler_t&) = delete;
    spieler_t& operator=(const spieler_t&) = delete;

    /// Answers whether the computer player is active afterwards.
    virtual bool enable_ai(bool active);
    virtual player_type_t get_player_kind() const { return player_type_t::HUMAN; }
    /// Computer players act here.
    virtual void step() {}
    virtual void new_month();
    virtual void new_year() {}
    virtual void rdwr(loadsave_t& file);
    virtual void laden_abschliessen();
    virtual void rotate90(int16_t ymax);
    virtual void notify_convoy_stuck(convoihandle_t cnv, koord3d pos);

    /// Called just before such a thing leaves the world, so that a computer player can drop it from its plans.
    virtual void notify_factory_removed(const fabrik_t*) {}
    virtual void notify_city_removed(const stadt_t*) {}
    virtual void notify_attraction_removed(const gebaeude_t*) {}

    // Identity

    karte_t* get_welt() const { return welt; }
    /// The translated name.
    const char* get_name() const;
    uint8_t get_player_number() const { return player_number; }
    bool is_public() const;
    bool is_ai_active() const { return ai_active; }

    uint8_t get_color_1() const { return color_1; }
    /// The first colour at medium brightness, for labels and marks.
    uint8_t get_middle_color() const { return static_cast<uint8_t>(color_1 + SHADES_PER_COLOR / 2); }
    uint8_t get_color_2() const { return color_2; }
    void set_colors(uint8_t first, uint8_t second);
    /// The colour argument that shows a news item in this player's colour.
    uint16_t get_message_color() const;

    /// Whether `actor` may change what belongs to `owner`.
    static bool is_owner_or_public(const spieler_t* owner, const spieler_t* actor);

    // Accounts

    void add_to_account(money_t amount, player_cost_t type);
    /// Books a (negative) amount and shows it at `pos`. Nobody and the public player pay nothing.
    static void charge_construction(spieler_t* owner, money_t amount, koord pos);
    /// Answers the new monthly sum, 0 without an owner.
    static int32_t change_maintenance(spieler_t* owner, int32_t delta);
    void update_derived_finances();
    /// The current value of the player's convoys.
    money_t calc_assets() const;
    /// Strips a bankrupt computer player of its property.
    void liquidate();

    money_t get_cash() const { return cash; }
    /// For a month of 2^18 ticks.
    int32_t get_monthly_maintenance() const { return monthly_maintenance; }
    /// For a month of this world.
    money_t get_maintenance_charge() const;
    int32_t get_months_in_debt() const { return months_in_debt; }
    const account_t& get_account_month() const { return account_month; }
    const account_t& get_account_year() const { return account_year; }

    // Money texts

    /// Shows the amount when the square is near the view.
    void show_money_text(koord pos, money_t amount);
    void add_money_text(koord pos, money_t amount);
    void fade_money_texts();
    void draw_money_texts();
    const std::deque<money_text_t>& get_money_texts() const { return money_texts; }

    // Property

    halthandle_t create_halt(koord pos);
    void add_halt(halthandle_t halt);
    void remove_halt(halthandle_t halt);
    const slist_tpl<halthandle_t>& get_halts() const { return halts; }
    /// How many halts the player has ever had.
    int32_t get_halts_registered() const { return halts_registered; }

    /// The player's line management.
    krvlinemgmt_t& get_lines() { return *lines; }
    const krvlinemgmt_t& get_lines() const { return *lines; }

    /// The number of headquarters levels built so far.
    int32_t get_hq_level() const { return hq_level; }
    koord get_hq_pos() const { return hq_pos; }
    void set_headquarter(int32_t level, koord pos) {
        hq_level = level;
        hq_pos = pos;
    }

    // Undo of the last way construction

    void start_undo_recording(waytype_t waytype, uint32_t max_squares);
    void record_undo_tile(koord3d pos);
    bool undo_last_construction();

protected:
    /// Removes a convoy at once, without waiting for its next step.
    static void scrap_convoy(convoihandle_t cnv);

    karte_t* welt;
    bool ai_active = false;

private:
    static constexpr int SHADES_PER_COLOR = 8;
    static constexpr int SECOND_COLOR_OFFSET = 3 * SHADES_PER_COLOR;

    /// Works out the sums and the margin of one period.
    static void derive_row(account_t& account, size_t row);
    void update_assets();
    void check_scenario_goal();
    void handle_debt();
    void remove_property_from(grund_t* gr);
    void remove_object(grund_t* gr, ding_t* object);
    bool can_undo_at(koord3d pos) const;
    void rdwr_colors(loadsave_t& file);
    void rdwr_accounts(loadsave_t& file);
    void load_old_halts(loadsave_t& file, int32_t count);
    void rdwr_headquarter(loadsave_t& file);

    std::string name;
    int32_t halts_registered = 0;
    account_t account_year;
    account_t account_month;
    int32_t monthly_maintenance = 0;
    money_t cash = 0;
    int32_t months_in_debt = 0;
    slist_tpl<halthandle_t> halts;
    /// Oldest first.
    std::deque<money_text_t> money_texts;
    uint8_t color_1 = 0;
    uint8_t color_2 = 0;
    uint8_t player_number;
    std::unique_ptr<krvlinemgmt_t> lines;

    std::vector<koord3d> undo_squares;
    bool undo_recording = false;
    waytype_t undo_waytype{};

    int32_t hq_level = 0;
    koord hq_pos{-1, -1};
};
