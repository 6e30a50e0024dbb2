/*
 * Shows the shared minimap in a scroll pane, below switches, mode buttons and two optional
 * legends. Whatever changes the space above the map goes through lay_out(), which works out the
 * rows from top to bottom, places the pane and then sets the window size. The legend switches and
 * the size are kept outside the window for its next opening, and the mode in umgebung_t. Every
 * draw first lets the map follow the main view, then tells the minimap which part is visible.
 */
#include <algorithm>
#include <array>

#include "besch/fabrik_besch.h"
#include "construction/bauer/fabrikbauer.h"
#include "display/krvgraph16.h"
#include "foundation/dataobj/translator.h"
#include "gui/gui_frame.h"
#include "gui/info/info_helpers.h"
#include "gui/info/minimap.h"
#include "gui/krvwin.h"
#include "gui/widgets/gui_label.h"
#include "gui/widgets/gui_scrollpane.h"
#include "world/krvworld.h"
#include "world/umgebung.h"

namespace {

constexpr int MIN_WIDTH = 280;
constexpr int CONTROLS_HEIGHT = 44;
constexpr int SCALE_HEIGHT = 15;
constexpr int LEGEND_ROW_HEIGHT = 14;
constexpr int PREFERRED_MAP_SIDE = 256;
// The arrow button and the mouse wheel pass different limits to shrink().
constexpr int BUTTON_SHRINK_LIMIT = 4;
constexpr int WHEEL_SHRINK_LIMIT = 8;

struct mode_button_t {
    const char* name;
    color_t color;
};

// The index is the mode number that select_mode() casts to mode_t, so the entries must follow the
// order of that enum.
constexpr std::array<mode_button_t, reliefkarte_t::MODE_COUNT> MODE_BUTTONS = {{
    {"Towns", 215},  {"Passagiere", 23}, {"Post", 31},        {"Fracht", 157},     {"Status", 46},
    {"Service", 55}, {"Traffic", 63},    {"Origin", 133},     {"Destination", 79}, {"hl_btn_sort_waiting", 191},
    {"Tracks", 207}, {"Speedlimit", 11}, {"Powerlines", 123}, {"Tourists", 221},   {"Factories", 71},
    {"Depots", 135}, {"Forest", 127},    {"CityLimit", 198},  {"PaxDest", 23},
}};

/// What the window remembers from one opening to the next.
struct {
    bool legend_shown = false;
    bool scale_shown = false;
    bool industries_shown = false;
    // Zero in both directions means that the window has not been opened yet; the constructor then
    // picks a size.
    koord size{0, 0};
} remembered;

struct legend_entry_t {
    std::string name;
    color_t color;
};

// Keeps at least the first 12 bytes whatever their width, then adds whole characters while the
// part so far is narrower than 100 pixels. The last one added may therefore pass that width. A
// name of up to 12 bytes comes back unchanged, and ".." marks one that was cut.
std::string shortened(std::string_view name) {
    constexpr size_t ALWAYS_SHOWN = 12;
    constexpr int MAX_WIDTH = 100;

    size_t length = 0;
    while (length < name.size() && (length < ALWAYS_SHOWN || display_text_width(name.substr(0, length)) < MAX_WIDTH)) {
        length = utf8_next_pos(name, length);
    }
    return std::string(name.substr(0, length)) + (length < name.size() ? ".." : "");
}

std::vector<legend_entry_t> list_industries() {
    std::vector<legend_entry_t> entries;
    for (const fabrik_besch_t* const besch : fabrikbauer_t::get_descriptions()) {
        // Industries with a chance of 0 are left out of the legend.
        if (besch->get_chance() > 0) {
            entries.push_back({shortened(translator::translate(besch->get_name())), besch->get_colour()});
        }
    }
    return entries;
}

/// The window around the minimap, with its zoom, its switches, the mode buttons and two legends.
class map_frame_t : public gui_frame_t {
public:
    explicit map_frame_t(karte_t* welt) : gui_frame_t("Reliefkarte"), welt(welt) {
        add_legend_switches();
        add_map_controls();
        init_mode_buttons();
        add_komponente(&scrolly);

        minimap.set_world(welt);
        select_mode(umgebung_t::minimap_start_mode);
        // On a map 512 squares wide and high this gives 267 by 284, and lay_out() then widens the
        // window to MIN_WIDTH, 280.
        if (remembered.size == koord(0, 0)) {
            remembered.size = {std::min<int>(welt->get_width(), PREFERRED_MAP_SIDE) + 11,
                               std::min<int>(welt->get_height(), PREFERRED_MAP_SIDE) + 28};
        }
        set_resizemode(resize_mode_t::BOTH);
        map_frame_t::set_windowsize(remembered.size);
        lay_out();
        // Centring needs the final size of the pane, so it comes after lay_out().
        centre_on(minimap.map_to_picture(welt->get_view_position()));
    }

