// The finance window of one player.

#include "construction/tools/krvmenu.h"
#include "construction/tools/tool_ids.h"
#include "economy/player/spieler.h"
#include "foundation/dataobj/translator.h"
#include "foundation/utils/krvstring.h"
#include "gui/gui_frame.h"
#include "gui/info/curve_selector.h"
#include "gui/info/info_helpers.h"
#include "gui/krvwin.h"
#include "gui/widgets/gui_label.h"
#include "gui/widgets/world_view.h"
#include "world/krvworld.h"
#include "world/scenario.h"

#include <array>
#include <deque>

namespace {

/// In the order of the cost types, so that a curve has the number of its type.
constexpr curve_def_t CURVES[] = {
    money_curve("Construction_Btn", 110, COST_CONSTRUCTION),
    money_curve("Operation", 23, COST_OPERATION),
    money_curve("New Vehicles", 31, COST_NEW_VEHICLES),
    money_curve("Revenue", 157, COST_REVENUE),
    money_curve("Maintenance", 46, COST_MAINTENANCE),
    money_curve("Assets", 55, COST_ASSETS),
    money_curve("Cash", 63, COST_CASH),
    money_curve("Net Wealth", 131, COST_NET_WEALTH),
    money_curve("Gross Profit", 79, COST_GROSS_PROFIT),
    money_curve("Ops Profit", 215, COST_OPS_PROFIT),
    money_curve("Margin (%)", 122, COST_MARGIN),
    {"Transported", 141, COST_TRANSPORTED},
    money_curve("Powerlines", 87, COST_POWERLINES),
};

/// What came in and went out, this year and last year.
constexpr std::array FLOWS = {COST_REVENUE,      COST_OPERATION,    COST_MAINTENANCE,
                              COST_OPS_PROFIT,   COST_NEW_VEHICLES, COST_CONSTRUCTION,
                              COST_GROSS_PROFIT, COST_POWERLINES,   COST_TRANSPORTED};
// Each amount column starts at 12 + 195 = 207 and 307. The headings end at 232 and 332, so both
// stand 25 to the right of the decimal separator below them.
constexpr koord FLOWS_POS(12, 28);
/// Where the company stands now.
constexpr std::array BALANCES = {COST_CASH, COST_ASSETS, COST_MARGIN, COST_NET_WEALTH};
// The single amount column lies at 347 + 195 = 542, again 25 short of the end of its heading at
// 567. The status line shares this left edge.
constexpr koord BALANCES_POS(347, 98);

constexpr int WIDE_BUTTON = 120;
/// From the left edge of a button to the decimal separator of its value, and from one year to the other.
constexpr int VALUE_INDENT = 195;
constexpr int YEAR_SPACING = 100;
/// Counts have no decimals, and end where the cents of the amounts do.
constexpr int COUNT_INDENT = 19;

/// The curves that each player has chosen; kept for the whole run.
std::array<uint32_t, PLAYER_SLOTS> curve_masks{};

// The accounts hold whole numbers in three different units, so the type decides how an amount is
// read.
std::string value_text(player_cost_t type, int64_t value) {
    if (type == COST_TRANSPORTED) {
        return number_to_text(static_cast<double>(value), 0);
    }
    // Margins are kept in hundredths of a percent: 1234 becomes "12.34%".
    if (type == COST_MARGIN) {
        return number_to_text(static_cast<double>(value) / 100, 2) + "%";
    }
    return cents_to_text(value);
}

// Zero gets a colour of its own, so a row without any movement stands out from a gain or a loss.
color_t value_color(int64_t value) {
    if (value == 0) {
        return COLOR_YELLOW;
    }
    return value < 0 ? COLOR_RED : COLOR_TEXT;
}

/// A player's accounts as a table and as charts, and the button that builds the headquarters.
class money_frame_t : public gui_frame_t {
public:
    explicit money_frame_t(spieler_t* player);

    const char* get_help_file() const override { return "finances.txt"; }
    void draw(koord pos, koord size) override;

private:
    // One cell of the table. It remembers which account entry it shows, so update_values can
    // refill all cells in one loop.
    struct value_t {
        gui_label_t label;
        player_cost_t type = COST_CASH;
        // 0 is the current year and 1 the year before; it is used directly as the row in the
        // yearly account.
        size_t years_ago = 0;
    };

