/*
 * Shows a map object in a window and wraps its description around a small live view. The text is
 * fetched again for each layout, and one routine both measures and draws it, so the height set on
 * opening follows the same line breaks as the drawing. Lines are narrow beside the view and use
 * the full width below it.
 */
#include "gui/info/ding_infowin.h"

#include <algorithm>

#include "display/krvgraph16.h"
#include "gui/krvwin.h"
#include "map/krvdings.h"

namespace {

constexpr int TEXT_CAPACITY = 8192;
constexpr int MARGIN = 10;
constexpr int WIDTH_BESIDE_VIEW = 155;

/// The length of the first line of a text: up to a line feed, or else to the last blank that fits.
/// A word that is too long for a line of its own is broken.
size_t first_line_length(std::string_view text, int width) {
    size_t last_blank = 0;
    int used = 0;
    for (size_t position = 0; position < text.size();) {
        if (text[position] == '\n') {
            return position;
        }
        if (text[position] == ' ') {
            last_blank = position;
        }
        const size_t next = utf8_next_pos(text, position);
        used += display_text_width(text.substr(position, next - position));
        // At least one character is always taken, even if it is wider than the line, so that the
        // layout moves on.
        if (used >= width && position > 0) {
            return last_blank > 0 ? last_blank : position;
        }
        position = next;
    }
    return text.size();
}

} // namespace

ding_infowin_t::ding_infowin_t(const ding_t* object)
    : gui_frame_t("", object->get_owner()), view(object), object(object), text(TEXT_CAPACITY) {
    view.set_pos({WIDTH_BESIDE_VIEW + 2 * MARGIN, MARGIN});
    view.set_size(world_view_t::square_size());
    add_komponente(&view);

    const int raster = view.get_size().x;
    // The view must have its size by now, as the layout reads it. During construction the call
    // reaches this class's own info, not an override, so a derived window has to measure its text
    // itself.
    set_windowsize({raster + 180, std::max(raster + 30, lay_out_text({0, 0}, false) + 36)});
}

const char* ding_infowin_t::get_title() const {
    return object->get_name();
}

void ding_infowin_t::info(text_buffer_t& buf) const {
    object->info_text(buf);
}

const std::string& ding_infowin_t::refresh_text() {
    text.clear();
    info(text);
    return text.str();
}

int ding_infowin_t::lay_out_text(koord origin, bool drawing) {
    int y = MARGIN;
    for (std::string_view rest = refresh_text(); !rest.empty(); y += LINE_HEIGHT) {
        const bool beside_view = y < view.get_size().y + MARGIN;
        const size_t length = first_line_length(rest, WIDTH_BESIDE_VIEW + (beside_view ? 0 : view.get_size().x));
        if (drawing) {
            display_text_clip(origin.x + MARGIN, origin.y + y, rest.substr(0, length), COLOR_TEXT);
        }
        rest.remove_prefix(length);
        // The separator that ended the line is dropped. A line feed left in place would give a
        // length of 0 for ever.
        if (rest.starts_with(' ') || rest.starts_with('\n')) {
            rest.remove_prefix(1);
        }
    }
    return y;
}

void ding_infowin_t::draw(koord pos, koord size) {
    gui_frame_t::draw(pos, size);
    lay_out_text(pos + koord(0, TITLE_BAR_HEIGHT), true);
}

void open_object_info(ding_t* object) {
    open_window<ding_infowin_t>(magic_of(object), object);
}
