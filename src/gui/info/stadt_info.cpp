// The window of one city.

#include "display/krvgraph16.h"
#include "economy/krvcity.h"
#include "foundation/dataobj/translator.h"
#include "foundation/utils/krvstring.h"
#include "gui/gui_frame.h"
#include "gui/info/curve_selector.h"
#include "gui/info/info_helpers.h"
#include "gui/info/minimap.h"
#include "gui/info/name_input.h"
#include "gui/krvwin.h"
#include "world/krvworld.h"

#include <array>

namespace {

constexpr curve_def_t CURVES[] = {
    {"citicens", 215, CITY_INHABITANTS},        {"Growth", 136, CITY_GROWTH},
    {"Buildings", 79, CITY_BUILDINGS},          {"Verkehrsteilnehmer", 87, CITY_CARS},
    {"Transported", 151, CITY_PAX_TRANSPORTED}, {"Passagiere", 147, CITY_PAX_GENERATED},
    {"sended", 175, CITY_MAIL_TRANSPORTED},     {"Post", 171, CITY_MAIL_GENERATED},
    {"Arrived", 191, CITY_GOODS_SUPPLIED},      {"Goods", 189, CITY_GOODS_NEEDED},
    {"Electricity", 0, CITY_ELECTRICITY},
};

/// Where a city's passengers wanted to go, over a small picture of the whole map. A click centres the map there.
class destination_picture_t : public gui_komponente_t {
public:
    destination_picture_t(karte_t* welt, koord pos) : welt(welt) {
        set_pos(pos);
        set_size({SIZE, SIZE});
    }

    // Overwrites every pixel and so also wipes out destinations painted earlier. It has to run
    // before paint_destinations(), never after it.
    void paint_landscape() {
        for (int y = 0; y < SIZE; ++y) {
            for (int x = 0; x < SIZE; ++x) {
                pixels[y * SIZE + x] = reliefkarte_t::ground_colour(welt->top_ground_at(square_of(x, y)));
            }
        }
    }

    // Writes just the cells that hold a colour and leaves the landscape showing elsewhere.
    // Painting again adds new destinations but takes none away; for that the landscape must be
    // painted first.
    void paint_destinations(const stadt_t::destination_map_t& destinations) {
        for (uint16_t i = 0; i < destinations.get_nonzero_count(); ++i) {
            const auto [cell, color] = destinations.get_nonzero(i);
            pixels[cell.y * SIZE + cell.x] = color;
        }
    }

    void infowin_event(const ui_event_t* ev) override {
        const bool is_left_button = ev->is_left_press() || ev->is_left_drag() || ev->is_left_release();
        // The pointer has to lie inside the picture, since square_of() could turn a pixel outside
        // it into a square beyond the map.
        if (is_left_button && 0 <= ev->mx && ev->mx < SIZE && 0 <= ev->my && ev->my < SIZE) {
            const koord square = square_of(ev->mx, ev->my);
            welt->show_square(square);
        }
    }

    void draw(koord offset) override {
        const koord at = offset + get_pos();
        display_indexed_array(at.x, at.y, SIZE, SIZE, pixels.data());
    }

private:
    static constexpr int SIZE = stadt_t::DESTINATION_MAP_SIZE;

    // Multiplies before dividing, as the integer quotient of map and picture size would lose the
    // fraction. If SIZE were 128 on a map 200 squares wide, pixel 100 would give 100 * 200 / 128 =
    // 156, while dividing 200 / 128 first would give 1 and so square 100.
    koord square_of(int x, int y) const { return {x * welt->get_width() / SIZE, y * welt->get_height() / SIZE}; }

