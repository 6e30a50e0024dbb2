/*
 * Builds the bar's texts from the state of the world and paints them along the bottom of the
 * screen. The date is drawn from the left and the game information from the right, and the widths
 * that drawing returns are used to centre the player's name and money between the two. Nothing is
 * kept from one call to the next.
 */
#include "gui/status_bar.h"

#include "besch/skinverwaltung.h"
#include "display/krvgraph16.h"
#include "economy/player/spieler.h"
#include "foundation/dataobj/translator.h"
#include "foundation/utils/krvstring.h"
#include "gui/krvwin.h"
#include "gui/time_of_day.h"
#include "map/dings/zeiger.h"

namespace {

std::string speed_text(const karte_t& welt) {
    constexpr double NORMAL_STEP_RATE = 50;

    // Tested before the pause, so a world that reports both shows the fast-forward text. A step
    // rate of 125 gives 125 / 50, shown as 2.50.
    if (welt.is_fast_forward()) {
        return format_text(">> (T~%1.2f)", welt.get_step_rate() / NORMAL_STEP_RATE);
    }
    if (welt.is_paused()) {
        return translator::translate("GAME PAUSED");
    }
    return format_text("(T=%1.2f)", welt.get_time_multiplier() / double{karte_t::REAL_TIME});
}

} // namespace

std::string status_date_text(const karte_t& welt) {
    // Indexed by the season number, so 0 gives q2 and 3 gives q1; at() throws on a number above 3.
    static constexpr std::array<const char*, 4> SEASON_KEYS = {"q2", "q3", "q4", "q1"};

    const char* const season = translator::translate(SEASON_KEYS.at(welt.get_season()));
    const char* const month = translator::month_name(welt.get_month());
    const int year = welt.get_year();
    const auto [day, hour, minute] = time_of_day_t::of(welt);
    switch (umgebung_t::show_month) {
    case DATE_MONTH:
        // The day is left out, since time_of_day_t counts the whole month as a single day in this
        // format.
        return format_text("%s, %s %d %2d:%02dh", month, season, year, hour, minute);
    case DATE_YEAR_FIRST:
        return format_text("%s, %d/%s/%d %2d:%02dh", season, year, month, day, hour, minute);
    case DATE_MONTH_FIRST:
        return format_text("%s, %s %d %d %2d:%02d%s", season, month, day, year, hour % 12, minute,
                           hour < 12 ? "am" : "pm");
    case DATE_DAY_FIRST:
        return format_text("%s, %d. %s %d %d:%02dh", season, day, month, year, hour, minute);
    default:
        return format_text("%s %d", season, year);
    }
}

std::string status_info_text(const karte_t& welt) {
    const koord3d pos = welt.get_cursor() != nullptr ? welt.get_cursor()->get_pos() : koord3d::invalid;
    const koord3d start = welt.get_two_click_start();
    // Start minus cursor, with the sign kept: a first click at (10,5) and a cursor at (7,9) give
    // (3,-4). Empty without a first click or while the cursor is still on it.
    const std::string distance =
        start.is_valid() && start != pos ? format_text("-(%d,%d) ", start.x - pos.x, start.y - pos.y) : "";
    return format_text("(%d,%d,%d)%s %s  %s", pos.x, pos.y, pos.z, distance, speed_text(welt),
                       translator::translate(welt.uses_timeline() ? "timeline" : "no timeline"));
}

void draw_status_bar(const karte_t& welt, double cash) {
    constexpr int DATE_X = 20;
    constexpr int RIGHT_MARGIN = 10;

    const int width = display_get_visible_width();
    const int top = display_get_height() - STATUS_BAR_HEIGHT;
    const int text_y = top + 4;

    display_fill_rect(0, top, display_get_width(), 1, COLOR_HIGHLIGHT, false);
    display_fill_rect(0, top + 1, display_get_width(), STATUS_BAR_HEIGHT - 1, COLOR_WINDOW, false);
    display_gui_image(skin_image(skinverwaltung_t::seasons, welt.get_season()), 2, top + 1);
    const int date_width = display_text_clip(DATE_X, text_y, status_date_text(welt), COLOR_TEXT);
    const int info_width =
        display_text_clip(width - RIGHT_MARGIN, text_y, status_info_text(welt), COLOR_TEXT, TEXT_RIGHT);

    if (const spieler_t* const player = welt.get_active_player()) {
        // Rounded, so that the name does not jitter as the other texts change their width.
        const auto rounded = [](int length) { return length / 16 * 16; };
        // The midpoint of the gap between the texts. With widths of 200 and 150 on a screen of
        // 1000, the left edge 228 becomes 224, the right margin 168 becomes 160, and the middle is
        // (224 - 160 + 1000) / 2 = 532.
        const int middle = (rounded(DATE_X + date_width + 8) - rounded(info_width + RIGHT_MARGIN + 8) + width) / 2;
        display_text_clip(middle - 5, text_y, player->get_name(), player->get_color_1(), TEXT_RIGHT);
        display_text_clip(middle + 5, text_y, money_to_text(cash), cash < 0 ? COLOR_RED : COLOR_TEXT);
    }
}
