#include "construction/bauer/hausbauer.h"
#include "construction/bauer/station_layout.h"
#include "construction/tools/krvwerkz.h"
#include "display/krvgraph16.h"
#include "foundation/utils/format.h"
#include "gui/gui_frame.h"
#include "gui/krvwin.h"
#include "gui/widgets/gui_button.h"
#include "gui/widgets/gui_image.h"
#include "gui/widgets/gui_textarea.h"
#include "world/krvworld.h"

#include <algorithm>
#include <array>

namespace {

constexpr int MARGIN = 10;
constexpr int COLUMNS = 2;
/// Of a larger building only this many squares in each direction are shown.
constexpr int SHOWN_SQUARES = 2;
constexpr std::array<const char*, ROTATION_LAYOUTS> DIRECTION_NAMES{"sued", "ost", "nord", "west"};

/// Shows a station extension in each of its rotations; a button selects a station tool that builds it that way.
class station_building_select_t final : public gui_frame_t {
public:
    station_building_select_t(karte_t* welt, const haus_besch_t* desc);

private:
    struct choice_t {
        std::array<gui_image_t, SHOWN_SQUARES * SHOWN_SQUARES> tiles;
        button_t button;
    };

    koord picture_size() const;
    void place_picture(int layout, koord at);
    void choose(int layout);

    /// Outlives the window, which closes when it is selected.
    static inline wkz_station_t tool;

    karte_t* welt;
    const haus_besch_t* desc;
    gui_textarea_t size_text;
    std::array<choice_t, ROTATION_LAYOUTS> choices;
};

station_building_select_t::station_building_select_t(karte_t* welt, const haus_besch_t* desc)
    : gui_frame_t("Choose direction"), welt(welt), desc(desc),
      size_text(format_text("X=%i,Y=%i", desc->get_groesse().x, desc->get_groesse().y)) {
    size_text.set_pos({MARGIN, 0});
    add_komponente(&size_text);

    const koord picture = picture_size();
    const koord cell(std::max<int>(picture.x, BUTTON_WIDTH), picture.y + BUTTON_HEIGHT + MARGIN);
    const int layouts = std::min<int>(desc->get_layouts(), ROTATION_LAYOUTS);
    for (int layout = 0; layout < layouts; ++layout) {
        const koord corner(MARGIN / 2 + layout % COLUMNS * cell.x, MARGIN + layout / COLUMNS * cell.y);
        place_picture(layout, corner + koord((cell.x - picture.x) / 2, 0));
        button_t& button = choices[layout].button;
        button.init(button_t::ROUND_BOX, DIRECTION_NAMES[layout],
                    corner + koord((cell.x - BUTTON_WIDTH) / 2, picture.y), {BUTTON_WIDTH, BUTTON_HEIGHT});
        button.on_action([this, layout] { choose(layout); });
        add_komponente(&button);
    }
    // The window is one cell higher than its rows need; the spare height stays empty below them.
    const int rows = (layouts + COLUMNS - 1) / COLUMNS;
    set_windowsize({COLUMNS * cell.x + MARGIN, (rows + 1) * cell.y + MARGIN});
}

/// Every further square widens the picture by half a tile and lengthens it by a quarter.
koord station_building_select_t::picture_size() const {
    const int tile = display_get_raster_width();
    const int long_sides = (desc->get_groesse().x > 1 ? 1 : 0) + (desc->get_groesse().y > 1 ? 1 : 0);
    return {tile + long_sides * tile / 2, tile + long_sides * tile / 4};
}

void station_building_select_t::place_picture(int layout, koord at) {
    const int tile = display_get_raster_width();
    const int width = std::min<int>(desc->get_x(layout), SHOWN_SQUARES);
    const int height = std::min<int>(desc->get_y(layout), SHOWN_SQUARES);
    // Front squares first: what is added later is drawn underneath.
    for (int y = height - 1; y >= 0; --y) {
        for (int x = width - 1; x >= 0; --x) {
            gui_image_t& image = choices[layout].tiles[y * SHOWN_SQUARES + x];
            image.set_image(hausbauer_t::get_tile(desc, layout, x, y)->get_background(0, 0, 0));
            image.set_pos(at + koord((x - y + height - 1) * tile / 2, (x + y) * tile / 4));
            add_komponente(&image);
        }
    }
}

void station_building_select_t::choose(int layout) {
    tool.set_parameter(format_text("%s,%i", desc->get_name(), layout));
    welt->set_tool(&tool, welt->get_active_player());
    destroy_window(this);
}

} // namespace

void open_station_direction_window(karte_t* welt, const haus_besch_t* desc) {
    destroy_window_by_magic(MAGIC_STATION_DIRECTION);
    open_window<station_building_select_t>(MAGIC_STATION_DIRECTION, welt, desc);
}
