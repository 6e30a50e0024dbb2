#pragma once

// A program folder of the test's own, whose files can be replaced, and a little play to use what was loaded from it.

#include <string>
#include <string_view>
#include <vector>

#include "support/bad_input_round.h"
#include "support/headless_game.h"

/// Makes the copy, and has the game run from it once it boots.
void copy_game();
void copy_and_boot_game();

// Names are relative to the program folder.

std::string original_file(std::string_view name);
/// The names of a folder's files with that extension.
std::vector<std::string> original_files(const std::string& folder, std::string_view extension);
/// Gives the full path.
std::string replace_file(std::string_view name, std::string_view bytes);

/// Towns, factories, a river and an attraction on a small map.
einstellungen_t small_world_settings();
/// Lets the world run into a new month, and draws it.
void play_a_little();
/// Opens and draws every toolbar.
void show_toolbars();
