// Turns SDL's queue into system events, one at a time, so that no click or key is lost between two frames.

#include <SDL.h>
#include <signal.h>
#include <time.h>

#include <atomic>
#include <csignal>
#include <deque>
#include <string_view>

#include "foundation/utils/utf8.h"
#include "platform/krvsys.h"
#include "platform/krvsys_sdl.h"

namespace {

constexpr int32_t NO_KEY = 0;
constexpr int32_t PASTE_KEY = 22; // control-V
constexpr int COLLAPSED_WINDOW_HEIGHT = 64;

/// The system's requests to end the program, as the window's close box asks for it.
constexpr int QUIT_SIGNALS[] = {SIGTERM, SIGINT, SIGHUP};
/// How often a wait for input looks out for a quit request, which does not wake it.
constexpr int QUIT_CHECK_MS = 50;

system_event_t pending;
SDL_Point pointer{0, 0};
std::deque<uint16_t> typed; // characters that arrived together and wait for their turn
/// When the quit request that the program has not taken yet came, on the monotonic clock. Set by a signal handler, so
/// it must be free of locks.
constexpr int64_t NO_QUIT_REQUEST = -1;
std::atomic<int64_t> quit_request_ms = NO_QUIT_REQUEST;
static_assert(std::atomic<int64_t>::is_always_lock_free);
/// A repeat within this time is the same request sent twice, as `timeout` or the kill of a process group sends it.
constexpr int64_t SAME_REQUEST_MS = 500;

/// A clock that a signal handler may read.
int64_t monotonic_ms() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    constexpr int64_t NS_PER_MS = 1000000;
    constexpr int64_t MS_PER_S = 1000;
    return int64_t{now.tv_sec} * MS_PER_S + now.tv_nsec / NS_PER_MS;
}

extern "C" void request_quit(int signal_number) {
    const int64_t now = monotonic_ms();
    int64_t pending_since = NO_QUIT_REQUEST;
    if (quit_request_ms.compare_exchange_strong(pending_since, now)) {
        return;
    }
    // Asked again, and not at once, before the program has taken the first request: it does not get round to it.
    if (now - pending_since >= SAME_REQUEST_MS) {
        std::signal(signal_number, SIG_DFL);
        std::raise(signal_number);
    }
}

bool take_quit_request() {
    return quit_request_ms.exchange(NO_QUIT_REQUEST) != NO_QUIT_REQUEST;
}

bool has_quit_request() {
    return quit_request_ms != NO_QUIT_REQUEST;
}

bool is_pending() {
    return pending.type != system_event_type_t::NONE;
}

void record(system_event_type_t type, int32_t code) {
    pending.type = type;
    pending.code = code;
    pending.mx = pointer.x;
    pending.my = pointer.y;
}

int32_t modifier_bits(unsigned sdl_modifiers) {
    return ((sdl_modifiers & KMOD_SHIFT) != 0 ? MODIFIER_SHIFT : 0) |
           ((sdl_modifiers & KMOD_CTRL) != 0 ? MODIFIER_CONTROL : 0);
}

/// Takes the next queued event, but only when it has that type.
bool take_next_if(Uint32 type, SDL_Event& event) {
    SDL_Event next;
    return SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 && next.type == type &&
           SDL_PeepEvents(&event, 1, SDL_GETEVENT, type, type) == 1;
}

void queue_text(std::string_view text) {
    for (size_t position = 0; position < text.size();) {
        const uint16_t character = utf8_decode(text, position);
        if (character == 0) {
            break;
        }
        if (character != '\n') {
            typed.push_back(character);
        }
    }
}

void paste() {
    char* const text = SDL_GetClipboardText();
    if (text != nullptr) {
        queue_text(text);
    }
    SDL_free(text);
}

