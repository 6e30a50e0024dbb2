#pragma once

/// A small world with some of everything that a saved game can hold: a town, industry, power lines, bridges, a tunnel,
/// signs, lines, waiting passengers, a convoy of every waytype under way, and both computer players.
/// The view is zoomed out far enough to show it all.
void new_busy_world();
