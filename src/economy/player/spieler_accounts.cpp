/*
 * Books a player's income and costs, closes each month with its consequences for debt or a reached
 * goal, and floats the booked amounts over the map. add_to_account() changes cash and the current
 * year and month figures together, while the figures that follow from others wait for
 * derive_row(). new_month() settles the old figures, rolls them, values the assets, books the
 * maintenance and then judges the cash, and that order matters. Texts queue up by age in
 * money_texts, where fade_money_texts() ages them and draw_money_texts() drops the faded ones.
 */
#include <array>

#include "besch/skin_besch.h"
#include "besch/skinverwaltung.h"
#include "besch/sound_besch.h"
#include "display/colors.h"
#include "display/krvgraph16.h"
#include "economy/player/spieler.h"
#include "foundation/dataobj/translator.h"
#include "foundation/utils/krvstring.h"
#include "foundation/utils/log.h"
#include "gui/windows.h"
#include "map/view_point.h"
#include "transport/krvconvoi.h"
#include "transport/krvlinemgmt.h"
#include "world/krvworld.h"
#include "world/scenario.h"

namespace {

constexpr int64_t MARGIN_SCALE = 10000;
constexpr int64_t SCENARIO_COMPLETE = 100;
constexpr koord GAME_END_WINDOW_POS(280, 40);

constexpr int8_t FRESH_FADE = 127;
constexpr int8_t LAST_FADE = -80;
constexpr int8_t FADE_STEP = 5;
constexpr int FADE_PER_PIXEL = 16;
constexpr int MONEY_TEXT_SHADE = 3;
constexpr std::array<koord, 8> MONEY_TEXT_SHADOW{
    {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}}};
constexpr money_t AUDIBLE_INCOME = 100 * CENTS_PER_UNIT;

void end_game_with_message(const std::string& text) {
    // The old windows go first, because destroying them afterwards would take the message away
    // too.
    destroy_all_windows();
    show_message_at(GAME_END_WINDOW_POS.x, GAME_END_WINDOW_POS.y, text.c_str(), skin_image(skinverwaltung_t::logo));
}

} // namespace

// ---- Booking

void spieler_t::add_to_account(money_t amount, player_cost_t type) {
    KRV_ASSERT(type < MAX_PLAYER_COST);
    // This rests on the order of player_cost_t: the types up to COST_MAINTENANCE are real
    // payments, those after it are mere statistics that leave cash alone. A new cost type must be
    // put on the proper side.
    const bool moves_cash = type <= COST_MAINTENANCE;
    if (moves_cash) {
        // Cash changes before the loop so that both accounts record the new balance. Operating
        // profit, net wealth and margin are not updated here.
        cash += amount;
    }
    for (account_t* account : {&account_year, &account_month}) {
        (*account)[type] += amount;
        if (moves_cash) {
            (*account)[COST_CASH] = cash;
            (*account)[COST_GROSS_PROFIT] += amount;
        }
    }
}

// The amount is booked with its sign, so a cost has to come in negative. Without an owner, for the
// public player or for a zero amount there is neither a booking nor a text.
void spieler_t::charge_construction(spieler_t* owner, money_t amount, koord pos) {
    if (owner != nullptr && !owner->is_public() && amount != 0) {
        owner->add_to_account(amount, COST_CONSTRUCTION);
        owner->show_money_text(pos, amount);
    }
}

// The sum is formed in 64 bits because a signed 32-bit overflow would be undefined; the cast then
// wraps it. From 2147483647 a delta of 1 gives -2147483648, and a later delta of -1 leads back to
// 2147483647.
int32_t spieler_t::change_maintenance(spieler_t* owner, int32_t delta) {
    if (owner == nullptr) {
        return 0;
    }
    // An absurd sum wraps around, so that it is right again once the dear things are removed.
    owner->monthly_maintenance = static_cast<int32_t>(int64_t{owner->monthly_maintenance} + delta);
    return owner->monthly_maintenance;
}

// The order counts, as gross profit and margin build on the operating profit set just before. With
// revenue 1000, operation -600 and maintenance -150 the operating profit is 250 and the margin 250
// * 10000 / 1000 = 2500, which is 25 percent in hundredths. Without revenue the margin is 0, which
// avoids a division by zero.
void spieler_t::derive_row(account_t& account, size_t row) {
    const auto figure = [&](player_cost_t type) -> int64_t& { return account.at(row, type); };
    figure(COST_NET_WEALTH) = figure(COST_ASSETS) + figure(COST_CASH);
    figure(COST_OPS_PROFIT) = figure(COST_OPERATION) + figure(COST_REVENUE) + figure(COST_MAINTENANCE);
    figure(COST_GROSS_PROFIT) = figure(COST_OPS_PROFIT) + figure(COST_CONSTRUCTION) + figure(COST_NEW_VEHICLES);
    figure(COST_MARGIN) = figure(COST_REVENUE) != 0 ? figure(COST_OPS_PROFIT) * MARGIN_SCALE / figure(COST_REVENUE) : 0;
}

void spieler_t::update_derived_finances() {
    const scenario_t* scenario = welt->get_scenario();
    // Without a scenario the completion is 0, so new_month() cannot find a goal reached.
    const int32_t completion = scenario != nullptr ? scenario->completion_percent(player_number) : 0;
    for (account_t* account : {&account_year, &account_month}) {
        (*account)[COST_CASH] = cash;
        (*account)[COST_SCENARIO] = completion;
        derive_row(*account, 0);
    }
}

money_t spieler_t::calc_assets() const {
    money_t assets = 0;
    for (const convoihandle_t cnv : welt->get_convoys()) {
        if (cnv->get_owner() == this) {
            assets += cnv->calc_restwert();
        }
    }
    return assets;
}

