#pragma once

// The dialogs that the main program shows outside the game's own loop, each with a small event loop of its own.
// Closing the program's window ends any of them and sets the environment's quit flag.

class karte_t;

/// Sets `paths::pak_folder`, unless the program folder has no pak set.
void choose_pak_set();
void choose_language();

/// The world keeps running behind the banner.
void show_banner(karte_t& welt);

/// Shows the new-world and climate windows over the standing world, then does what the user has asked for.
void run_new_world_dialogs(karte_t& welt);
