// The table of images. Each is scaled and recoloured when it is first drawn after a change, so that drawing itself
// only copies runs of finished pixels.

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "display/image_runs.h"
#include "display/screen.h"

using renderer::screen;
using renderer::walk_row;
using renderer::zoom_factor_t;

namespace {

// Ordered from the largest to the smallest, with the original size at index 2. Zooming in
// therefore lowers the index.
constexpr std::array<zoom_factor_t, 8> ZOOM_FACTORS = {
    {{3, 2}, {4, 3}, {1, 1}, {3, 4}, {2, 3}, {1, 2}, {1, 3}, {1, 4}}};
// Limits display_zoom_in only; set_zoom_factor does not consult it.
constexpr int MAX_RASTER_WIDTH = 254;
constexpr int8_t NO_PLAYER = -1;

/// One entry of the table: the pak's data, which it only refers to, and the copies made from it.
struct image_t {
    image_rect_t rect;        // at the current zoom
    std::vector<PIXVAL> data; // in the colours of player 0
    // Starts true, so the first get_scaled fills in the rect, even for an image that is not
    // zoomable.
    bool needs_rescale = true;
    bool needs_recolour = true;
    bool zoomable = false;
    // Found once at registration. Where it is false, all players can share the copy made for
    // player 0.
    bool has_player_colours = false;
    // Lets display_set_base_image_offset act once per entry.
    bool moved = false;
    int8_t player = NO_PLAYER; // whose colours `player_data` holds
    std::vector<PIXVAL> player_data;
    std::vector<uint16_t> zoom_data; // empty at the pak's size
    image_rect_t base_rect;
    // Not owned: the registered words must stay in memory for as long as the entry exists.
    std::span<const uint16_t> base_data;

