/*
 * Draws the greeting panel with its logo, version text and scrolling credits, and closes it on a
 * release or a key. Each frame is painted from the back to the front: panel, logo, greeting,
 * credits. Only then does the scroll position move on, so a change shows in the next frame. The
 * position is a single pixel count, from which both the first visible row and its offset are
 * derived. Everything is placed relative to a corner that is fixed when the window is constructed.
 */
#include "gui/setup/banner.h"

#include <array>
#include <iterator>
#include <string>

#include "besch/skinverwaltung.h"
#include "display/krvgraph16.h"
#include "foundation/utils/format.h"
#include "foundation/version.h"
#include "gui/krvwin.h"
#include "world/interrupt.h"

namespace {

constexpr koord PANEL_SIZE{360, 270};
constexpr color_t PANEL_COLOR = COLOR_GREY;
constexpr color_t EDGE_SHADOW_COLOR = 210;
constexpr color_t HEADING_COLOR = 7;

constexpr int CREDIT_ROW_HEIGHT = 9;
// One pixel every 70 ms, so a row of 9 pixels takes 630 ms to pass.
constexpr uint32_t SCROLL_STEP_MS = 70;
/// The rows fade in from the bottom of their box.
constexpr std::array<color_t, 6> CREDIT_ROW_COLORS{COLOR_WHITE,  COLOR_WHITE, COLOR_LIGHT_GREY,
                                                   COLOR_SILVER, COLOR_GREY,  COLOR_DARK_GREY};

// The defaults are empty strings instead of null, so that {} is a blank row which can be drawn
// like the others.
struct credit_t {
    const char* left = "";
    const char* right = "";
};

// The empty rows at both ends hide the moment at which the list starts over.
// clang-format off
constexpr credit_t CREDITS[] = {
    {}, {}, {}, {}, {}, {}, {},
    {"Programming:"}, {},
    {" The Kervaline developers", "the game"},
    {}, {},
    {"Additional Programming:"}, {},
    {" SDL", "window and input"},
    {" SDL_mixer", "sound"},
    {" FluidSynth", "music"},
    {" zlib", "saved games"},
    {" libpng", "screenshots"},
    {" {fmt}", "text formatting"},
    {}, {},
    {"Game Design Assistance:"}, {},
    {" Goods AI", "tireless freight hauling"},
    {" Passenger AI", "tireless bus driving"},
    {}, {},
    {"Graphics:"}, {},
    {" The Kervaline developers", "starter set"},
    {" X.Org bitmap fonts", "lettering"},
    {},
    {"and many more"},
    {}, {},
    {"Translation:"}, {},
    {" The Kervaline developers", "English"},
    {},
    {"and many more"},
    {}, {},
    {"Additional Thanks go to:"}, {},
    {" TimGM6mb", "instrument sounds"},
    {" GoogleTest", "keeping us honest"},
    {}, {},
    {" And thank you to everyone who tests,"},
    {" plays and supports Kervaline."},
    {" May your trains run on time!"},
    {}, {}, {}, {}, {}, {}, {},
};
// clang-format on

} // namespace

// The 180 is half the panel's width and must follow PANEL_SIZE. Vertically the panel sits 10
// pixels below the middle, as half its height would be 135.
banner_t::banner_t() : step_time(dr_time()), corner(display_get_width() / 2 - 180, display_get_height() / 2 - 125) {}

koord banner_t::get_windowsize() const {
    return {display_get_width(), display_get_height() + OVERHANG};
}

void banner_t::infowin_event(const ui_event_t* ev) {
    // A press alone does not close the window, and neither does a key event with code 0. The
    // window is still handling the event here, so its deletion is deferred.
    if (ev->kind == EV_RELEASE || (ev->kind == EV_KEY && ev->code != 0)) {
        destroy_window(this);
    }
}

// The given position and size are ignored, since the window starts above the screen while the
// panel is placed in screen coordinates.
void banner_t::draw(koord, koord) {
    draw_panel();
    display_player_image(skin_image(skinverwaltung_t::logo), corner.x + 264, corner.y + 40, 0, false, true);
    draw_greeting();
    draw_credits();
    scroll_credits();
}

void banner_t::draw_panel() const {
    const auto draw_layer = [this](int inset, color_t top_left, color_t bottom_right, color_t fill) {
        const koord at = corner + koord(inset, inset);
        // The inset counts on both sides: with 4 the layer measures 352 by 262. The fill then
        // spares the one-pixel bevel.
        const koord size = PANEL_SIZE - koord(inset, inset) * 2;
        display_bevel_box(at.x, at.y, size.x, size.y, top_left, bottom_right);
        display_fill_rect(at.x + 1, at.y + 1, size.x - 2, size.y - 2, fill);
    };
    draw_layer(0, COLOR_LIGHT_GREY, EDGE_SHADOW_COLOR, COLOR_SILVER);
    // The edge colours are swapped against the outer layer, so the rim looks raised and the face
    // inside it sunken.
    draw_layer(4, EDGE_SHADOW_COLOR, COLOR_LIGHT_GREY, PANEL_COLOR);
}

