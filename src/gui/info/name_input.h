#pragma once

#include "gui/widgets/gui_textinput.h"

#include <string>

/// A field that renames something as the player types, and follows it when it is renamed elsewhere.
class name_input_t : public gui_textinput_t {
public:
    /// Names stay below `max_size` bytes.
    explicit name_input_t(size_t max_size) : max_size(max_size) { show(""); }

    void show(const char* name) {
        edited = last_edited = last_name = name;
        set_text(&edited, max_size);
    }

    /// Call before drawing.
    template <class getter_type, class setter_type>
    void synchronise(getter_type get_name, setter_type set_name) {
        if (edited != last_edited) {
            set_name(edited.c_str());
            last_edited = edited;
            last_name = get_name();
        } else if (last_name != get_name()) {
            show(get_name());
        }
    }

    template <class object_type>
    void synchronise(object_type& object) {
        synchronise([&] { return object.get_name(); }, [&](const char* name) { object.set_name(name); });
    }

private:
    size_t max_size;
    std::string edited;
    std::string last_edited;
    /// May differ from what was typed, since some objects translate their new name.
    std::string last_name;
};
