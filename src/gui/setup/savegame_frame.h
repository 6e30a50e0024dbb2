#pragma once

#include <list>
#include <string>

#include "gui/setup/setup_frame.h"
#include "gui/widgets/gui_container.h"
#include "gui/widgets/gui_divider.h"
#include "gui/widgets/gui_label.h"
#include "gui/widgets/gui_scrollpane.h"

/// The base of every window that chooses a file: one row for each file of a folder, and a field to type a name into.
/// Names are passed around as the rows show them, without the folder and the suffix. It closes itself after a choice.
class savegame_frame_t : public setup_frame_t {
public:
    /// Runs by itself when the window opens with no rows.
    virtual void fill_list();
    size_t get_row_count() const { return rows.size(); }

    void set_windowsize(koord size) override;
    void infowin_event(const ui_event_t* ev) override;

protected:
    struct row_t {
        std::string name;
        button_t delete_button;
        button_t name_button;
        gui_label_t info_label;
    };

    enum class deletion_t : uint8_t { FILE_REMOVED, FAILED, CLOSE_WINDOW };

    /// `folder` is a full path that ends in '/'. Only files with the suffix are listed; it may be empty.
    savegame_frame_t(const char* title, const char* help_file, std::string folder, std::string suffix);

    virtual void choose_file(const std::string& name) = 0;
    /// What the row's small button does: by default it removes the file.
    virtual deletion_t delete_file(const std::string& name);
    /// The text beside the name.
    virtual std::string file_info(const std::string& name) const = 0;
    virtual bool accepts_file([[maybe_unused]] const std::string& name) const { return true; }

    std::string path_of(const std::string& name) const { return folder + name + suffix; }
    /// Offers the name of this file, if it is one that could be typed, in the name field.
    void preset_name(const std::string& file_name);
    /// Leaves only the list, under another heading.
    void remove_name_controls(const char* heading);

    std::list<row_t> rows;

private:
    void add_row(const std::string& name);
    void choose_and_close(const std::string& name);
    void delete_row(std::list<row_t>::iterator row);

    std::string folder;
    std::string suffix;
    std::string typed_name;
    /// Loading runs the frame loop, in which further clicks must not start another action.
    bool in_action = false;
    /// A deleted row's button is still handling its click, so the row lives as long as the window.
    std::list<row_t> deleted_rows;

    gui_label_t heading_label{"Filename"};
    gui_textinput_t name_field;
    gui_container_t row_container;
    gui_scrollpane_t row_pane{&row_container};
    gui_divider_t divider;
    button_t ok_button;
    button_t cancel_button;
};