/// With NumLock on the keypad types ordinary text instead.
int32_t unlocked_keypad_code(SDL_Keycode key) {
    switch (key) {
    case SDLK_KP_0:
        return '0';
    case SDLK_KP_1:
        return '1';
    case SDLK_KP_3:
        return '3';
    case SDLK_KP_7:
        return '7';
    case SDLK_KP_9:
        return '9';
    case SDLK_KP_2:
        return KEY_DOWN;
    case SDLK_KP_4:
        return KEY_LEFT;
    case SDLK_KP_6:
        return KEY_RIGHT;
    case SDLK_KP_8:
        return KEY_UP;
    case SDLK_KP_PERIOD:
        return KEY_DELETE;
    default:
        return NO_KEY;
    }
}

/// The keys for which SDL delivers no text.
int32_t special_key_code(SDL_Keycode key) {
    static constexpr std::pair<SDL_Keycode, key_code_t> SPECIAL_KEYS[] = {
        {SDLK_BACKSPACE, KEY_BACKSPACE},
        {SDLK_TAB, KEY_TAB},
        {SDLK_RETURN, KEY_RETURN},
        {SDLK_KP_ENTER, KEY_RETURN},
        {SDLK_ESCAPE, KEY_ESCAPE},
        {SDLK_DELETE, KEY_DELETE},
        {SDLK_PAGEUP, KEY_PAGE_UP},
        {SDLK_PAGEDOWN, KEY_PAGE_DOWN},
        {SDLK_HOME, KEY_HOME},
        {SDLK_END, KEY_END},
        {SDLK_UP, KEY_UP},
        {SDLK_DOWN, KEY_DOWN},
        {SDLK_LEFT, KEY_LEFT},
        {SDLK_RIGHT, KEY_RIGHT},
    };
    if (key >= SDLK_F1 && key <= SDLK_F12) {
        return KEY_F1 + (key - SDLK_F1);
    }
    if (key >= SDLK_F13 && key <= SDLK_F15) {
        return KEY_F15 - (SDLK_F15 - key);
    }
    for (const auto& [sdl_key, code] : SPECIAL_KEYS) {
        if (key == sdl_key) {
            return code;
        }
    }
    return NO_KEY;
}

int32_t key_code(const SDL_Keysym& key) {
    if ((key.mod & KMOD_CTRL) != 0 && (key.mod & KMOD_ALT) == 0 && key.sym >= SDLK_a && key.sym <= SDLK_z) {
        return key.sym - SDLK_a + 1;
    }
    const int32_t keypad_code = (key.mod & KMOD_NUM) == 0 ? unlocked_keypad_code(key.sym) : NO_KEY;
    if (keypad_code == NO_KEY) {
        return special_key_code(key.sym);
    }
    // Some keyboards type the digit as well.
    SDL_Event digit;
    take_next_if(SDL_TEXTINPUT, digit);
    return keypad_code;
}

void handle_key_down(const SDL_Keysym& key) {
    pending.key_mod = modifier_bits(key.mod);
    const int32_t code = key_code(key);
    if (code == PASTE_KEY) {
        paste();
    } else if (code != NO_KEY) {
        record(system_event_type_t::KEY, code);
    }
}

void handle_motion(SDL_Event event) {
    while (take_next_if(SDL_MOUSEMOTION, event)) {
        // Of several moves in a row only the last one matters.
    }
    pointer = {event.motion.x, event.motion.y};
    record(system_event_type_t::MOVE, SYSTEM_POINTER_MOVED);
}

void handle_button(const SDL_MouseButtonEvent& event) {
    if (event.button != SDL_BUTTON_LEFT && event.button != SDL_BUTTON_RIGHT) {
        return;
    }
    const bool left = event.button == SDL_BUTTON_LEFT;
    const int32_t bit = left ? MOUSE_LEFT : MOUSE_RIGHT;
    pointer = {event.x, event.y};
    if (event.type == SDL_MOUSEBUTTONDOWN) {
        pending.mb |= bit;
        record(system_event_type_t::BUTTON, left ? SYSTEM_LEFT_DOWN : SYSTEM_RIGHT_DOWN);
    } else {
        pending.mb &= ~bit;
        record(system_event_type_t::BUTTON, left ? SYSTEM_LEFT_UP : SYSTEM_RIGHT_UP);
    }
}

