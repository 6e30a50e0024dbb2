// The display's life, the clip rectangle and the dirty tiles.

#include "display/krvgraph16.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <utility>
#include <vector>

#include "display/screen.h"
#include "foundation/dataobj/translator.h"
#include "foundation/utils/format.h"
#include "foundation/utils/paths.h"
#include "platform/krvsys.h"

using renderer::screen;
using renderer::TILE_SHIFT;

namespace {

constexpr int TILE_SIZE = 1 << TILE_SHIFT;
// A multiple of 16, so a clamped width still consists of whole tiles.
constexpr int MAX_WIDTH = 0x7FF0;
constexpr int MENU_BAR_ROWS = 32;

/// Which tiles have changed. A tile is copied in the frame that changed it and in the next, which wipes whatever has
/// moved away from it.
struct {
    int columns = 0;
    int rows = 0;
    std::vector<uint8_t> this_frame;
    std::vector<uint8_t> last_frame;
} tiles;

int visible_width = 640;
std::string progress_text;

// With tiles of 16, a width of 641 becomes 656.
int round_up_to_tiles(int width) {
    return std::clamp((width + TILE_SIZE - 1) & ~(TILE_SIZE - 1), TILE_SIZE, MAX_WIDTH);
}

// Every tile starts as changed, so the next flush copies the whole new buffer. The clip rectangle
// is reset along with it, as the old one belongs to the former size.
void use_buffer(PIXVAL* pixels, int width, int height) {
    screen.pixels = pixels;
    screen.width = width;
    screen.height = height;
    screen.clip = screen.bounds();

    // The width divides evenly because callers round it up first. The height does not have to, so
    // its last, partial row of tiles is counted too: 600 pixel rows give 38.
    tiles.columns = width / TILE_SIZE;
    tiles.rows = (height + TILE_SIZE - 1) / TILE_SIZE;
    tiles.this_frame.assign(static_cast<size_t>(tiles.columns) * tiles.rows, 1);
    tiles.last_frame = tiles.this_frame;
}

// Joins neighbouring dirty tiles into one copy: tiles 2, 3 and 4 go out as 48 pixels from x 32.
// The clean tile that ends a run is passed over by the outer loop's own step.
void flush_tile_row(int row) {
    for (int column = 0; column < tiles.columns; ++column) {
        const int first = column;
        while (column < tiles.columns && is_tile_dirty(column, row)) {
            ++column;
        }
        if (column > first) {
            dr_blit_rows(first * TILE_SIZE, row * TILE_SIZE, (column - first) * TILE_SIZE);
        }
    }
}

} // namespace

void display_init(int width, int height, bool full_screen) {
    width = round_up_to_tiles(width);
    height = std::max(height, 1);
    if (!dr_os_open(width, height, full_screen)) {
        std::fputs("Error  : can't open window!\n", stderr);
        std::exit(-1);
    }
    visible_width = width;
    use_buffer(dr_alloc_framebuffer(), width, height);
    dr_set_flush_handler(display_flush_dirty_tiles);
    display_load_font(paths::program_dir + "font/prop.fnt");
    translator::set_unicode_hook(display_set_unicode);
    renderer::reset_colours();

    std::puts("Init done.");
    std::fflush(nullptr);
}

void display_resize(int width, int height) {
    const int buffer_width = round_up_to_tiles(width);
    // Set even when the buffer stays, since widths of 1000 and 1005 both need a buffer of 1008.
    // The minimum takes effect once the width exceeds MAX_WIDTH.
    visible_width = std::min(width, buffer_width);
    if (buffer_width != screen.width || height != screen.height) {
        use_buffer(dr_resize_framebuffer(buffer_width, height), buffer_width, height);
    }
}

// Clearing the screen first makes display_is_ready false before the images and the window go.
void display_exit() {
    tiles = {};
    screen = {};
    display_free_images_from(0);
    dr_os_close();
}

bool display_is_ready() {
    return screen.pixels != nullptr && display_font_height() > 0;
}

int display_get_width() {
    return screen.width;
}

int display_get_visible_width() {
    return visible_width;
}

int display_get_height() {
    return screen.height;
}

// Only the height changes. The tile table and the current clip rectangle keep their size.
int display_set_height(int height) {
    return std::exchange(screen.height, std::max(height, 0));
}

PIXVAL display_get_pixel(int x, int y) {
    // Cutting a 1 x 1 rectangle to the screen doubles as the bounds test; pixels outside read as
    // 0.
    return renderer::is_empty(renderer::cut(x, y, 1, 1, screen.bounds())) ? 0 : *screen.at(x, y);
}

void display_set_pointer_visible(bool visible) {
    dr_set_pointer_visible(visible);
}

void display_set_busy_pointer(bool busy) {
    dr_set_busy_pointer(busy);
}

void display_move_pointer(int x, int y) {
    dr_move_pointer(x, y);
}

