#pragma once

// The strip above the status bar through which news run. `ticker_add_message` is declared in gui/windows.h.

#include "foundation/dataobj/koord.h"
#include "gui/windows.h"

inline constexpr int TICKER_HEIGHT = 16;

/// Moves the texts on by one frame.
void ticker_draw();
/// Paints the whole strip again, after the display has changed its size.
void ticker_redraw();
/// The place of the message drawn last.
koord ticker_get_pos();
bool ticker_is_empty();