    // An image that shrinks to nothing also has no zoom data and gets the base words here, but its
    // rect is then 0 by 0, so no row of them is read.
    std::span<const uint16_t> words() const { return zoom_data.empty() ? base_data : zoom_data; }
};

// An image number is an index into this vector. Registering may move the entries, so a pointer or
// reference to one must not be kept across it.
std::vector<image_t> images;
int zoom_index = DEFAULT_ZOOM_INDEX;
int base_raster_width = 16;
// Follows from the base width and the zoom in apply_zoom. Equality with the base width is the test
// for drawing at the original size.
int raster_width = 16;

// Looks only at the pixel runs that walk_row reports, since the words describing the runs could
// fall into the player range by chance. Stops after the first row with a hit.
bool has_player_colours(const image_source_t& image) {
    bool found = false;
    const uint16_t* row = image.data.data();
    for (int y = 0; y < image.h && !found; ++y) {
        row = walk_row(row, [&](int, const uint16_t* pixels, int count) {
            found |= std::any_of(pixels, pixels + count,
                                 [](uint16_t word) { return word >= FIRST_PLAYER_WORD && word < FIRST_LIGHT_WORD; });
        });
    }
    return found;
}

// Besides the scaled words and rect, this marks both finished copies as outdated, because they
// have the layout of the previous size.
void display_rescale_image(image_id_t n) {
    image_t& image = images[n];
    image.needs_rescale = false;
    image.needs_recolour = true;
    image.player = NO_PLAYER;
    image.zoom_data.clear();
    image.rect = image.base_rect;
    if (!image.zoomable || raster_width == base_raster_width) {
        return;
    }

    const zoom_factor_t zoom = ZOOM_FACTORS[zoom_index];
    const image_rect_t& base = image.base_rect;
    // Width and height stay 0 unless the scaling below succeeds. An image too small for this zoom
    // thus keeps its offset but draws nothing.
    image.rect = {zoom.apply(base.x), zoom.apply(base.y), 0, 0};
    if (zoom.apply(base.w) == 0) {
        std::printf("WARNING: image%d w=0!\n", n);
    } else if (zoom.apply(base.h) > 0) {
        renderer::scaled_image_t scaled = renderer::scale_image(image.base_data.data(), base.w, base.h, zoom);
        image.rect.w = scaled.w;
        image.rect.h = scaled.h;
        image.zoom_data = std::move(scaled.data);
    }
}

/// The image at the current zoom; null for an unknown number.
inline image_t* get_scaled(image_id_t n) {
    if (n >= images.size()) {
        return nullptr;
    }
    if (images[n].needs_rescale) [[unlikely]] {
        display_rescale_image(n);
    }
    return &images[n];
}

// Produces a copy with the same run layout as the words, so that draw_runs can walk either. Always
// uses the day and night table, which means that cached copies are darkened.
void recolour(const image_t& image, int player_nr, std::vector<PIXVAL>& target) {
    const PIXVAL* const table = renderer::select_recolour_table(player_nr, true);
    // Copies the run descriptions along with the pixels. The loop below then replaces the pixels
    // in place and leaves the descriptions alone, which walk_row needs to find its way through the
    // copy.
    target.assign(image.words().begin(), image.words().end());
    PIXVAL* row = target.data();
    for (int y = 0; y < image.rect.h; ++y) {
        row = walk_row(row, [table](int, PIXVAL* pixels, int count) {
            // The table has an entry for each 16-bit value, so no word can index past its end.
            std::transform(pixels, pixels + count, pixels, [table](uint16_t word) { return table[word]; });
        });
    }
}

void display_recolour_image(image_t& image) {
    recolour(image, 0, image.data);
    image.needs_recolour = false;
}

void display_recolour_image_for_player(image_t& image, int player_nr) {
    recolour(image, player_nr, image.player_data);
    image.player = static_cast<int8_t>(player_nr);
}

// The recoloured copy is made from the current words, so the caller must have gone through
// get_scaled first; otherwise it would have the layout of an old zoom.
inline const PIXVAL* standard_pixels(image_t& image) {
    if (image.needs_recolour) [[unlikely]] {
        display_recolour_image(image);
    }
    return image.data.data();
}

/// Hands every visible run to `paint(target, source, count)`.
template <class painter_t>
void draw_runs(const uint16_t* row, const image_rect_t& rect, int x, int y, bool dirty, painter_t paint) {
    // The given position is the image's origin; its own offset leads to the top left corner of the
    // pixels.
    x += rect.x;
    y += rect.y;
    const clip_rect_t area = renderer::cut(x, y, rect.w, rect.h, screen.clip);
    if (renderer::is_empty(area)) {
        return;
    }
    if (dirty) {
        renderer::mark_dirty(area);
    }
    // Rows differ in length in memory, so the start of a later row cannot be calculated. Those
    // above the clip area are walked without painting.
    for (; y < area.y; ++y) {
        row = walk_row(row, [](int, const uint16_t*, int) {});
    }

    const ptrdiff_t stride = screen.width;
    // Points at column 0 of the screen row, not at the image, because the painters below add the
    // full horizontal position themselves.
    PIXVAL* line = screen.at(0, y);
    // If the whole width is visible, no run can cross a side of the area and the clipping per run
    // is left out.
    if (area.w == rect.w) {
        for (; y < area.yy; ++y, line += stride) {
            row = walk_row(
                row, [&](int column, const uint16_t* source, int count) { paint(line + x + column, source, count); });
        }
        return;
    }
    for (; y < area.yy; ++y, line += stride) {
        row = walk_row(row, [&](int column, const uint16_t* source, int count) {
            const int start = x + column;
            const int left = std::max(start, area.x);
            // For x = -5, a run of 10 at column 2 covers -3 to 6. With the area starting at 0 and
            // wide enough, 7 pixels are painted from the fourth source pixel on.
            const int right = std::min(start + count, area.xx);
            // A run entirely to one side of the area ends up with left not below right and is
            // skipped.
            if (left < right) {
                paint(line + left, source + (left - start), right - left);
            }
        });
    }
}

/// Covers a run with two blocks of a fixed size, which may overlap.
template <int BLOCK>
inline void copy_ends(PIXVAL* target, const PIXVAL* source, int count) {
    // Needs BLOCK <= count <= 2 * BLOCK: fewer would write outside the run, more would leave a gap
    // in the middle. With blocks of 8, a run of 11 copies pixels 0 to 7 and then 3 to 10.
    std::memcpy(target, source, BLOCK * sizeof(PIXVAL));
    std::memcpy(target + count - BLOCK, source + count - BLOCK, BLOCK * sizeof(PIXVAL));
}

/// Most runs are so short that calling a library routine would cost more than the copy itself.
constexpr auto copy_run = [](PIXVAL* target, const PIXVAL* source, int count) {
    // The limits match what two blocks can cover: 32 is still two full blocks of 16, while 33
    // would leave a pixel out.
    if (count > 32) {
        std::memcpy(target, source, count * sizeof(PIXVAL));
    } else if (count >= 16) {
        copy_ends<16>(target, source, count);
    } else if (count >= 8) {
        copy_ends<8>(target, source, count);
    } else if (count >= 4) {
        copy_ends<4>(target, source, count);
    } else if (count >= 2) {
        copy_ends<2>(target, source, count);
    } else if (count == 1) {
        *target = *source;
    }
};

// Looks up every pixel while drawing, straight from the image words. It needs no stored copy but
// is slower than copy_run. The table must keep its contents until the drawing is done.
auto recolour_run(const PIXVAL* table) {
    return [table](PIXVAL* target, const uint16_t* source, int count) {
        std::transform(source, source + count, target, [table](uint16_t word) { return table[word]; });
    };
}

/// The masks clear the bits that a shift moves from one channel into the next.
template <flagged_color_t STRENGTH>
constexpr PIXVAL blend(PIXVAL back, PIXVAL front) {
    // These masks fit channels of 5, 6 and 5 bits. Halving 0xFFFF gives 0x7FFF, and the mask makes
    // it 0x7BEF by clearing the top bit of each channel.
    constexpr PIXVAL HALF_MASK = 0x7BEF;
    constexpr PIXVAL QUARTER_MASK = 0x39E7;
    if constexpr (STRENGTH == BLEND_50) {
        return ((back >> 1) & HALF_MASK) + ((front >> 1) & HALF_MASK);
    } else if constexpr (STRENGTH == BLEND_25) {
        // Each channel is cut to quarters before adding, so the sum cannot carry into its
        // neighbour: a full channel of 31 gives 3 * 7 + 7 = 28. The lost low bits darken the
        // result slightly.
        return 3 * ((back >> 2) & QUARTER_MASK) + ((front >> 2) & QUARTER_MASK);
    } else {
        // Three quarters of the front are one quarter of the back, so the arguments swap places.
        return blend<BLEND_25>(front, back);
    }
}

template <flagged_color_t STRENGTH>
void draw_blended(image_t& image, int x, int y, flagged_color_t color, bool dirty) {
    // Also needed for an outline, although only the positions of its runs matter there and its
    // pixel values are ignored.
    const PIXVAL* const pixels = standard_pixels(image);
    if ((color & BLEND_OUTLINE) != 0) {
        const PIXVAL paint = display_color_to_pixel(color_index(color));
        draw_runs(pixels, image.rect, x, y, dirty, [paint](PIXVAL* target, const PIXVAL*, int count) {
            std::transform(target, target + count, target,
                           [paint](PIXVAL back) { return blend<STRENGTH>(back, paint); });
        });
    } else {
        draw_runs(pixels, image.rect, x, y, dirty, [](PIXVAL* target, const PIXVAL* source, int count) {
            // The first input is what is already on the screen, so it becomes the back and the
            // image the front.
            std::transform(target, target + count, source, target, blend<STRENGTH>);
        });
    }
}

// Images without a valid owner are drawn in the colours of player 0. This has to happen before
// select_recolour_table, which indexes with the number unchecked.
int valid_player(int player_nr) {
    return player_nr >= 0 && player_nr < PLAYER_SLOTS ? player_nr : 0;
}

void apply_zoom() {
    raster_width = ZOOM_FACTORS[zoom_index].apply(base_raster_width);
    for (image_t& image : images) {
        // The flag is only ever added here. A plain assignment would lose the pending rescale of
        // an image that is not zoomable but has just been moved or registered.
        image.needs_rescale |= image.zoomable;
    }
}

} // namespace

