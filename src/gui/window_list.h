#pragma once

// The window manager's insides, shared by the files that keep the list, dispatch events and draw the layer.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gui/krvwin.h"

namespace window_layer {

/// The buttons of a title bar, numbered as their images in the window skin.
enum class gadget_t : uint8_t { NONE = 0, CLOSE = 1, HELP = 2, MIN_SIZE = 3, PREVIOUS = 4, NEXT = 5 };

/// One open window. Entries are shared, so that a walk over the list survives handlers that open and close windows.
struct window_entry_t {
    gui_fenster_t* gui = nullptr;         // null once the window has been closed
    std::unique_ptr<gui_fenster_t> owned; // empty when the window stays its opener's
    magic_t magic = MAGIC_NONE;
    koord pos;
    std::optional<int> life; // the frames that a timed window has left
    bool stacked_left = false;
    bool close_pressed = false;
    bool rolled_up = false;
    bool awaits_typing = false; // it took the text focus as it opened, and no button has been pressed since
    int busy = 0;               // how many of its operations are running
    bool closing = false;       // nothing reaches it any more; what it shows may be gone

    /// The window in the middle of an operation; it cannot be deleted meanwhile.
    class busy_scope_t;

    void send(const ui_event_t& ev);
    void mark_dirty() const;
};

class window_entry_t::busy_scope_t {
public:
    explicit busy_scope_t(window_entry_t& entry) : entry(entry) { ++entry.busy; }
    ~busy_scope_t() { --entry.busy; }
    busy_scope_t(const busy_scope_t&) = delete;
    busy_scope_t& operator=(const busy_scope_t&) = delete;

private:
    window_entry_t& entry;
};

using entry_ptr = std::shared_ptr<window_entry_t>;

/// A copy of the list, from the bottom up.
std::vector<entry_ptr> open_windows();
void raise_window_at(const entry_ptr& entry);
/// Moves a window by the distance of a drag, but never out of reach.
void drag_window(window_entry_t& entry, const ui_event_t& ev);
void count_down_timed_windows();
/// Whether a window has closed since the last call.
bool take_full_redraw_request();
bool is_text_focus_held();
/// Whether a field has acted on the key since the last call.
bool take_key_kept();

/// The palette of the main menu; null before there is a world to use it on.
gui_fenster_t* main_menu_window();
/// Whether the last frame showed the ticker.
bool is_ticker_shown();

gadget_t gadget_at(const window_entry_t& entry, int screen_x);
void draw_title_bar(const window_entry_t& entry);

} // namespace window_layer
