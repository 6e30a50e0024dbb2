/*
 * Edits the terrain, climate and river values from which a new world is made. Each input field is
 * set up from the settings and writes its value back through a callback as soon as it changes, so
 * there is no separate step to apply them. Some fields limit one another: the two river lengths
 * keep their distance, and the climates' heights determine both snowlines. Terrain changes and the
 * tree switch also refresh the preview of the new-world dialog; the climate and river fields do
 * not.
 */
#include "gui/setup/climate_gui.h"

#include <algorithm>
#include <string>

#include "besch/grund_besch.h"
#include "display/krvgraph16.h"
#include "foundation/utils/krvstring.h"
#include "gui/krvwin.h"
#include "gui/setup/welt_gui.h"
#include "world/umgebung.h"

namespace {

constexpr int FIRST_CLIMATE_Y = 74;
constexpr int SUMMER_SNOWLINE_Y = 45;
constexpr int32_t LONGEST_RIVER = 1024;
/// The longest river is at least this much longer than the shortest.
constexpr int32_t RIVER_LENGTH_SPAN = 16;

/// The roughness is offered in twentieths, starting from 0.4.
constexpr double ROUGHNESS_STEPS = 20;
// Step 0 means 8 / 20 = 0.4 and the last step, 7, means 15 / 20 = 0.75.
constexpr int SMOOTHEST_STEP = 8;

// This window can be open without the new-world dialog, and then there is nothing to refresh.
void update_new_world_preview() {
    if (welt_gui_t* const dialog = welt_gui_t::find_open()) {
        dialog->update_preview();
    }
}

} // namespace

// The pointer is dereferenced at once and must not be null.
void open_climate_window(einstellungen_t* settings) {
    open_window<climate_gui_t>(MAGIC_CLIMATE, *settings);
}

// Places the window at the right edge of the screen. One that is open already is raised where it
// stands and keeps the settings it was opened with.
void climate_gui_t::open_beside_new_world(einstellungen_t& settings) {
    open_window_at<climate_gui_t>(display_get_width() - WINDOW_SIZE.x - MARGIN, 40, MAGIC_CLIMATE, settings);
}

climate_gui_t::climate_gui_t(einstellungen_t& settings)
    : setup_frame_t("Climate Control", "climates.txt", WINDOW_SIZE), settings(settings) {
    add_terrain_inputs();
    add_climate_inputs();
    add_button(no_tree, button_t::SQUARE | button_t::STATE, "no tree", {MARGIN, 151}, {BUTTON_WIDTH, BUTTON_HEIGHT},
               [] {
                   // The switch is global in umgebung_t and not part of the settings, unlike the
                   // values of the input fields.
                   umgebung_t::no_tree = !umgebung_t::no_tree;
                   update_new_world_preview();
               });
    add_river_inputs();
}

void climate_gui_t::add_row(gui_numberinput_t& input, int y, value_action_t action) {
    // Without wrapping a value stops at its limit instead of jumping to the other end of the
    // range.
    input.set_wrapping(false);
    add_input(input, {130, y}, INPUT_SIZE, std::move(action));
}

void climate_gui_t::add_terrain_inputs() {
    water_level.init(settings.water_level, -10, 0);
    add_row(water_level, 4, [this](int32_t level) {
        settings.water_level = static_cast<int16_t>(level);
        update_new_world_preview();
    });
    mountain_height.init(static_cast<int32_t>(settings.mountain_height), 0, 320, 10);
    add_row(mountain_height, 16, [this](int32_t height) {
        settings.mountain_height = height;
        update_new_world_preview();
    });
    // Rounding comes before the subtraction because the product may fall just short of a whole
    // number. A roughness of 0.6 becomes 12 and then step 4, and the callback turns that back into
    // (4 + 8) / 20 = 0.6.
    roughness.init(static_cast<int32_t>(round_to_int64(settings.roughness * ROUGHNESS_STEPS) - SMOOTHEST_STEP), 0, 7);
    add_row(roughness, 28, [this](int32_t step) {
        settings.roughness = (step + SMOOTHEST_STEP) / ROUGHNESS_STEPS;
        update_new_world_preview();
    });
}

