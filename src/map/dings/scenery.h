#pragma once

#include <cstdint>
#include <vector>

#include "foundation/tpl/hashmap_tpl.h"
#include "foundation/types.h"

// What static and moving ground objects have in common.

class groundobj_besch_t;
class karte_t;
class loadsave_t;
class text_buffer_t;

/// The descriptions of one of the two kinds. Objects refer to theirs by its index, which follows the order of the
/// name table's buckets.
class scenery_registry_t {
public:
    void add(groundobj_besch_t* besch, const char* who);
    /// Numbers the descriptions once all are known.
    void finish();

    /// Null when there are no descriptions at all.
    const groundobj_besch_t* at(uint16_t index) const { return index < all.size() ? all[index] : nullptr; }
    uint16_t index_of(const groundobj_besch_t* besch) const;
    const groundobj_besch_t* pick_random(climate_t climate, bool needs_all_slopes) const;
    /// Saves the description's name. A name that is not registered loads as a random description.
    void rdwr(loadsave_t& file, uint16_t& index) const;

private:
    string_hashmap_tpl<groundobj_besch_t*> by_name;
    std::vector<const groundobj_besch_t*> all;
};

/// Fields and scenery change their look by the eighth of a month.
inline constexpr int EIGHTHS_PER_YEAR = 8 * MONTHS_PER_YEAR;

/// From 1 to EIGHTHS_PER_YEAR.
int eighth_of_year(const karte_t& welt);

bool has_image_for_every_slope(const groundobj_besch_t& besch);
/// The image column: the seasons take turns over the year, and the last one is for snow.
int scenery_season(const karte_t& welt, const groundobj_besch_t& besch, bool is_in_snow);
void append_scenery_info(text_buffer_t& buf, const groundobj_besch_t& besch);