void handle_window(const SDL_WindowEvent& event) {
    switch (event.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        sdl_layer::invalidate_window();
        record(system_event_type_t::SYSTEM, SYSTEM_RESIZE);
        pending.mx = event.data1 + 1;
        pending.my = event.data2 > 1 ? event.data2 : COLLAPSED_WINDOW_HEIGHT;
        break;
    case SDL_WINDOWEVENT_EXPOSED:
        sdl_layer::invalidate_window();
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_FOCUS_LOST:
        sdl_layer::focus_changed(event.event == SDL_WINDOWEVENT_FOCUS_GAINED);
        break;
    default:
        break;
    }
}

void handle(const SDL_Event& event) {
    switch (event.type) {
    case SDL_MOUSEMOTION:
        handle_motion(event);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        handle_button(event.button);
        break;
    case SDL_MOUSEWHEEL:
        if (event.wheel.y != 0) {
            record(system_event_type_t::BUTTON, event.wheel.y > 0 ? SYSTEM_WHEEL_UP : SYSTEM_WHEEL_DOWN);
        }
        break;
    case SDL_KEYDOWN:
        handle_key_down(event.key.keysym);
        break;
    case SDL_KEYUP:
        pending.key_mod = modifier_bits(event.key.keysym.mod);
        break;
    case SDL_TEXTINPUT:
        queue_text(event.text.text);
        break;
    case SDL_WINDOWEVENT:
        handle_window(event.window);
        break;
    case SDL_QUIT:
        record(system_event_type_t::SYSTEM, SYSTEM_QUIT);
        break;
    default:
        break;
    }
}

/// Waits for the next queued input, when asked to, but not beyond a quit request.
bool take_event(SDL_Event& event, bool wait) {
    if (!wait) {
        return SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1;
    }
    while (!has_quit_request()) {
        if (SDL_WaitEventTimeout(&event, QUIT_CHECK_MS) == 1) {
            return true;
        }
    }
    return false;
}

} // namespace

void sdl_layer::catch_quit_signals(bool on) {
    struct sigaction action {};
    action.sa_handler = on ? request_quit : SIG_DFL;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (const int signal_number : QUIT_SIGNALS) {
        sigaction(signal_number, &action, nullptr);
    }
    quit_request_ms = NO_QUIT_REQUEST;
}

const system_event_t& dr_pending_event() {
    return pending;
}

void dr_clear_event() {
    record(system_event_type_t::NONE, 0);
}

void dr_pump_messages(bool wait) {
    if (sdl_layer::window() == nullptr) {
        return;
    }
    SDL_PumpEvents();
    while (!is_pending()) {
        if (take_quit_request()) {
            record(system_event_type_t::SYSTEM, SYSTEM_QUIT);
        } else if (!typed.empty()) {
            record(system_event_type_t::KEY, typed.front());
            typed.pop_front();
        } else if (SDL_Event event; take_event(event, wait)) {
            handle(event);
        } else if (!has_quit_request()) {
            break;
        }
    }
}

void dr_poll_events() {
    dr_pump_messages(false);
}

void dr_wait_events() {
    dr_pump_messages(true);
}

int32_t dr_key_modifiers() {
    return modifier_bits(SDL_GetModState());
}

int dr_pointer_x() {
    return pointer.x;
}

int dr_pointer_y() {
    return pointer.y;
}

void dr_move_pointer(int x, int y) {
    // Moves that are still queued start from the old place and would count twice.
    SDL_FlushEvent(SDL_MOUSEMOTION);
    SDL_WarpMouseInWindow(sdl_layer::window(), x, y);
    pointer = {x, y};
}