void climate_gui_t::add_climate_inputs() {
    winter_snowline.init(settings.winter_snowline, 0, highest_climate_top());
    add_row(winter_snowline, 57, [this](int32_t height) { settings.winter_snowline = static_cast<int16_t>(height); });
    // The arctic is left out: its entry in climate_tops holds the summer snowline, which is
    // derived and cannot be entered.
    for (int climate = CLIMATE_DESERT; climate < CLIMATE_ARCTIC; ++climate) {
        const int row = climate - CLIMATE_DESERT;
        // The row counts from 0 for the desert, whereas the settings are indexed by the climate
        // itself.
        climate_tops[row].init(settings.climate_tops[climate], 0, 24);
        add_row(climate_tops[row], FIRST_CLIMATE_Y + row * INPUT_SIZE.y,
                [this, climate](int32_t height) { set_climate_top(climate, height); });
    }
}

void climate_gui_t::add_river_inputs() {
    river_number.init(settings.river_number, 0, 1024);
    add_row(river_number, 167, [this](int32_t count) { settings.river_number = static_cast<int16_t>(count); });
    // With a longest river of 256 the shortest may be up to 240. Below 16 the difference would be
    // negative, so the upper limit is held at 0.
    river_min_length.init(settings.river_min_length, 0, std::max(settings.river_max_length - RIVER_LENGTH_SPAN, 0));
    add_row(river_min_length, 179, [this](int32_t length) {
        settings.river_min_length = static_cast<int16_t>(length);
        // Each length moves the other's limit: a minimum of 100 lets the maximum range from 116 to
        // 1024.
        river_max_length.set_limits(length + RIVER_LENGTH_SPAN, LONGEST_RIVER);
    });
    river_max_length.init(settings.river_max_length, settings.river_min_length + RIVER_LENGTH_SPAN, LONGEST_RIVER);
    add_row(river_max_length, 191, [this](int32_t length) {
        settings.river_max_length = static_cast<int16_t>(length);
        river_min_length.set_limits(0, std::max(length - RIVER_LENGTH_SPAN, 0));
    });
}

int16_t climate_gui_t::highest_climate_top() const {
    const auto tops = settings.climate_tops.begin();
    // The end of the range is exclusive, so the arctic entry does not count towards its own value.
    // The result is never below 0, which keeps the winter snowline's range valid.
    return std::max<int16_t>(*std::max_element(tops + CLIMATE_DESERT, tops + CLIMATE_ARCTIC), 0);
}

/// The summer snowline follows the highest land climate, and the winter's cannot lie above it.
void climate_gui_t::set_climate_top(int climate, int32_t height) {
    // The new height must be stored first, since highest_climate_top() reads it from the settings.
    // If the highest climate falls from 10 to 6 while the winter snowline is at 8, both snowlines
    // become 6; if it rises, the winter snowline stays where it is.
    settings.climate_tops[climate] = static_cast<int16_t>(height);
    const int16_t summer_snowline = highest_climate_top();
    settings.climate_tops[CLIMATE_ARCTIC] = summer_snowline;
    settings.winter_snowline = std::min(settings.winter_snowline, summer_snowline);
    // The limits are set before the value, so that the field receives a value that fits its new
    // range.
    winter_snowline.set_limits(0, summer_snowline);
    winter_snowline.set_value(settings.winter_snowline);
}

void climate_gui_t::draw(koord pos, koord size) {
    // The box is set from the global switch in every frame, so it stays right even if that is
    // changed elsewhere.
    no_tree.set_pressed(umgebung_t::no_tree);
    no_tree.set_text("no tree");
    gui_frame_t::draw(pos, size);
    // The captions' heights are those of the input rows, to within a pixel, and have to be moved
    // along with them.
    draw_captions(pos, {{4, "Water level"},
                        {16, "Mountain height"},
                        {28, "Map roughness"},
                        {SUMMER_SNOWLINE_Y, "Summer snowline"},
                        {57, "Winter snowline"},
                        {168, "Number of rivers"},
                        {180, "minimum length of rivers"},
                        {192, "maximum length of rivers"}});
    for (int climate = CLIMATE_DESERT; climate < CLIMATE_ARCTIC; ++climate) {
        const int y = FIRST_CLIMATE_Y + (climate - CLIMATE_DESERT) * INPUT_SIZE.y;
        draw_captions(pos, {{y, grund_besch_t::get_climate_name(climate)}});
    }
    // The summer snowline is plain text in the column of the input fields because it only follows
    // from the climates.
    const koord snowline = body_origin(pos) + koord(175, SUMMER_SNOWLINE_Y);
    display_text_clip(snowline.x, snowline.y, std::to_string(settings.climate_tops[CLIMATE_ARCTIC]), COLOR_WHITE,
                      TEXT_RIGHT);
}
