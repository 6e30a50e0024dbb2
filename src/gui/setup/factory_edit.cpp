/*
 * Lets the player pick a factory from a filtered, sorted list and hands the choice to one of three
 * build tools. Filters and timeline decide in fill_list what is listed; select_entry then turns a
 * row into preview, info text and a parameter string for the tool. The production figure is drawn
 * at random for a newly chosen factory and can be overtyped, after which the entry is selected
 * again so that the tool gets the new number. The tools are static and therefore outlive each
 * window, while the selection and the production belong to the window.
 */
#include <algorithm>
#include <string_view>

#include "besch/fabrik_besch.h"
#include "construction/bauer/fabrikbauer.h"
#include "construction/tools/krvwerkz.h"
#include "foundation/dataobj/translator.h"
#include "foundation/utils/random.h"
#include "gui/krvwin.h"
#include "gui/setup/extend_edit.h"
#include "world/krvworld.h"

namespace {

/// Places one factory, or an end consumer with the whole chain that supplies it.
class factory_edit_frame_t final : public building_edit_gui_t {
public:
    factory_edit_frame_t(karte_t* welt, spieler_t* player);

private:
    const haus_besch_t* get_selected_building() const override {
        return selected != nullptr ? selected->get_building() : nullptr;
    }
    void fill_list() override;
    void select_entry(int index) override;

    bool is_listed(const fabrik_besch_t& factory) const;
    werkzeug_t& chosen_tool() const;
    int32_t random_production(const fabrik_besch_t& factory) const;
    static std::string info_text(const fabrik_besch_t& factory);

    // The world may still point at one of these when the window is gone.
    static inline wkz_build_industries_land_t land_chain_tool;
    static inline wkz_build_industries_city_t city_chain_tool;
    static inline wkz_build_factory_t single_factory_tool;

