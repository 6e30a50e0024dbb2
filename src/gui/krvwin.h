#pragma once

// The window manager as windows and widgets use it. What the game itself needs is in gui/windows.h.

#include <memory>
#include <string_view>
#include <utility>

#include "gui/gui_fenster.h"
#include "gui/windows.h"

class gui_komponente_t;

inline constexpr int STATUS_BAR_HEIGHT = 16;

/// Opens a window and takes it over. Returns the number of open windows, or -1 when a window with that key is open
/// already (it is raised) or the list is full; the new window is then deleted.
int create_window(std::unique_ptr<gui_fenster_t> gui, int x, int y, int flags, magic_t magic);
int create_window_default_pos(std::unique_ptr<gui_fenster_t> gui, int flags, magic_t magic);
/// The same for a window that stays the caller's and outlives its closing.
int create_window(gui_fenster_t& gui, int x, int y, int flags, magic_t magic);
int create_window_default_pos(gui_fenster_t& gui, int flags, magic_t magic);

gui_fenster_t* find_window_by_magic(magic_t magic);

/// Raises the window with that key, or else constructs and opens one. Returns the open window; null when the list is
/// full or the key belongs to a window of another class.
template <class window_t, class... args_t>
window_t* open_window_at(int x, int y, magic_t magic, args_t&&... args) {
    if (raise_window_by_magic(magic)) {
        return dynamic_cast<window_t*>(find_window_by_magic(magic));
    }
    auto window = std::make_unique<window_t>(std::forward<args_t>(args)...);
    window_t* const opened = window.get();
    return create_window(std::move(window), x, y, WINDOW_PLAIN, magic) < 0 ? nullptr : opened;
}

template <class window_t, class... args_t>
window_t* open_window(magic_t magic, args_t&&... args) {
    return open_window_at<window_t>(AUTO_POSITION, AUTO_POSITION, magic, std::forward<args_t>(args)...);
}

/// A window may close itself while it handles an event or is drawn: it is deleted once that has finished.
void destroy_window(const gui_fenster_t* gui);
/// Finishes such deferred closings.
void process_kill_list();

gui_fenster_t* top_window();
/// False when the window is on top already, or not open.
bool raise_window(const gui_fenster_t* gui);
/// -1 when the window is not open.
int window_pos_x(const gui_fenster_t* gui);
int window_pos_y(const gui_fenster_t* gui);
void move_window_to(const gui_fenster_t* gui, int x, int y);

/// Only the windows with their title bars, for loops that run before there is a world.
void draw_all_windows();
/// The height of the menu bar.
int main_menu_height();
karte_t* get_window_world();

/// The component with the text focus receives the keys.
bool request_focus(gui_komponente_t* component);
void release_focus(gui_komponente_t* component);
bool has_focus(const gui_komponente_t* component);
/// A field tells so when it acts on the key that it receives; only such a key stays from the world's shortcuts.
void keep_key_from_world();

/// Widgets call these while they are drawn; the text is copied and shown at the end of the frame.
void set_tooltip(int x, int y, std::string_view text);
void set_tooltip_at_pointer(std::string_view text);
