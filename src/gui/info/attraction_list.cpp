// The list of all tourist attractions.

#include "besch/haus_besch.h"
#include "besch/skinverwaltung.h"
#include "display/krvgraph16.h"
#include "economy/krvhalt.h"
#include "foundation/dataobj/translator.h"
#include "foundation/utils/krvstring.h"
#include "gui/info/place_list.h"
#include "gui/krvwin.h"
#include "map/dings/gebaeude.h"
#include "world/krvworld.h"

namespace {

// The enumerators run in the same order as the captions in SORT_KEYS, so a new key goes into both
// at the same place.
enum sort_key_t : uint8_t { BY_NAME, BY_PASSENGERS };
constexpr const char* SORT_KEYS[] = {"hl_btn_sort_name", "Passagierrate"};

// The comparison is strict: a stop with 40 unhappy passengers still passes as uncrowded, one with
// 41 does not.
constexpr int32_t CROWDED_ABOVE_UNHAPPY = 40;
constexpr color_t COLOR_FULLY_SERVED = 53;
constexpr size_t MAX_NAME_LENGTH = 255;

// Handed to both the list and its frame. At file scope it outlives any one window.
list_order_t attraction_order;

const char* name_of(const gebaeude_t& attraction) {
    return translator::translate(attraction.get_besch()->get_name());
}

/// The text of an attraction is a whole paragraph, of which a row shows the first two words.
std::string short_name(const char* text) {
    std::string name;
    int gaps = 0;
    // The bytes are read as unsigned because bytes above 127 in a translated name would be
    // negative as signed characters, and the test below would end the name there. At most 255
    // bytes are looked at.
    for (const unsigned char c : std::string_view(skip_blanks(text)).substr(0, MAX_NAME_LENGTH)) {
        // A line feed counts as a gap like a space, while lower control characters end the name at
        // once. "Old Castle\nBuilt in" reaches two gaps after the line feed and gives "Old Castle
        // " with its closing space.
        if (c < '\n' || gaps == 2) {
            break;
        }
        if (c > ' ') {
            name += static_cast<char>(c);
            continue;
        }
        ++gaps;
        if (!name.ends_with(' ')) {
            name += ' ';
        }
    }
    return name;
}

color_t service_color(std::span<const halthandle_t> halts) {
    // Stops that serve neither passengers nor mail leave all four flags alone. The search ends as
    // soon as both services are found, so stops further down the list no longer count.
    bool has_passengers = false;
    bool has_mail = false;
    bool some_crowded = false;
    bool all_crowded = true;
    for (const halthandle_t halt : halts) {
        if (halt->serves_passengers() || halt->serves_mail()) {
            const bool is_crowded = halt->get_unhappy_count() > CROWDED_ABOVE_UNHAPPY;
            has_passengers |= halt->serves_passengers();
            has_mail |= halt->serves_mail();
            some_crowded |= is_crowded;
            all_crowded &= is_crowded;
        }
        if (has_passengers && has_mail) {
            break;
        }
    }
    // Crowding outranks the kind of service. One stop with 41 unhappy and one with 10 give orange;
    // red needs every counted stop above the limit. Testing some_crowded first keeps an empty
    // list, where all_crowded is still true, from turning red.
    if (some_crowded) {
        return all_crowded ? COLOR_RED : COLOR_ORANGE;
    }
    if (has_passengers) {
        return has_mail ? COLOR_FULLY_SERVED : COLOR_DARK_GREEN;
    }
    return has_mail ? COLOR_BLUE : COLOR_YELLOW;
}

/// One row for each attraction that draws visitors, with a bar for how well it is served.
class curiositylist_stats_t : public object_list_t<gebaeude_t> {
public:
    explicit curiositylist_stats_t(karte_t* welt) : object_list_t(welt, attraction_order) {}

private:
    std::vector<gebaeude_t*> find_objects() const override {
        std::vector<gebaeude_t*> found;
        for (gebaeude_t* tile : welt->get_attractions()) {
            // Just the tile at offset (0, 0) stands for a building, so one with several tiles gets
            // a single row.
            if (tile->get_tile()->get_offset() == koord(0, 0) && tile->get_passenger_level() != 0) {
                found.push_back(tile);
            }
        }
        return found;
    }

    std::weak_ordering compare(const gebaeude_t& a, const gebaeude_t& b) const override {
        if (order.sortby == BY_PASSENGERS) {
            return a.get_passenger_level() <=> b.get_passenger_level();
        }
        // Comparing the result with 0 turns it into an ordering. Names that differ in case alone
        // count as equal.
        return compare_ignoring_case(name_of(a), name_of(b)) <=> 0;
    }

    void draw_entry(size_t row, koord at) const override {
        const gebaeude_t& attraction = *objects[row];
        const planquadrat_t* const square = welt->tile_at(attraction.get_pos().get_2d());
        // The bar judges the stops listed at the square of the row's own tile, not those at other
        // tiles of a larger building.
        display_fill_rect_clip(at.x + 17, at.y + 2, 20, 4, service_color(square->get_haltlist()));
        if (attraction.get_besch()->get_extra_data() != 0) {
            display_gui_image(skin_image(skinverwaltung_t::in_town), at.x + 39, at.y);
        }
        display_text_clip(at.x + 49, at.y,
                          format_text("%s (%d) ", short_name(name_of(attraction)), attraction.get_passenger_level()),
                          COLOR_TEXT);
    }

    void show_place(size_t row) const override { welt->set_view_position(objects[row]->get_pos()); }
    void open_info(size_t row) const override { objects[row]->zeige_info(); }
};

class curiositylist_frame_t : public sorted_list_frame_t {
public:
    // The frame takes ownership of the list and gets the same order object as the list does.
    explicit curiositylist_frame_t(karte_t* welt)
        : sorted_list_frame_t("curlist_title", std::make_unique<curiositylist_stats_t>(welt), attraction_order,
                              SORT_KEYS) {}

    const char* get_help_file() const override { return "curiositylist_filter.txt"; }
};

} // namespace

void open_attraction_list(karte_t* welt) {
    open_window<curiositylist_frame_t>(MAGIC_ATTRACTION_LIST, welt);
}
