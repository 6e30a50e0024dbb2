/*
 * Builds the display options window and applies each of its changes straight to the running game.
 * The constructor stacks the rows from top to bottom. Every checkbox is paired with a query that
 * reads the live setting and an action that flips it, and draw() asks the queries before the frame
 * paints. The variables behind the controls belong to umgebung_t, grund_t and the world's
 * settings, so the window has nothing to confirm or cancel. Below the controls, draw_timing()
 * prints frame time, idle time and two rates, which are coloured by how well they keep up.
 */
#include <array>
#include <cstdlib>
#include <deque>

#include "construction/tools/krvmenu.h"
#include "foundation/dataobj/translator.h"
#include "foundation/utils/krvstring.h"
#include "gui/krvwin.h"
#include "gui/setup/setup_frame.h"
#include "map/boden/grund.h"
#include "map/dings/zeiger.h"
#include "world/interrupt.h"
#include "world/krvworld.h"
#include "world/umgebung.h"

namespace {

/// The switches of the world view, and the figures of the frame timing. It keeps no state: the boxes show the settings
/// afresh at every drawing, so what a tool or a key has changed shows at once.
class color_gui_t : public setup_frame_t {
public:
    explicit color_gui_t(karte_t* welt);

    void draw(koord pos, koord size) override;

private:
    using underground_mode_t = grund_t::underground_mode_t;
    using choice_texts_t = std::array<const char*, 3>;

    // The constructor places the arrows of the two choices at these heights and draw() paints the
    // text between them, so both must use the same value.
    static constexpr int HIDE_BUILDINGS_Y = 127;
    static constexpr int TOOLTIPS_Y = 239;

    // Ties a box to the question whether it is on; draw() copies the answer into the box, so the
    // toggle need not touch the box itself.
    struct switch_t {
        button_t box;
        std::function<bool()> is_on;
    };

    void add_switch(const char* key, int y, std::function<bool()> is_on, action_t toggle);
    /// A switch for `bits` of a variable, all of which it sets or clears.
    template <typename T>
    void add_flag(const char* key, int y, T& variable, int bits = 1);
    void add_underground_switch(const char* key, int y, underground_mode_t mode);
    /// Two arrows that go round three choices.
    void add_choice(int y, uint8_t& choice);
    void add_underground_controls();
    void add_light_and_scroll_controls();
    void after_action() override { welt->set_dirty(); }

    static void draw_choice(koord pos, int y, uint8_t choice, const choice_texts_t& keys);
    static void draw_figure(koord pos, int y, const char* key, const std::string& figure, color_t color);
    void draw_timing(koord pos) const;

