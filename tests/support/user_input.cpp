/*
 * Turns calls such as press() or type() into SDL events and pushes them into SDL's queue, where
 * they stay until dispatch() hands them to the windows. Button events take their place from the
 * last move_to(), so a move has to come before a press. click() and drag() queue a whole gesture
 * first and dispatch it in one go.
 */
#include "support/user_input.h"

#include <SDL2/SDL.h>

#include "gui/krvwin.h"

namespace {

// Kept here because a button event carries its own coordinates.
koord pointer;

void queue_button(Uint32 type, mouse_button_t button) {
    SDL_Event event{.type = type};
    // Any button other than the left one is sent as the right one.
    event.button.button = button == MOUSE_LEFT ? SDL_BUTTON_LEFT : SDL_BUTTON_RIGHT;
    event.button.x = pointer.x;
    event.button.y = pointer.y;
    SDL_PushEvent(&event);
}

} // namespace

koord user_input::in_window(int x, int y) {
    return {window_pos_x(top_window()) + x, window_pos_y(top_window()) + TITLE_BAR_HEIGHT + y};
}

void user_input::move_to(koord pos) {
    pointer = pos;
    SDL_Event event{.type = SDL_MOUSEMOTION};
    event.motion.x = pos.x;
    event.motion.y = pos.y;
    SDL_PushEvent(&event);
}

void user_input::press(mouse_button_t button) {
    queue_button(SDL_MOUSEBUTTONDOWN, button);
}

void user_input::release(mouse_button_t button) {
    queue_button(SDL_MOUSEBUTTONUP, button);
}

void user_input::turn_wheel(bool up) {
    SDL_Event event{.type = SDL_MOUSEWHEEL};
    event.wheel.y = up ? 1 : -1;
    SDL_PushEvent(&event);
}

void user_input::type(std::string_view text) {
    SDL_Event event{};
    // Clears the whole text buffer, because copy() writes no terminating zero. This also wipes the
    // type, which is therefore set afterwards.
    event.text = {};
    event.type = SDL_TEXTINPUT;
    // One byte is left for the terminator; longer text is cut there.
    text.copy(event.text.text, sizeof(event.text.text) - 1);
    SDL_PushEvent(&event);
}

void user_input::hit_key(int key, int modifiers) {
    hold_key(key, 0, modifiers);
}

void user_input::hold_key(int key, int repeats, int modifiers) {
    SDL_Event event{.type = SDL_KEYDOWN};
    event.key.keysym.sym = key;
    event.key.keysym.mod = static_cast<Uint16>(modifiers);
    SDL_PushEvent(&event);
    // The first key-down is a fresh press and the later ones are marked as repeats: three repeats
    // give four key-downs and one key-up.
    event.key.repeat = 1;
    for (int i = 0; i < repeats; ++i) {
        SDL_PushEvent(&event);
    }
    event.type = SDL_KEYUP;
    event.key.repeat = 0;
    event.key.keysym.mod = 0;
    SDL_PushEvent(&event);
}

void user_input::resize_window(int width, int height) {
    SDL_Event event{.type = SDL_WINDOWEVENT};
    event.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    event.window.data1 = width;
    event.window.data2 = height;
    SDL_PushEvent(&event);
}

bool user_input::dispatch() {
    bool taken = false;
    ui_event_t ev;
    for (poll_window_event(&ev); ev.kind != EV_NONE; poll_window_event(&ev)) {
        // Each event overwrites the result, so for a click the answer is that of the button's
        // release. With an empty queue it stays false.
        taken = dispatch_window_event(&ev);
    }
    return taken;
}

bool user_input::click(koord pos, mouse_button_t button) {
    move_to(pos);
    press(button);
    release(button);
    return dispatch();
}

void user_input::drag(koord from, koord to) {
    move_to(from);
    press();
    move_to(to);
    release();
    dispatch();
}
