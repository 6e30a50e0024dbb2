// The two map editors that place single houses: attractions and city buildings.

#include <algorithm>
#include <string_view>
#include <tuple>

#include "construction/bauer/hausbauer.h"
#include "construction/tools/krvwerkz.h"
#include "foundation/dataobj/translator.h"
#include "gui/krvwin.h"
#include "gui/setup/extend_edit.h"

namespace {

/// An editor of three groups of houses, each with a filter box and a colour in the list.
class house_edit_gui_t : public building_edit_gui_t {
protected:
    // A group number from 0 to 2 links the boxes, names and colours. For a house taken from
    // houses_of(n), group_of has to return n again, because the result is used as an array index
    // without a range check.
    static constexpr int GROUPS = 3;
    using group_names_t = std::array<const char*, GROUPS>;

    // Leaves finish_layout to the derived constructors. While this one runs, the derived part does
    // not exist yet and the pure virtual functions have no override to call. The tool is kept by
    // reference, so it has to outlive the window.
    house_edit_gui_t(const char* title, const char* help_file, const group_names_t& group_names, werkzeug_t& tool,
                     karte_t* welt, spieler_t* player)
        : building_edit_gui_t(title, help_file, welt, player), group_names(group_names), tool(tool) {
        borrow_cursor(tool, TOOL_BUILD_HOUSE);
        for (int group = 0; group < GROUPS; ++group) {
            add_filter(group_boxes[group], group_names[group], true);
        }
        add_rotation_row();
    }

    virtual hausbauer_t::building_list_t houses_of(int group) const = 0;
    virtual int group_of(const haus_besch_t& house) const = 0;
    // Used as the predicate of a sort, so it must be a strict order: a house never comes before
    // itself.
    virtual bool comes_before(const haus_besch_t& a, const haus_besch_t& b) const = 0;
    virtual std::string heading_of(const haus_besch_t& house) const {
        return translator::translate(group_names[group_of(house)]);
    }

    const haus_besch_t* get_selected_building() const override { return selected; }
    // Drops the choice alone; preview, info text and tool stay as they are.
    void forget_selection() { selected = nullptr; }

    // Builds the list anew from the pressed boxes. With no box pressed it is empty.
    void fill_list() override {
        static constexpr std::array<color_t, GROUPS> GROUP_COLORS{COLOR_BLUE, COLOR_DARK_GREEN, COLOR_TEXT};
        houses.clear();
        for (int group = 0; group < GROUPS; ++group) {
            if (group_boxes[group].is_pressed()) {
                std::ranges::copy_if(houses_of(group), std::back_inserter(houses),
                                     [this](const haus_besch_t* house) { return passes_timeline(*house); });
            }
        }
        // This sort is not stable, so houses that comes_before ranks as equal may appear in either
        // order.
        std::ranges::sort(houses,
                          [this](const haus_besch_t* a, const haus_besch_t* b) { return comes_before(*a, *b); });
        show_list(houses, selected, [this](const haus_besch_t& house) { return GROUP_COLORS[group_of(house)]; });
    }

    void select_entry(int index) override {
        const haus_besch_t* house = entry_at(houses, index);
        if (house == nullptr) {
            // While the player builds with another tool, a house that the filters hide stays chosen, and comes back
            // with them.
            if (is_in_use(tool)) {
                // Here the editor's own tool is active and would go on building a house that the
                // list no longer offers, so choice and tool are both given up.
                selected = nullptr;
                return_to_query_tool();
            }
            return;
        }
        // Rotation and info text are reset for a different house only, so selecting the same one
        // again keeps the rotation the player has set. A house with several layouts starts with a
        // random rotation, one with a single layout with 0. This comes before the tool's parameter
        // is put together below.
        if (house != selected) {
            selected = house;
            set_info(info_text(*house));
            rotation = house->get_layouts() > 1 ? RANDOM_ROTATION : 0;
        }
        show_building(*house);
        use_tool(tool, placement_parameter() + house->get_name());
    }

private:
    std::string info_text(const haus_besch_t& house) const {
        return format_text("%s\n\n%s\n%s: %i\n%s: %i\n", heading_of(house), translator::translate(house.get_name()),
                           translator::translate("Passagierrate"), house.get_level(), translator::translate("Postrate"),
                           house.get_weighted_level()) +
               build_years_text(house);
    }

    group_names_t group_names;
    werkzeug_t& tool;
    std::array<button_t, GROUPS> group_boxes;
    std::vector<const haus_besch_t*> houses;
    // Not owned, and not necessarily in houses: it can be hidden by the filters while another tool
    // is in use.
    const haus_besch_t* selected = nullptr;
};

/// Places attractions and the monuments that this world does not have yet.
class curiosity_edit_frame_t final : public house_edit_gui_t {
public:
    curiosity_edit_frame_t(karte_t* welt, spieler_t* player)
        : house_edit_gui_t("curiosity builder", "curiosity_build.txt",
                           {"City attraction", "Land attraction", "Monument"}, own_tool, welt, player) {
        finish_layout();
    }

