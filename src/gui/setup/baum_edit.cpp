/*
 * Lets the player pick a tree species from a list and hands it to the planting tool. Choosing an
 * entry updates the preview and the description and gives the tool a parameter string made from
 * the two remaining boxes and the species' name. List, preview and boxes come from the shared
 * editor base class, which this window adapts to trees.
 */
#include <algorithm>
#include <string_view>
#include <utility>

#include "besch/baum_besch.h"
#include "construction/tools/krvwerkz.h"
#include "foundation/dataobj/translator.h"
#include "gui/krvwin.h"
#include "gui/setup/extend_edit.h"
#include "map/dings/baum.h"

namespace {

/// Plants single trees of a chosen species.
class baum_edit_frame_t final : public extend_edit_gui_t {
public:
    baum_edit_frame_t(karte_t* welt, spieler_t* player)
        : extend_edit_gui_t("baum builder", "baum_build.txt", welt, player) {
        borrow_cursor(tool, TOOL_PLANT_TREE);
        // Trees have no dates, which frees the two boxes about them.
        random_age.set_text("Random age");
        remove_komponente(&show_obsolete);
        finish_layout();
    }

private:
    void fill_list() override {
        trees = baum_t::get_all_besch();
        // Sorted by the translated name, as the player sees it; the internal name decides between
        // species whose translations are equal.
        std::ranges::sort(trees, {}, [](const baum_besch_t* tree) {
            return std::pair<std::string_view, std::string_view>(translator::translate(tree->get_name()),
                                                                 tree->get_name());
        });
        show_list(trees, selected, [](const baum_besch_t&) { return COLOR_TEXT; });
    }

    void select_entry(int index) override {
        constexpr size_t FULL_GROWN = 3;
        // The index refers to the sorted vector, so the list shown and trees must be filled
        // together. The result may be null, which means no selection.
        selected = entry_at(trees, index);
        preview[FRONT].set_image(selected != nullptr ? selected->get_image_nr(FULL_GROWN, 0) : NO_IMAGE);
        set_info(selected != nullptr ? info_text(*selected) : "");
        if (selected != nullptr) {
            // Two digits, a comma and the name: with climates ignored and random age off, a
            // species named oak gives "10,oak".
            use_tool(tool, format_text("%i%i,%s", ignore_climates.is_pressed(), random_age.is_pressed(),
                                       selected->get_name()));
        } else if (is_in_use(tool)) {
            // Without a selection the tool would go on planting the previous species.
            return_to_query_tool();
        }
    }

    static std::string info_text(const baum_besch_t& tree) {
        return format_text("%s\n%s\n%s %i\n%s", translator::translate(tree.get_name()), climates_text(tree, "None"),
                           translator::translate("Seasons"), tree.get_season_count(), author_text(tree.get_author()));
    }

    /// The world may still point at it when the window is gone.
    static inline wkz_plant_tree_t tool;

    // Another name for the inherited box, not a second one: its state is the base class's
    // use_timeline.
    button_t& random_age = use_timeline;
    std::vector<const baum_besch_t*> trees;
    const baum_besch_t* selected = nullptr;
};

} // namespace

// If the editor is open already it is only raised, and the arguments given here are not used.
void open_tree_editor(karte_t* welt, spieler_t* player) {
    open_window<baum_edit_frame_t>(MAGIC_TREE_EDITOR, welt, player);
}
