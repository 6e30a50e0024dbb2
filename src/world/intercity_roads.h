#pragma once

#include <cstdint>

class karte_t;
class progress_bar_t;

/// Links the new towns, those from index `first_new_city` on, with each other and with the old ones: first by the
/// shortest roads that reach them all, then by shortcuts where no road leads yet. Advances `progress` by `parts`.
void build_intercity_roads(karte_t& welt, uint32_t first_new_city, progress_bar_t& progress, int64_t parts);