    void draw(koord pos, koord size) override {
        // A monument leaves the list once it has been built.
        const haus_besch_t* house = get_selected_building();
        // Membership in the builder's monument list decides, and it is tested at each draw while a
        // monument is chosen.
        if (house != nullptr && house->get_subtype() == building_subtype_t::MONUMENT &&
            std::ranges::count(hausbauer_t::get_special_list(building_subtype_t::MONUMENT), house) == 0) {
            // select_entry drops a house that is not listed only while own_tool is in use. With
            // another tool it would keep it, so the monument is forgotten here; otherwise the list
            // would be refilled at each draw.
            if (!is_in_use(own_tool)) {
                forget_selection();
            }
            fill_list();
        }
        gui_frame_t::draw(pos, size);
    }

private:
    // The position is the group number, so the order has to match the names given to the
    // constructor.
    static constexpr std::array SUBTYPES{building_subtype_t::CITY_ATTRACTION, building_subtype_t::LAND_ATTRACTION,
                                         building_subtype_t::MONUMENT};

    hausbauer_t::building_list_t houses_of(int group) const override {
        return hausbauer_t::get_special_list(SUBTYPES[group]);
    }

    // Reverses houses_of by looking up the position: LAND_ATTRACTION gives 1. A subtype outside
    // the array would give 3, which is no group, so pass only houses from these three lists.
    int group_of(const haus_besch_t& house) const override {
        return static_cast<int>(std::ranges::find(SUBTYPES, house.get_subtype()) - SUBTYPES.begin());
    }

    bool comes_before(const haus_besch_t& a, const haus_besch_t& b) const override {
        // One string_view is enough to compare characters instead of pointers. The name is the
        // untranslated one.
        return std::string_view(a.get_name()) < b.get_name();
    }

    std::string heading_of(const haus_besch_t& house) const override {
        const std::string kind = house_edit_gui_t::heading_of(house);
        // City attractions also show their extra data: a value of 1900 gives "City attraction
        // (Bauzeit: 1900)", with both words translated.
        if (house.get_subtype() != building_subtype_t::CITY_ATTRACTION) {
            return kind;
        }
        return format_text("%s (%s: %i)", kind, translator::translate("Bauzeit"), house.get_extra_data());
    }

    void select_entry(int index) override {
        // Has to be read before the call below, which may clear the choice. The old house is
        // needed to tell that a choice was lost, and for its image.
        const haus_besch_t* before = get_selected_building();
        house_edit_gui_t::select_entry(index);
        if (before != nullptr && get_selected_building() == nullptr) {
            show_no_building();
            // Comes after show_no_building, so that the background of the old house's first tile
            // is what remains in the front preview.
            preview[FRONT].set_image(hausbauer_t::get_tile(before, 0, 0, 0)->get_background(0, 0, 0));
        }
    }

    /// The world may still point at it when the window is gone.
    static inline wkz_build_haus_t own_tool;
};

/// Places the houses that cities otherwise build themselves.
class citybuilding_edit_frame_t final : public house_edit_gui_t {
public:
    citybuilding_edit_frame_t(karte_t* welt, spieler_t* player)
        : house_edit_gui_t("citybuilding builder", "citybuilding_build.txt",
                           {"residential house", "shops and stores", "industrial building"}, own_tool, welt, player) {
        finish_layout();
    }

private:
    hausbauer_t::building_list_t houses_of(int group) const override {
        // The group number is used directly as the building type, and group_of converts it back.
        // The names in the constructor therefore have to follow the order of the first three
        // values of building_type_t.
        return hausbauer_t::get_city_list(static_cast<building_type_t>(group));
    }

    int group_of(const haus_besch_t& house) const override { return to_underlying(house.get_type()); }

    bool comes_before(const haus_besch_t& a, const haus_besch_t& b) const override {
        const auto key = [](const haus_besch_t& house) {
            // Tuples compare from left to right: level first, then type, then name. A level 2
            // house of the last type thus comes before a level 3 house of the first.
            return std::tuple(house.get_level(), house.get_type(), std::string_view(house.get_name()));
        };
        return key(a) < key(b);
    }

    // Separate from the attraction editor's tool, so that is_in_use can tell which of the two
    // editors is building.
    static inline wkz_build_haus_t own_tool;
};

} // namespace

void open_attraction_editor(karte_t* welt, spieler_t* player) {
    open_window<curiosity_edit_frame_t>(MAGIC_ATTRACTION_EDITOR, welt, player);
}

void open_city_building_editor(karte_t* welt, spieler_t* player) {
    open_window<citybuilding_edit_frame_t>(MAGIC_CITY_BUILDING_EDITOR, welt, player);
}
