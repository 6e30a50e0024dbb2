#pragma once

// The real game without a window: the starter set, a private user folder, the test clock and a fixed seed.
// Nothing here needs the test framework, so the benchmarks use it too.

#include <chrono>
#include <functional>

#include "foundation/dataobj/loadsave.h"
#include "support/scratch_folder.h"
#include "world/krvworld.h"

class running_game_t;

using namespace std::chrono_literals;

/// Call it before the game boots, to run it from another folder than the one that the build has made.
void use_program_folder(const std::string& folder);

/// The owner of the world and its view.
running_game_t& the_game();

/// The one world of the process. The first call boots the game; the world has no map until one is made.
karte_t& the_world();

/// The game's user folder, which goes with the process.
const scratch_folder_t& user_folder();

/// Closes all windows and puts the options, the screen, the pointer and the user's saved files back to those of a
/// first start. The map stays.
void reset_game();

// ---- Making worlds. Each starts unpaused, from the same random seed, and posts its news to the mailbox only.

/// A map with nothing on it: no towns, factories, attractions or rivers, and no timeline.
einstellungen_t empty_map_settings(int width, int height);

/// Generated terrain with all that the settings ask for, and with trees, rocks and animals.
void new_world(einstellungen_t settings);

/// The height of a flat world's plain. Two squares of shore lie around it.
inline constexpr int FLAT_HEIGHT = 0;

/// A bare plain with all that the settings ask for, but without trees, rocks and animals.
void new_flat_world(einstellungen_t settings);
void new_flat_world(int width, int height);

// ---- Letting time pass, in the frames and steps of normal speed. Nothing is drawn.

void run_for(std::chrono::milliseconds duration);
/// Looks after every frame; false when `done` has not come true within `limit` of game time.
bool run_until(const std::function<bool()>& done, std::chrono::milliseconds limit);
/// Runs until so many months have turned. A small `bits_per_month` in the settings makes that quick.
void run_months(int count);

/// Draws the world and the windows into the frame buffer.
void draw_frame();

/// Saves the game and loads it again, which closes the windows and leaves no pointer or handle into the world valid.
bool save_and_reload(loadsave_t::mode_t mode = loadsave_t::ZIPPED);
