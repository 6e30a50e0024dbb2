#pragma once

#include <string>

class karte_t;

/// The season and the date, in the format that the user has chosen.
std::string status_date_text(const karte_t& welt);
/// The cursor's position, the game's speed and whether the timeline is on.
std::string status_info_text(const karte_t& welt);

/// The bar along the bottom of the screen. `cash` is the active player's, in currency units.
void draw_status_bar(const karte_t& welt, double cash);
