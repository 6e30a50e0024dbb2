/*
 * Keeps the kinds of tree and runs the life of each single tree, from rooting through seeding to
 * death. Kinds are registered into a list sorted by name, and alles_geladen then builds weighted
 * lists of their indexes for each climate. A tree stores only such an index, so a kind inserted
 * later would shift the meaning of those behind it: registration has to be finished before the
 * first tree exists. The age is derived from the birth month, and the image from age and season.
 * Saved games carry the name instead of the index, which may differ between pak sets.
 */
#include "map/dings/baum.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "besch/baum_besch.h"
#include "display/colors.h"
#include "foundation/dataobj/loadsave.h"
#include "foundation/dataobj/translator.h"
#include "foundation/tpl/weighted_vector_tpl.h"
#include "foundation/utils/log.h"
#include "foundation/utils/random.h"
#include "foundation/utils/text_buffer.h"
#include "world/krvworld.h"
#include "world/season.h"
#include "world/umgebung.h"

namespace {

// Ages, in months.
constexpr int32_t MONTHS_PER_GROWTH_STEP = 64;
// Eight growth steps of 64 months; DYING_AGE is eleven.
constexpr int32_t SEEDING_AGE = 512;
constexpr int32_t DYING_AGE = 704;
// Exclusive, so planted trees are 0 to 399 months old and still have their seeding ahead.
constexpr uint32_t PLANTED_AGE_LIMIT = 400;
// At 300 months the step is 300 / 64 = 4, which shows stage 3; stage 4 begins at step 9, with 576
// months.
constexpr std::array<uint8_t, 12> STAGE_OF_GROWTH_STEP{0, 1, 2, 3, 3, 3, 3, 3, 3, 4, 4, 4};

/// As many as a tree's index field can tell apart.
constexpr size_t MAX_SPECIES = 512;
// An age of 100 months is saved as 100 * 262144 = 26214400. The 32-bit field has room for ages
// below 8192 months.
constexpr int SAVED_AGE_SHIFT = 18;

/// The image of a tree under snow follows those of the four seasons.
constexpr int SNOW_IMAGE = SEASON_COUNT;

/// Sorted by name.
std::vector<const baum_besch_t*> species;
// Holds indexes into `species`, so it is out of date after a new registration until alles_geladen
// runs again.
std::array<weighted_vector_tpl<uint16_t>, CLIMATE_COUNT> species_of_climate;

// Finds the first kind whose name is not smaller. That is the kind itself if it is known, and
// otherwise the place to insert it.
auto place_among_species(std::string_view name) {
    return std::ranges::lower_bound(species, name, {},
                                    [](const baum_besch_t* besch) { return std::string_view(besch->get_name()); });
}

uint16_t index_of(std::string_view name) {
    const auto place = place_among_species(name);
    // The search also ends somewhere for unknown names, hence the comparison.
    const bool is_known = place != species.end() && (*place)->get_name() == name;
    return is_known ? static_cast<uint16_t>(place - species.begin()) : baum_t::NO_TREE;
}

int random_around_zero(int range) {
    // A range of 5 gives -2 to 2; an even range such as 30 leans to the negative side, -15 to 14.
    return static_cast<int>(random_below(range)) - range / 2;
}

} // namespace

bool baum_t::register_besch(const baum_besch_t* besch) {
    if (const uint16_t index = index_of(besch->get_name()); index != NO_TREE) {
        dbg->warning("baum_t::register_besch()", "Object %s was overlaid by addon!", besch->get_name());
        // Replacing in place keeps the index, and the order too, as the name is the same.
        species[index] = besch;
    } else if (species.size() == MAX_SPECIES) {
        dbg->warning("baum_t::register_besch()", "Too many kinds of tree, %s is ignored", besch->get_name());
    } else {
        species.insert(place_among_species(besch->get_name()), besch);
    }
    return true;
}

bool baum_t::alles_geladen() {
    for (int climate = 0; climate < CLIMATE_COUNT; ++climate) {
        weighted_vector_tpl<uint16_t>& list = species_of_climate[climate];
        // Starting afresh keeps a second call from entering kinds twice.
        list.clear();
        for (uint16_t index = 0; index < species.size(); ++index) {
            if (species[index]->is_allowed_climate(static_cast<climate_t>(climate))) {
                list.append(index, species[index]->get_distribution_weight(), list.DEFAULT_GROWTH);
            }
        }
    }
    return true;
}

