#pragma once

#include "foundation/handles.h"
#include "gui/widgets/gui_scrolled_list.h"

/// A list row that shows a line's name in the line's state colour, can rename it, and goes when the line goes.
class line_scrollitem_t : public gui_scrolled_list_t::scrollitem_t {
public:
    explicit line_scrollitem_t(linehandle_t line) : line(line) {}

    linehandle_t get_line() const { return line; }

    color_t get_color() const override;
    void set_color(color_t) override {}
    const char* get_text() const override;
    void set_text(const std::string& text) override;
    bool is_valid() const override { return line.is_bound(); }

private:
    linehandle_t line;
};
