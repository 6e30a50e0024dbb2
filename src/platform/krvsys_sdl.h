#pragma once

// What the files of the SDL system layer share among themselves.

#include <cstdint>

struct SDL_Window;

namespace sdl_layer {

/// Null while the display is closed.
SDL_Window* window();
/// The next flush shows the whole frame buffer.
void invalidate_window();
void focus_changed(bool gained);
/// While the window is open, SIGTERM, SIGINT and SIGHUP come as the request of its close box.
void catch_quit_signals(bool on);

/// Sounds a plain tone, if there is an audio device.
void play_tone(int hertz, int milliseconds);

/// Writes 5-6-5 pixels as an image file; false when that fails.
bool write_png(const char* file_name, const uint16_t* pixels, int width, int height);
bool write_bmp(const char* file_name, const uint16_t* pixels, int width, int height);

} // namespace sdl_layer