    void add_captions();
    void add_rows(std::span<const player_cost_t> types, koord pos, size_t years);
    void add_charts();
    void add_headquarters();
    const scenario_t* get_running_scenario() const;
    void update_values();
    void update_status();
    void update_headquarters();

    spieler_t* player;
    karte_t* welt;
    // The same tool object supplies the tooltip, decides whether the button is enabled, and is
    // handed to the world on a click.
    werkzeug_t* headquarters_tool = werkzeug_t::general_tools[TOOL_HEADQUARTER];
    std::deque<gui_label_t> captions;
    // add_rows registers the address of each label with the frame while further cells are still
    // being appended. A deque leaves its elements in place when it grows at the end; a vector
    // could move them and leave the frame with stale pointers.
    std::deque<value_t> values;
    gui_label_t maintenance;
    gui_label_t status;
    year_month_charts_t charts;
    curve_selector_t curves;
    button_t headquarters_button;
    world_view_t headquarters_view;
};

// Only sets up the layout; the value labels start out empty and get their text in draw. The curve
// buttons must exist before add_rows, which moves them to their rows.
money_frame_t::money_frame_t(spieler_t* player)
    : gui_frame_t("Finanzen", player), player(player), welt(player->get_welt()), charts({112, 178}, {443, 125}),
      curves(*this, CURVES, WIDE_BUTTON), headquarters_view(welt, koord3d::invalid) {
    // The human player's window keeps the general title, while the others carry the name the
    // player had when the window was made.
    if (player->get_player_number() != PLAYER_HUMAN) {
        set_name(translator::format("Finances of %s", player->get_name()));
    }
    add_captions();
    add_rows(FLOWS, FLOWS_POS, 2);
    add_rows(BALANCES, BALANCES_POS, 1);
    // Stands 25 to the left of the end of the "This Month" heading at 432, like the amounts in the
    // tables.
    maintenance.init("", {407, 58}, COLOR_TEXT, gui_label_t::align_t::MONEY);
    add_komponente(&maintenance);
    status.set_pos({BALANCES_POS.x, 170});
    add_komponente(&status);
    add_charts();
    add_headquarters();
    set_windowsize({582, 340});
}

void money_frame_t::add_captions() {
    constexpr std::pair<const char*, koord> HEADINGS[] = {
        {"This Year", {232, 14}}, {"Last Year", {332, 14}}, {"This Month", {432, 42}}, {"This Year", {567, 84}}};
    for (const auto& [text, pos] : HEADINGS) {
        captions.emplace_back(text, COLOR_WHITE, gui_label_t::align_t::RIGHT).set_pos(pos);
    }
    // The goal is looked up once, while the window is being built, so a scenario that starts later
    // does not add it to an open window.
    if (const scenario_t* const scenario = get_running_scenario()) {
        captions.emplace_back(scenario->get_goal_text().c_str()).set_pos({10, 0});
    }
    for (gui_label_t& caption : captions) {
        add_komponente(&caption);
    }
}

// Moves the curve button of each type to the start of a row and puts one label per year beside it.
// This relies on a curve having the number of its cost type.
void money_frame_t::add_rows(std::span<const player_cost_t> types, koord pos, size_t years) {
    for (const player_cost_t type : types) {
        curves.get_button(type).set_pos(pos);
        // An amount starts 195 from the button's edge, a count at 195 + 19 = 214.
        koord value_pos = pos + koord(VALUE_INDENT + (type == COST_TRANSPORTED ? COUNT_INDENT : 0), 2);
        for (size_t years_ago = 0; years_ago < years; ++years_ago) {
            value_t& value = values.emplace_back();
            value.type = type;
            value.years_ago = years_ago;
            value.label.init("", value_pos, COLOR_TEXT, gui_label_t::align_t::MONEY);
            add_komponente(&value.label);
            value_pos.x += YEAR_SPACING;
        }
        pos.y += BUTTON_HEIGHT;
    }
}

void money_frame_t::add_charts() {
    // A reference into the array that outlives the window. The callback below writes through it,
    // so the choice is still there when the window is opened again.
    uint32_t& mask = curve_masks[player->get_player_number()];
    curves.attach(charts.years, player->get_account_year().data(), MAX_PLAYER_COST);
    curves.attach(charts.months, player->get_account_month().data(), MAX_PLAYER_COST);
    curves.set_mask(mask);
    curves.on_change([&mask](uint32_t chosen) { mask = chosen; });
    add_komponente(&charts);
}

// The button is created without a text, and the closing call to update_headquarters supplies it
// along with the enabled state and the view.
void money_frame_t::add_headquarters() {
    headquarters_button.init(button_t::BOX, "", {450, 0}, {WIDE_BUTTON, BUTTON_HEIGHT});
    headquarters_button.on_action([this] { welt->set_tool(headquarters_tool, player); });
    add_komponente(&headquarters_button);
    headquarters_view.set_pos({450, BUTTON_HEIGHT});
    add_komponente(&headquarters_view);
    update_headquarters();
}

// Returns null both when there is no scenario and when it is not active, so callers need a single
// test.
const scenario_t* money_frame_t::get_running_scenario() const {
    const scenario_t* const scenario = welt->get_scenario();
    return scenario != nullptr && scenario->is_active() ? scenario : nullptr;
}

void money_frame_t::update_values() {
    // Has to come before the loop, because the labels read the derived entries from the same
    // accounts.
    player->update_derived_finances();
    for (value_t& value : values) {
        const int64_t amount = player->get_account_year().at(value.years_ago, value.type);
        value.label.set_plain_text(value_text(value.type, amount));
        value.label.set_color(value_color(amount));
    }
    const money_t charge = player->get_maintenance_charge();
    maintenance.set_plain_text(cents_to_text(charge));
    // Unlike the table, a charge of zero keeps the normal text colour.
    maintenance.set_color(charge < 0 ? COLOR_RED : COLOR_TEXT);
}

// The first matching case wins: a running scenario hides any debt message of the human player.
// Otherwise, three months in debt with a negative net wealth reads as bankrupt, and with a
// positive one as "On loan since 3 month(s)".
void money_frame_t::update_status() {
    const scenario_t* const scenario = get_running_scenario();
    // Red is meant for the debt messages; the scenario branch replaces it.
    status.set_color(COLOR_RED);
    if (scenario != nullptr && player->get_player_number() == PLAYER_HUMAN) {
        status.set_color(COLOR_YELLOW);
        status.set_plain_text(
            translator::format("Scenario complete: %i%%", scenario->completion_percent(PLAYER_HUMAN)));
    } else if (player->get_months_in_debt() <= 0) {
        status.set_plain_text("");
    } else if (player->get_account_year()[COST_NET_WEALTH] < 0) {
        status.set_text("Company bankrupt");
    } else {
        status.set_plain_text(translator::format("On loan since %i month(s)", player->get_months_in_debt()));
    }
}

void money_frame_t::update_headquarters() {
    // The tool has no tooltip when there is no further level to build.
    const std::string offer = headquarters_tool->tooltip_text(player);
    // In the window of a player who is not the active one the button stays disabled, even if there
    // is a level to build.
    headquarters_button.enable(player == welt->get_active_player() && !offer.empty());
    headquarters_button.set_tooltip(offer.empty() ? nullptr : offer.c_str());

    // No ground at the headquarters position means that there is no headquarters yet: the button
    // offers to build one and the view is hidden.
    const grund_t* const ground = welt->top_ground_at(player->get_hq_pos());
    const koord3d site = ground != nullptr ? ground->get_pos() : koord3d::invalid;
    headquarters_button.set_text(ground != nullptr ? "upgrade HQ" : "build HQ");
    headquarters_view.set_visible(ground != nullptr);
    // This runs on every draw, so the view is only given a location when it has changed.
    if (headquarters_view.get_location() != site) {
        headquarters_view.set_location(site);
    }
}

// The figures are refreshed before the base class draws, so every frame shows the accounts as they
// stand now.
void money_frame_t::draw(koord pos, koord size) {
    update_values();
    update_status();
    update_headquarters();
    charts.years.set_seed(welt->get_year());
    gui_frame_t::draw(pos, size);
}

} // namespace

// The player also serves as the key of the window.
void open_finance_window(spieler_t* player) {
    open_window<money_frame_t>(magic_of(player), player);
}