    const char* get_help_file() const override { return "map.txt"; }

    void set_windowsize(koord size) override {
        gui_frame_t::set_windowsize(size);
        // Reads the size back from the base, so that what is remembered is the size in effect and
        // not the one asked for.
        remembered.size = get_windowsize();
        fill_rest_of_window(*this, scrolly);
    }

    // A new width can change the number of columns, and with it the height of the legends and the
    // top of the map.
    void resize(koord delta) override {
        gui_frame_t::resize(delta);
        lay_out();
    }

    // Closing hides the minimap and ends a drag, which also releases the scroll lock and lets the
    // event reach the base. A wheel turn over the map is used up by the zoom. During a drag the
    // base gets no events, so the widgets do not react to it.
    void infowin_event(const ui_event_t* ev) override {
        const bool on_map = scrolly.is_hit(ev->cx, ev->cy - TITLE_BAR_HEIGHT);
        if (ev->is_window_closing()) {
            minimap.hide();
            set_dragging(false);
        } else if (ev->is_wheel() && on_map) {
            ev->is_wheel_up() ? minimap.magnify() : minimap.shrink(WHEEL_SHRINK_LIMIT);
            return;
        }
        if (!dragging) {
            gui_frame_t::infowin_event(ev);
        }

        // This must be tested before the drag is ended below: a plain right click recentres the
        // map, while the release after a drag leaves it where it was dragged.
        if (ev->is_right_release() && !dragging) {
            lay_out(); // brings the main view's place back into sight
        }
        if (ev->is_right_press() || ev->is_right_release()) {
            set_dragging(false);
        } else if (ev->is_right_drag() && on_map) {
            drag_map(*ev);
        }
    }

    void draw(koord pos, koord size) override {
        // Following may scroll the pane, so it has to happen before the visible part is read from
        // it.
        follow_main_view();
        minimap.set_visible_part({scrolly.get_scroll_x(), scrolly.get_scroll_y()}, scrolly.get_client_size());
        // The minimap holds these three settings, and the boxes merely copy them at each draw.
        isometric_box.set_pressed(minimap.is_isometric());
        schedule_box.set_pressed(minimap.is_showing_schedule());
        factory_box.set_pressed(minimap.is_showing_factory_details());
        gui_frame_t::draw(pos, size);

        const koord body = pos + koord(0, TITLE_BAR_HEIGHT);
        const std::string zoom = format_text("%i:%i", minimap.get_zoom_in(), minimap.get_zoom_out());
        display_text_clip(body.x + 20, body.y + 18, zoom, COLOR_WHITE);
        if (remembered.scale_shown) {
            draw_scale(body.x, body.y + scale_y + 2, size.x);
        }
        if (remembered.industries_shown) {
            draw_industries(body.x, body.y + industries_y, size.x);
        }
    }

private:
    template <class handler_t>
    void add_button(button_t& button, int type, const char* text, koord pos, koord size, handler_t handler) {
        button.init(type, text, pos, size);
        button.on_action(handler);
        add_komponente(&button);
    }

    void add_legend_switches() {
        // `shown` refers to a field of `remembered`, which outlives the window, so the handler may
        // keep the reference and the choice lasts until the next opening.
        const auto add_switch = [this](button_t& button, const char* text, int x, int width, bool& shown) {
            add_button(button, button_t::ROUND_BOX | button_t::STATE, text, {x, 0}, {width, BUTTON_HEIGHT},
                       [this, &button, &shown] {
                           shown = !shown;
                           button.set_pressed(shown);
                           lay_out();
                       });
            button.set_pressed(shown);
        };
        add_switch(legend_switch, "Show legend", 0, 93, remembered.legend_shown);
        add_switch(scale_switch, "Show map scale", 93, 94, remembered.scale_shown);
        add_switch(industry_switch, "Show industry", 187, 93, remembered.industries_shown);
    }

    void add_map_controls() {
        constexpr int CHECK_BOX = button_t::SQUARE | button_t::STATE;
        constexpr koord CHECK_BOX_SIZE{BUTTON_WIDTH, BUTTON_HEIGHT - 1};

        add_button(shrink_button, button_t::REPEAT_ARROW_LEFT, "", {2, 18}, koord::invalid,
                   [this] { minimap.shrink(BUTTON_SHRINK_LIMIT); });
        add_button(magnify_button, button_t::REPEAT_ARROW_RIGHT, "", {40, 18}, koord::invalid,
                   [this] { minimap.magnify(); });
        zoom_label.init("map zoom", {54, 18});
        add_komponente(&zoom_label);

        add_button(isometric_box, CHECK_BOX, "isometric map", {132, 18}, CHECK_BOX_SIZE,
                   [this] { minimap.set_isometric(!minimap.is_isometric()); });
        add_button(factory_box, CHECK_BOX, "factory details", {2, 32}, CHECK_BOX_SIZE,
                   [this] { minimap.set_show_factory_details(!minimap.is_showing_factory_details()); });
        factory_box.set_tooltip("Shows consumer/suppliers for factories");
        add_button(schedule_box, CHECK_BOX, "Show schedules", {132, 32}, CHECK_BOX_SIZE,
                   [this] { minimap.set_show_schedule(!minimap.is_showing_schedule()); });
        schedule_box.set_tooltip("Shows the currently selected schedule");
    }

