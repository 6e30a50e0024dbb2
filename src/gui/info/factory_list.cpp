// The list of all factories.

#include "besch/skinverwaltung.h"
#include "display/krvgraph16.h"
#include "economy/krvfab.h"
#include "foundation/utils/format.h"
#include "foundation/utils/krvstring.h"
#include "gui/info/place_list.h"
#include "gui/krvwin.h"
#include "world/krvworld.h"

#include <tuple>

namespace {

// The values index SORT_KEYS, so both lists must keep the same order.
enum sort_key_t : uint8_t { BY_NAME, BY_INPUT, BY_OUTPUT, BY_PRODUCTION, BY_STATUS, BY_POWER };
constexpr const char* SORT_KEYS[] = {"Fabrikname", "Input", "Output", "Produktion", "Rating", "Power"};

/// The stock of a factory that has no such stores.
constexpr int64_t NO_STOCK = -1;
/// Base production times production factor is the output of 2 to this power milliseconds.
constexpr int PRODUCTION_SHIFT = 22;

// Kept outside the window, so the chosen order is still there when the list is opened again. The
// frame and the rows inside it share this one object.
list_order_t factory_order;

// The value -1 sorts a factory without stores below one whose stores are merely empty, and
// amount_text shows it as a dash instead of 0.
int64_t input_stock(const fabrik_t& factory) {
    return factory.get_inputs().empty() ? NO_STOCK : factory.get_total_input();
}

int64_t output_stock(const fabrik_t& factory) {
    return factory.get_outputs().empty() ? NO_STOCK : factory.get_total_output();
}

int64_t production(const fabrik_t& factory) {
    // Widened before multiplying, so the product is formed in 64 bits.
    return int64_t{factory.get_base_production()} * factory.get_production_factor();
}

std::string amount_text(int64_t amount) {
    return amount == NO_STOCK ? "-" : number_to_text(static_cast<double>(amount), 0);
}

/// One row for each factory, with its status, its stocks and its monthly production.
class factorylist_stats_t : public object_list_t<fabrik_t> {
public:
    explicit factorylist_stats_t(karte_t* welt) : object_list_t(welt, factory_order) {}

private:
    std::vector<fabrik_t*> find_objects() const override {
        return {welt->get_factories().begin(), welt->get_factories().end()};
    }

    // Sorting by name ends up in the default case: all values are 0 and compare decides by the
    // name alone.
    int64_t sort_value(const fabrik_t& factory) const {
        switch (order.sortby) {
        case BY_INPUT:
            return input_stock(factory);
        case BY_OUTPUT:
            return output_stock(factory);
        case BY_PRODUCTION:
            return production(factory);
        case BY_STATUS:
            return to_underlying(factory.get_status());
        case BY_POWER:
            return factory.get_production_factor();
        default:
            return 0;
        }
    }

    std::weak_ordering compare(const fabrik_t& a, const fabrik_t& b) const override {
        // Factories with equal values are ordered by name. The views make the comparison go by the
        // letters; bare pointers would be compared by address.
        return std::tuple(sort_value(a), std::string_view(a.get_name())) <=>
               std::tuple(sort_value(b), std::string_view(b.get_name()));
    }

    void draw_entry(size_t row, koord at) const override {
        const fabrik_t& factory = *objects[row];
        display_fill_rect_clip(at.x + 18, at.y + 2, 20, 4, factory.get_status_colour());
        if (factory.get_production_factor() > fabrik_t::NORMAL_PRODUCTION_FACTOR) {
            display_gui_image(skin_image(skinverwaltung_t::electricity), at.x + 40, at.y);
        }
        // The shift applies to the whole product, as it binds less tightly than the
        // multiplication. A base production times factor of 160 in a month of 2 to the 20 ticks
        // gives 160 / 4 = 40. Shifting earlier would lose the small amounts.
        const int64_t per_month = production(factory) * welt->get_month_length_ticks() >> PRODUCTION_SHIFT;
        display_text_clip(at.x + 52, at.y,
                          format_text("%s (%s, %s, %s) ", factory.get_name(), amount_text(input_stock(factory)),
                                      amount_text(output_stock(factory)), amount_text(per_month)),
                          COLOR_TEXT);
    }

    void show_place(size_t row) const override { welt->set_view_position(objects[row]->get_pos()); }
    void open_info(size_t row) const override { objects[row]->zeige_info(); }
};

class factorylist_frame_t : public sorted_list_frame_t {
public:
    // The frame gets the same order object as the rows, so a change made in one is seen by the
    // other.
    explicit factorylist_frame_t(karte_t* welt)
        : sorted_list_frame_t("fl_title", std::make_unique<factorylist_stats_t>(welt), factory_order, SORT_KEYS) {}

    const char* get_help_file() const override { return "factorylist_filter.txt"; }
};

} // namespace

void open_factory_list(karte_t* welt) {
    open_window<factorylist_frame_t>(MAGIC_FACTORY_LIST, welt);
}
