// The list of all cities, with the charts of the whole world.

#include "display/krvgraph16.h"
#include "economy/krvcity.h"
#include "foundation/dataobj/translator.h"
#include "gui/info/curve_selector.h"
#include "gui/info/info_helpers.h"
#include "gui/info/place_list.h"
#include "gui/krvwin.h"
#include "world/krvworld.h"

namespace {

// Same order as the captions in SORT_KEYS.
enum sort_key_t : uint8_t { BY_NAME, BY_CITIZENS, BY_GROWTH };
constexpr const char* SORT_KEYS[] = {"Name", "citicens", "Growth"};

// Shared by the list and its frame, and not tied to the life of a window.
list_order_t city_order;

/// Ratios are kept in hundredths of a per cent, as money is in cents.
constexpr curve_def_t ratio_curve(const char* name, color_t color, int column) {
    // A ratio of 45.67 per cent is thus held as 4567 and can be shown like an amount of money with
    // two decimals.
    return {name, color, column, gui_chart_t::value_type_t::MONEY};
}

// The third value of each entry is a column of the world's history. The yearly and the monthly
// chart both use this one table, so the two histories must agree in their columns.
constexpr curve_def_t CURVES[] = {
    {"citicens", 215, WORLD_CITIZENS},
    {"Growth", 136, WORLD_GROWTH, gui_chart_t::value_type_t::PLAIN, 1},
    {"Towns", 79, WORLD_CITY_COUNT},
    {"Factories", 71, WORLD_FACTORY_COUNT},
    {"Convoys", 53, WORLD_CONVOY_COUNT},
    {"Verkehrsteilnehmer", 87, WORLD_CITY_CAR_COUNT},
    ratio_curve("ratio_pax", 151, WORLD_PASSENGERS_CARRIED_RATIO),
    {"Passagiere", 147, WORLD_PASSENGERS_GENERATED},
    ratio_curve("sended", 175, WORLD_MAIL_CARRIED_RATIO),
    {"Post", 171, WORLD_MAIL_GENERATED},
    ratio_curve("Arrived", 191, WORLD_GOODS_SUPPLIED_RATIO),
    {"Goods", 189, WORLD_GOODS_TRANSPORTED},
};

/// One row for each city, with its size and growth.
class citylist_stats_t : public object_list_t<stadt_t> {
public:
    explicit citylist_stats_t(karte_t* welt) : object_list_t(welt, city_order) {}

private:
    std::vector<stadt_t*> find_objects() const override {
        // The pointers are copied into a new vector, so sorting the rows leaves the world's own
        // list of cities as it is.
        return {welt->get_cities().begin(), welt->get_cities().end()};
    }

    std::weak_ordering compare(const stadt_t& a, const stadt_t& b) const override {
        switch (order.sortby) {
        case BY_CITIZENS:
            return a.get_inhabitants() <=> b.get_inhabitants();
        case BY_GROWTH:
            return city_growth_tenths(a) <=> city_growth_tenths(b);
        default:
            // This also catches any sort value without a case of its own. The string_view makes
            // the comparison go by characters; it respects case, so "Zell" comes before "aachen".
            return std::string_view(a.get_name()) <=> b.get_name();
        }
    }

    void draw_entry(size_t row, koord at) const override {
        const stadt_t& city = *objects[row];
        const std::string size = citizens_and_growth_text(city.get_inhabitants(), city_growth_tenths(city));
        display_text_clip(at.x + TEXT_X, at.y, format_text("%s: %s", city.get_name(), size), COLOR_TEXT);
    }

    void show_place(size_t row) const override { welt->show_square(objects[row]->get_pos()); }

