#include "gui/widgets/gui_komponente.h"

#include "display/krvgraph16.h"
#include "gui/krvwin.h"

gui_komponente_t::~gui_komponente_t() {
    if (has_focus(this)) {
        release_focus(this);
    }
}

bool gui_komponente_t::is_under_pointer(koord offset) {
    const int x = display_get_pointer_x();
    const int y = display_get_pointer_y();
    // What has been scrolled out of its pane is not under the pointer, wherever it would lie.
    const clip_rect_t clip = display_clip_rect_get();
    return is_hit(x - offset.x, y - offset.y) && x >= clip.x && x < clip.xx && y >= clip.y && y < clip.yy;
}
