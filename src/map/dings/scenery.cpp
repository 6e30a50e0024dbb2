/*
 * Holds the descriptions of ground objects and works out which image column fits the time of year.
 * Descriptions are added one by one, and finish then numbers them; lookups by index and random
 * picks see nothing before that. Objects keep only the index while the game runs, whereas saved
 * games carry the name, because the numbering depends on the set loaded.
 */
#include "map/dings/scenery.h"

#include "besch/groundobj_besch.h"
#include "foundation/dataobj/loadsave.h"
#include "foundation/dataobj/translator.h"
#include "foundation/utils/krvstring.h"
#include "foundation/utils/log.h"
#include "foundation/utils/random.h"
#include "foundation/utils/text_buffer.h"
#include "world/krvworld.h"
#include "world/season.h"

void scenery_registry_t::add(groundobj_besch_t* besch, const char* who) {
    // A later description with the same name replaces the earlier one, so finish numbers only the
    // survivor.
    if (by_name.remove(besch->get_name())) {
        dbg->warning(who, "Object %s was overlaid by addon!", besch->get_name());
    }
    by_name.put(besch->get_name(), besch);
}

void scenery_registry_t::finish() {
    // Starting from empty allows a second run after more descriptions were added.
    all.clear();
    for (const auto& [name, besch] : by_name) {
        besch->set_index(static_cast<uint16_t>(all.size()));
        all.push_back(besch);
    }
}

uint16_t scenery_registry_t::index_of(const groundobj_besch_t* besch) const {
    // Fails for a description that was overlaid, or that belongs to the other registry.
    KRV_ASSERT(at(besch->get_index()) == besch);
    return besch->get_index();
}

const groundobj_besch_t* scenery_registry_t::pick_random(climate_t climate, bool needs_all_slopes) const {
    const auto fits = [&](const groundobj_besch_t* besch) {
        return besch->is_allowed_climate(climate) && (!needs_all_slopes || has_image_for_every_slope(*besch));
    };
    uint32_t total = 0;
    for (const groundobj_besch_t* besch : all) {
        total += fits(besch) ? besch->get_distribution_weight() : 0;
    }
    // Nothing fits the climate, or all that fits has weight 0, so there is no range to draw from.
    if (total == 0) {
        return nullptr;
    }

    const uint32_t drawn = random_below(total);
    uint32_t sum = 0;
    for (const groundobj_besch_t* besch : all) {
        if (fits(besch) && (sum += besch->get_distribution_weight()) >= drawn) {
            return besch;
        }
    }
    return nullptr;
}

void scenery_registry_t::rdwr(loadsave_t& file, uint16_t& index) const {
    std::string name = file.is_saving() ? at(index)->get_name() : "";
    file.rdwr_str(name, ding_t::SAVED_NAME_SIZE);
    if (file.is_loading()) {
        const groundobj_besch_t* besch = by_name.get(name.c_str());
        index = besch ? index_of(besch) : static_cast<uint16_t>(random_below(static_cast<uint32_t>(all.size())));
    }
}

int eighth_of_year(const karte_t& welt) {
    constexpr int EIGHTH_BITS = 3;
    constexpr int EIGHTHS = 1 << EIGHTH_BITS;
    const int of_month = static_cast<int>((welt.get_ticks() >> (welt.get_bits_per_month() - EIGHTH_BITS)) % EIGHTHS);
    // In the fourth month, counted as 3, and its sixth eighth, counted as 5, this gives 5 + 24 + 1
    // = 30. The year's last eighth gives 7 + 88 + 1 = 96.
    return of_month + EIGHTHS * (welt.get_absolute_month() % MONTHS_PER_YEAR) + 1;
}

bool has_image_for_every_slope(const groundobj_besch_t& besch) {
    // Slopes count from 0, flat, so a full set has one row more than the highest slope value.
    return besch.get_row_count() == SLOPE_ALL_RAISED + 1;
}

int scenery_season(const karte_t& welt, const groundobj_besch_t& besch, bool is_in_snow) {
    const int snowless_seasons = besch.get_season_count() - 1;
    if (snowless_seasons <= 0) {
        return 0;
    }
    if (is_in_snow) {
        // The last column, as the snowless ones count from 0.
        return snowless_seasons;
    }
    // With two snowless columns the second is for autumn only, instead of half the year.
    if (snowless_seasons == 2) {
        return welt.get_season() == AUTUMN ? 1 : 0;
    }
    // With four snowless columns, eighths 1 to 24 give column 0 and 25 to 48 column 1. Without the
    // -1, eighth 96 would give 4, the snow column.
    return (eighth_of_year(welt) * snowless_seasons - 1) / EIGHTHS_PER_YEAR;
}

void append_scenery_info(text_buffer_t& buf, const groundobj_besch_t& besch) {
    buf.printf("\n%s", translator::translate(besch.get_name()));
    if (const char* author = besch.get_author(); author && *author) {
        buf.append("\n" + translator::format("Constructed by %s", author));
    }
    buf.printf("\n%s", translator::translate("cost for removal"));
    buf.append(cents_to_text(besch.get_price()));
}
