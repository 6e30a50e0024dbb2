#pragma once

#include "gui/gui_frame.h"
#include "gui/widgets/gui_button.h"
#include "gui/widgets/gui_scrollpane.h"
#include "gui/widgets/gui_textinput.h"
#include "gui/windows.h"

#include <array>
#include <bitset>
#include <deque>
#include <span>
#include <string>

/// The switches and the name by which the convoy list and the halt list are filtered. Each keeps one for the run.
struct list_filter_t {
    /// The two bits that every filter has; the others are its list's own.
    enum : uint32_t { ENABLED = 0x1, BY_NAME = 0x2 };

    bool has(uint32_t bits) const { return (filter_flags & bits) != 0; }
    bool passes_name(std::string_view text) const {
        return !has(BY_NAME) || text.find(name_filter) != std::string_view::npos;
    }

    uint32_t filter_flags = 0;
    std::string name_filter = {};
};

/// The chosen goods, by index.
using goods_set_t = std::bitset<256>;

/// The base of the two filter windows: check boxes for a filter's bits, a name field, and columns of goods.
class list_filter_frame_t : public gui_frame_t {
public:
    void draw(koord pos, koord size) override;

protected:
    struct switch_def_t {
        const char* text;
        koord pos;
        uint32_t bit;
        /// Turns a whole part of the filter on, rather than one of its cases.
        bool is_heading = false;
    };

    /// "All", "none" and "inverse".
    using goods_button_texts_t = std::array<const char*, 3>;

    /// `list_magic` is the key of the list window, which is sorted anew after every change.
    list_filter_frame_t(const char* title, const spieler_t* owner, koord size, list_filter_t& filter,
                        std::span<const switch_def_t> switches, magic_t list_magic);

    /// With `by_category`, goods that share a category share a box.
    void add_goods_column(int x, goods_set_t& chosen, const goods_button_texts_t& texts, bool by_category);

private:
    struct switch_t {
        button_t box;
        uint32_t bit = 0;
    };

    /// A check box for one good, or for all goods of a category.
    struct ware_item_t {
        button_t box;
        goods_set_t goods;
    };

    struct goods_column_t {
        goods_set_t* chosen = nullptr;
        std::array<button_t, 3> buttons;
        std::deque<ware_item_t> items;
        gui_container_t content;
        gui_scrollpane_t pane{&content};
    };

    void add_ware_item(goods_column_t& column, const char* text, const goods_set_t& goods);
    void filter_changed() const;

    list_filter_t& filter;
    magic_t list_magic;
    gui_textinput_t name_input;
    std::deque<switch_t> switch_boxes;
    std::deque<goods_column_t> columns;
};
