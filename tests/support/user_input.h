#pragma once

// The user's hands. Input is queued with the system layer, just as a real mouse and keyboard would.

#include <string_view>

#include "display/events.h"

namespace user_input {

/// The screen position of a point below the title bar of the window on top.
koord in_window(int x, int y);

void move_to(koord pos);
/// At the place of the last move.
void press(mouse_button_t button = MOUSE_LEFT);
void release(mouse_button_t button = MOUSE_LEFT);
void turn_wheel(bool up);
void type(std::string_view text);
/// `key` and `modifiers` are SDL's.
void hit_key(int key, int modifiers = 0);
/// Held so long that the system repeats the key so many times.
void hold_key(int key, int repeats, int modifiers = 0);
void resize_window(int width, int height);

/// Hands all queued input to the windows; true when they took the last event.
bool dispatch();

// These queue their input and dispatch it.
bool click(koord pos, mouse_button_t button = MOUSE_LEFT);
void drag(koord from, koord to);

} // namespace user_input