// Net wealth is set along with the assets, so it is right without a call of derive_row(). Rows of
// past periods keep their old values.
void spieler_t::update_assets() {
    account_year[COST_ASSETS] = account_month[COST_ASSETS] = calc_assets();
    account_year[COST_NET_WEALTH] = account_month[COST_NET_WEALTH] = account_month[COST_ASSETS] + cash;
}

// ---- The end of the month

money_t spieler_t::get_maintenance_charge() const {
    return welt->scale_to_month(monthly_maintenance);
}

void spieler_t::new_month() {
    // The closing month must be brought up to date before roll() moves its row into the past.
    update_derived_finances();
    // A goal may count the deliveries of the month, which start again from nothing.
    const bool has_reached_goal = account_year[COST_SCENARIO] >= SCENARIO_COMPLETE;
    account_month.roll();
    if (welt->get_month() == 0) {
        account_year.roll();
    }
    // Assets come first, since update_derived_finances() computes net wealth from them.
    update_assets();
    update_derived_finances();
    lines->new_month();

    // Booked after the roll, the charge falls into the new month, and the test for debt below
    // already sees it. The upkeep is kept as a positive sum, hence the minus.
    add_to_account(-get_maintenance_charge(), COST_MAINTENANCE);

    if (cash < 0) {
        handle_debt();
        return;
    }
    months_in_debt = 0;
    // A balance of exactly 0 ends the count of months in debt but does not win the scenario.
    if (cash > 0 && has_reached_goal) {
        check_scenario_goal();
    }
}

void spieler_t::check_scenario_goal() {
    scenario_t* scenario = welt->get_scenario();
    if (scenario == nullptr || !scenario->is_active()) {
        return;
    }
    // Both terms count months, so the difference is the playing time: 29 months are reported as 5
    // months 2 years.
    const int32_t months = welt->get_absolute_month() - welt->get_settings().starting_year * MONTHS_PER_YEAR;
    end_game_with_message(translator::format("Congratulation\nScenario was complete in\n%i months %i years.",
                                             months % MONTHS_PER_YEAR, months / MONTHS_PER_YEAR));
    scenario->init("", welt);
}

// The count goes up in free play as well, but nothing follows from it there.
void spieler_t::handle_debt() {
    ++months_in_debt;
    if (welt->get_settings().freeplay) {
        return;
    }
    // Debt alone ruins nobody: with cash at -500 and convoys worth 800 the net wealth is 300, and
    // a human player just gets a warning. The ai_active test below keeps a player that liquidate()
    // has finished with from being wound up again.
    const bool is_broke = account_year[COST_NET_WEALTH] < 0;
    if (player_number != PLAYER_HUMAN) {
        if (is_broke && ai_active && !is_public()) {
            liquidate();
        }
    } else if (is_broke) {
        end_game_with_message("Bankrott:\n\nDu bist bankrott.\n");
        welt->stop_loop(false);
    } else {
        welt->get_news().post_message(message_t::NEWS_PROBLEM,
                                      translator::format("On loan since %i month(s)", months_in_debt), koord::invalid,
                                      player_number);
    }
}

// ---- Money texts

void spieler_t::show_money_text(koord pos, money_t amount) {
    // The lower bound of 1 prevents a division by zero. A display 1280 wide with a raster of 64
    // shows 20 squares across, so texts up to a distance of 42 are kept and those from 43 on are
    // dropped.
    const int squares_across = display_get_width() / std::max(display_get_raster_width(), 1);
    if (koord::manhattan_distance(pos, welt->get_view_position()) >= 2 * squares_across + 3) {
        return;
    }
    add_money_text(pos, amount);
    if (amount >= AUDIBLE_INCOME && !welt->is_fast_forward()) {
        welt->play_positional_sound(pos, sound_besch_t::get_compatible_sound_id(SOUND_SLOT_CASH));
    }
}

void spieler_t::add_money_text(koord pos, money_t amount) {
    // Amounts booked on one square within one frame would cover each other, so they are added up.
    if (money_texts.empty() || money_texts.back().pos != pos || money_texts.back().fade != FRESH_FADE) {
        money_texts.push_back({0, "", FRESH_FADE, pos});
    }
    money_text_t& text = money_texts.back();
    text.amount += amount;
    text.text = cents_to_text(text.amount);
}

void spieler_t::fade_money_texts() {
    // A faded text waits for the next frame to drop it, and holds up the others until then.
    for (auto text = money_texts.begin(); text != money_texts.end() && text->fade >= LAST_FADE; ++text) {
        text->fade -= FADE_STEP;
    }
}

void spieler_t::draw_money_texts() {
    std::erase_if(money_texts, [](const money_text_t& text) { return text.fade < LAST_FADE; });

    for (const money_text_t& text : money_texts) {
        const koord3d corner(text.pos, welt->get_grid_height(text.pos));
        auto [x, y] = main_view_point(*welt, corner, display_get_raster_width());
        // Fade runs from 127 down to -78, the last value that is drawn, so the integer division
        // moves the text from 7 pixels below its point to 4 above it.
        y += text.fade / FADE_PER_PIXEL;
        // The text rises through the name box of a new stop, which has nearly the player's colour: a shadow all round
        // keeps its letters whole there.
        for (const koord shadow : MONEY_TEXT_SHADOW) {
            display_text_clip(x + shadow.x, y + shadow.y, text.text, COLOR_BLACK);
        }
        // The coloured text is drawn last so that it lies on top of its shadow.
        display_text_clip(x, y, text.text, static_cast<color_t>(color_1 + MONEY_TEXT_SHADE));
    }
}
