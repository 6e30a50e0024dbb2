/*
 * Pushes a left Ctrl key-down when constructed and a key-up when destroyed, dispatching both at
 * once, so code between sees the modifier held; a copy would release it early, hence the deleted
 * copies.
 */
#pragma once

#include <SDL2/SDL.h>

#include "support/user_input.h"

/// Holds the Ctrl key down for the length of a scope.
class control_key_t {
public:
    control_key_t() { send(SDL_KEYDOWN, KMOD_LCTRL); }
    control_key_t(const control_key_t&) = delete;
    control_key_t& operator=(const control_key_t&) = delete;
    ~control_key_t() { send(SDL_KEYUP, KMOD_NONE); }

private:
    static void send(Uint32 type, Uint16 modifiers) {
        SDL_Event event{.type = type};
        event.key.keysym.sym = SDLK_LCTRL;
        event.key.keysym.mod = modifiers;
        SDL_PushEvent(&event);
        user_input::dispatch();
    }
};
