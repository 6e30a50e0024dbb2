/*
 * Lists the files of a folder in rows and lets the user choose, type or delete a name, while
 * derived classes decide what choosing means and which text describes a file. The rows are filled
 * when the window opens and not in the constructor, since filling calls virtual functions of the
 * derived class. Choosing and deleting share the flag in_action, so neither starts while the other
 * is at work. Both filling and deleting go through set_windowsize(), which gives the rows their
 * heights in the list.
 */
#include "gui/setup/savegame_frame.h"

#include <algorithm>
#include <filesystem>
#include <utility>
#include <vector>

#include "display/krvgraph16.h"
#include "foundation/utils/log.h"
#include "foundation/utils/paths.h"
#include "gui/krvwin.h"

namespace {

constexpr koord EMPTY_SIZE{360, 90};
constexpr int ROW_HEIGHT = 14;
constexpr size_t MAX_NAME_SIZE = 128;

// Errors are reported through `error` and not thrown. A folder that cannot be opened gives an
// empty list, and a failing increment ends the loop, so the names read until then are still
// returned.
std::vector<std::string> sorted_entries(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(folder, error), end; entry != end; entry.increment(error)) {
        names.push_back(entry->path().filename());
    }
    if (error) {
        dbg->warning("savegame_frame_t::savegame_frame_t()", "Couldn't read directory.");
    }
    // The directory promises no order. The later sort of the rows is stable, so this order by name
    // remains among rows with equal information.
    std::ranges::sort(names);
    return names;
}

/// Saved games of the pak set in use begin their information with its name.
bool is_of_current_pak(const std::string& info) {
    // parent_path() drops the '/' at the end: "demo/" becomes "demo", and the information must
    // begin with "demo -". With an empty name every text matches, and all rows fall into one
    // group.
    const std::string pak_name = std::filesystem::path(paths::pak_folder).parent_path().filename();
    return info.starts_with(pak_name.empty() ? "" : pak_name + " -");
}

} // namespace

savegame_frame_t::savegame_frame_t(const char* title, const char* help_file, std::string folder, std::string suffix)
    : setup_frame_t(title, help_file, EMPTY_SIZE), folder(std::move(folder)), suffix(std::move(suffix)) {
    constexpr koord BUTTON_SIZE{BUTTON_WIDTH, BUTTON_HEIGHT};
    const auto confirm = [this] { choose_and_close(typed_name); };

    heading_label.set_pos({MARGIN, 12});
    add_komponente(&heading_label);
    name_field.set_text(&typed_name, MAX_NAME_SIZE);
    name_field.set_pos({75, 8});
    name_field.on_action(confirm);
    add_komponente(&name_field);
    row_pane.set_pos({0, 30});
    row_pane.set_show_scroll_x(false);
    row_pane.set_size_corner(false);
    add_komponente(&row_pane);
    add_komponente(&divider);
    add_button(ok_button, button_t::ROUND_BOX, "Ok", {}, BUTTON_SIZE, confirm);
    add_button(cancel_button, button_t::ROUND_BOX, "Cancel", {}, BUTTON_SIZE, [this] { destroy_window(this); });
    // Named with its class because a virtual call in a constructor does not reach a derived
    // override. There are no rows yet, so only the fixed controls are placed.
    savegame_frame_t::set_windowsize(EMPTY_SIZE);
}

// The controls are taken out of the window but remain members, so set_windowsize() can go on
// placing them.
void savegame_frame_t::remove_name_controls(const char* heading) {
    for (gui_komponente_t* control :
         std::initializer_list<gui_komponente_t*>{&name_field, &ok_button, &cancel_button, &divider}) {
        remove_komponente(control);
    }
    heading_label.set_text(heading);
}

// The limits count the whole string, with folder and suffix. With the suffix ".sve",
// "games/alpine.sve" has 16 characters and offers "alpine"; a name that does not fit leaves the
// field as it was.
void savegame_frame_t::preset_name(const std::string& file_name) {
    constexpr size_t SHORTEST = 8;
    constexpr size_t LONGEST = 135;
    if (file_name.size() >= SHORTEST && file_name.size() <= LONGEST && file_name.ends_with(suffix)) {
        typed_name = std::filesystem::path(file_name).stem();
        name_field.set_text(&typed_name, MAX_NAME_SIZE);
    }
}