    karte_t* welt;
    std::array<color_t, SIZE * SIZE> pixels{};
};

/// A city's name, size and history, and where its passengers go. The city closes it when it is removed.
class stadt_info_t : public gui_frame_t {
public:
    stadt_info_t(karte_t* welt, stadt_t* city)
        : gui_frame_t("Stadtinformation"), welt(welt), city(city), name_input(MAX_NAME_SIZE),
          last_month(welt, {140, 8}), this_month(welt, {272, 8}), charts({40, 125}, {360, 125}),
          curves(*this, CURVES, 96) {
        name_input.set_pos({8, 8});
        name_input.set_size({124, BUTTON_HEIGHT});
        name_input.show(city->get_name());
        growth_box.init(button_t::SQUARE | button_t::STATE, "Allow city growth", {8, 104});
        // The click changes the city and not the box; draw() reads the state back in the next
        // frame.
        growth_box.on_action([city] { city->set_allow_growth(!city->is_growth_allowed()); });
        for (gui_komponente_t* component :
             std::initializer_list<gui_komponente_t*>{&name_input, &growth_box, &last_month, &this_month, &charts}) {
            add_komponente(component);
        }

        curves.attach(charts.years, city->get_history_year().data(), MAX_CITY_COLUMNS);
        curves.attach(charts.months, city->get_history_month().data(), MAX_CITY_COLUMNS);
        curves.arrange({4, 270}, 4, {100, 18});
        // The city keeps the set of visible curves, so the choice outlasts this window.
        curves.set_mask(city->get_chart_mask());
        curves.on_change([city](uint32_t mask) { city->set_chart_mask(mask); });

        set_windowsize({410, 345});
        repaint_pictures();
    }

    const char* get_help_file() const override { return "citywindow.txt"; }
    // A rotation moves the squares under both pictures, so the landscape is painted anew as well
    // as the destinations.
    void map_rotated(int32_t) override { repaint_pictures(); }

    void infowin_event(const ui_event_t* ev) override {
        if (ev->is_window_opened() || ev->is_window_raised() || ev->kind == EV_RELEASE) {
            reliefkarte_t::get_instance()->set_city(city);
        }
        gui_frame_t::infowin_event(ev);
    }

    // The growth flag and the pictures are read from the city in each frame, so changes made
    // elsewhere show up. The pictures must be up to date before the frame draws them, and the text
    // comes last so that the frame's background does not cover it.
    void draw(koord pos, koord size) override {
        name_input.synchronise(*city);
        growth_box.set_pressed(city->is_growth_allowed());
        charts.years.set_seed(welt->get_year());
        update_pictures();
        gui_frame_t::draw(pos, size);
        display_multiline_text(pos.x + 8, pos.y + TITLE_BAR_HEIGHT + 25, facts_text(), COLOR_TEXT);
    }

private:
    static constexpr size_t MAX_NAME_SIZE = 256;

    void repaint_pictures() {
        last_month.paint_landscape();
        last_month.paint_destinations(city->get_destinations_old());
        this_month.paint_landscape();
        this_month.paint_destinations(city->get_destinations_new());
        // Remembered so that update_pictures() can tell from the count alone whether anything is
        // left to paint.
        painted_changes = city->get_destinations_changed();
    }

    /// The city's count of changes starts again with each month.
    void update_pictures() {
        // A lower count means that a new month has begun and that last month's picture is out of
        // date too. With 40 painted, a count of 3 repaints both pictures, 43 adds to this month's
        // alone, and 40 costs nothing.
        if (city->get_destinations_changed() < painted_changes) {
            repaint_pictures();
        } else if (city->get_destinations_changed() > painted_changes) {
            this_month.paint_destinations(city->get_destinations_new());
            painted_changes = city->get_destinations_changed();
        }
    }

    // Unemployed and homeless are plain differences and may be negative: 1000 citizens and 1200
    // jobs print -200.
    std::string facts_text() const {
        const koord first = city->get_top_left();
        const koord last = city->get_bottom_right();
        return format_text("%s: %s \n", translator::translate("City size"),
                           citizens_and_growth_text(city->get_inhabitants(), city_growth_tenths(*city))) +
               translator::format("%d buildings\n", city->get_building_list().get_count()) +
               format_text("\n%d,%d - %d,%d\n\n", first.x, first.y, last.x, last.y) +
               format_text("%s: %d\n", translator::translate("Unemployed"), city->get_citizens() - city->get_jobs()) +
               format_text("%s: %d", translator::translate("Homeless"), city->get_citizens() - city->get_homes());
    }

    karte_t* welt;
    // Borrowed and used in every frame, so the window must be gone before the city is.
    stadt_t* city;
    name_input_t name_input;
    button_t growth_box;
    destination_picture_t last_month;
    destination_picture_t this_month;
    uint32_t painted_changes = 0;
    year_month_charts_t charts;
    curve_selector_t curves;
};

} // namespace

void open_city_info(stadt_t* city) {
    open_window<stadt_info_t>(magic_of(city), ding_t::get_welt(), city);
}