    void open_info(size_t row) const override { objects[row]->open_info_window(); }
};

/// The city list under the total population; the world's charts can be unfolded between the two.
class citylist_frame_t : public sorted_list_frame_t {
public:
    // The base class receives LIST_POS, whose 42 pixels leave room above the list for the totals
    // and the chart button. The charts get their place and size here but are not yet a component;
    // toggle_chart() adds them.
    explicit citylist_frame_t(karte_t* welt)
        : sorted_list_frame_t("City list", std::make_unique<citylist_stats_t>(welt), city_order, SORT_KEYS, LIST_POS),
          welt(welt), charts(LIST_POS, {USUAL_SIZE.x, 112}), curves(*this, CURVES) {
        totals.set_pos({2, 2});
        add_komponente(&totals);
        add_state_button(*this, chart_button, "Chart", {284, buttons_y(LIST_POS)}, "Show/hide statistics",
                         [this] { toggle_chart(); });

        for (history_chart_t* chart : {&charts.years, &charts.months}) {
            chart->set_pos({60, 8});
            chart->set_size({308, 76});
        }
        // Each chart gets the address of the first history row, together with the number of
        // columns in a row.
        curves.attach(charts.years, welt->get_year_history().front().data(), WORLD_STATISTIC_COUNT);
        curves.attach(charts.months, welt->get_month_history().front().data(), WORLD_STATISTIC_COUNT);
        // The charts end at 42 + 112 = 154, so the curve buttons start 8 pixels below them.
        curves.arrange({2, 162});
        // Matches the unpressed chart button: the window opens with its charts folded away.
        curves.set_visible(false);
    }

    const char* get_help_file() const override { return "citylist_filter.txt"; }

    void draw(koord pos, koord size) override {
        // The current statistics are computed anew for each drawing, but just while the charts are
        // unfolded to show them.
        if (chart_button.is_pressed()) {
            welt->compute_current_statistics();
        }
        // Has to precede the base class, which draws the label along with the other components.
        totals.set_plain_text(totals_text());
        sorted_list_frame_t::draw(pos, size);
    }

private:
    // Static, because the base class is constructed with it before any member exists.
    static constexpr koord LIST_POS{0, 42};
    static constexpr int CHART_HEIGHT = 170;

    std::string totals_text() const {
        // Growth is summed in the same tenths that the rows use: cities of 1200 and 800 citizens
        // with growths of 15 and -5 give 2000 and 10.
        int64_t citizens = 0;
        int64_t growth = 0;
        for (const stadt_t* city : welt->get_cities()) {
            citizens += city->get_inhabitants();
            growth += city_growth_tenths(*city);
        }
        // Without any citizens the label stays empty instead of showing zeros.
        if (citizens <= 0) {
            return "";
        }
        return format_text("%s: %s", translator::translate("Total inhabitants:"),
                           citizens_and_growth_text(citizens, growth));
    }

    void toggle_chart() {
        // The button's pressed state is the sole record of whether the charts are unfolded; draw()
        // reads it too.
        const bool shown = !chart_button.is_pressed();
        const koord chart_room(0, shown ? CHART_HEIGHT : 0);
        chart_button.set_pressed(shown);
        if (shown) {
            // Being added last, the charts lie underneath the other components of the frame.
            add_komponente(&charts);
        } else {
            remove_komponente(&charts);
        }
        curves.set_visible(shown);
        // Unfolding moves the list from y = 42 to 212 and raises the minimum height by the same
        // 170 pixels; folding restores both.
        pane.set_pos(LIST_POS + chart_room);
        set_min_windowsize(USUAL_SIZE + chart_room);
        // A change of zero just runs the layout again. It comes last so that it works with the new
        // list position and minimum size.
        resize({0, 0});
    }

    karte_t* welt;
    gui_label_t totals;
    button_t chart_button;
    // Declared before the curve selector that is attached to these charts, so the selector is
    // destroyed first.
    year_month_charts_t charts;
    curve_selector_t curves;
};

} // namespace

void open_city_list(karte_t* welt) {
    open_window<citylist_frame_t>(MAGIC_CITY_LIST, welt);
}
