#include <string>

#include "display/krvgraph16.h"
#include "foundation/utils/log.h"
#include "gui/info/news_window.h"
#include "gui/krvwin.h"

namespace {

constexpr int EXTRA_WIDTH = 150;
constexpr uint32_t FRAME_MS = 50;

void wait_for_key_in_window(const std::string& text) {
    // The world may be in any state now, so neither the menu nor a window gets another look at it.
    destroy_all_windows();
    set_window_world(nullptr);

    news_img window((text + "PRESS ANY KEY\n").c_str());
    window.set_windowsize(window.get_windowsize() + koord(EXTRA_WIDTH, 0));
    const koord size = window.get_windowsize();
    const int x = std::min(display_get_width() / 2 - 180, display_get_width() - size.x);
    create_window(window, std::max(x, 0), display_get_height() / 2 - size.y / 2, WINDOW_PLAIN, MAGIC_NONE);

    ui_event_t ev;
    while (top_window() == &window && ev.kind != EV_KEY && !ev.is_quit()) {
        if (ev.kind == EV_NONE) {
            display_clip_rect_set(0, 0, display_get_width(), display_get_height());
            draw_all_windows();
            dr_flush_frame();
            dr_sleep(FRAME_MS);
        }
        poll_window_event(&ev);
        dispatch_window_event(&ev);
    }
    destroy_window(&window);
}

void show_fatal_error(const char* text) {
    static bool showing = false;

    // A second fatal error, raised by the attempt to show the first, gets the system's box.
    if (display_is_ready() && !dr_is_unattended() && !std::exchange(showing, true)) {
        wait_for_key_in_window(text);
    } else {
        dr_fatal_box(text);
    }
}

} // namespace

void install_fatal_window() {
    log_t::set_fatal_display(show_fatal_error);
}