const std::vector<const baum_besch_t*>& baum_t::get_all_besch() {
    return species;
}

const baum_besch_t* baum_t::find_besch(const char* name) {
    const uint16_t index = index_of(name);
    return index != NO_TREE ? species[index] : nullptr;
}

bool baum_t::has_trees_for(climate_t climate) {
    // Asks for the weight rather than the number of entries, so a climate with nothing but
    // weightless kinds counts as bare.
    return species_of_climate.at(climate).get_total_weight() > 0;
}

uint16_t baum_t::random_tree_index(climate_t climate) {
    return has_trees_for(climate) ? species_of_climate[climate].pick_random() : NO_TREE;
}

const baum_besch_t* baum_t::random_tree_besch(climate_t climate) {
    const uint16_t index = random_tree_index(climate);
    return index != NO_TREE ? species[index] : nullptr;
}

baum_t::baum_t(karte_t* welt, koord3d pos, const baum_besch_t* besch)
    : baum_t(welt, pos, index_of(besch->get_name())) {}

baum_t::baum_t(karte_t* welt, koord3d pos, uint16_t index)
    : ding_t(welt, pos), birth_month(welt->get_absolute_month()), besch_index(index) {
    // Rejects NO_TREE, which index_of gives for a description that was never registered. Rooting
    // needs a valid kind to choose the image.
    KRV_ASSERT(index < species.size());
    take_root();
}

baum_t::baum_t(karte_t* welt, koord3d pos) : ding_t(welt, pos) {
    const uint16_t index = random_tree_index(welt->get_climate(pos.z));
    // Tested before the index goes into its nine-bit field, where NO_TREE would be cut to 511 and
    // look like a real kind.
    KRV_ASSERT(index != NO_TREE);
    besch_index = index;
    set_random_age();
    take_root();
}

baum_t::baum_t(karte_t* welt, loadsave_t& file) : ding_t(welt) {
    rdwr(file);
}

void baum_t::set_random_age() {
    birth_month = welt->get_absolute_month() - static_cast<int32_t>(random_below(PLANTED_AGE_LIMIT));
}

/// Picks a spot within the square; on a slope, one that lies on the ground.
void baum_t::take_root() {
    constexpr int FLAT_RANGE = 30;
    constexpr int SLOPE_RANGE = 16;
    constexpr int FRONT_CORNER_LIFT = 10;

    const grund_t* ground = get_ground();
    const slope_t slope = ground ? ground->get_slope() : SLOPE_FLAT;
    const int range = slope == SLOPE_FLAT ? FLAT_RANGE : SLOPE_RANGE;
    const int a = random_around_zero(range);
    const int b = random_around_zero(range);
    // With this corner raised, the roles of sum and difference are swapped and the tree is lifted.
    // For a = 4 and b = -2 the offsets are x = 2 and y = -10 + 3 = -7.
    if (slope & SLOPE_CORNER_SE) {
        set_xoff(a + b);
        set_yoff(-FRONT_CORNER_LIFT - (b - a) / 2);
    } else {
        set_xoff(b - a);
        set_yoff(slope == SLOPE_FLAT ? (a + b) / 2 : a + b);
    }
    calc_bild();
}

const baum_besch_t* baum_t::get_besch() const {
    // The bounds check also covers an empty list, where no index is valid.
    return besch_index < species.size() ? species[besch_index] : nullptr;
}

int32_t baum_t::get_age() const {
    return welt->get_absolute_month() - birth_month;
}

void baum_t::calc_bild() {
    constexpr int JULY = 6;
    const int seasons = get_besch()->get_season_count();
    // With fewer images than seasons, the second one, if present, serves as the snow image.
    if (seasons < SEASON_COUNT) {
        season = seasons > 1 && is_above_snowline() ? 1 : 0;
    } else if (is_above_snowline()) {
        // Only a set of exactly five images has one for snow; otherwise winter stands in.
        season = seasons == SNOW_IMAGE + 1 ? SNOW_IMAGE : WINTER;
    } else if (get_pos().z + 1 == welt->get_snowline() && welt->get_season() == SUMMER) {
        // Just below the snow there is no summer.
        season = welt->get_month() >= JULY ? AUTUMN : SPRING;
    } else {
        season = welt->get_season();
    }
}

