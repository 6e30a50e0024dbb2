#pragma once

#include "gui/widgets/gui_button.h"
#include "gui/widgets/gui_label.h"

#include <algorithm>
#include <compare>
#include <functional>
#include <span>
#include <vector>

class gui_frame_t;

/// How a list is sorted. Each kind of list keeps one for the whole run.
struct list_order_t {
    /// An index into the list's sort keys.
    uint8_t sortby = 0;
    bool sortreverse = false;

    /// `compare` gives the three-way result for the ascending order.
    template <class entry_type, class compare_type>
    void sort(std::vector<entry_type>& entries, compare_type compare) const {
        std::ranges::stable_sort(entries, [&](const entry_type& a, const entry_type& b) {
            return sortreverse ? compare(a, b) > 0 : compare(a, b) < 0;
        });
    }
};

/// The translation keys of a list's sort buttons.
struct sort_texts_t {
    /// One for each sort key.
    std::span<const char* const> keys;
    const char* caption = "hl_txt_sort";
    const char* ascending = "hl_btn_sort_asc";
    const char* descending = "hl_btn_sort_desc";
};

/// The caption and the two buttons with which the player steps through a list's orders. A member of the window.
class sort_buttons_t {
public:
    static constexpr int USUAL_Y = 14;

    sort_buttons_t(gui_frame_t& window, list_order_t& order, const sort_texts_t& texts, int y,
                   std::function<void()> order_changed);

private:
    void update_texts();

    list_order_t& order;
    sort_texts_t texts;
    gui_label_t caption;
    button_t key_button;
    button_t direction_button;
};