int display_get_pointer_x() {
    return dr_pointer_x();
}

int display_get_pointer_y() {
    return dr_pointer_y();
}

void display_set_progress_text(const char* text) {
    progress_text = text != nullptr ? text : "";
}

// The bar takes the middle half of the screen. At 640 pixels it is 320 wide from x 160, and a
// quarter done fills 80. A total of 0 or less shows an empty bar instead of dividing by it.
void display_progress(int64_t part, int64_t total) {
    const int width = screen.width / 2;
    const int left = width / 2;
    const int middle = screen.height / 2;
    const int done = total > 0 ? static_cast<int>(width * std::clamp<int64_t>(part, 0, total) / total) : 0;

    display_bevel_box(left - 2, middle - 9, width + 4, 20, COLOR_LIGHT_GREY, COLOR_GREY);
    display_bevel_box(left - 1, middle - 8, width + 2, 18, COLOR_GREY, COLOR_LIGHT_GREY);
    display_fill_rect(left, middle - 7, width, 16, COLOR_SILVER);
    display_fill_rect(left, middle - 5, done, 12, COLOR_BLUE);
    // The bar's width is half the screen, so it also serves as the x of the screen's centre.
    display_text(width, middle - 4, progress_text, TEXT_CENTER | TEXT_DIRTY, COLOR_WHITE);
    dr_flush_frame();
}

bool display_screenshot() {
    // Kept between calls, so a later screenshot does not test the earlier numbers again.
    static int next_number = 0;

    const std::string folder = paths::user_dir + "screenshot/";
    std::error_code error;
    // An error is not reported here; a folder that cannot be made shows up when the write fails.
    std::filesystem::create_directories(folder, error);

    std::string stem;
    do {
        stem = folder + format_text("krvscr%02d", next_number++);
    } while (std::filesystem::exists(stem + ".png", error) || std::filesystem::exists(stem + ".bmp", error));
    return dr_write_screenshot(stem + ".bmp") == 0;
}

void display_clip_rect_set(int x, int y, int w, int h) {
    // Cuts to the screen and not to the current clip, so this can also widen the area, unlike
    // clip_scope_t.
    screen.clip = renderer::cut(x, y, w, h, screen.bounds());
}

clip_rect_t display_clip_rect_get() {
    return screen.clip;
}

// Nested scopes must end in reverse order, as each one puts back the rectangle it found. A
// display_clip_rect_set made inside a scope is undone with it.
clip_scope_t::clip_scope_t(int x, int y, int w, int h) : outer(screen.clip) {
    screen.clip = renderer::cut(x, y, w, h, outer);
}

clip_scope_t::~clip_scope_t() {
    screen.clip = outer;
}

bool clip_scope_t::is_empty() const {
    return renderer::is_empty(screen.clip);
}

// Both ends are inclusive, and the two x come before the two y, unlike in display_mark_rect_dirty.
// With tiles of 16, x 10 to 40 touches columns 0 to 2. Nothing is cut here, so coordinates off the
// screen would write outside the table.
void display_mark_tiles_dirty(int x1, int x2, int y1, int y2) {
    const int first_column = x1 >> TILE_SHIFT;
    const int column_count = (x2 >> TILE_SHIFT) - first_column + 1;
    for (int row = y1 >> TILE_SHIFT; row <= y2 >> TILE_SHIFT; ++row) {
        std::fill_n(&tiles.this_frame[row * tiles.columns + first_column], column_count, 1);
    }
}

void display_mark_rect_dirty(int x1, int y1, int x2, int y2) {
    // The corners are inclusive, hence the + 1 in width and height.
    const clip_rect_t area = renderer::cut(x1, y1, x2 - x1 + 1, y2 - y1 + 1, screen.bounds());
    if (!renderer::is_empty(area)) {
        renderer::mark_dirty(area);
    }
}

void display_mark_screen_dirty() {
    std::ranges::fill(tiles.this_frame, 1);
}

void renderer::mark_view_dirty() {
    // Leaves out the top 32 rows, which hold the menu bar.
    display_mark_rect_dirty(0, MENU_BAR_ROWS, screen.width - 1, screen.height - 1);
}

void mark_tile_dirty(int column, int row) {
    tiles.this_frame[row * tiles.columns + column] = 1;
}

bool is_tile_dirty(int column, int row) {
    const int index = row * tiles.columns + column;
    return (tiles.this_frame[index] | tiles.last_frame[index]) != 0;
}

// After the copy, this frame's marks become last frame's and the new set starts empty. A tile
// drawn once is thus copied by this flush and the next, and is clean in the third.
void display_flush_dirty_tiles() {
    for (int row = 0; row < tiles.rows; ++row) {
        flush_tile_row(row);
    }
    tiles.last_frame.swap(tiles.this_frame);
    std::ranges::fill(tiles.this_frame, 0);
}
