// What the minimap draws over its picture, and what a click on it does.

#include <algorithm>
#include <array>

#include "display/krvgraph16.h"
#include "economy/krvcity.h"
#include "economy/krvfab.h"
#include "economy/player/spieler.h"
#include "foundation/dataobj/translator.h"
#include "gui/info/fahrplan_gui.h"
#include "gui/info/minimap.h"
#include "transport/schedule.h"
#include "world/krvworld.h"

namespace {

constexpr color_t COLOR_LINKED_FACTORY = 5;
constexpr color_t COLOR_POINTED_FACTORY = 10;
constexpr int LABEL_DISTANCE = 10;

void draw_line(koord from, koord to, color_t color) {
    display_line(from.x, from.y, to.x, to.y, color);
}

void draw_outline(koord offset, const std::array<koord, 4>& corners, color_t color) {
    // The modulo joins the last corner to the first and closes the outline.
    for (size_t i = 0; i < corners.size(); ++i) {
        draw_line(offset + corners[i], offset + corners[(i + 1) % corners.size()], color);
    }
}

// The corners go round the rectangle in turn, as draw_outline() needs; any other order would draw
// diagonals.
std::array<koord, 4> rectangle(koord top_left, koord bottom_right) {
    return {top_left, {bottom_right.x, top_left.y}, bottom_right, {top_left.x, bottom_right.y}};
}

void draw_label(koord at, std::string_view text, color_t box_color) {
    display_bevel_text_box_clip(at.x + LABEL_DISTANCE, at.y, display_text_width(text) + 8, box_color, COLOR_WHITE,
                                text);
}

} // namespace

void reliefkarte_t::infowin_event(const ui_event_t* ev) {
    if (welt == nullptr || ev->is_notice()) {
        return;
    }
    // Remembered for every event that gets this far, not just clicks: draw_schedule() and
    // draw_factory_links() use it to find what the pointer is on. It may lie outside the map.
    last_world_pos = picture_to_map({ev->mx, ev->my});
    if (ev->is_left_press() || ev->is_left_drag()) {
        const bool on_map = welt->ist_in_kartengrenzen(last_world_pos);
        // The height is looked up only for a square on the map; outside it, 0 is used.
        welt->set_view_position(last_world_pos, on_map ? welt->min_corner_height(last_world_pos) : 0);
    }
}

void reliefkarte_t::draw_relief(koord offset) const {
    const auto [x, y] = offset + cur_off;
    // The strip on the right has the full height and the one below just the picture's width, so
    // they do not overlap. Both are empty when the picture fills the visible part.
    display_fill_rect_clip(x + relief_size.x, y, cur_size.x - relief_size.x, cur_size.y, COLOR_BLACK);
    display_fill_rect_clip(x, y + relief_size.y, relief_size.x, cur_size.y - relief_size.y, COLOR_BLACK);
    display_indexed_array(x, y, relief_size.x, relief_size.y, relief.data());
}

void reliefkarte_t::draw_city_limits(koord offset) const {
    for (const stadt_t* const town : welt->get_cities()) {
        const koord first = town->get_top_left();
        const koord beyond = town->get_bottom_right() + koord(1, 1);
        // Taking the square beyond the corner and going back one pixel includes the whole last
        // square: at two pixels per square, squares 10 to 20 span pixels 20 to 41.
        std::array<koord, 4> corners = rectangle(map_to_picture(first), map_to_picture(beyond) - koord(1, 1));
        if (isometric) {
            // Turned, the limits are a diamond, so each corner has to be converted by itself.
            std::ranges::transform(rectangle(first, beyond), corners.begin(),
                                   [this](koord corner) { return map_to_picture(corner); });
        }
        draw_outline(offset, corners, COLOR_MINT);
    }
}

void reliefkarte_t::draw_city_names(koord offset) const {
    for (const stadt_t* const town : welt->get_cities()) {
        const koord point = map_to_picture(town->get_pos());
        // Moves a name left if it would pass the right edge: 60 pixels wide at 180 in a picture of
        // 200, it starts at 140. One wider than the picture starts at 0.
        const int x = std::max(std::min<int>(point.x, get_size().x - display_text_width(town->get_name())), 0);
        display_text_clip(offset.x + x, offset.y + point.y, town->get_name(), COLOR_WHITE);
    }
}

