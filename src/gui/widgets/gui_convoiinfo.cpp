/*
 * Draws a convoy as a row and turns clicks on it into windows or a map position. The text helpers
 * both draw and return a width, and the widest one places the vehicles and the load bar to the
 * right of the text. The convoy may vanish while the row exists, so event handling and drawing
 * test the handle first, and the private helpers rely on that.
 */
#include "gui/widgets/gui_convoiinfo.h"

#include <algorithm>

#include "besch/vehikel_besch.h"
#include "display/krvgraph16.h"
#include "economy/player/spieler.h"
#include "foundation/dataobj/translator.h"
#include "foundation/utils/krvstring.h"
#include "transport/krvconvoi.h"
#include "transport/krvdepot.h"
#include "transport/krvline.h"
#include "transport/vehicle/vehikel.h"
#include "world/krvworld.h"

namespace {

constexpr int MIN_TEXT_WIDTH = 128;
constexpr int TEXT_X = 2;
constexpr int WORD_GAP = 5;

} // namespace

gui_convoiinfo_t::gui_convoiinfo_t(convoihandle_t cnv) : cnv(cnv) {
    gui_komponente_t::set_size({WIDTH, HEIGHT});
    filled_bar.set_pos({2, 33});
    filled_bar.set_size({100, 4});
    // The bar is given the addresses of these members and shows what draw last stored in them, so
    // the row must not be copied or moved.
    filled_bar.add_color_value(&loading_limit, COLOR_YELLOW);
    filled_bar.add_color_value(&loading_level, COLOR_GREEN);
}

void gui_convoiinfo_t::open_depot() const {
    // The convoy's present position is tried before its home depot. A place without ground or
    // depot is passed over, and if neither has one nothing opens.
    for (const koord3d pos : {cnv->get_pos(), cnv->get_home_depot()}) {
        const grund_t* const ground = ding_t::get_welt()->ground_at(pos);
        if (depot_t* const depot = ground != nullptr ? ground->get_depot() : nullptr) {
            depot->zeige_info();
            return;
        }
    }
}

void gui_convoiinfo_t::infowin_event(const ui_event_t* ev) {
    if (!cnv.is_bound()) {
        return;
    }
    if (ev->is_left_release()) {
        cnv->in_depot() ? open_depot() : cnv->open_info_window();
    } else if (ev->is_right_release() && cnv->get_pos().is_valid()) {
        ding_t::get_welt()->set_view_position(cnv->get_pos());
    }
}

int gui_convoiinfo_t::draw_profit(int x, int y) const {
    const char* const label = translator::translate("Gewinn");
    const money_t profit = cnv->get_jahresgewinn();
    const std::string amount = money_to_text(static_cast<double>(profit / CENTS_PER_UNIT));
    const int label_width = display_text_width(label);
    display_text_clip(x, y, label, COLOR_TEXT);
    display_text_clip(x + label_width + WORD_GAP, y, amount, profit > 0 ? COLOR_TEXT : COLOR_RED);
    return label_width + display_text_width(amount);
}

int gui_convoiinfo_t::draw_line_name(int x, int y) const {
    if (cnv->in_depot()) {
        const char* const note = translator::translate("(in depot)");
        display_text_clip(x, y, note, COLOR_TEXT);
        return display_text_width(note) + TEXT_X;
    }
    const linehandle_t line = cnv->get_line();
    if (!line.is_bound()) {
        // Without a width here, the other texts decide where the vehicles start.
        return 0;
    }
    const char* const label = translator::translate("Line");
    const int name_x = display_text_width(label) + WORD_GAP;
    display_text_clip(x, y, label, COLOR_TEXT);
    display_text_clip(x + name_x, y, line->get_name(), line->get_state_color());
    return name_x + display_text_width(line->get_name());
}

void gui_convoiinfo_t::draw_vehicles(int x, int y) const {
    for (const auto& vehicle : cnv->get_vehicles()) {
        const vehikel_besch_t& besch = *vehicle->get_besch();
        const image_id_t image = besch.get_picture();
        const image_rect_t rect = display_get_base_image_offset(image);
        // Subtracting the offset puts the image's visible part at x and centres it on y: with
        // rect.y = 20, rect.h = 10 and y = 13 the image goes to -12 and its visible part covers 8
        // to 18.
        display_gui_image(image, x - rect.x, y - rect.h / 2 - rect.y, cnv->get_owner()->get_player_number());
        // Each step is two thirds of a width, so an image 30 wide moves the next by 20.
        x += 2 * rect.w / 3;
    }
}

void gui_convoiinfo_t::draw(koord offset) {
    const auto [x, y] = offset + get_pos();
    const clip_rect_t clip = display_clip_rect_get();
    if (y > clip.yy || y + HEIGHT < clip.y || !cnv.is_bound()) {
        return;
    }
    // The helpers draw while their widths are compared. If a name 150 wide is the longest, the
    // result is 152, the vehicles start at x + 156 and the bar, through its own offset of 2, at x
    // + 154.
    const int text_width = std::max({draw_profit(x + TEXT_X, y + 19), draw_line_name(x + TEXT_X, y + 30),
                                     display_text_width(cnv->get_name()) + TEXT_X, MIN_TEXT_WIDTH});
    draw_vehicles(x + text_width + 4, y + 13);
    display_text_clip(x + TEXT_X, y + 8, cnv->get_name(), cnv->get_status_color());

    loading_limit = cnv->get_loading_limit();
    loading_level = cnv->get_loading_level();
    filled_bar.draw({x + text_width, y});
}
