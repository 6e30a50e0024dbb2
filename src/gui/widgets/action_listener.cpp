/*
 * Keeps both kinds of listener in one list as functions of the same form, and runs through it from
 * the newest to the oldest until one returns true.
 */
#include "gui/widgets/action_listener.h"

#include <ranges>

void gui_action_creator_t::add_listener(action_listener_t* listener) {
    // Only the pointer is kept, so the listener has to live as long as the widget can still call
    // it.
    listeners.emplace_back([listener](gui_action_creator_t* source, action_value_t value) {
        return listener->action_fired(source, value);
    });
}

void gui_action_creator_t::on_action(std::function<void(action_value_t)> handler) {
    listeners.emplace_back([handler = std::move(handler)](gui_action_creator_t*, action_value_t value) {
        handler(value);
        return false;
    });
}

void gui_action_creator_t::on_action(std::function<void()> handler) {
    on_action([handler = std::move(handler)](action_value_t) { handler(); });
}

void gui_action_creator_t::call_listeners(action_value_t value) {
    // A copy, since a listener may rebuild the very widget that called it.
    const std::vector<listener_t> called = listeners;
    for (const listener_t& listener : std::views::reverse(called)) {
        if (listener(this, value)) {
            break;
        }
    }
}