void reliefkarte_t::draw_view_frame(koord offset) const {
    const koord centre = offset + map_to_picture(welt->get_view_position());
    const int raster = display_get_raster_width();
    if (isometric) {
        const koord half(display_get_width() / raster * zoom_out / zoom_in,
                         2 * display_get_height() / raster * zoom_out / zoom_in);
        draw_outline(centre, rectangle(-half, half), COLOR_YELLOW);
        return;
    }
    // The view is a diamond on the unturned map. A display of 1024 by 768 with a raster of 64
    // gives w = 8 and h = 12 at a scale of 1, so the corners are (-4, -20), (-20, -4), (4, 20) and
    // (20, 4) around the centre.
    const int w = display_get_width() * zoom_out / (2 * raster * zoom_in);
    const int h = display_get_height() * zoom_out / (raster * zoom_in);
    draw_outline(centre, {{{w - h, -w - h}, {-w - h, w - h}, {h - w, w + h}, {w + h, h - w}}}, COLOR_YELLOW);
}

void reliefkarte_t::draw_schedule(koord offset) const {
    constexpr int POINTER_REACH = 2;

    spieler_t* const owner = welt->get_player(schedule_owner);
    const color_t color = owner != nullptr ? color_index(owner->get_color_1() + 1) : COLOR_TITLE_BAR;
    const unsigned count = schedule->get_count();
    const auto square = [this](unsigned stop) { return schedule->get_entry(stop).pos.get_2d(); };
    const auto point = [&](unsigned stop) { return offset + map_to_picture(square(stop)); };

    for (unsigned stop = 0; stop < count; ++stop) {
        // The last stop is joined to the first, as the modulo wraps round.
        draw_line(point(stop), point((stop + 1) % count), COLOR_MINT);
    }
    // A second loop, so that the lines do not cross the markers and labels.
    for (unsigned stop = 0; stop < count; ++stop) {
        display_fill_rect_clip(point(stop).x, point(stop).y, 4, 4, color);
        if (koord::manhattan_distance(square(stop), last_world_pos) <= POINTER_REACH) {
            const std::string name = fahrplan_gui_t::gimme_stop_name(welt, owner, schedule, stop);
            draw_label(point(stop) + koord(0, 7), translator::format("(%i)-", stop + 1) + name, color);
        }
    }
}

void reliefkarte_t::draw_factory_links(koord offset) const {
    constexpr uint32_t BLINK_BIT = 1024;

    const fabrik_t* const factory = fabrik_t::get_fab(welt, last_world_pos);
    if (factory == nullptr) {
        return;
    }
    // Holding Shift switches from the factory's consumers to its suppliers.
    const bool show_suppliers = (get_modifier_state() & MODIFIER_SHIFT) != 0;
    // Testing a single bit of the clock changes the colour every 1024 ticks without any stored
    // state.
    const color_t blink_color = (welt->get_ticks() & BLINK_BIT) != 0 ? COLOR_WHITE : COLOR_RED;
    const koord centre = offset + map_to_picture(factory->get_pos().get_2d());
    for (const koord pos : show_suppliers ? factory->get_suppliers() : factory->get_consumers()) {
        // A listed position without a factory is skipped.
        if (const fabrik_t* const partner = fabrik_t::get_fab(welt, pos)) {
            const koord point = offset + map_to_picture(pos);
            draw_line(point, centre, show_suppliers ? COLOR_RED : COLOR_WHITE);
            display_fill_rect_clip(point.x, point.y, 3, 3, blink_color);
            draw_label(point, partner->get_name(), COLOR_LINKED_FACTORY);
        }
    }
    // Drawn last, so the lines that meet here do not cover the name.
    draw_label(centre, factory->get_name(), COLOR_POINTED_FACTORY);
}

void reliefkarte_t::draw(koord offset) {
    if (welt == nullptr) {
        return;
    }
    // The flag can still be set after recalc_all(), when a mode has just found its first scale;
    // the next drawing then paints again.
    if (needs_redraw || new_off != cur_off || new_size != cur_size) {
        recalc_all();
    }
    // Follows the repainting, which has already taken over the city's change count, so a fresh
    // picture is not painted twice.
    if (mode == mode_t::PASSENGER_DESTINATIONS && city != nullptr) {
        update_destinations();
    }

    offset += get_pos();
    draw_relief(offset);
    if (mode == mode_t::CITY_LIMITS) {
        draw_city_limits(offset);
    }
    // In the other modes the names appear while Control is the sole modifier held.
    if (mode == mode_t::TOWNS || get_modifier_state() == MODIFIER_CONTROL) {
        draw_city_names(offset);
    }
    draw_view_frame(offset);
    // A schedule takes precedence over the factory links, but an empty one does not hold them
    // back.
    if (show_schedule && schedule != nullptr && schedule->get_count() > 0) {
        draw_schedule(offset);
    } else if (show_factory_details) {
        draw_factory_links(offset);
    }
}
