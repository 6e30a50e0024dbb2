#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "foundation/dataobj/koord.h"

class gui_action_creator_t;

/// What a widget reports with an action.
struct action_value_t {
    int32_t number = 0;         // an index, an offset or a new value
    koord pos = koord::invalid; // of a position button
    const char* text = nullptr; // the target of a link
};

/// Implemented by windows and widgets that want to hear of their widgets' actions.
class action_listener_t {
public:
    virtual ~action_listener_t() = default;

    /// Compare `source` with the address of a widget. True keeps the action from further listeners.
    virtual bool action_fired(gui_action_creator_t* source, action_value_t value) = 0;
};

/// The base of widgets that report actions. The listener added last is called first.
class gui_action_creator_t {
public:
    void add_listener(action_listener_t* listener);
    /// A listener for this one widget; it never keeps the action from the others.
    void on_action(std::function<void(action_value_t)> handler);
    void on_action(std::function<void()> handler);

protected:
    void call_listeners(action_value_t value);
    void call_listeners(int32_t number) { call_listeners(action_value_t{.number = number}); }

private:
    using listener_t = std::function<bool(gui_action_creator_t*, action_value_t)>;

    std::vector<listener_t> listeners;
};