    void init_mode_buttons() {
        for (int mode = 0; mode < reliefkarte_t::MODE_COUNT; ++mode) {
            button_t& button = mode_buttons[mode];
            button.init(button_t::BOX | button_t::STATE, MODE_BUTTONS[mode].name, {0, 0},
                        {BUTTON_WIDTH, BUTTON_HEIGHT});
            button.set_background_color(MODE_BUTTONS[mode].color);
            // Choosing the mode that is already pressed passes -1, which switches back to the
            // plain relief.
            button.on_action([this, mode] { select_mode(mode_buttons[mode].is_pressed() ? -1 : mode); });
        }
    }

    /// Any number that is no mode shows the plain relief.
    void select_mode(int mode) {
        const bool known = mode >= 0 && mode < reliefkarte_t::MODE_COUNT;
        minimap.set_mode(known ? static_cast<reliefkarte_t::mode_t>(mode) : reliefkarte_t::mode_t::PLAIN);
        // Stored at once, so the next window starts in this mode.
        umgebung_t::minimap_start_mode = to_underlying(minimap.get_mode());
        for (int i = 0; i < reliefkarte_t::MODE_COUNT; ++i) {
            mode_buttons[i].set_pressed(i == mode);
        }
    }

    // Allows 110 pixels for each column, with no more columns than industries. The lower bound of
    // 1 keeps the divisions by this number valid when there are no industries. A width of 280 has
    // room for two columns.
    int industry_columns(int width) const {
        return std::max(std::min((width - 2) / 110, static_cast<int>(industries.size())), 1);
    }

    /// Returns the y below the buttons.
    int lay_out_mode_buttons(int width) {
        constexpr int TOP = CONTROLS_HEIGHT + 4;

        const int columns = std::clamp((width - 2) / BUTTON_WIDTH, 1, reliefkarte_t::MODE_COUNT);
        for (int i = 0; i < reliefkarte_t::MODE_COUNT; ++i) {
            mode_buttons[i].set_pos({2 + BUTTON_WIDTH * (i % columns), TOP + BUTTON_HEIGHT * (i / columns)});
            // Each button is removed before it may be added again, so repeated layouts do not
            // register it twice, and hidden buttons get no events or drawing from the window.
            remove_komponente(&mode_buttons[i]);
            if (remembered.legend_shown) {
                add_komponente(&mode_buttons[i]);
            }
        }
        return remembered.legend_shown ? mode_buttons.back().get_pos().y + BUTTON_HEIGHT + 4 : CONTROLS_HEIGHT;
    }

    // Stacks the visible parts to find the top of the map, then makes the window high enough. The
    // present height is one of the candidates, so hiding a legend gives its space to the map and
    // does not shrink the window. With all legends off the map starts at 44 and the minimum height
    // is 120.
    void lay_out() {
        const int width = std::max<int>(get_windowsize().x, MIN_WIDTH);
        scale_y = lay_out_mode_buttons(width);
        industries_y = scale_y + (remembered.scale_shown ? SCALE_HEIGHT : 0);
        // Rounds up: seven industries in two columns need (7 - 1) / 2 + 1 = 4 rows. The cast to
        // int matters for an empty list, where -1 / 1 + 1 gives 0 rows.
        const int industry_rows = (static_cast<int>(industries.size()) - 1) / industry_columns(width) + 1;
        const int map_y = industries_y + (remembered.industries_shown ? LEGEND_ROW_HEIGHT * industry_rows + 4 : 0);

        const int whole_map_height = map_y + std::min<int>(welt->get_height(), PREFERRED_MAP_SIDE) + 28;
        const int min_height = map_y + 76;
        const int height =
            std::max({int{get_windowsize().y}, min_height, std::min(whole_map_height, max_automatic_height())});
        // The position has to be set before set_windowsize(), which stretches the pane from there
        // to the corner of the window.
        scrolly.set_pos({0, map_y});
        set_min_windowsize({MIN_WIDTH, min_height});
        set_windowsize({width, height});
        // Makes the next draw treat the main view as moved, so the map is centred again if the
        // view's place is out of sight.
        last_view_point = koord::invalid;
    }

