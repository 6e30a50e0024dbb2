/*
 * Shows a window for one ground, with the ground's text on the left and a map view of its place on
 * the right. The constructor lays the window out from the text as it is then. Each draw asks the
 * ground for its text again, so the words stay current while the layout keeps its first size.
 */
#include <algorithm>

#include "display/krvgraph16.h"
#include "foundation/utils/text_buffer.h"
#include "gui/gui_frame.h"
#include "gui/krvwin.h"
#include "gui/widgets/world_view.h"
#include "map/boden/grund.h"

namespace {

/// The window of a ground: a view of it and its text. The ground closes the window when it goes.
class grund_info_t : public gui_frame_t {
public:
    explicit grund_info_t(const grund_t* ground)
        : gui_frame_t(ground->get_name()), ground(ground), view(ding_t::get_welt(), ground->get_pos()) {
        // A ground without objects leaves the window's owner as the base class set it.
        if (const ding_t* const first = ground->object_at(0)) {
            set_owner(first->get_owner());
        }
        // The view keeps clear of the widest line.
        int view_x = 165;
        for_each_line(refresh_text(), [&](std::string_view line, int) {
            view_x = std::max(view_x, TEXT_POS.x + display_text_width(line) + 2);
        });
        view.set_pos({view_x, 10});
        view.set_size(world_view_t::square_size());
        add_komponente(&view);

        const int raster = view.get_size().x;
        const auto line_feeds = static_cast<int>(std::ranges::count(text.str(), '\n'));
        set_windowsize({view_x + raster + 10, std::max(raster + 30, LINE_HEIGHT * line_feeds + 46)});
    }

    void draw(koord pos, koord size) override {
        gui_frame_t::draw(pos, size);
        display_multiline_text(pos.x + TEXT_POS.x, pos.y + TITLE_BAR_HEIGHT + TEXT_POS.y, refresh_text(), COLOR_TEXT);
    }

    void map_rotated(int32_t new_max_x) override { view.map_rotated(new_max_x); }

private:
    static constexpr koord TEXT_POS{10, 8};
    static constexpr int TEXT_CAPACITY = 4096;

    const std::string& refresh_text() {
        // Without this, text from the last call would stay in the buffer.
        text.clear();
        ground->info(text);
        return text.str();
    }

    const grund_t* ground;
    world_view_t view;
    text_buffer_t text{TEXT_CAPACITY};
};

} // namespace

void open_ground_info(grund_t* ground) {
    open_window<grund_info_t>(magic_of(ground), ground);
}
