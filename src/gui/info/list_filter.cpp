/*
 * Builds the controls of a filter window and lets them write straight into a filter and goods sets
 * that the window does not own. Each handler changes that data first and then calls
 * filter_changed(), which has the list window sort itself anew. The boxes get their pressed state
 * back from the data at every draw, so handlers need not set it.
 */
#include "gui/info/list_filter.h"

#include "besch/warenbauer.h"
#include "gui/info/filtered_list.h"
#include "gui/info/info_helpers.h"
#include "gui/krvwin.h"

#include <map>

namespace {

constexpr size_t MAX_NAME_SIZE = 30;
constexpr int INPUT_ROW_Y = 17;
constexpr int COLUMN_WIDTH = 125;
constexpr int ITEM_HEIGHT = 16;
constexpr int GOODS_BUTTON_WIDTH = 41;

} // namespace

list_filter_frame_t::list_filter_frame_t(const char* title, const spieler_t* owner, koord size, list_filter_t& filter,
                                         std::span<const switch_def_t> switches, magic_t list_magic)
    : gui_frame_t(title, owner), filter(filter), list_magic(list_magic) {
    set_windowsize(size);
    for (const switch_def_t& def : switches) {
        switch_t& entry = switch_boxes.emplace_back();
        entry.bit = def.bit;
        entry.box.init(button_t::SQUARE | button_t::STATE, def.text, def.pos);
        entry.box.set_text_color(def.is_heading ? COLOR_WHITE : COLOR_TEXT);
        entry.box.on_action([this, bit = def.bit] {
            this->filter.filter_flags ^= bit;
            filter_changed();
        });
        add_komponente(&entry.box);
    }
    name_input.set_pos({5, INPUT_ROW_Y});
    name_input.set_size({100, BUTTON_HEIGHT});
    // The field edits the filter's own string, so the handler below has nothing to copy.
    name_input.set_text(&filter.name_filter, MAX_NAME_SIZE);
    name_input.on_action([this] { filter_changed(); });
    add_komponente(&name_input);
}

// Goods without a category, or all goods if `by_category` is off, get their boxes during the loop.
// The categories follow in ascending order, because they must be collected in full before a box
// can hold their set.
void list_filter_frame_t::add_goods_column(int x, goods_set_t& chosen, const goods_button_texts_t& texts,
                                           bool by_category) {
    goods_column_t& column = columns.emplace_back();
    column.chosen = &chosen;

    goods_set_t all;
    std::map<uint8_t, goods_set_t> categories;
    for (const ware_besch_t* good : warenbauer_t::get_goods()) {
        if (good == warenbauer_t::nothing) {
            continue;
        }
        all.set(good->get_index());
        if (by_category && good->get_catg() != 0) {
            categories[good->get_catg()].set(good->get_index());
        } else {
            add_ware_item(column, good->get_name(), goods_set_t().set(good->get_index()));
        }
    }
    for (const auto& [catg, goods] : categories) {
        add_ware_item(column, warenbauer_t::get_info_by_catg(catg)->goods_category_name(), goods);
    }

    const auto add_button = [&](int i, auto change) {
        add_push_button(*this, column.buttons[i], texts[i], {x + i * (GOODS_BUTTON_WIDTH + 1), INPUT_ROW_Y}, nullptr,
                        [this, change] {
                            change();
                            filter_changed();
                        });
        column.buttons[i].set_size({GOODS_BUTTON_WIDTH, BUTTON_HEIGHT});
    };
    // `all` is captured by value because it is a local that is gone when the button is pressed,
    // while `chosen` belongs to the caller and must outlive the window.
    add_button(0, [&chosen, all] { chosen = all; });
    add_button(1, [&chosen] { chosen.reset(); });
    add_button(2, [&chosen, all] { chosen ^= all; });

    column.pane.set_pos({x, INPUT_ROW_Y + ITEM_HEIGHT});
    column.pane.set_size({COLUMN_WIDTH, get_client_size().y - column.pane.get_pos().y - 5});
    add_komponente(&column.pane);
}

void list_filter_frame_t::add_ware_item(goods_column_t& column, const char* text, const goods_set_t& goods) {
    const int y = 4 + ITEM_HEIGHT * static_cast<int>(column.items.size());
    ware_item_t& item = column.items.emplace_back();
    item.goods = goods;
    item.box.init(button_t::SQUARE | button_t::STATE, text, {16, y});
    // The reference to the column and the address of the box stay valid only because both live in
    // deques that grow at the end. A vector could move them.
    item.box.on_action([this, &column, goods] {
        *column.chosen ^= goods;
        filter_changed();
    });
    column.content.add_komponente(&item.box);
    column.content.set_size({100, y + ITEM_HEIGHT});
}

// The list window is looked up by its key each time, as it may have been closed; then only the
// filter changes.
void list_filter_frame_t::filter_changed() const {
    if (auto* const list = dynamic_cast<filtered_list_frame_t*>(find_window_by_magic(list_magic))) {
        list->sort_list();
    }
}

void list_filter_frame_t::draw(koord pos, koord size) {
    for (switch_t& entry : switch_boxes) {
        entry.box.set_pressed(filter.has(entry.bit));
    }
    for (goods_column_t& column : columns) {
        for (ware_item_t& item : column.items) {
            // A category's box counts as pressed as soon as one of its goods is chosen.
            item.box.set_pressed((*column.chosen & item.goods).any());
        }
    }
    gui_frame_t::draw(pos, size);
}
