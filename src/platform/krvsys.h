#pragma once

// The system layer: the program's window, input, clock, folders and audio output. A port provides these operations.

#include <cstdint>
#include <string>

// ---- Input

enum class system_event_type_t : uint8_t { NONE = 0, BUTTON = 1, KEY = 2, MOVE = 3, SYSTEM = 254 };

enum system_button_code_t : int32_t {
    SYSTEM_LEFT_UP = 1,
    SYSTEM_RIGHT_UP = 2,
    SYSTEM_MIDDLE_UP = 3,
    SYSTEM_LEFT_DOWN = 4,
    SYSTEM_RIGHT_DOWN = 5,
    SYSTEM_MIDDLE_DOWN = 6,
    SYSTEM_POINTER_MOVED = 7,
    SYSTEM_WHEEL_UP = 8,
    SYSTEM_WHEEL_DOWN = 9,
};

enum system_code_t : int32_t { SYSTEM_QUIT = 1, SYSTEM_RESIZE = 2 };

enum mouse_button_t : int32_t {
    MOUSE_LEFT = 1,
    MOUSE_RIGHT = 2,
    MOUSE_MIDDLE = 4,
    MOUSE_WHEEL_UP = 8,
    MOUSE_WHEEL_DOWN = 16,
};

enum key_modifier_t : int32_t { MODIFIER_SHIFT = 1, MODIFIER_CONTROL = 2 };

/// A typed character is its UTF-16 code unit; the special keys share that range.
enum key_code_t : int32_t {
    KEY_BACKSPACE = 8,
    KEY_TAB = 9,
    KEY_RETURN = 13,
    KEY_ESCAPE = 27,
    KEY_PAGE_DOWN = '<',
    KEY_PAGE_UP = '>',
    KEY_DELETE = 127,
    KEY_F1 = 256,
    KEY_F15 = 270,
    KEY_UP = 273,
    KEY_DOWN = 274,
    KEY_RIGHT = 275,
    KEY_LEFT = 276,
    KEY_HOME = 278,
    KEY_END = 279,
};

struct system_event_t {
    system_event_type_t type = system_event_type_t::NONE;
    int32_t code = 0;
    int32_t mx = 0; // the pointer; for a resize the new width plus one and the new height
    int32_t my = 0;
    int32_t mb = 0; // mouse_button_t bits held
    int32_t key_mod = 0;
};

/// The one pending event. Position, buttons and modifiers keep their values when it is cleared.
/// SIGTERM, SIGINT and SIGHUP come as SYSTEM_QUIT, as from the window's close box. One sent twice at once counts once;
/// a second one that comes later, before the program has taken the first, ends it at once.
const system_event_t& dr_pending_event();
void dr_clear_event();
/// Records the next queued input, if there is any and nothing is pending.
void dr_poll_events();
/// Waits until an event is pending.
void dr_wait_events();
void dr_pump_messages(bool wait);
int32_t dr_key_modifiers();

int dr_pointer_x();
int dr_pointer_y();
void dr_set_pointer_visible(bool visible);
void dr_set_busy_pointer(bool busy);
void dr_move_pointer(int x, int y);

// ---- Display

/// Opens the program's window; false, with the reason on the error stream, when there is no display.
bool dr_os_open(int width, int height, bool full_screen);
void dr_os_close();
/// A black buffer for the size given to `dr_os_open`; its rows are exactly that wide.
uint16_t* dr_alloc_framebuffer();
/// Gives the buffer for the new size; the picture is lost.
uint16_t* dr_resize_framebuffer(int width, int height);

/// Set by the renderer: hands every changed strip of a frame to `dr_blit_rows`.
void dr_set_flush_handler(void (*handler)());
/// Shows what has changed in the frame buffer.
void dr_flush_frame();
/// Copies a strip 16 rows high to the window. Only within `dr_flush_frame`.
void dr_blit_rows(int x, int y, int width);

/// Nobody can see the window or answer a question, because a stand-in video driver was asked for.
bool dr_is_unattended();

/// The desktop's size.
int dr_screen_width();
int dr_screen_height();

constexpr uint16_t dr_rgb_to_pixel(unsigned red, unsigned green, unsigned blue) {
    return static_cast<uint16_t>(((red & 0xF8) << 8) | ((green & 0xFC) << 3) | ((blue & 0xFF) >> 3));
}

/// Writes the frame buffer as PNG, with the name's extension replaced, or else as a bitmap under the name given.
/// 0, or -1 when neither can be written.
int dr_write_screenshot(const std::string& file_name);

/// A modal error box; true when the user chooses to retry.
bool dr_fatal_box(const char* text);

// ---- Clock and folders

/// Milliseconds since some moment; wraps.
uint32_t dr_time();
void dr_sleep(uint32_t milliseconds);

/// The user folder, ending in "/" and created with its subfolders; null when the user has no home.
const char* dr_home_folder();
/// Makes the folders for saved games, screenshots and height maps below `folder`, which ends in "/".
void dr_create_user_subfolders(const std::string& folder);
/// The folder of the program file and the current folder; both end in "/".
std::string dr_program_folder();
std::string dr_working_folder();

// ---- Sound

inline constexpr int MAX_SAMPLES = 64;
inline constexpr int MAX_MIDI_TRACKS = 128;

void dr_init_sound();
/// The new sample's number, or -1.
int dr_load_sample(const std::string& file_name);
/// One sample plays at a time: another one cuts it off, the same one lets it finish. `volume` is 0..255.
void dr_play_sample(int number, int volume);

/// Whether music can be played at all.
bool dr_midi_probe();
/// The new track's number; the last number again when the list is full.
int dr_load_midi(const std::string& path);
void dr_play_midi(int track);
/// Milliseconds into the track, or -1 once it has ended.
int32_t dr_midi_pos();
void dr_midi_stop();
void dr_set_midi_volume(int volume);
void dr_midi_shutdown();
