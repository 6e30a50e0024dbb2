// The list of open windows and the text focus.

#include "gui/krvwin.h"

#include <algorithm>
#include <ranges>

#include "display/krvgraph16.h"
#include "foundation/utils/log.h"
#include "gui/info/news_window.h"
#include "gui/window_list.h"

using window_layer::entry_ptr;
using window_layer::window_entry_t;

namespace {

constexpr size_t MAX_WINDOWS = 64;
constexpr int TIMED_WINDOW_FRAMES = 80;
/// Windows keep below the menu bar.
constexpr int MIN_WINDOW_Y = 32;

// An entry asked to close while busy stands in both lists until process_kill_list() closes it; its
// closing flag hides it from the find functions.
struct window_lists_t {
    std::vector<entry_ptr> open;      // the last one is on top
    std::vector<entry_ptr> kill_list; // asked to close while they were busy
};

/// Never destroyed: map objects still look for their windows while the program's static objects go.
window_lists_t& lists() {
    static auto* const instance = new window_lists_t;
    return *instance;
}

const gui_komponente_t* text_focus = nullptr;
bool key_kept = false;
karte_t* window_world = nullptr;
bool full_redraw_requested = false;
uint32_t opened_windows = 0; // wraps round; only ever compared for a change

template <class predicate_t>
entry_ptr find_entry_if(predicate_t matches) {
    for (const entry_ptr& entry : lists().open) {
        if (matches(*entry) && !entry->closing) {
            return entry;
        }
    }
    return nullptr;
}

entry_ptr find_entry(const gui_fenster_t* gui) {
    return find_entry_if([gui](const window_entry_t& entry) { return entry.gui == gui; });
}

// MAGIC_NONE marks windows without an identity, several of which may be open, so it matches none
// of them.
entry_ptr find_entry(magic_t magic) {
    if (magic == MAGIC_NONE) {
        return nullptr;
    }
    return find_entry_if([magic](const window_entry_t& entry) { return entry.magic == magic; });
}

// The caller must hold its own entry_ptr, as a reference into the open list would not survive the
// erase. The entry leaves the list before its window hears of the closing, so the handler no
// longer finds it there. Size and event need gui, so it is cleared after them, but before the
// window is destroyed, so that whoever still holds the entry sees null.
void close_window_entry(const entry_ptr& entry) {
    std::erase(lists().open, entry);
    entry->mark_dirty();
    entry->send({.kind = EV_WINDOW, .code = WINDOW_CLOSING});
    entry->gui = nullptr;
    entry->owned.reset();
    full_redraw_requested = true;
}

void destroy_entry(const entry_ptr& entry) {
    if (!entry || entry->closing) {
        return;
    }
    // Set before anything is sent, so that a handler which closes its own window again is turned
    // back at the check above.
    entry->closing = true;
    if (entry->busy > 0) {
        lists().kill_list.push_back(entry);
    } else {
        close_window_entry(entry);
    }
}

/// A full list gives up its oldest message.
bool make_room() {
    if (lists().open.size() >= MAX_WINDOWS) {
        destroy_entry(find_entry_if([](const window_entry_t& entry) {
            return entry.magic == MAGIC_NONE && dynamic_cast<const news_window*>(entry.gui) != nullptr;
        }));
    }
    // A message that is busy stays in the list for now, so the size is checked again. Without any
    // message to drop, the new window is refused.
    return lists().open.size() < MAX_WINDOWS;
}

/// The end of the unbroken stack below the menu bar. A window that was dragged further down is no part of it.
int top_of_free_stack_place(const window_entry_t& newcomer) {
    std::vector<entry_ptr> from_the_top = lists().open;
    // Sorted by their place on the screen, the windows need one pass. One 100 high at 32 and one
    // 50 high at 132 raise y to 132 and then 182; one at 300 lies past the gap and is left out.
    std::ranges::sort(from_the_top, {}, [](const entry_ptr& entry) { return entry->pos.y; });
    int y = MIN_WINDOW_Y;
    for (const entry_ptr& other : from_the_top) {
        if (other.get() != &newcomer && other->stacked_left && other->pos.y <= y) {
            y = std::max(y, other->pos.y + other->gui->get_windowsize().y);
        }
    }
    return y;
}

koord choose_position(const window_entry_t& entry, int x, int y) {
    if (x == AUTO_POSITION) {
        const koord size = entry.gui->get_windowsize();
        if (entry.stacked_left) {
            y = top_of_free_stack_place(entry);
        } else {
            x = std::min(display_get_pointer_x() - size.x / 2, display_get_visible_width() - size.x);
            y = display_get_pointer_y() - size.y - 2 * TITLE_BAR_HEIGHT;
        }
        y = std::min(y, display_get_height() - size.y);
    }
    // The upper and left limits win for a window larger than the screen: at 700 high on 600, y is
    // first capped at -100 and then becomes MIN_WINDOW_Y.
    return {std::max(x, 0), std::max(y, MIN_WINDOW_Y)};
}

// Returns the number of windows, or -1 if the magic was already open and has been raised, or if
// there is no room. In both cases an owned window is destroyed on return, so the caller's pointer
// to it is dead.
int add_window(gui_fenster_t* gui, std::unique_ptr<gui_fenster_t> owned, int x, int y, int flags, magic_t magic) {
    KRV_ASSERT(gui != nullptr && magic != 0);
    if (raise_window_by_magic(magic) || !make_room()) {
        return -1;
    }
    const auto entry = std::make_shared<window_entry_t>();
    entry->gui = gui;
    entry->owned = std::move(owned);
    entry->magic = magic;
    if ((flags & WINDOW_TIMED) != 0) {
        entry->life = TIMED_WINDOW_FRAMES;
    } else {
        entry->stacked_left = (flags & WINDOW_STACK_LEFT) != 0;
    }
    lists().open.push_back(entry);
    ++opened_windows;

    text_focus = nullptr;
    // A window may size itself as it opens, so it is placed afterwards.
    entry->send({.kind = EV_WINDOW, .code = WINDOW_OPENED});
    // The focus was cleared just before the event, so if it is set here, it was requested during
    // the opening.
    entry->awaits_typing = text_focus != nullptr;
    entry->pos = choose_position(*entry, x, y);
    entry->mark_dirty();
    return window_count();
}

} // namespace

