// The program's window. The game draws into a buffer of its own; SDL only converts and shows the changed strips.

#include <SDL.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string_view>
#include <vector>

#include "foundation/utils/log.h"
#include "foundation/version.h"
#include "platform/krvsys.h"
#include "platform/krvsys_sdl.h"

namespace {

// One dr_blit_rows() call copies this many rows. The blit cuts a strip at the bottom edge: with
// buffer and window 600 high, a strip at y 592 yields 8 rows.
constexpr int STRIP_HEIGHT = 16;
constexpr int FOCUS_LOST_HERTZ = 440;
constexpr int FOCUS_GAINED_HERTZ = 110;
constexpr int FOCUS_TONE_MS = 250;

// All state of the one window. `source` points into the memory of `pixels`, so the two must be
// replaced together. `target` is set only while dr_flush_frame() runs, which is how dr_blit_rows()
// knows that it may copy.
struct {
    SDL_Window* window = nullptr;
    SDL_Cursor* busy_pointer = nullptr;
    bool full_screen = false;
    bool minimised = false;

    int width = 0;
    int height = 0;
    std::vector<uint16_t> pixels;
    SDL_Surface* source = nullptr; // wraps `pixels`

    void (*flush_handler)() = nullptr;
    SDL_Surface* target = nullptr; // the window's surface, during a flush
    // Rectangles in window coordinates, gathered during one flush and handed to SDL in a single
    // call.
    std::vector<SDL_Rect> changed;
    bool needs_full_copy = true;
} screen;

// A null name, which SDL gives when no driver or hint is set, counts as an ordinary driver.
bool is_stand_in_driver(const char* driver) {
    const std::string_view name = driver != nullptr ? driver : "";
    return name == "dummy" || name == "offscreen" || name == "evdev";
}

// Several functions here call this without knowing who came first. The early return matters
// because SDL counts the starts of a subsystem, while dr_os_close() undoes just one.
bool start_video() {
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        return true;
    }
    // Must precede the start of SDL, which would otherwise install its own handlers for the
    // signals that catch_quit_signals() deals with.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return false;
    }
    // Left to itself SDL falls back on a driver that shows nothing, and the game would run unseen for ever.
    if (is_stand_in_driver(SDL_GetCurrentVideoDriver()) && !dr_is_unattended()) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        // Set after the shutdown, so that this is the text that dr_os_open() prints through
        // SDL_GetError().
        SDL_SetError("no graphical desktop was found");
        return false;
    }
    // X11 can copy single strips from shared memory, which beats uploading a whole texture for each frame.
    if (std::string_view(SDL_GetCurrentVideoDriver()) == "x11") {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    return true;
}

// Starts the video system itself, because the screen size is asked for before a window exists.
// Without a usable answer it reports 640x480, so callers need no error path.
SDL_DisplayMode desktop_mode() {
    SDL_DisplayMode mode{};
    if (!start_video() || SDL_GetDesktopDisplayMode(0, &mode) != 0) {
        mode.w = 640;
        mode.h = 480;
    }
    return mode;
}

/// The window flag for a full screen of that size; 0 when the monitor has no such mode.
Uint32 full_screen_flag(int width, int height) {
    const SDL_DisplayMode desktop = desktop_mode();
    // Only a request that covers the desktop in both directions keeps the monitor's own mode. On a
    // 1920x1080 desktop, 1280x1024 is narrower and goes on to the mode search.
    if (width >= desktop.w && height >= desktop.h) {
        return SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    // Zero for format and refresh rate leaves both to SDL. The search fails when each mode of the
    // monitor is too small in width or height.
    const SDL_DisplayMode wanted{.format = 0, .w = width, .h = height, .refresh_rate = 0, .driverdata = nullptr};
    SDL_DisplayMode closest;
    if (SDL_GetClosestDisplayMode(0, &wanted, &closest) != nullptr) {
        return SDL_WINDOW_FULLSCREEN;
    }
    // The 0 makes dr_os_open() fall back on a resizable window.
    std::puts("dr_os_open()::Could not reduce color depth to 16 Bit in fullscreen.");
    return 0;
}

// The blit also converts RGB565 to the window's format and writes the rectangle that was really
// drawn into `shown`. An area wholly outside either surface leaves nothing to record.
void copy_to_window(SDL_Rect area) {
    SDL_Rect shown = area; // cut to both surfaces by the blit
    if (SDL_BlitSurface(screen.source, &area, screen.target, &shown) == 0 && shown.w > 0 && shown.h > 0) {
        screen.changed.push_back(shown);
    }
}

} // namespace

SDL_Window* sdl_layer::window() {
    return screen.window;
}

// The next flush then copies the whole buffer instead of single strips.
void sdl_layer::invalidate_window() {
    screen.needs_full_copy = true;
}

// Acts only on a real change in full screen: a loss while not minimised, or a gain while
// minimised. In both cases `gained` equals `minimised`; a repeated event makes them differ and is
// dropped.
void sdl_layer::focus_changed(bool gained) {
    if (!screen.full_screen || gained != screen.minimised) {
        return;
    }
    // SDL gives the desktop its own display mode back for as long as the window is minimised.
    screen.minimised = !gained;
    if (screen.minimised) {
        SDL_MinimizeWindow(screen.window);
    }
    play_tone(gained ? FOCUS_GAINED_HERTZ : FOCUS_LOST_HERTZ, FOCUS_TONE_MS);
    invalidate_window();
}

bool dr_is_unattended() {
    return is_stand_in_driver(SDL_GetHint(SDL_HINT_VIDEODRIVER));
}

