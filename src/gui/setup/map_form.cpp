/*
 * Provides the parts of a map form that deal with size, towns and preview. The add methods create
 * inputs that write straight into the settings, and the show methods fill these inputs from the
 * settings. The two sides of the map depend on each other, since their product is limited:
 * changing one moves the upper limit of the other. The settings are captured by reference and must
 * outlive the form.
 */
#include "gui/setup/map_form.h"

#include <algorithm>
#include <cstdlib>

#include "display/krvgraph16.h"
#include "foundation/dataobj/translator.h"
#include "gui/info/minimap.h"
#include "world/einstellungen.h"

namespace {

constexpr int32_t LONGEST_SIDE = 32766;
constexpr int32_t LARGEST_AREA_OFFERED = 2048 * 2048;
/// Whoever changes a side on purpose may go further.
constexpr int32_t LARGEST_AREA = 4096 * 4096;

int32_t longest_side_beside(int32_t other_side, int32_t area) {
    // The maximum with 1 avoids a division by zero. Within 2048 * 2048, a side of 1024 allows 4096
    // beside it, while a side of 64 would allow 65536 and is cut to LONGEST_SIDE.
    return std::min(area / std::max(other_side, 1), LONGEST_SIDE);
}

int32_t coarse_step(int32_t side) {
    return side < 512 ? 64 : 128;
}

int32_t fine_step(int32_t side) {
    // Small maps change in steps of 8: a side of 32 gives 8, one of 64 already gives 64, and one
    // of 512 gives 128.
    return side < 64 ? 8 : coarse_step(side);
}

} // namespace

std::string map_form_t::memory_estimate(const einstellungen_t& settings) {
    constexpr uint32_t PER_SQUARE = 92;
    constexpr uint32_t PER_ROW_OR_COLUMN = 1320;
    constexpr uint32_t PER_TOWN = 2280;
    constexpr uint32_t FIXED = 824608;
    constexpr uint32_t MEGABYTE = 1 << 20;
    const auto width = static_cast<uint32_t>(settings.size_x);
    const auto height = static_cast<uint32_t>(settings.size_y);
    // A map of 256 by 256 without towns comes to 7529760 bytes and is reported as 7, as the
    // division rounds down. At 4096 by 4096 the squares alone need 1543503872, which still fits
    // into 32 bits.
    const uint32_t bytes = PER_SQUARE * width * height + PER_ROW_OR_COLUMN * (width + height) +
                           PER_TOWN * static_cast<uint32_t>(settings.city_count) + FIXED;
    return translator::format("3WORLD_CHOOSE", bytes / MEGABYTE);
}

void map_form_t::add_size_inputs(einstellungen_t& settings, int y, action_t on_change) {
    add_input(width_input, {LEFT_INPUT_X, y}, INPUT_SIZE, [this, &settings, on_change](int32_t width) {
        settings.size_x = width;
        width_input.set_step_mode(fine_step(width));
        // Uses the larger area: after a width of 4096 is entered, the height may reach 4096,
        // whereas show_size would offer 1024. smallest_size is read when the input changes, so the
        // value from the latest show_size applies.
        height_input.set_limits(smallest_size.y, longest_side_beside(width, LARGEST_AREA));
        on_change();
    });
    add_input(height_input, {LEFT_INPUT_X, y + INPUT_SIZE.y}, INPUT_SIZE, [this, &settings, on_change](int32_t height) {
        settings.size_y = height;
        height_input.set_step_mode(fine_step(height));
        width_input.set_limits(smallest_size.x, longest_side_beside(height, LARGEST_AREA));
        on_change();
    });
}

void map_form_t::show_size(const einstellungen_t& settings, koord smallest) {
    smallest_size = smallest;
    const auto show = [](gui_numberinput_t& input, int32_t side, int32_t shortest, int32_t other_side) {
        // A size that is larger already must be shown as it is.
        const int32_t longest = std::max(longest_side_beside(other_side, LARGEST_AREA_OFFERED), side);
        input.init(side, shortest, longest, coarse_step(side), false);
    };
    show(width_input, settings.size_x, smallest.x, settings.size_y);
    show(height_input, settings.size_y, smallest.y, settings.size_x);
}

void map_form_t::add_town_inputs(einstellungen_t& settings, int y) {
    add_input(town_input, {RIGHT_INPUT_X, y}, INPUT_SIZE, [&settings](int32_t count) { settings.city_count = count; });
    add_input(citizens_input, {RIGHT_INPUT_X, y + INPUT_SIZE.y}, INPUT_SIZE,
              [&settings](int32_t citizens) { settings.mean_citizen_count = citizens; });
}

void map_form_t::show_towns(const einstellungen_t& settings) {
    // The stored count can be negative and is shown without its sign. The setting itself is not
    // changed by this.
    town_input.init(std::abs(settings.city_count), 0, 999);
    citizens_input.init(settings.mean_citizen_count, 0, 999999, 50);
}

color_t map_form_t::height_color(int steps) {
    constexpr color_t ABOVE_THE_SCALE = 0;
    const auto& colors = reliefkarte_t::HEIGHT_COLORS;
    // Heights below the scale take its first colour, those beyond its end the fixed one.
    return steps < static_cast<int>(colors.size()) ? colors[std::max(steps, 0)] : ABOVE_THE_SCALE;
}

color_t map_form_t::land_color(int height, const einstellungen_t& settings) {
    constexpr int STEPS_UNDER_WATER = 4;
    // Land at water level gets step 4, leaving steps 0 to 3 for depths. With a water level of -2,
    // height 1 gives step 7, and anything at -6 or lower shares step 0.
    return height_color(height - settings.water_level + STEPS_UNDER_WATER);
}

void map_form_t::draw_preview(koord window_pos, int y) const {
    const koord frame = body_origin(window_pos) + koord(183, y);
    // The box is 2 larger than the picture, which leaves a border of one pixel on each side.
    display_bevel_box_clip(frame.x, frame.y, PREVIEW_SIZE + 2, PREVIEW_SIZE + 2, COLOR_SHADOW, COLOR_HIGHLIGHT);
    display_indexed_array(frame.x + 1, frame.y + 1, PREVIEW_SIZE, PREVIEW_SIZE, preview.data());
}
