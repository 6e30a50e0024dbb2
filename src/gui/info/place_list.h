#pragma once

#include "gui/gui_frame.h"
#include "gui/info/sort_buttons.h"
#include "gui/widgets/gui_scrollpane.h"

#include <memory>
#include <vector>

class karte_t;

/// Rows of one line each, of which only the visible ones are drawn.
class text_list_t : public gui_komponente_t {
public:
    static constexpr int ROW_HEIGHT = 12;

    /// Makes the rows anew from the world, in the list's order.
    virtual void rebuild() = 0;
    virtual size_t get_row_count() const = 0;

    void draw(koord offset) override;

protected:
    virtual void draw_row(size_t row, koord at) const = 0;
    /// Forgets rows whose subject has left the world.
    virtual void drop_removed_rows() {}
};

/// Rows that stand for places on the map. The arrow at the start of a row, or the right button, centres the map on
/// its place; a click on the rest opens its window.
class place_list_t : public text_list_t {
public:
    void infowin_event(const ui_event_t* ev) override;

protected:
    /// Where the arrow ends.
    static constexpr int TEXT_X = 14;

    explicit place_list_t(karte_t* welt) : welt(welt) {}

    virtual void draw_entry(size_t row, koord at) const = 0;
    virtual void show_place(size_t row) const = 0;
    virtual void open_info(size_t row) const = 0;

    karte_t* welt;

private:
    static constexpr size_t NO_ROW = SIZE_MAX;

    void draw_row(size_t row, koord at) const final;

    size_t pressed_row = NO_ROW;
};

/// A list of objects that the world owns, and may delete at any time between two frames.
template <class object_type>
class object_list_t : public place_list_t {
public:
    void rebuild() final {
        objects = find_objects();
        order.sort(objects, [this](const object_type* a, const object_type* b) { return compare(*a, *b); });
    }
    size_t get_row_count() const final { return objects.size(); }

protected:
    object_list_t(karte_t* welt, const list_order_t& order) : place_list_t(welt), order(order) {}

    /// What belongs in the list now.
    virtual std::vector<object_type*> find_objects() const = 0;
    virtual std::weak_ordering compare(const object_type& a, const object_type& b) const = 0;

    const list_order_t& order;
    std::vector<object_type*> objects;

private:
    void drop_removed_rows() final {
        std::vector<object_type*> alive = find_objects();
        std::ranges::sort(alive);
        std::erase_if(objects, [&](object_type* object) { return !std::ranges::binary_search(alive, object); });
    }
};

/// A window with sort buttons above one list, which it owns.
class sorted_list_frame_t : public gui_frame_t {
public:
    static constexpr koord USUAL_SIZE{376, 240};

    size_t get_row_count() const { return list->get_row_count(); }
    void resize(koord delta) override;

protected:
    static constexpr koord USUAL_LIST_POS{1, 30};

    /// The y of the row of buttons above a list.
    static constexpr int buttons_y(koord list_pos) { return list_pos.y - BUTTON_HEIGHT - 2; }

    sorted_list_frame_t(const char* title, std::unique_ptr<text_list_t> rows, list_order_t& order,
                        std::span<const char* const> sort_keys, koord list_pos = USUAL_LIST_POS);

    std::unique_ptr<text_list_t> list;
    gui_scrollpane_t pane;

private:
    sort_buttons_t sort_buttons;
};
