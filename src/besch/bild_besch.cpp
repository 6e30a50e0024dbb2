/*
 * Registers images with the renderer and makes turned copies of square ones. copy_rotate only
 * moves pixels between places given by square_index, so it depends on the layout that
 * is_full_square tests.
 */
#include "besch/bild_besch.h"

#include "display/krvgraph16.h"
#include "foundation/utils/log.h"

void bild_besch_t::register_image() {
    pic.number = display_register_image({pic.x, pic.y, pic.w, pic.h, (pic.zoomable & 1) != 0, pic.data});
}

bool bild_besch_t::is_full_square() const {
    // The size is tested first, since the loop reads up to word h * (w + 3) - 1.
    if (pic.w == 0 || pic.w != pic.h || pic.data.size() < size_t{pic.h} * (pic.w + 3)) {
        return false;
    }
    for (int row = 0; row < pic.h; ++row) {
        const size_t first = square_index(row, 0);
        if (pic.data[first - 2] != 0 || pic.data[first - 1] != pic.w || pic.data[first + pic.w] != 0) {
            return false;
        }
    }
    return true;
}

std::unique_ptr<bild_besch_t> bild_besch_t::copy_rotate(int angle) const {
    KRV_ASSERT(angle == 0 || (pic.w == pic.h && pic.x == 0 && pic.y == 0));

    auto copy = std::make_unique<bild_besch_t>();
    copy->pic = pic;
    copy->pic.number = NO_IMAGE;
    if (angle != 90 && angle != 180 && angle != 270) {
        return copy;
    }

    KRV_ASSERT(is_full_square());
    const int last = pic.w - 1;
    for (int row = 0; row <= last; ++row) {
        for (int column = 0; column <= last; ++column) {
            // For a width of 64 and 90 degrees, the top left pixel comes from (0, 63), the top
            // right one, so the picture turns counter-clockwise.
            const size_t source = angle == 90    ? square_index(column, last - row)
                                  : angle == 180 ? square_index(last - row, last - column)
                                                 : square_index(last - column, row);
            copy->pic.data[square_index(row, column)] = pic.data[source];
        }
    }
    return copy;
}
