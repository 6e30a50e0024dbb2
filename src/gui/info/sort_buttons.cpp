/*
 * Two buttons edit the list's shared order in place, one stepping to the next sort key and one
 * flipping the direction. Each then rewrites both button texts and calls back, so that the list
 * can sort again.
 */
#include "gui/info/sort_buttons.h"

#include "gui/gui_frame.h"
#include "gui/info/info_helpers.h"

sort_buttons_t::sort_buttons_t(gui_frame_t& window, list_order_t& order, const sort_texts_t& texts, int y,
                               std::function<void()> order_changed)
    : order(order), texts(texts) {
    caption.init(texts.caption, {2, y - 10});
    window.add_komponente(&caption);
    add_push_button(window, key_button, "", {2, y}, nullptr, [this, order_changed] {
        // The remainder wraps round to the first key: with three keys, 2 becomes (2 + 1) % 3 = 0.
        this->order.sortby = static_cast<uint8_t>((this->order.sortby + 1u) % this->texts.keys.size());
        update_texts();
        order_changed();
    });
    add_push_button(window, direction_button, "", {BUTTON_WIDTH + 4, y}, nullptr, [this, order_changed] {
        this->order.sortreverse = !this->order.sortreverse;
        update_texts();
        order_changed();
    });
    update_texts();
}

void sort_buttons_t::update_texts() {
    key_button.set_text(texts.keys[order.sortby]);
    direction_button.set_text(order.sortreverse ? texts.descending : texts.ascending);
}