image_id_t baum_t::image_of_stage(int stage) const {
    return species[besch_index]->get_image_nr(stage, season);
}

image_id_t baum_t::get_outline_image() const {
    // The clamp keeps ages beyond the last step on the final stage.
    const int step = std::clamp<int>(get_age() / MONTHS_PER_GROWTH_STEP, 0, STAGE_OF_GROWTH_STEP.size() - 1);
    return image_of_stage(STAGE_OF_GROWTH_STEP[step]);
}

image_id_t baum_t::get_image() const {
    if (!umgebung_t::hide_trees) {
        return get_outline_image();
    }
    // Hidden trees shrink to their smallest stage, or vanish if hidden things are to be
    // transparent.
    return umgebung_t::hide_transparent ? NO_IMAGE : image_of_stage(0);
}

uint16_t baum_t::get_outline_colour() const {
    return umgebung_t::hide_trees && umgebung_t::hide_transparent ? BLEND_25 | BLEND_OUTLINE | COLOR_BLACK : 0;
}

bool baum_t::check_season(int32_t month) {
    constexpr uint32_t MOST_SEEDLINGS = 3;
    refresh_image();
    const int32_t age = month - birth_month;
    // The test is for equality, so a tree seeds only if a pass falls in exactly this month. It
    // then drops one to three seeds.
    if (age == SEEDING_AGE) {
        for (uint32_t seedlings = 1 + random_below(MOST_SEEDLINGS); seedlings > 0; --seedlings) {
            spread_seed();
        }
        // Another season pass in this month must not find it at that age again.
        --birth_month;
    } else if (age >= DYING_AGE) {
        mark_image_dirty(get_outline_image());
        // False reports that the tree's life is over.
        return false;
    }
    return true;
}

void baum_t::spread_seed() const {
    constexpr int SPREAD = 5;
    const int dy = random_around_zero(SPREAD);
    const int dx = random_around_zero(SPREAD);
    grund_t* ground = welt->top_ground_at(get_pos().x + dx, get_pos().y + dy);
    // The limit counts all objects on the square, not only trees.
    if (ground && ground->is_natural() && ground->get_object_count() < forest_rules.max_no_of_trees_on_square &&
        get_besch()->is_allowed_climate(welt->get_climate(ground->get_height()))) {
        ground->add_object(new baum_t(welt, ground->get_pos(), static_cast<uint16_t>(besch_index)));
    }
}

void baum_t::cleanup(spieler_t* player) {
    // Without a player the removal is free.
    if (const money_t cost = welt->get_settings().cost_remove_tree; player && cost != 0) {
        charge(player, cost);
    }
    mark_image_dirty(get_outline_image());
}

void baum_t::info_text(text_buffer_t& buf) const {
    ding_t::info_text(buf);
    buf.printf("\n%s\n%d %s", translator::translate(get_besch()->get_name()), get_age(),
               translator::translate("Monate alt"));
}

void baum_t::zeige_info() {
    if (umgebung_t::tree_info) {
        ding_t::zeige_info();
    }
}

void baum_t::rdwr(loadsave_t& file) {
    xml_tag_t tag(file, "baum_t");
    ding_t::rdwr(file);
    int32_t scaled_age = get_age() << SAVED_AGE_SHIFT;
    // A tree being loaded has no kind yet, so its description is asked for only when saving.
    std::string name = file.is_saving() ? get_besch()->get_name() : "";
    file.rdwr_i32(scaled_age);
    file.rdwr_str(name, SAVED_NAME_SIZE);
    if (file.is_loading()) {
        birth_month = welt->get_absolute_month() - (scaled_age >> SAVED_AGE_SHIFT);
        const uint16_t index = index_of(name);
        // A kind missing from this pak set is replaced by a random one, whatever its climate.
        besch_index = index != NO_TREE ? index : random_below(static_cast<uint32_t>(species.size()));
    }
}