    void centre_on(koord point) {
        const koord corner = point - scrolly.get_client_size() / 2;
        scrolly.set_scroll_position(corner.x, corner.y);
    }

    /// Scrolls when the main view has moved out of sight, but lets the user scroll away from it.
    void follow_main_view() {
        if (!welt->ist_in_kartengrenzen(welt->get_view_position())) {
            return;
        }
        const koord point = minimap.map_to_picture(welt->get_view_position());
        const koord inside = point - koord(scrolly.get_scroll_x(), scrolly.get_scroll_y());
        const koord visible = scrolly.get_client_size();
        const bool in_sight = inside.x >= 0 && inside.y >= 0 && inside.x < visible.x && inside.y < visible.y;
        // The exchange stands first so that the point is recorded even while it is in sight. Once
        // recorded, an unmoved view no longer triggers centring, and the user's own scrolling is
        // kept.
        if (std::exchange(last_view_point, point) != point && !in_sight) {
            centre_on(point);
        }
    }

    // Keeps the flag and the world's scroll lock in step; setting `dragging` directly would leave
    // them different.
    void set_dragging(bool on) {
        dragging = on;
        welt->set_scroll_lock(on);
    }

    void drag_map(const ui_event_t& ev) {
        set_dragging(true);
        welt->stop_following();
        // The sign of the scroll setting picks the direction and its size is ignored. With a
        // positive setting, a pointer 3 pixels to the right scrolls the map by 6.
        const int speed = umgebung_t::scroll_speed > 0 ? 2 : -2;
        scrolly.set_scroll_position(scrolly.get_scroll_x() + (ev.mx - ev.cx) * speed,
                                    scrolly.get_scroll_y() + (ev.my - ev.cy) * speed);
        if (ev.mx != ev.cx || ev.my != ev.cy) {
            // Puts the pointer back to where the offset is measured from, so that the next event
            // reports only new movement and the drag is not stopped by the edge of the screen.
            display_move_pointer(window_pos_x(this) + ev.cx, window_pos_y(this) + ev.cy);
        }
    }

    static void draw_scale(int x, int y, int width) {
        constexpr int LABEL_WIDTH = 30;
        constexpr int STEPS = reliefkarte_t::SEVERITY_COLORS.size();

        // Multiplies before dividing, so rounding does not add up: step 0 starts at x + 30 and the
        // last one ends exactly 30 before the right edge. Taking each width as the difference of
        // two neighbours leaves no gaps between the colours.
        const auto step_x = [=](int step) { return x + LABEL_WIDTH + step * (width - 2 * LABEL_WIDTH) / STEPS; };
        for (int i = 0; i < STEPS; ++i) {
            display_fill_rect_clip(step_x(i), y + 2, step_x(i + 1) - step_x(i), 7, reliefkarte_t::SEVERITY_COLORS[i]);
        }
        display_text_clip(step_x(0) - 4, y, translator::translate("min"), COLOR_TEXT, TEXT_RIGHT);
        display_text_clip(step_x(STEPS) + 4, y, translator::translate("max"), COLOR_TEXT);
    }

    void draw_industries(int x, int y, int width) const {
        const int columns = industry_columns(width);
        for (int i = 0; i < static_cast<int>(industries.size()); ++i) {
            // The column count comes from the same function that lay_out() uses to reserve rows.
            // At a width of 280 with two columns each is 135 wide, so entry 3 stands at x + 143 in
            // the second row.
            const int entry_x = x + 8 + i % columns * ((width - 10) / columns);
            const int entry_y = y + LEGEND_ROW_HEIGHT * (i / columns);
            display_fill_rect_clip(entry_x, entry_y + 1, 7, 7, industries[i].color);
            display_text_clip(entry_x + 8, entry_y, industries[i].name, COLOR_TEXT);
        }
    }

    karte_t* welt;
    // The minimap is a shared instance that outlives the window. It must be declared before the
    // pane, whose initialiser takes its address.
    reliefkarte_t& minimap = *reliefkarte_t::get_instance();
    gui_scrollpane_t scrolly{&minimap};
    button_t legend_switch;
    button_t scale_switch;
    button_t industry_switch;
    button_t shrink_button;
    button_t magnify_button;
    gui_label_t zoom_label;
    button_t isometric_box;
    button_t factory_box;
    button_t schedule_box;
    std::array<button_t, reliefkarte_t::MODE_COUNT> mode_buttons;
    // Collected once for each opening, before the constructor's body runs, because lay_out()
    // already needs the number of entries.
    const std::vector<legend_entry_t> industries = list_industries();

    int scale_y = 0;
    int industries_y = 0;
    koord last_view_point = koord::invalid;
    bool dragging = false;
};

} // namespace

void open_minimap_window(karte_t* welt) {
    open_window<map_frame_t>(MAGIC_MINIMAP, welt);
}
