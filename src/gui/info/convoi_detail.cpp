/*
 * Draws a convoy's vehicles in a scroll pane, below two command buttons and the convoy's totals.
 * The window and the vehicle list each hold a handle to the convoy and test it before use, because
 * the convoy can vanish while the window is open. For each drawing the window refreshes its title
 * and buttons, lets the base class draw the components, and then writes the totals on top. The
 * vehicle list stacks one block per vehicle, adds up the heights as it goes and takes the sum as
 * its own size, which the pane needs for scrolling.
 */
#include "gui/info/convoi_detail.h"

#include "besch/vehikel_besch.h"
#include "display/krvgraph16.h"
#include "economy/player/spieler.h"
#include "foundation/dataobj/translator.h"
#include "foundation/utils/krvstring.h"
#include "foundation/utils/text_buffer.h"
#include "gui/info/info_helpers.h"
#include "gui/krvwin.h"
#include "transport/krvconvoi.h"
#include "transport/vehicle/vehikel.h"
#include "world/krvworld.h"

#include <algorithm>

namespace {

constexpr int MARGIN = 11;
constexpr int BLOCK_GAP = 5;
constexpr int MIN_BLOCK_HEIGHT = 44;
constexpr int MIN_PICTURE_WIDTH = 40;
constexpr int FREIGHT_TEXT_CAPACITY = 1024;

/// The income shown for a full vehicle; `speed_bonus` is how far it is above the expected speed, in per cent.
money_t max_income(const vehikel_besch_t& besch, int32_t speed_bonus) {
    constexpr int RATE_SCALE = 30;
    // The rate is multiplied by the capacity before it is divided, which keeps rounding to the
    // end: capacity 50 at a rate of 70 gives 3500 / 30 = 116. The running cost comes off once, not
    // per unit carried.
    return besch.get_capacity() * besch.get_good()->get_revenue_rate(speed_bonus) / RATE_SCALE -
           besch.get_running_cost();
}

std::string facts_text(const vehikel_t& vehicle) {
    const vehikel_besch_t& besch = *vehicle.get_besch();
    // Months are counted through from year 0: 23163 is 1930 * 12 + 3, so the year is 1930 and the
    // month index 3.
    const int32_t month = vehicle.get_purchase_month();
    std::string text = format_text("%s\n", translator::translate(besch.get_name()));
    text += format_text("%s %s %i\n", translator::translate("Manufactured:"),
                        translator::month_name(month % MONTHS_PER_YEAR), month / MONTHS_PER_YEAR);
    text += format_text("%s %s\n", translator::translate("Restwert:"), cents_to_text(vehicle.calc_restwert()));
    // Wagons without an engine get no power line. GEAR_ONE stands for a gear of 1.00, and as a
    // double it keeps the decimals in the quotient.
    if (besch.get_power() > 0) {
        text += format_text("%s %i kW, %s %.2f\n", translator::translate("Power:"), besch.get_power(),
                            translator::translate("Gear:"), besch.get_gear() / double{vehikel_besch_t::GEAR_ONE});
    }
    return text + format_text("%s %i\n", translator::translate("Friction:"), vehicle.get_friction());
}

std::string freight_text(const vehikel_t& vehicle) {
    // Called just for vehicles with a capacity, as draw_vehicle() checks that first.
    const ware_besch_t& good = *vehicle.get_besch()->get_good();
    text_buffer_t text(FREIGHT_TEXT_CAPACITY);
    text.printf("%u/%u%s %s\n", vehicle.get_load(), vehicle.get_besch()->get_capacity(),
                translator::translate(good.get_unit()), translator::translate(good.get_cargo_name()));
    vehicle.get_freight_info(text);
    return text.str();
}

/// Draws lines that each end in a line feed, and moves `at` below them.
void draw_lines(koord& at, const std::string& text) {
    display_multiline_text(at.x, at.y, text, COLOR_TEXT);
    // Height is counted in line feeds, so a last line without one would be overdrawn by whatever
    // follows. Four feeds move the position down by four lines.
    at.y += static_cast<int16_t>(LINE_HEIGHT * std::ranges::count(text, '\n'));
}

} // namespace

int gui_vehicleinfo_t::draw_vehicle(const vehikel_t& vehicle, koord at, int32_t speed_bonus) const {
    const vehikel_besch_t& besch = *vehicle.get_besch();
    const image_id_t image = besch.get_picture();
    const image_rect_t picture = display_get_base_image_offset(image);
    // An image can have an empty border. Taking its offset off puts the visible part exactly at
    // the given position: with an offset of 12 the image starts 12 pixels further left.
    display_gui_image(image, at.x - picture.x, at.y - picture.y, cnv->get_owner()->get_player_number());

    // The text starts 4 pixels right of the picture, but at least 40 from the block's left edge: a
    // picture 50 wide gives 54, one 20 wide gives 40.
    koord text = at + koord(std::max(picture.w + 4, MIN_PICTURE_WIDTH), 0);
    draw_lines(text, facts_text(vehicle));
    if (besch.get_capacity() > 0) {
        // The caption returns the x at which the amount begins.
        draw_money({draw_caption(text, "Max income:"), text.y}, max_income(besch, speed_bonus));
        text.y += LINE_HEIGHT;
        draw_lines(text, freight_text(vehicle));
    }
    return std::max(text.y - at.y, MIN_BLOCK_HEIGHT);
}

