// The window of one marker, and the list of all markers.

#include "display/krvgraph16.h"
#include "economy/player/spieler.h"
#include "foundation/utils/format.h"
#include "gui/info/place_list.h"
#include "gui/krvwin.h"
#include "gui/widgets/gui_textinput.h"
#include "gui/widgets/world_view.h"
#include "map/dings/label.h"
#include "world/krvworld.h"

#include <tuple>

namespace {

// Missing ground and missing text both become an empty view, so callers need no null checks. The
// view only refers to the characters behind get_text(), so use it at once and do not store it.
std::string_view text_of(const grund_t* ground) {
    return ground != nullptr && ground->get_text() != nullptr ? ground->get_text() : "";
}

/// Shows a marker and lets its owner change the text. It finds the marker by its place, so it may outlive it.
class label_info_t : public gui_frame_t {
public:
    // The window works on its own copy of the text, cut to 63 characters, so typing changes
    // nothing on the map until confirm() runs. The label is not stored; only the position held by
    // the view leads back to it.
    label_info_t(karte_t* welt, const label_t& label)
        : gui_frame_t("Marker", label.get_owner()), welt(welt), view(welt, label.get_pos()),
          text(text_of(welt->ground_at(label.get_pos())).substr(0, MAX_TEXT_SIZE - 1)) {
        view.set_pos({210, 21});
        view.set_size({64, 56});
        add_komponente(&view);

        input.set_pos({11, 4});
        input.set_size({267, 13});
        input.set_text(&text, MAX_TEXT_SIZE);
        input.on_action([this] { confirm(); });
        add_komponente(&input);

        owner_label.init(label.get_owner() != nullptr ? label.get_owner()->get_name() : "", {11, 21});
        add_komponente(&owner_label);
        set_windowsize({290, 97});
    }

    void map_rotated(int32_t new_max_x) override { view.map_rotated(new_max_x); }

private:
    static constexpr size_t MAX_TEXT_SIZE = 64;

    // Looks the marker up afresh, since it may have been removed or replaced while the window was
    // open. Unless one is found that belongs to the active player, nothing is written and the
    // window stays open.
    void confirm() {
        grund_t* const ground = welt->top_ground_at(view.get_location().get_2d());
        const label_t* const label = ground != nullptr ? ground->find<label_t>() : nullptr;
        if (label != nullptr && label->get_owner() == welt->get_active_player()) {
            ground->set_text(text.c_str());
            // This has to come last, as the window must not be used once it is destroyed.
            destroy_window(this);
        }
    }

    karte_t* welt;
    world_view_t view;
    std::string text;
    gui_textinput_t input;
    gui_label_t owner_label;
};

// The values run in the same order as SORT_KEYS, so change both together.
enum sort_key_t : uint8_t { BY_TEXT, BY_POSITION, BY_OWNER };
constexpr const char* SORT_KEYS[] = {"hl_btn_sort_name", "koord", "player"};

// Both settings live outside the window, so a reopened list keeps its order and its filter.
list_order_t label_order;
bool active_player_only = true;

/// Holds places, not markers: a marker that has been removed leaves its coordinates behind.
class labellist_stats_t : public place_list_t {
public:
    explicit labellist_stats_t(karte_t* welt) : place_list_t(welt) {}

    void rebuild() override {
        places.clear();
        for (const koord place : welt->get_labels()) {
            const label_t* const label = label_at(place);
            // A label is only found on existing ground, so testing it first makes the dereference
            // of top_ground_at() valid. Every place kept here has a marker with a text, which is
            // why rank() can do without checks during the sort.
            if (label != nullptr && welt->top_ground_at(place)->get_text() != nullptr &&
                (!active_player_only || label->get_owner() == welt->get_active_player())) {
                places.push_back(place);
            }
        }
        label_order.sort(places, [this](koord a, koord b) { return rank(a) <=> rank(b); });
    }

    size_t get_row_count() const override { return places.size(); }

private:
    label_t* label_at(koord place) const {
        const grund_t* const ground = welt->top_ground_at(place);
        return ground != nullptr ? ground->find<label_t>() : nullptr;
    }

    // Builds a key that is compared field by field. A marker "Mill" of player 2 at 5,9 gives (5,
    // 9, Mill) by position, (2, 0, Mill) by owner and (0, 0, Mill) by text, so markers of one
    // owner are ordered by their text.
    std::tuple<int, int, std::string_view> rank(koord place) const {
        const std::string_view text = text_of(welt->top_ground_at(place));
        if (label_order.sortby == BY_POSITION) {
            return {place.x, place.y, text};
        }
        return {label_order.sortby == BY_OWNER ? label_at(place)->get_owner_nr() : 0, 0, text};
    }

    // The marker may have gone since the last rebuild(), so its absence is handled here: the row
    // then shows just its coordinates, in white.
    void draw_entry(size_t row, koord at) const override {
        const koord place = places[row];
        const label_t* const label = label_at(place);
        const spieler_t* const owner = label != nullptr ? label->get_owner() : nullptr;
        const std::string_view text = label != nullptr ? text_of(welt->top_ground_at(place)) : "";
        display_text_clip(at.x + TEXT_X, at.y, format_text(" (%d,%d) %s", place.x, place.y, text),
                          owner != nullptr ? owner->get_color_1() : COLOR_WHITE);
    }

    void show_place(size_t row) const override { welt->set_view_offset(places[row], 0, 0); }

    void open_info(size_t row) const override {
        if (label_t* const label = label_at(places[row])) {
            label->zeige_info();
        }
    }

    std::vector<koord> places;
};

class labellist_frame_t : public sorted_list_frame_t {
public:
    explicit labellist_frame_t(karte_t* welt)
        : sorted_list_frame_t("labellist_title", std::make_unique<labellist_stats_t>(welt), label_order, SORT_KEYS) {
        own_only_box.init(button_t::SQUARE | button_t::STATE, "Active player only", {200, sort_buttons_t::USUAL_Y});
        own_only_box.set_pressed(active_player_only);
        own_only_box.on_action([this] {
            active_player_only = !active_player_only;
            own_only_box.set_pressed(active_player_only);
            list->rebuild();
        });
        add_komponente(&own_only_box);
    }

    const char* get_help_file() const override { return "labellist_filter.txt"; }
    // The stored places are coordinates from before the turn, so they have to be collected again.
    void map_rotated(int32_t) override { list->rebuild(); }

private:
    button_t own_only_box;
};

} // namespace

void open_label_info(label_t* label) {
    open_window<label_info_t>(magic_of(static_cast<ding_t*>(label)), ding_t::get_welt(), *label);
}

void open_label_list(karte_t* welt) {
    open_window<labellist_frame_t>(MAGIC_LABEL_LIST, welt);
}
