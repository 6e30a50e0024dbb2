#pragma once

#include <memory>
#include <string>
#include <vector>

#include "gui/widgets/gui_scrollbar.h"

/// A column of text rows with a scrollbar. It owns its rows and reports the index of a clicked one, or -1.
class gui_scrolled_list_t : public gui_action_creator_t, public gui_komponente_t {
public:
    enum class type_t : uint8_t { PLAIN = 0, SELECTABLE = 1 };

    /// One row, which may stand for a live object. The list drops it once it is no longer valid.
    class scrollitem_t {
    public:
        explicit scrollitem_t(color_t color = COLOR_TEXT) : color(color) {}
        virtual ~scrollitem_t() = default;

        virtual color_t get_color() const { return color; }
        virtual void set_color(color_t new_color) { color = new_color; }
        virtual const char* get_text() const = 0;
        /// Renames what the row stands for; rows that cannot be renamed ignore it.
        virtual void set_text([[maybe_unused]] const std::string& text) {}
        virtual bool is_valid() const { return true; }

    private:
        color_t color;
    };

    class const_text_scrollitem_t : public scrollitem_t {
    public:
        explicit const_text_scrollitem_t(std::string text, color_t color = COLOR_TEXT)
            : scrollitem_t(color), text(std::move(text)) {}

        const char* get_text() const override { return text.c_str(); }

    private:
        std::string text;
    };

    explicit gui_scrolled_list_t(type_t type = type_t::SELECTABLE);

    void append_element(std::unique_ptr<scrollitem_t> item);
    /// Appends a row with a fixed text, which is not translated.
    void append_text(std::string text, color_t color = COLOR_TEXT);
    void clear_elements();
    int get_count() const { return static_cast<int>(item_list.size()); }
    /// Null when there is no such row.
    scrollitem_t* get_element(int index) const;
    void remove_invalid_elements();

    /// Scrolls the row into view; an index without a row selects nothing.
    void set_selection(int index);
    int get_selection() const { return selection; }
    int get_scroll_offset() const { return sb.get_knob_offset(); }
    void set_scroll_offset(int offset) { sb.set_knob_offset(offset); }
    void set_highlight_color(color_t color) { highlight_color = color; }
    void set_listtype(type_t new_type) { type = new_type; }

    void set_size(koord size) override;
    /// Takes as much of `wanted` as the rows need, and returns that size.
    koord request_size(koord wanted);

    void infowin_event(const ui_event_t* ev) override;
    void draw(koord offset) override;

private:
    int content_height() const;
    void adjust_scrollbar();

    type_t type;
    int selection = -1;
    color_t highlight_color = COLOR_BLUE;
    scrollbar_t sb{scrollbar_t::orientation_t::VERTICAL};
    std::vector<std::unique_ptr<scrollitem_t>> item_list;
};