void banner_t::draw_greeting() const {
    enum kind_t { HEADING, LINE };
    struct line_t {
        int y;
        kind_t kind;
        std::string text;
    };
    // The lines are built on the first call and kept, so the version is formatted only once. Each
    // y counts from the panel's corner.
    static const line_t LINES[] = {
        {10, HEADING, "This is a beta version of Kervaline:"},
        {22, LINE, format_text("Version %s %s", PRODUCT_VERSION, __DATE__)},
        {40, HEADING, "This version is developed by"},
        {56, LINE, "the Kervaline developers, based on"},
        {70, LINE, "SDL, SDL_mixer, zlib, libpng and"},
        {82, LINE, "{fmt}, each by its own authors"},
        {94, LINE, "and under its own licence."},
        {112, HEADING, "Please send ideas and questions to:"},
        {128, LINE, "the maintainers of your copy,"},
        {140, LINE, "as README.md describes,"},
        {158, HEADING, "or visit the Kervaline pages on the web:"},
        {174, LINE, "wherever you found its source."},
        {186, LINE, "In the game, F1 opens the help."},
    };
    // All shadows are drawn before the first real line, so no shadow can cover any text.
    for (const bool is_shadow : {true, false}) {
        for (const line_t& line : LINES) {
            const koord at =
                corner + koord(line.kind == HEADING ? 54 : 78, line.y) + (is_shadow ? koord(1, 1) : koord());
            const color_t color = is_shadow ? COLOR_BLACK : line.kind == HEADING ? HEADING_COLOR : COLOR_WHITE;
            display_text(at.x, at.y, line.text, TEXT_DIRTY, color);
        }
    }
}

void banner_t::draw_credits() const {
    constexpr koord BOX_SIZE{240, 48};
    constexpr int PADDING = 4;
    constexpr int MASK_HEIGHT = 7;
    const koord box = corner + koord(60, 206);
    // Here y counts from the top of the box; negative values lie above it.
    const auto fill_band = [&](int y, int height, color_t color) {
        display_fill_rect(box.x, box.y + y, BOX_SIZE.x, height, color);
    };

    fill_band(0, BOX_SIZE.y, COLOR_CHARCOAL);
    // Six rows are read from here on without a check. scroll_credits() keeps the count low enough
    // for that.
    const credit_t* credit = &CREDITS[scroll_count / CREDIT_ROW_HEIGHT];
    // At a count of 20 the list starts with row 2, moved up by 2 pixels. At the largest offset, 8,
    // the six rows still reach the last pixel line of the box, since 1 - 8 + 54 is 47.
    int y = box.y + 1 - scroll_count % CREDIT_ROW_HEIGHT;
    for (const color_t color : CREDIT_ROW_COLORS) {
        display_text(box.x + PADDING, y, credit->left, TEXT_DIRTY, color);
        display_text(box.x + BOX_SIZE.x - PADDING, y, credit->right, TEXT_RIGHT | TEXT_DIRTY, color);
        ++credit;
        y += CREDIT_ROW_HEIGHT;
    }

    // The box's edges, and over the text that has left it the panel again.
    fill_band(-1 - MASK_HEIGHT, MASK_HEIGHT, PANEL_COLOR);
    fill_band(-1, 1, COLOR_DARK_GREY);
    fill_band(BOX_SIZE.y, 1, COLOR_LIGHT_GREY);
    fill_band(BOX_SIZE.y + 1, MASK_HEIGHT, PANEL_COLOR);
}

/// At most one pixel for each frame: after a stall the list catches up instead of jumping.
void banner_t::scroll_credits() {
    // Taken before the count moves on, so it describes the frame just drawn. Once the last credit
    // has been in the box the count returns to 0 at once, before another frame could read beyond
    // the array. Both ends are blank, so the jump does not show.
    const size_t row_after_the_box = scroll_count / CREDIT_ROW_HEIGHT + CREDIT_ROW_COLORS.size();
    if (clock_difference(dr_time(), step_time + SCROLL_STEP_MS) > 0) {
        ++scroll_count;
        // The time advances by one step and not to the present, which keeps the delay on the
        // books: 360 ms behind means a pixel in each of the next five frames.
        step_time += SCROLL_STEP_MS;
    }
    if (row_after_the_box == std::size(CREDITS)) {
        scroll_count = 0;
    }
}
