/*
 * Lets the player choose a larger size for the running world, previews the result and then
 * enlarges the map. The inputs edit a private copy of the settings, and update_preview() derives
 * the picture, the number of new towns and the memory estimate from it. The world can be turned
 * while the window is open, so both draw() and enlarge() first bring the copy into line with it.
 */
#include "gui/setup/enlarge_map_frame.h"

#include <algorithm>
#include <utility>

#include "besch/skinverwaltung.h"
#include "display/krvgraph16.h"
#include "foundation/utils/random.h"
#include "gui/krvwin.h"
#include "world/interrupt.h"
#include "world/krvworld.h"

namespace {

constexpr int TOWNS_Y = 74;

} // namespace

void open_enlarge_map_window(karte_t* welt) {
    open_window<enlarge_map_frame_t>(MAGIC_ENLARGE_MAP, welt);
}

enlarge_map_frame_t::enlarge_map_frame_t(karte_t* welt)
    : map_form_t("enlarge map", "enlarge_map.txt", {260, 146}), welt(welt), settings(welt->get_settings()) {
    // The copy takes its size and water level from the world itself, so the window opens on the
    // map as it stands.
    settings.size_x = welt->get_width();
    settings.size_y = welt->get_height();
    settings.water_level = welt->get_water_level();
    settings.heightfield_name.clear();

    memory_label.set_pos({MARGIN, 24});
    add_komponente(&memory_label);
    add_size_inputs(settings, 24, [this] { update_preview(); });
    show_size(settings, welt->get_size());
    add_town_inputs(settings, TOWNS_Y);
    add_button(enlarge_button, button_t::ROUND_BOX, "enlarge map", {MARGIN, 108}, {RULE_WIDTH, BUTTON_HEIGHT},
               [this] { enlarge(); });
    update_preview();
}

void enlarge_map_frame_t::update_preview() {
    set_random_seeds(KEEP_SEED, static_cast<uint32_t>(welt->get_settings().map_number));
    // A side shorter than the preview gets one pixel for each square, and the rest stays charcoal.
    // Longer sides are sampled at whole steps, so a remainder at the far edge is not shown.
    const koord used(std::min(settings.size_x, PREVIEW_SIZE), std::min(settings.size_y, PREVIEW_SIZE));
    const koord step(settings.size_x / used.x, settings.size_y / used.y);
    for (int y = 0; y < PREVIEW_SIZE; ++y) {
        for (int x = 0; x < PREVIEW_SIZE; ++x) {
            set_preview_pixel(x, y, x < used.x && y < used.y ? preview_color({x, y}, step) : COLOR_CHARCOAL);
        }
    }

    const int64_t old_towns = welt->get_settings().city_count;
    // Ten towns on 100 by 100 squares make 30 on 200 by 150, so 20 are proposed. The 64-bit count
    // comes first to keep the product from overflowing.
    const int64_t all_towns = old_towns * settings.size_x * settings.size_y / (welt->get_width() * welt->get_height());
    settings.city_count = static_cast<int32_t>(std::min<int64_t>(all_towns - old_towns, INT32_MAX));
    show_towns(settings);
    memory_label.set_plain_text(memory_estimate(settings));
}

color_t enlarge_map_frame_t::preview_color(koord pixel, koord step) const {
    const koord old_size = welt->get_size();
    const koord point(pixel.x * step.x, pixel.y * step.y);
    if (point.x > old_size.x || point.y > old_size.y) {
        return land_color(karte_t::noise_height(settings, point, old_size), settings);
    }
    // The border is compared in pixels because a step can jump over it: with an old side of 128
    // and a step of 3, pixel 42 stands for 126 and is still drawn white. New land has returned
    // above, so the line ends at the old corner.
    const bool on_old_border = pixel.x == old_size.x / step.x || pixel.y == old_size.y / step.y;
    return on_old_border ? COLOR_WHITE : land_color(welt->get_grid_height(point), settings);
}

/// A turned map has its sides exchanged, and so must the size that was asked for.
void enlarge_map_frame_t::follow_map_turns() {
    const einstellungen_t& current = welt->get_settings();
    if (settings.map_turns == current.map_turns) {
        return;
    }
    // An odd difference in turns exchanges the sides, an even one does not. The test is against 0,
    // not 1, as the remainder of a negative difference is -1.
    if ((settings.map_turns - current.map_turns) % 2 != 0) {
        std::swap(settings.size_x, settings.size_y);
    }
    settings.map_turns = current.map_turns;
    settings.noise_offset_x = current.noise_offset_x;
    settings.noise_offset_y = current.noise_offset_y;
    show_size(settings, welt->get_size());
    update_preview();
}

void enlarge_map_frame_t::enlarge() {
    // The map may have been turned since the last drawing.
    follow_map_turns();
    show_message_at(200, 100, "Vergroessere die Karte\n", skin_image(skinverwaltung_t::new_world));
    // The window is moved off the screen before the refresh so that it does not cover the world.
    move_window_to(this, display_get_width() + 2, display_get_height() + 2);
    refresh_world_display(true);
    // The settings passed here are a member of this window, so the windows are destroyed only
    // afterwards.
    welt->enlarge_map(settings, nullptr);
    destroy_all_windows();
}

void enlarge_map_frame_t::draw(koord pos, koord size) {
    follow_map_turns();
    gui_frame_t::draw(pos, size);
    draw_preview(pos, 4);
    draw_captions(pos, {{TOWNS_Y, "5WORLD_CHOOSE"}, {TOWNS_Y + INPUT_SIZE.y, "Median Citizen per town"}});
    draw_rule(pos, 103, RULE_WIDTH);
}
