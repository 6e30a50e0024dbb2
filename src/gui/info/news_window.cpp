/*
 * Builds message windows with the text on the left and an image or a live map view on the right,
 * and opens them. The base constructor places the text and sets a first size; the derived one then
 * asks reserve_picture for room and puts its picture there. The show functions create a window and
 * pass its ownership on.
 */
#include "gui/info/news_window.h"

#include <algorithm>

#include "besch/skinverwaltung.h"
#include "foundation/dataobj/translator.h"
#include "gui/krvwin.h"
#include "world/krvworld.h"

namespace {

constexpr int WINDOW_WIDTH = 230;
constexpr int MARGIN = 10;

koord3d place_of(const karte_t* welt, koord pos) {
    const grund_t* const ground = welt->top_ground_at(pos);
    return ground != nullptr ? ground->get_pos() : koord3d::invalid;
}

} // namespace

news_window::news_window(const char* text, flagged_color_t color)
    : gui_frame_t("Meldung"), textarea(translator::translate(text)), color(color) {
    // A text area leaves a margin above its first line by itself.
    textarea.set_pos({MARGIN, 0});
    add_komponente(&textarea);
    set_windowsize({WINDOW_WIDTH, 30 + std::max<int>(textarea.get_size().y, display_get_raster_width())});
}

// With a picture 64 wide and a margin of 10, x is 230 - 10 - 64 = 156. A text 180 wide pushes it
// to 182, and the window grows to 256.
int news_window::reserve_picture(int width, int right_margin) {
    const int x = std::max(WINDOW_WIDTH - right_margin - width, textarea.get_size().x + 2);
    set_windowsize({x + width + right_margin, get_windowsize().y});
    return x;
}

news_img::news_img(const char* text, image_id_t image_nr, flagged_color_t color)
    : news_window(text, color), image(image_nr) {
    const image_rect_t rect = display_get_image_offset(image_nr);
    // Subtracting the image's own offset puts its visible part, not its empty border, at the
    // reserved spot.
    image.set_pos({reserve_picture(rect.w, MARGIN) - rect.x, MARGIN - rect.y});
    add_komponente(&image);
    set_windowsize({get_windowsize().x, std::max<int>(get_windowsize().y, TITLE_BAR_HEIGHT + MARGIN + rect.h + 2)});
}

news_loc::news_loc(karte_t* welt, const char* text, koord pos, flagged_color_t color)
    : news_window(text, color), view(welt, place_of(welt, pos)) {
    // The size must be set first, since the next line reserves room by it.
    view.set_size(world_view_t::square_size());
    view.set_pos({reserve_picture(view.get_size().x, MARGIN / 2), MARGIN});
    add_komponente(&view);
}

void show_message(const char* text, window_flags_t flags, image_id_t image, flagged_color_t color) {
    create_window_default_pos(std::make_unique<news_img>(text, image, color), flags, MAGIC_NONE);
}

void show_symbol_message(const char* text, window_flags_t flags) {
    show_message(text, flags, skin_image(skinverwaltung_t::message));
}

void show_message_at(int x, int y, const char* text, image_id_t image) {
    create_window(std::make_unique<news_img>(text, image), x, y, WINDOW_PLAIN, MAGIC_NONE);
}

void show_place_message(karte_t* welt, const char* text, koord pos, window_flags_t flags, flagged_color_t color) {
    create_window_default_pos(std::make_unique<news_loc>(welt, text, pos, color), flags, MAGIC_NONE);
}
