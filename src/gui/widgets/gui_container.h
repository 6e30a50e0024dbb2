#pragma once

#include <vector>

#include "gui/widgets/gui_komponente.h"

/// A component that draws further components and routes events to them. It does not own them.
class gui_container_t : public gui_komponente_t {
public:
    /// The child added last is drawn first, underneath the others, and is offered events first.
    void add_komponente(gui_komponente_t* component);
    void remove_komponente(gui_komponente_t* component);
    void remove_all();

    /// Also gives the child the text focus. Null clears; anything that is no child is ignored.
    void set_focus(gui_komponente_t* component);
    gui_komponente_t* get_focus() const { return focus; }

    void infowin_event(const ui_event_t* ev) override;
    void draw(koord offset) override;

private:
    void offer_to_children(const ui_event_t& ev);

    std::vector<gui_komponente_t*> components; // in the order added
    gui_komponente_t* focus = nullptr;
    bool list_changed = false;
};