void savegame_frame_t::fill_list() {
    for (const std::string& entry : sorted_entries(folder)) {
        if (entry.ends_with(suffix)) {
            const std::string name = entry.substr(0, entry.size() - suffix.size());
            if (accepts_file(name)) {
                add_row(name);
            }
        }
    }
    // The pak set's own games come first, and within each group the newest.
    rows.sort([](const row_t& a, const row_t& b) {
        const std::string& info_a = a.info_label.get_text();
        const std::string& info_b = b.info_label.get_text();
        // Within a group the greater text goes first, so the order by age depends on file_info()
        // giving texts that rise with time.
        return is_of_current_pak(info_a) != is_of_current_pak(info_b) ? is_of_current_pak(info_a) : info_a > info_b;
    });
    // Ten rows want 90 + 14 * 10 = 230 pixels. The cap keeps a very long list within 16 bits: 3000
    // rows would want 42090. set_windowsize() then cuts the height further to what suits the
    // screen.
    const int wanted_height = EMPTY_SIZE.y + ROW_HEIGHT * static_cast<int>(rows.size());
    set_windowsize({get_windowsize().x, std::min<int>(wanted_height, INT16_MAX)});
    set_focus(&name_field);
}

void savegame_frame_t::add_row(const std::string& name) {
    // The handlers keep this iterator. In a list it stays valid when rows are sorted, when others
    // are added and when it is spliced into deleted_rows.
    const auto row = rows.emplace(rows.end());
    row->name = name;
    row->delete_button.init(button_t::BOX, "X", {5, 0}, {ROW_HEIGHT, ROW_HEIGHT});
    row->delete_button.set_tooltip("Delete this file.");
    row->delete_button.on_action([this, row] { delete_row(row); });
    row->name_button.init(button_t::BOX, "", {25, 0});
    row->name_button.set_plain_text(name);
    row->name_button.on_action([this, row] { choose_and_close(row->name); });
    row->info_label.set_plain_text(file_info(name));
    row_container.add_komponente(&row->delete_button);
    row_container.add_komponente(&row->name_button);
    row_container.add_komponente(&row->info_label);
}

void savegame_frame_t::set_windowsize(koord size) {
    gui_frame_t::set_windowsize({size.x, std::min<int>(size.y, max_automatic_height())});
    // The height may have been cut, so the layout uses the size that the window really got. The
    // container keeps the full height of the rows, and the pane scrolls when it is lower than
    // that.
    const auto [width, height] = get_windowsize();

    name_field.set_size({width - 95, ROW_HEIGHT});
    int y = 0;
    for (row_t& row : rows) {
        row.delete_button.set_pos({row.delete_button.get_pos().x, y});
        row.name_button.set_pos({row.name_button.get_pos().x, y});
        row.name_button.set_size({width / 2 - 40, ROW_HEIGHT});
        row.info_label.set_pos({width / 2 - 10, y + 3});
        y += ROW_HEIGHT;
    }
    row_container.set_size({width, y});
    row_pane.set_size({width, height - 78});
    divider.set_pos({MARGIN, height - 44});
    divider.set_size({width - 2 * MARGIN, 0});
    ok_button.set_pos({MARGIN, height - 34});
    cancel_button.set_pos({width - MARGIN - BUTTON_WIDTH, height - 34});
}

void savegame_frame_t::infowin_event(const ui_event_t* ev) {
    if (ev->is_window_opened() && rows.empty()) {
        fill_list();
    }
    gui_frame_t::infowin_event(ev);
}

// The flag stays set, because the window closes and no other action may follow. `name` refers to
// typed_name or to a row's name, which both live as long as the window.
void savegame_frame_t::choose_and_close(const std::string& name) {
    if (!std::exchange(in_action, true)) {
        choose_file(name);
        destroy_window(this);
    }
}

savegame_frame_t::deletion_t savegame_frame_t::delete_file(const std::string& name) {
    std::error_code error;
    // A file that is already gone is no error for remove(), so its row disappears as well.
    std::filesystem::remove(path_of(name), error);
    return error ? deletion_t::FAILED : deletion_t::FILE_REMOVED;
}

void savegame_frame_t::delete_row(std::list<row_t>::iterator row) {
    if (std::exchange(in_action, true)) {
        return;
    }
    switch (delete_file(row->name)) {
    case deletion_t::CLOSE_WINDOW:
        // Returns with in_action still set, so that no further click acts on the closing window.
        destroy_window(this);
        return;
    case deletion_t::FAILED:
        show_message("The file could not\nbe deleted.\n", WINDOW_PLAIN);
        break;
    case deletion_t::FILE_REMOVED:
        row_container.remove_komponente(&row->delete_button);
        row_container.remove_komponente(&row->name_button);
        row_container.remove_komponente(&row->info_label);
        deleted_rows.splice(deleted_rows.end(), rows, row);
        // The size stays the same; the call moves the rows below up into the gap.
        set_windowsize(get_windowsize());
        break;
    }
    in_action = false;
}