    std::vector<const fabrik_besch_t*> factories;
    // Not owned. Null means that nothing is chosen, and the production input then ignores what is
    // typed.
    const fabrik_besch_t* selected = nullptr;
    int32_t production = 0;
    button_t city_chains;
    button_t land_chains;
    gui_label_t production_caption;
    gui_numberinput_t production_input;
};

// Blue marks an end consumer, which has no products. Dark green marks a factory with products but
// no suppliers, and the normal text colour one that has both. The product test comes first, so a
// factory with neither is blue.
color_t list_color(const fabrik_besch_t& factory) {
    if (factory.get_product_count() == 0) {
        return COLOR_BLUE;
    }
    return factory.get_supplier_count() == 0 ? COLOR_DARK_GREEN : COLOR_TEXT;
}

/// A heading and one line for each good; nothing when there is none.
template <typename GoodAt>
std::string goods_text(const char* heading, size_t count, GoodAt good_at) {
    std::string lines;
    for (size_t i = 0; i < count; ++i) {
        const ware_besch_t* good = good_at(i);
        lines += format_text("%s (%s)\n", translator::translate(good->get_name()),
                             translator::translate(good->goods_category_name()));
    }
    return lines.empty() ? lines : format_text("%s\n%s\n", translator::translate(heading), lines);
}

factory_edit_frame_t::factory_edit_frame_t(karte_t* welt, spieler_t* player)
    : building_edit_gui_t("factorybuilder", "factory_build.txt", welt, player) {
    borrow_cursor(land_chain_tool, TOOL_BUILD_FACTORY);
    borrow_cursor(city_chain_tool, TOOL_BUILD_FACTORY);
    borrow_cursor(single_factory_tool, TOOL_BUILD_FACTORY);

    // Pressing one filter releases the other, so at most one is on; both may be off. This matters
    // because is_listed asks for the city box first and chosen_tool for the land box first: with
    // both pressed, the list and the tool would disagree.
    add_filter(city_chains, "Only city chains", false, [this] { land_chains.set_pressed(false); });
    add_filter(land_chains, "Only land chains", false, [this] { city_chains.set_pressed(false); });
    add_rotation_row();

    const int y = next_control_y();
    production_caption.init("Produktion", {CONTROLS_X, y});
    add_komponente(&production_caption);
    production_input.init(0, 0, 9999);
    add_input(production_input, {VALUE_X, y}, {76, INPUT_SIZE.y}, [this](int32_t value) {
        if (selected != nullptr) {
            production = value;
            select_current_entry();
        }
    });
    finish_layout();
}

bool factory_edit_frame_t::is_listed(const fabrik_besch_t& factory) const {
    // A factory with chance 0 is left out whatever the filters say.
    if (factory.get_chance() == 0 || !passes_timeline(*factory.get_building())) {
        return false;
    }
    if (!city_chains.is_pressed() && !land_chains.is_pressed()) {
        return true;
    }
    const auto wanted = city_chains.is_pressed() ? factory_placement_t::CITY : factory_placement_t::LAND;
    // A chain is placed through its end consumer, so a chain filter admits factories without
    // products only, and of these just the ones with the wanted placement.
    return factory.get_product_count() == 0 && factory.get_placement() == wanted;
}

void factory_edit_frame_t::fill_list() {
    // The member is a list of its own, so erasing and sorting leave the builder's list as it is.
    factories = fabrikbauer_t::get_descriptions();
    std::erase_if(factories, [this](const fabrik_besch_t* factory) { return !is_listed(*factory); });
    // Sorts by the translated name, so the order depends on the language. The string_view makes
    // the comparison go by characters instead of by pointers, and equal names keep the builder's
    // order.
    std::ranges::stable_sort(factories, {}, [](const fabrik_besch_t* factory) {
        return std::string_view(translator::translate(factory->get_name()));
    });
    show_list(factories, selected, list_color);
}

void factory_edit_frame_t::select_entry(int index) {
    // The old choice is kept in before, as the steps below depend on whether the choice really
    // changed.
    const fabrik_besch_t* before = std::exchange(selected, entry_at(factories, index));
    if (selected == nullptr) {
        // Clears the window and gives up the tool just once, when a choice is lost. Without this
        // test, each call with nothing chosen would take away whatever tool the player holds.
        if (before != nullptr) {
            show_no_building();
            set_info("");
            return_to_query_tool();
        }
        return;
    }
    // Selecting the same factory again must not draw a new production, or the number just typed
    // into the input would be lost.
    if (selected != before) {
        set_info(info_text(*selected));
        production = random_production(*selected);
        production_input.set_value(production);
    }
    show_building(*selected->get_building());
    // The production and the name follow the placement part, separated by a comma: 120 for a
    // factory named X ends in "120,X".
    use_tool(chosen_tool(), format_text("%s%i,%s", placement_parameter(), production, selected->get_name()));
}

werkzeug_t& factory_edit_frame_t::chosen_tool() const {
    if (land_chains.is_pressed()) {
        return land_chain_tool;
    }
    return city_chains.is_pressed() ? static_cast<werkzeug_t&>(city_chain_tool) : single_factory_tool;
}

/// For a month of this world's length.
int32_t factory_edit_frame_t::random_production(const fabrik_besch_t& factory) const {
    // The random part is added before scaling, so both parts grow with the length of the month. A
    // productivity of 100 with 20 drawn passes 120 to scale_to_month.
    const int64_t base = factory.get_productivity() + random_below(factory.get_range());
    return static_cast<int32_t>(welt->scale_to_month(base));
}

std::string factory_edit_frame_t::info_text(const fabrik_besch_t& factory) {
    const haus_besch_t& building = *factory.get_building();
    std::string text = goods_text("Produktion", factory.get_product_count(),
                                  [&](size_t i) { return factory.get_product(i)->get_good(); });
    text += goods_text("Verbrauch", factory.get_supplier_count(),
                       [&](size_t i) { return factory.get_supplier(i)->get_good(); });
    if (factory.is_electricity_producer()) {
        text += translator::translate("Electricity producer\n\n");
    }
    text += climates_text(building, "none");
    // The passenger rate comes from the factory, the mail rate from its building.
    text += format_text("%s: %i\n%s: %i\n", translator::translate("Passagierrate"), factory.get_pax_level(),
                        translator::translate("Postrate"), building.get_weighted_level());
    return text + build_years_text(building);
}

} // namespace

void open_factory_editor(karte_t* welt, spieler_t* player) {
    open_window<factory_edit_frame_t>(MAGIC_FACTORY_EDITOR, welt, player);
}