// Scaled words stay valid, as they hold no finished colours. Only the two copies made from them
// are dropped.
void renderer::invalidate_image_colours() {
    for (image_t& image : images) {
        image.needs_recolour = true;
        image.player = NO_PLAYER;
    }
}

image_id_t display_register_image(const image_source_t& source) {
    // The layout must be checked before has_player_colours walks the data below. A rejected image
    // takes up no number.
    if (source.data.empty() || source.h == 0 || !renderer::is_well_formed(source)) {
        std::fprintf(stderr, "Warning: ignoring image %d because of missing data\n", display_image_count());
        return NO_IMAGE;
    }
    // Keeps NO_IMAGE from becoming a valid index, so that the range checks elsewhere reject it
    // like any other unknown number.
    if (images.size() >= NO_IMAGE) {
        std::fputs("FATAL:\n*** Out of images (more than 65534!) ***\n", stderr);
        std::abort();
    }
    image_t& image = images.emplace_back();
    image.base_rect = {source.x, source.y, source.w, source.h};
    image.base_data = source.data;
    image.zoomable = source.zoomable;
    image.has_player_colours = has_player_colours(source);
    return static_cast<image_id_t>(images.size() - 1);
}

int display_image_count() {
    return static_cast<int>(images.size());
}

// The numbers freed are given out again by later registrations. The minimum keeps resize from
// adding empty entries when first lies beyond the end.
void display_free_images_from(image_id_t first) {
    images.resize(std::min<size_t>(first, images.size()));
}

