/*
 * Routes events to a list of components and remembers which one has the focus. The focused child
 * gets keys and whatever hits it before the others; other events walk the list from its end until
 * a child takes the focus. Handlers may change the list during that walk, so each change sets a
 * flag that stops it.
 */
#include "gui/widgets/gui_container.h"

#include <algorithm>

#include "gui/krvwin.h"

void gui_container_t::add_komponente(gui_komponente_t* component) {
    if (component != nullptr) {
        components.push_back(component);
        list_changed = true;
    }
}

void gui_container_t::remove_komponente(gui_komponente_t* component) {
    if (const auto place = std::ranges::find(components, component); place != components.end()) {
        components.erase(place);
        list_changed = true;
    }
    // The container doesn't own the component, which may be destroyed after its removal and would
    // leave this pointer dangling.
    if (focus == component) {
        focus = nullptr;
    }
}

void gui_container_t::remove_all() {
    components.clear();
    focus = nullptr;
    list_changed = true;
}

void gui_container_t::set_focus(gui_komponente_t* component) {
    if (component == nullptr) {
        focus = nullptr;
    } else if (std::ranges::find(components, component) != components.end()) {
        focus = component;
        request_focus(component);
    }
}

void gui_container_t::infowin_event(const ui_event_t* ev) {
    if (focus != nullptr && !ev->is_notice() && (ev->kind == EV_KEY || focus->is_hit_by(*ev))) {
        focus->deliver(*ev);
        return;
    }
    if (focus != nullptr && ev->kind == EV_PRESS && !ev->is_wheel()) {
        // The old focus hears of the press before another child gets it, so that an open combo box
        // can close first.
        focus->pressed_elsewhere();
    }
    offer_to_children(*ev);
}

void gui_container_t::offer_to_children(const ui_event_t& ev) {
    // Once a listener has changed the list, what is left of the walk would mean nothing.
    list_changed = false;
    for (size_t i = components.size(); i-- > 0 && !list_changed;) {
        gui_komponente_t* const child = components[i];
        if (ev.is_notice()) {
            child->infowin_event(&ev);
        } else if (child->is_hit_by(ev)) {
            // Merely pointing at another field must not take the keys from the one being typed in.
            const bool gains_focus = child->takes_focus() && ev.kind != EV_MOVE;
            if (gains_focus) {
                // This is set before delivering, because a listener may remove the child, and
                // remove_komponente must then find the focus to clear it.
                focus = child;
            }
            child->deliver(ev);
            if (gains_focus) {
                break;
            }
        }
    }
}

void gui_container_t::draw(koord offset) {
    const koord origin = offset + get_pos();
    for (size_t i = components.size(); i-- > 0;) {
        // The index is checked again in case drawing a child has shortened the list.
        if (i < components.size() && components[i]->is_visible()) {
            components[i]->draw(origin);
        }
    }
}