void gui_vehicleinfo_t::draw(koord offset) {
    // A convoy that is gone or has no vehicles draws nothing, and the component keeps its last
    // size.
    if (!cnv.is_bound() || cnv->front() == nullptr) {
        return;
    }
    const int32_t expected_kmh = cnv->get_owner()->get_welt()->get_speedbonus_speed(cnv->front()->get_waytype());
    // With 100 km/h expected, a top speed of 120 gives a bonus of 20 and one of 80 gives -20. The
    // lower bound of 1 prevents a division by zero.
    const int32_t speed_bonus = speed_to_kmh(cnv->get_min_top_speed()) * 100 / std::max(expected_kmh, 1) - 100;

    int y = BLOCK_GAP;
    for (const auto& vehicle : cnv->get_vehicles()) {
        y += draw_vehicle(*vehicle, offset + get_pos() + koord(MARGIN, y), speed_bonus) + BLOCK_GAP;
    }
    // Blocks of 60 and 44 pixels give 5 + 60 + 5 + 44 + 5 = 119. The width can be nominal because
    // the pane shows no horizontal scroll bar.
    set_size({1, y});
}

convoi_detail_t::convoi_detail_t(convoihandle_t cnv)
    : gui_frame_t(cnv->get_name(), cnv->get_owner()), cnv(cnv), vehicles(cnv) {
    // Selling does not close the window here; draw() does so once the handle is no longer bound.
    add_push_button(*this, sell_button, "verkaufen", {284, 14}, "Remove vehicle from map. Use with care!",
                    [cnv] { cnv->self_destruct(); });
    add_state_button(*this, withdraw_button, "withdraw", {190, 14}, "Convoi is sold when all wagons are empty.",
                     [this] { toggle_withdraw(); });
    pane.set_pos({0, 64});
    pane.set_show_scroll_x(false);
    add_komponente(&pane);

    set_min_windowsize({376, 194});
    set_resizemode(resize_mode_t::BOTH);
    set_windowsize({376, 278});
    // Named with its class because virtual calls from a constructor do not reach further derived
    // classes. It must follow the sizes set above, to which it fits the pane.
    convoi_detail_t::resize({0, 0});
}

void convoi_detail_t::resize(koord delta) {
    gui_frame_t::resize(delta);
    fill_rest_of_window(*this, pane);
}

void convoi_detail_t::update_buttons() {
    // Needs a bound handle. Just the active player's own convoys can be sold or withdrawn.
    const bool is_own = cnv->get_owner() == cnv->get_owner()->get_welt()->get_active_player();
    sell_button.enable(is_own);
    withdraw_button.enable(is_own);
    withdraw_button.set_pressed(cnv->is_withdraw());
}

void convoi_detail_t::toggle_withdraw() {
    const bool withdraw = !cnv->is_withdraw();
    cnv->set_withdraw(withdraw);
    // A convoy to be withdrawn must stop loading, or it would never run empty. Cancelling the
    // withdrawal lets it load again.
    cnv->set_no_load(withdraw);
    if (withdraw) {
        cnv->withdraw_if_empty();
    }
}

void convoi_detail_t::infowin_event(const ui_event_t* ev) {
    if (cnv.is_bound()) {
        // Refreshed before the event is passed on, so that a click meets buttons in their current
        // state. Once the convoy is gone, events are dropped until draw() closes the window.
        update_buttons();
        gui_frame_t::infowin_event(ev);
    }
}

void convoi_detail_t::draw(koord pos, koord size) {
    if (!cnv.is_bound()) {
        // Nothing may touch the window or the convoy after this, hence the immediate return.
        destroy_window(this);
        return;
    }
    // The frame keeps a copy of the name, so a renamed convoy needs this at each drawing.
    set_name(cnv->get_name());
    update_buttons();
    gui_frame_t::draw(pos, size);

    const std::string totals = format_text("%s\n%s %s", translator::format("Leistung: %d kW", cnv->get_sum_power()),
                                           translator::translate("Restwert:"), cents_to_text(cnv->calc_restwert()));
    // Written after the base class has drawn, or the window's background would cover it.
    display_multiline_text(pos.x + 10, pos.y + 30, totals, COLOR_TEXT);
}