image_rect_t display_get_base_image_offset(image_id_t n) {
    return n < images.size() ? images[n].base_rect : image_rect_t{};
}

// May scale the image as a side effect, since the rect at the current zoom is only known after
// that.
image_rect_t display_get_image_offset(image_id_t n) {
    const image_t* const image = get_scaled(n);
    return image != nullptr ? image->rect : image_rect_t{};
}

void display_set_base_image_offset(image_id_t n, int dx, int dy) {
    if (n >= images.size()) {
        std::fprintf(stderr, "Warning: display_set_base_image_offset(): illegal image=%d\n", n);
        return;
    }
    image_t& image = images[n];
    // A second shift would add to the first, so it is refused with a warning.
    if (image.moved) {
        std::fprintf(stderr, "Warning: display_set_base_image_offset(): image=%d was already moved!\n", n);
        return;
    }
    image.moved = true;
    image.base_rect.x += dx;
    image.base_rect.y += dy;
    // The rect used for drawing is derived from base_rect during rescaling, so even an image that
    // is never scaled must pass through it again.
    image.needs_rescale = true;
}

void display_image(image_id_t n, int x, int y, bool dirty) {
    if (image_t* const image = get_scaled(n)) {
        draw_runs(standard_pixels(*image), image->rect, x, y, dirty, copy_run);
    }
}

// Tries the cached copies first and falls back to translating the words while drawing. The copies
// hold darkened colours, so day colours can use them only while it is daylight, when both tables
// agree.
void display_player_image(image_id_t n, int x, int y, int player_nr, bool day_night, bool dirty) {
    image_t* const image = get_scaled(n);
    if (image == nullptr) {
        return;
    }
    player_nr = valid_player(player_nr);
    if (day_night || renderer::is_daylight()) {
        // Player 0 is what the standard copy is made for, and without player words the picture is
        // the same for everyone.
        if (player_nr == 0 || !image->has_player_colours) {
            display_image(n, x, y, dirty);
            return;
        }
        // The second copy goes to the first player who asks; further players take the slower way.
        if (image->player == NO_PLAYER) {
            display_recolour_image_for_player(*image, player_nr);
        }
        if (image->player == player_nr) {
            draw_runs(image->player_data.data(), image->rect, x, y, dirty, copy_run);
            return;
        }
    }
    // Reached by day colours at night, and by a player who finds the second copy taken by another.
    const PIXVAL* const table = renderer::select_recolour_table(player_nr, day_night);
    draw_runs(image->words().data(), image->rect, x, y, dirty, recolour_run(table));
}

