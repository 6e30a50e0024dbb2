#pragma once

#include "display/colors.h"
#include "display/events.h"
#include "foundation/dataobj/koord.h"

/// Anything inside a window: a rectangle relative to its parent that draws itself and receives events.
/// Components belong to their window, as a rule as members; containers only refer to them.
class gui_komponente_t {
public:
    gui_komponente_t() = default;
    gui_komponente_t(const gui_komponente_t&) = delete;
    gui_komponente_t& operator=(const gui_komponente_t&) = delete;
    /// Gives up the text focus.
    virtual ~gui_komponente_t();

    void set_pos(koord new_pos) { pos = new_pos; }
    koord get_pos() const { return pos; }
    virtual void set_size(koord new_size) { size = new_size; }
    koord get_size() const { return size; }

    /// An invisible component still receives the events that fall on it.
    void set_visible(bool new_visible) { visible = new_visible; }
    bool is_visible() const { return visible; }
    /// Whether a click makes it the receiver of its container's key events.
    bool takes_focus() const { return !no_focus; }

    /// In the parent's coordinates; the right and bottom edges count.
    virtual bool is_hit(int x, int y) { return pos.x <= x && x <= pos.x + size.x && pos.y <= y && y <= pos.y + size.y; }
    /// Under the pointer or under the last press.
    bool is_hit_by(const ui_event_t& ev) { return is_hit(ev.mx, ev.my) || is_hit(ev.cx, ev.cy); }

    /// The event's positions are relative to the component's own top-left corner.
    virtual void infowin_event([[maybe_unused]] const ui_event_t* ev) {}
    /// Passes on an event that is in the parent's coordinates.
    void deliver(const ui_event_t& ev) {
        const ui_event_t own = ev.relative_to(pos);
        infowin_event(&own);
    }

    /// Told to a container's focus when a button is pressed on anything else in that container.
    virtual void pressed_elsewhere() {}

    /// Draws the component at `offset` + its position.
    virtual void draw(koord offset) = 0;

protected:
    void set_takes_focus() { no_focus = false; }
    bool is_under_pointer(koord offset);

private:
    bool visible = true;
    bool no_focus = true;
    koord pos{0, 0};
    koord size{0, 0};
};