// The scope keeps the window busy while its handler runs. A request to close it meanwhile goes to
// the kill list, so gui stays valid until the handler returns.
void window_entry_t::send(const ui_event_t& ev) {
    const busy_scope_t scope(*this);
    gui->infowin_event(&ev);
}

void window_entry_t::mark_dirty() const {
    // One pixel more all round, for the frame of the active window.
    const koord size = gui->get_windowsize();
    display_mark_rect_dirty(pos.x - 1, pos.y - 1, pos.x + size.x, pos.y + size.y);
}

// A copy, so that callers can loop over it while handlers open, close or raise windows.
std::vector<entry_ptr> window_layer::open_windows() {
    return lists().open;
}

void window_layer::raise_window_at(const entry_ptr& entry) {
    std::vector<entry_ptr>& open = lists().open;
    const auto place = std::ranges::find(open, entry);
    if (place != open.end() && entry != open.back()) {
        // The others keep their order: raising B in A B C D gives A C D B.
        std::rotate(place, place + 1, open.end());
        entry->mark_dirty();
        entry->send({.kind = EV_WINDOW, .code = WINDOW_RAISED});
    }
}

void window_layer::drag_window(window_entry_t& entry, const ui_event_t& ev) {
    // At least 8 pixels stay visible at the left edge, 16 at the right and 24 at the bottom. A
    // window 200 wide can go to x = -192.
    const int min_x = 8 - entry.gui->get_windowsize().x;
    const int x = std::min(std::max(entry.pos.x + ev.mx - ev.cx, min_x), display_get_visible_width() - 16);
    const int y = std::min(std::max(entry.pos.y + ev.my - ev.cy, MIN_WINDOW_Y), display_get_height() - 24);
    // Takes the distance really moved after the limits, so it has to come before pos changes.
    change_drag_start(x - entry.pos.x, y - entry.pos.y);
    entry.mark_dirty();
    entry.pos = {x, y};
    entry.mark_dirty();
}

void window_layer::count_down_timed_windows() {
    for (const entry_ptr& entry : open_windows()) {
        if (entry->life && --*entry->life == 0) {
            destroy_entry(entry);
        }
    }
}

bool window_layer::take_full_redraw_request() {
    return std::exchange(full_redraw_requested, false);
}

bool window_layer::is_text_focus_held() {
    return text_focus != nullptr;
}

bool window_layer::take_key_kept() {
    return std::exchange(key_kept, false);
}

int create_window(std::unique_ptr<gui_fenster_t> gui, int x, int y, int flags, magic_t magic) {
    gui_fenster_t* const window = gui.get();
    return add_window(window, std::move(gui), x, y, flags, magic);
}

// The window is only lent: closing sends it the event but does not destroy it, and its owner must
// keep it alive until then.
int create_window(gui_fenster_t& gui, int x, int y, int flags, magic_t magic) {
    return add_window(&gui, nullptr, x, y, flags, magic);
}