// Draws at the original size whatever the zoom. When zoomed, it reads the base words directly and
// leaves the scaled copies alone; otherwise the ordinary path already has the right size.
void display_gui_image(image_id_t n, int x, int y, int player_nr) {
    if (n >= images.size()) {
        return;
    }
    const image_t& image = images[n];
    if (!image.zoomable || raster_width == base_raster_width) {
        display_player_image(n, x, y, player_nr, false, true);
        return;
    }
    const PIXVAL* const table = renderer::select_recolour_table(valid_player(player_nr), false);
    draw_runs(image.base_data.data(), image.base_rect, x, y, true, recolour_run(table));
}

void display_image_blended(image_id_t n, int x, int y, flagged_color_t color, bool dirty) {
    image_t* const image = get_scaled(n);
    if (image == nullptr) {
        return;
    }
    // The strength selects a template instance, so it is decided once per image and not per pixel.
    // Any other value of these bits draws nothing.
    switch (color & BLEND_STRENGTH_MASK) {
    case BLEND_25:
        draw_blended<BLEND_25>(*image, x, y, color, dirty);
        break;
    case BLEND_50:
        draw_blended<BLEND_50>(*image, x, y, color, dirty);
        break;
    case BLEND_75:
        draw_blended<BLEND_75>(*image, x, y, color, dirty);
        break;
    default:
        break;
    }
}

void display_mark_image_dirty(image_id_t n, int x, int y) {
    const image_rect_t rect = display_get_image_offset(n);
    // The corners are inclusive, hence the -1: an image 16 wide whose pixels start at 12 reaches
    // to 27.
    display_mark_rect_dirty(x + rect.x, y + rect.y, x + rect.x + rect.w - 1, y + rect.y + rect.h - 1);
}

// An index out of range is moved to the nearest valid one. Images are only flagged and get scaled
// when next needed.
void set_zoom_factor(int index) {
    zoom_index = std::clamp<int>(index, 0, ZOOM_FACTORS.size() - 1);
    const zoom_factor_t zoom = ZOOM_FACTORS[zoom_index];
    std::fprintf(stderr, "set_zoom_factor() : set %d (%i/%i)\n", zoom_index, zoom.numerator, zoom.denominator);
    apply_zoom();
}

bool display_zoom_in() {
    // Tests the width that the next step would give. With a base width of 192, going from 1/1 to
    // 4/3 would give 256, so it is refused.
    if (zoom_index == 0 || ZOOM_FACTORS[zoom_index - 1].apply(base_raster_width) > MAX_RASTER_WIDTH) {
        return false;
    }
    set_zoom_factor(zoom_index - 1);
    return true;
}

bool display_zoom_out() {
    if (zoom_index + 1 == static_cast<int>(ZOOM_FACTORS.size())) {
        return false;
    }
    set_zoom_factor(zoom_index + 1);
    return true;
}

int display_set_base_raster_width(int width) {
    // Squares are placed in quarters of their width, which must not vanish at the smallest zoom.
    constexpr int MIN_RASTER_WIDTH = 16;

    // At the minimum of 16 and a zoom of 1/4 a square is 4 pixels wide, which leaves one pixel for
    // each quarter. The previous base width is returned so that a caller can restore it.
    const int old_width = std::exchange(base_raster_width, std::max(width, MIN_RASTER_WIDTH));
    apply_zoom();
    return old_width;
}

int display_get_base_raster_width() {
    return base_raster_width;
}

int display_get_raster_width() {
    return raster_width;
}
