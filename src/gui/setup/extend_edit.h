#pragma once

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "construction/tools/tool_ids.h"
#include "gui/setup/setup_frame.h"
#include "gui/widgets/gui_image.h"
#include "gui/widgets/gui_label.h"
#include "gui/widgets/gui_scrolled_list.h"
#include "gui/widgets/gui_scrollpane.h"
#include "gui/widgets/gui_tab_panel.h"
#include "gui/widgets/gui_textarea.h"

class climate_bound_t;
class haus_besch_t;
class karte_t;
class lifetime_t;
class werkzeug_t;

/// The base of the map editors: a filtered list of the pak set's objects, with a text and a picture of the chosen one.
/// Choosing builds nothing; it hands the player a tool whose parameter names the object, until the window closes.
class extend_edit_gui_t : public setup_frame_t {
public:
    bool has_min_size_gadget() const override { return true; }
    void resize(koord delta) override;
    void infowin_event(const ui_event_t* ev) override;

protected:
    static constexpr int NO_ENTRY = -1;
    static constexpr int CONTROLS_X = 218;
    /// The four pictures form a diamond of two by two squares.
    enum preview_slot_t { BACK, LEFT, RIGHT, FRONT, PREVIEW_SLOTS };

    extend_edit_gui_t(const char* title, const char* help_file, karte_t* welt, spieler_t* player);

    /// Collects the objects that pass the filters and gives them to `show_list`.
    virtual void fill_list() = 0;
    /// An index without a row deselects.
    virtual void select_entry(int index) = 0;

    /// The last step of an editor's construction.
    void finish_layout();
    /// Takes the next free row of the right column.
    int next_control_y();
    /// A box that flips itself and has the list refilled; `on_flip` runs in between.
    void add_filter(
        button_t& box, const char* key, bool pressed, const action_t& on_flip = [] {});

    /// Fills the list and selects `selected` again if it is still there.
    template <typename T, typename ColorOf>
    void show_list(const std::vector<const T*>& entries, const T* selected, ColorOf color_of) {
        list.clear_elements();
        for (const T* entry : entries) {
            append_row(entry->get_name(), color_of(*entry));
        }
        const auto found = std::ranges::find(entries, selected);
        list.set_selection(found != entries.end() ? static_cast<int>(found - entries.begin()) : NO_ENTRY);
        select_current_entry();
    }
    void select_current_entry() { select_entry(list.get_selection()); }

    /// Null for an index without a row.
    template <typename T>
    static const T* entry_at(const std::vector<const T*>& entries, int index) {
        return static_cast<size_t>(index) < entries.size() ? entries[index] : nullptr;
    }

    bool passes_timeline(const lifetime_t& lifetime) const;
    /// One line for each allowed climate, under a heading.
    static std::string climates_text(const climate_bound_t& object, const char* none_key);
    static std::string author_text(const char* author);
    void set_info(const std::string& text);
    void clear_preview();

    /// Gives one of the editors' own tools the map cursor of a general tool.
    static void borrow_cursor(werkzeug_t& tool, general_tool_t source);
    void use_tool(werkzeug_t& tool, std::string parameter);
    bool is_in_use(const werkzeug_t& tool) const;
    void return_to_query_tool();

    karte_t* welt;
    button_t ignore_climates;
    button_t use_timeline;
    button_t show_obsolete;
    std::array<gui_image_t, PREVIEW_SLOTS> preview;

private:
    void append_row(const char* name, color_t color);

    spieler_t* player;
    bool show_translated = true;
    int controls_end = MARGIN;
    gui_scrolled_list_t list;
    gui_tab_panel_t tabs;
    gui_textarea_t info;
    gui_scrollpane_t info_pane{&info};
};

/// An editor of things that are buildings: it adds the choice of the layout and the picture of it.
class building_edit_gui_t : public extend_edit_gui_t {
protected:
    using extend_edit_gui_t::extend_edit_gui_t;

    static constexpr int VALUE_X = 305;
    static constexpr uint8_t RANDOM_ROTATION = 255;

    /// Null while nothing is selected.
    virtual const haus_besch_t* get_selected_building() const = 0;

    void add_rotation_row();
    /// Shows the rotation and the building in that layout.
    void show_building(const haus_besch_t& building);
    void show_no_building();
    /// The first two characters of the tool's parameter.
    std::string placement_parameter() const;
    static std::string build_years_text(const haus_besch_t& building);

    uint8_t rotation = RANDOM_ROTATION;

private:
    void turn(int direction);

    gui_label_t rotation_caption;
    gui_label_t rotation_label;
    button_t turn_left;
    button_t turn_right;
};