    karte_t* welt;
    // A deque leaves its elements in place when more are appended, so references to earlier boxes
    // stay valid. A vector would move them as it grows. The same holds for the arrows.
    std::deque<switch_t> switches;
    std::deque<button_t> arrows;
    gui_numberinput_t slice_height;
    gui_numberinput_t darkness;
    gui_numberinput_t scroll_speed;
    gui_numberinput_t traffic_density;
};

color_gui_t::color_gui_t(karte_t* welt) : setup_frame_t("Helligk. u. Farben", "display.txt", {220, 325}), welt(welt) {
    einstellungen_t& settings = welt->get_settings();
    add_flag("show grid", 6, grund_t::show_grid);
    add_underground_controls();
    add_light_and_scroll_controls();

    add_flag("hide transparent", 101, umgebung_t::hide_transparent);
    add_flag("hide trees", 114, umgebung_t::hide_trees);
    add_choice(HIDE_BUILDINGS_Y, umgebung_t::hide_building_mode);

    add_flag("transparent station coverage", 144, umgebung_t::transparent_station_coverage);
    // With this mask any of the low eight bits counts as on. A value of 3 shows as pressed, a
    // click clears it to 0, and the next click sets all eight bits.
    add_flag("show station coverage", 157, umgebung_t::show_station_coverage, UINT8_MAX);
    // This switch and the next share one variable under different masks, so that each leaves the
    // other bits of show_names alone.
    add_flag("show station names", 170, umgebung_t::show_names, umgebung_t::SHOW_HALT_NAMES);
    add_flag("show waiting bars", 183, umgebung_t::show_names, umgebung_t::SHOW_WAITING_BARS);

    add_flag("6LIGHT_CHOOSE", 200, settings.random_pedestrians);
    add_flag("5LIGHT_CHOOSE", 213, settings.stop_pedestrians);
    traffic_density.init(settings.citycar_level, 0, 16);
    add_input(traffic_density, {160, 226}, {50, 13}, [&settings](int32_t level) { settings.citycar_level = level; });
    add_choice(TOOLTIPS_Y, umgebung_t::convoy_tooltip_mode);
}

void color_gui_t::add_underground_controls() {
    add_underground_switch("underground mode", 19, underground_mode_t::ALL);
    add_underground_switch("sliced underground mode", 32, underground_mode_t::SLICED);
    const bool sliced = grund_t::underground_mode == underground_mode_t::SLICED;
    // In sliced mode the input starts at the level in use, otherwise at the height of the map
    // cursor, as the likely place to cut.
    slice_height.init(sliced ? grund_t::underground_level : welt->get_cursor()->get_pos().z,
                      welt->get_water_level() - 10, 32);
    add_input(slice_height, {170, 32}, {50, 12}, [this](int32_t height) {
        // Outside sliced mode a new height changes nothing on the map. It waits in the input until
        // the sliced switch is pressed, which reads it from there.
        if (grund_t::underground_mode == underground_mode_t::SLICED) {
            grund_t::set_underground_mode(underground_mode_t::SLICED, height);
            welt->recalc_all_images();
        }
    });
}

void color_gui_t::add_light_and_scroll_controls() {
    constexpr koord DIGIT_INPUT_SIZE{40, 13};
    add_flag("8WORLD_CHOOSE", 45, umgebung_t::day_night_cycle);
    darkness.init(umgebung_t::darkness_level, 0, 9);
    add_input(darkness, {170, 58}, DIGIT_INPUT_SIZE,
              [](int32_t level) { umgebung_t::darkness_level = static_cast<int8_t>(level); });

    // The reference is bound to a static variable, so the lambdas that capture it stay valid after
    // this function returns.
    int16_t& speed = umgebung_t::scroll_speed;
    // The sign of the speed holds this switch and the magnitude holds the number. A speed of 5
    // becomes -5 when the box is pressed; entering 7 then stores -7.
    add_switch(
        "4LIGHT_CHOOSE", 71, [&speed] { return speed < 0; }, [&speed] { speed = static_cast<int16_t>(-speed); });
    // The lower limit must stay above 0: zero has no sign, so the state of the switch would be
    // lost with it.
    scroll_speed.init(std::abs(speed), 1, 9);
    add_input(scroll_speed, {170, 84}, DIGIT_INPUT_SIZE,
              [&speed](int32_t value) { speed = static_cast<int16_t>(speed < 0 ? -value : value); });
}

void color_gui_t::add_switch(const char* key, int y, std::function<bool()> is_on, action_t toggle) {
    switch_t& added = switches.emplace_back();
    added.is_on = std::move(is_on);
    add_checkbox(added.box, key, {MARGIN, y}, std::move(toggle));
}

template <typename T>
void color_gui_t::add_flag(const char* key, int y, T& variable, int bits) {
    // One set bit of the mask is enough to count as on.
    const auto is_on = [&variable, bits] { return (variable & bits) != 0; };
    // Bits outside the mask survive: with a mask of 4, a value of 5 turns to 1 and the next click
    // makes it 5 again.
    add_switch(key, y, is_on,
               [&variable, bits, is_on] { variable = static_cast<T>(is_on() ? variable & ~bits : variable | bits); });
}

void color_gui_t::add_underground_switch(const char* key, int y, underground_mode_t mode) {
    const auto is_on = [mode] { return grund_t::underground_mode == mode; };
    // Pressing the active mode again returns to NORMAL. Both boxes compare against the same
    // variable, so pressing one while the other is on moves directly between the modes and at most
    // one shows as pressed.
    add_switch(key, y, is_on, [this, mode, is_on] {
        grund_t::set_underground_mode(is_on() ? underground_mode_t::NORMAL : mode, slice_height.get_value());
        welt->recalc_all_images();
        werkzeug_t::update_toolbars(welt);
    });
}

void color_gui_t::add_choice(int y, uint8_t& choice) {
    constexpr int CHOICES = std::tuple_size_v<choice_texts_t>;
    // CHOICES is added before the subtraction so that 0 steps back to 2. Plain 0 - 1 would leave
    // -1 after the remainder, which an unsigned byte stores as 255.
    add_button(arrows.emplace_back(), button_t::ARROW_LEFT, "", {MARGIN, y}, koord::invalid,
               [&choice] { choice = (choice + CHOICES - 1) % CHOICES; });
    add_button(arrows.emplace_back(), button_t::ARROW_RIGHT, "", {200, y}, koord::invalid,
               [&choice] { choice = (choice + 1) % CHOICES; });
}

void color_gui_t::draw(koord pos, koord size) {
    // The boxes are brought up to date before the frame is drawn; done afterwards, a change would
    // show one drawing late.
    for (switch_t& entry : switches) {
        entry.box.set_pressed(entry.is_on());
    }
    gui_frame_t::draw(pos, size);
    // Each caption sits one pixel below the top of its input, so these heights follow the inputs
    // at 58, 84 and 226.
    draw_captions(pos, {{59, "1LIGHT_CHOOSE"}, {85, "3LIGHT_CHOOSE"}, {227, "6WORLD_CHOOSE"}});
    draw_choice(pos, HIDE_BUILDINGS_Y, umgebung_t::hide_building_mode,
                {"no buildings hidden", "hide city building", "hide all building"});
    draw_choice(pos, TOOLTIPS_Y, umgebung_t::convoy_tooltip_mode,
                {"convoi error tooltips", "convoi mouseover tooltips", "all convoi tooltips"});
    for (const int y : {97, 140, 196, 252}) {
        draw_rule(pos, y, 200);
    }
    draw_timing(pos);
}

void color_gui_t::draw_choice(koord pos, int y, uint8_t choice, const choice_texts_t& keys) {
    // The offset of 26 leaves room for the left arrow. The remainder in the next line keeps a
    // stored value beyond 2 inside the table: 3 shows the text of 0.
    const koord at = body_origin(pos) + koord(26, y + 1);
    display_text_clip(at.x, at.y, translator::translate(keys[choice % keys.size()]), COLOR_TEXT);
}

void color_gui_t::draw_figure(koord pos, int y, const char* key, const std::string& figure, color_t color) {
    constexpr int GAP = 5;
    const koord at = body_origin(pos) + koord(MARGIN, y);
    // The figure starts where the label ends, so a translation of another length needs no new
    // layout.
    const int label_width = display_text_clip(at.x, at.y, translator::translate(key), COLOR_TEXT);
    display_text_clip(at.x + label_width + GAP, at.y, figure, color);
}

void color_gui_t::draw_timing(koord pos) const {
    constexpr uint32_t FAST_FORWARD_FRAME_RATE = 10;
    // White from good_from upwards, yellow when still above fair_above, red at that limit or
    // below.
    const auto rating = [](uint32_t rate, uint32_t good_from, uint32_t fair_above) {
        return rate >= good_from ? COLOR_WHITE : rate > fair_above ? COLOR_YELLOW : COLOR_RED;
    };
    draw_figure(pos, 256, "Frame time:", format_text("%ld ms", frame_time_ms()), COLOR_WHITE);
    draw_figure(pos, 269, "Idle:", format_text("%d ms", welt->get_spare_time()), COLOR_WHITE);

    const uint32_t frames = welt->get_frame_rate();
    // Fast forward is measured against its own low target, since the usual frame rate would make
    // it look like a failure.
    const uint32_t target = welt->is_fast_forward() ? FAST_FORWARD_FRAME_RATE : umgebung_t::frames_per_second;
    // With a target of 25 the limits are 18 and 12: 18 frames show white, 13 to 17 yellow and 12
    // red.
    draw_figure(pos, 282, "FPS:", format_text("%d fps", frames), rating(frames, target * 3 / 4, target / 2));

    // The rate comes in tenths, so 27 prints as 2 and 7 around the decimal separator. It is white
    // from 3.1, yellow from 2.1 and red up to 2.0.
    const uint32_t tenths = welt->get_step_rate();
    draw_figure(pos, 295, "Rir:", format_text("%d%c%d", tenths / 10, get_decimal_separator(), tenths % 10),
                rating(tenths, 31, 20));
}

} // namespace

// The window class is local to this file, so other code can open it only through this function.
void open_display_options(karte_t* welt) {
    open_window<color_gui_t>(MAGIC_DISPLAY_OPTIONS, welt);
}