bool dr_os_open(int width, int height, bool full_screen) {
    if (start_video()) {
        const Uint32 mode_flag = full_screen ? full_screen_flag(width, height) : 0;
        const std::string title = std::string(PRODUCT_NAME) + " " + PRODUCT_VERSION;
        // Follows the flag, not the request: if no mode fits, the window counts as not full screen
        // and focus_changed() leaves it alone.
        screen.full_screen = mode_flag != 0;
        screen.window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height,
                                         screen.full_screen ? mode_flag : Uint32{SDL_WINDOW_RESIZABLE});
    }
    if (screen.window == nullptr) {
        std::fprintf(stderr, "Cannot open a display: %s\n", SDL_GetError());
        return false;
    }
    screen.width = width;
    screen.height = height;
    screen.busy_pointer = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_WAIT);
    SDL_StartTextInput();
    sdl_layer::catch_quit_signals(true);
    return true;
}

// Does nothing without a window, so a second call is harmless. The surface goes before the reset
// releases the pixels that it wraps. The reset also forgets the flush handler, which must be set
// again after reopening.
void dr_os_close() {
    if (screen.window == nullptr) {
        return;
    }
    sdl_layer::catch_quit_signals(false);
    SDL_FreeSurface(screen.source);
    SDL_FreeCursor(screen.busy_pointer);
    SDL_DestroyWindow(screen.window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    screen = {};
}

uint16_t* dr_alloc_framebuffer() {
    return dr_resize_framebuffer(screen.width, screen.height);
}

// The old surface is freed first, because assign() may move the memory that it points to. Pointers
// from earlier calls are then invalid; callers must go on with the returned one.
uint16_t* dr_resize_framebuffer(int width, int height) {
    SDL_FreeSurface(screen.source);
    screen.width = width;
    screen.height = height;
    screen.pixels.assign(static_cast<size_t>(width) * height, 0);
    // The pitch is in bytes, two for each pixel: a width of 704 gives 1408.
    screen.source =
        SDL_CreateRGBSurfaceWithFormatFrom(screen.pixels.data(), width, height, 16, 2 * width, SDL_PIXELFORMAT_RGB565);
    screen.needs_full_copy = true;
    return screen.pixels.data();
}

void dr_set_flush_handler(void (*handler)()) {
    screen.flush_handler = handler;
}

// Opens the time in which dr_blit_rows() works, lets the handler report its strips and then shows
// them all at once. The assertion forbids a handler that flushes again.
void dr_flush_frame() {
    KRV_ASSERT(screen.target == nullptr);
    if (screen.window == nullptr || screen.flush_handler == nullptr) {
        return;
    }
    // Asked for in each flush, since SDL invalidates this surface when the window changes its
    // size.
    screen.target = SDL_GetWindowSurface(screen.window);
    screen.changed.clear();
    screen.flush_handler();
    // Coming after the handler, this copy includes whatever the handler drew. Without a target the
    // flag stays set, and the next flush tries again.
    if (screen.target != nullptr && screen.needs_full_copy) {
        copy_to_window({0, 0, screen.width, screen.height});
        screen.needs_full_copy = false;
    }
    if (!screen.changed.empty()) {
        SDL_UpdateWindowSurfaceRects(screen.window, screen.changed.data(), static_cast<int>(screen.changed.size()));
    }
    screen.target = nullptr;
}

// Ignored outside a flush, and while a full copy is due that will include the strip anyway.
void dr_blit_rows(int x, int y, int width) {
    if (screen.target != nullptr && !screen.needs_full_copy) {
        copy_to_window({x, y, width, STRIP_HEIGHT});
    }
}

int dr_screen_width() {
    return desktop_mode().w;
}

int dr_screen_height() {
    return desktop_mode().h;
}

void dr_set_pointer_visible(bool visible) {
    if (screen.window != nullptr) {
        SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
    }
}

void dr_set_busy_pointer(bool busy) {
    if (screen.busy_pointer != nullptr) {
        SDL_SetCursor(busy ? screen.busy_pointer : SDL_GetDefaultCursor());
    }
}

// Tries PNG first and writes a BMP under the given name only if that fails: "shot.bmp" leads to
// "shot.png", then to "shot.bmp".
int dr_write_screenshot(const std::string& file_name) {
    const std::filesystem::path png_name = std::filesystem::path(file_name).replace_extension("png");
    const bool written = sdl_layer::write_png(png_name.c_str(), screen.pixels.data(), screen.width, screen.height) ||
                         sdl_layer::write_bmp(file_name.c_str(), screen.pixels.data(), screen.width, screen.height);
    return written ? 0 : -1;
}

bool dr_fatal_box(const char* text) {
    enum : int { CANCEL, RETRY };
    static constexpr std::array<SDL_MessageBoxButtonData, 2> BUTTONS = {{
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, CANCEL, "Cancel"},
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, RETRY, "Retry"},
    }};
    const SDL_MessageBoxData box{SDL_MESSAGEBOX_WARNING, screen.window,  "Fatal Error", text,
                                 BUTTONS.size(),         BUTTONS.data(), nullptr};

    // Stays CANCEL when no box can be shown. The text then goes to the error stream and the caller
    // gets false, so an unattended run never retries.
    int choice = CANCEL;
    if (dr_is_unattended() || !start_video() || SDL_ShowMessageBox(&box, &choice) != 0) {
        std::fprintf(stderr, "%s\n", text);
    }
    return choice == RETRY;
}