int create_window_default_pos(std::unique_ptr<gui_fenster_t> gui, int flags, magic_t magic) {
    return create_window(std::move(gui), AUTO_POSITION, AUTO_POSITION, flags, magic);
}

int create_window_default_pos(gui_fenster_t& gui, int flags, magic_t magic) {
    return create_window(gui, AUTO_POSITION, AUTO_POSITION, flags, magic);
}

void destroy_window(const gui_fenster_t* gui) {
    destroy_entry(find_entry(gui));
}

void destroy_window_by_magic(magic_t magic) {
    destroy_entry(find_entry(magic));
}

void destroy_top_window() {
    destroy_window(top_window());
}

void destroy_all_windows() {
    while (!lists().open.empty()) {
        const entry_ptr entry = lists().open.front();
        destroy_entry(entry);
        // A busy window would stay in the list and keep the loop going. It is taken out here and
        // closed later from the kill list.
        std::erase(lists().open, entry);
    }
}

// The list is emptied before the loop, so windows queued by a closing handler wait for the next
// call.
void process_kill_list() {
    // A window can still be busy here: a long operation started by its handler draws frames of its own.
    for (const entry_ptr& entry : std::exchange(lists().kill_list, {})) {
        if (entry->busy > 0) {
            lists().kill_list.push_back(entry);
        } else {
            close_window_entry(entry);
        }
    }
}

gui_fenster_t* find_window_by_magic(magic_t magic) {
    const entry_ptr entry = find_entry(magic);
    return entry ? entry->gui : nullptr;
}

bool is_window_open(magic_t magic) {
    return find_entry(magic) != nullptr;
}

gui_fenster_t* top_window() {
    return lists().open.empty() ? nullptr : lists().open.back()->gui;
}

int window_count() {
    return static_cast<int>(lists().open.size());
}

uint32_t windows_opened() {
    return opened_windows;
}

bool raise_window(const gui_fenster_t* gui) {
    const entry_ptr entry = find_entry(gui);
    if (!entry || gui == top_window()) {
        return false;
    }
    window_layer::raise_window_at(entry);
    return true;
}

bool raise_window_by_magic(magic_t magic) {
    const entry_ptr entry = find_entry(magic);
    if (entry) {
        text_focus = nullptr;
        window_layer::raise_window_at(entry);
    }
    return entry != nullptr;
}

int window_pos_x(const gui_fenster_t* gui) {
    const entry_ptr entry = find_entry(gui);
    return entry ? entry->pos.x : -1;
}

int window_pos_y(const gui_fenster_t* gui) {
    const entry_ptr entry = find_entry(gui);
    return entry ? entry->pos.y : -1;
}

void move_window_to(const gui_fenster_t* gui, int x, int y) {
    if (const entry_ptr entry = find_entry(gui)) {
        entry->mark_dirty();
        entry->pos = {x, y};
        entry->mark_dirty();
    }
}

void notify_windows_rotated(int32_t new_max_x) {
    for (const entry_ptr& entry : window_layer::open_windows()) {
        if (!entry->closing) {
            const window_entry_t::busy_scope_t scope(*entry);
            entry->gui->map_rotated(new_max_x);
        }
    }
}

bool step_zoom(bool zoom_in) {
    if (!(zoom_in ? display_zoom_in() : display_zoom_out())) {
        return false;
    }
    const std::vector<entry_ptr> windows = window_layer::open_windows();
    for (const entry_ptr& entry : std::views::reverse(windows)) {
        // The list is a snapshot, so a handler called earlier in the loop may have closed this
        // window.
        if (!entry->closing) {
            entry->send({.kind = EV_ZOOM, .code = display_get_raster_width()});
        }
    }
    return true;
}

void set_window_world(karte_t* welt) {
    window_world = welt;
}

karte_t* get_window_world() {
    return window_world;
}

// A second asker takes the focus over with just a warning, and the result is true in both cases.
bool request_focus(gui_komponente_t* component) {
    if (text_focus != nullptr && text_focus != component) {
        dbg->warning("bool request_focus()", "Focus was already granted");
    }
    text_focus = component;
    return true;
}

void release_focus(gui_komponente_t* component) {
    // A component that lost the focus to another one must not take it away from the new holder.
    if (has_focus(component)) {
        text_focus = nullptr;
    } else {
        dbg->warning("void release_focus()", "Focus was already released");
    }
}

bool has_focus(const gui_komponente_t* component) {
    return text_focus == component;
}

void keep_key_from_world() {
    key_kept = true;
}
