// Planting trees: singly, as forests, and all over a new world.

#include <algorithm>
#include <cmath>

#include "besch/baum_besch.h"
#include "besch/groundobj_besch.h"
#include "foundation/dataobj/tabfile.h"
#include "foundation/utils/log.h"
#include "foundation/utils/paths.h"
#include "foundation/utils/random.h"
#include "map/dings/baum.h"
#include "map/dings/groundobj.h"
#include "world/krvworld.h"

namespace {

/// Whether the surface leaves room for a tree. Its lowest object decides.
bool can_plant_on(const grund_t* ground) {
    // Callers pass the result of a ground lookup directly and rely on this null check.
    if (!ground || !ground->is_natural()) {
        return false;
    }
    // Objects above the first are not looked at, so a tree at the bottom admits more trees
    // whatever stands over it.
    const ding_t* first = ground->object_at(0);
    if (!first) {
        return true;
    }
    switch (first->get_typ()) {
    case ding_t::typ::TREE:
    case ding_t::typ::CURSOR:
    case ding_t::typ::OLD_CLOUD:
    case ding_t::typ::POWER_LINE:
    case ding_t::typ::LABEL:
    case ding_t::typ::AIRCRAFT:
        return true;
    case ding_t::typ::GROUND_OBJECT:
        // Ground objects decide for themselves through their description.
        return static_cast<const groundobj_t*>(first)->get_besch()->is_trees_on_top();
    default:
        return false;
    }
}

int64_t whole_root(int64_t value) {
    // Cuts off the fraction: 200 gives 14.
    return static_cast<int64_t>(std::sqrt(static_cast<double>(value)));
}

/// How many trees grow at `offset` from the centre of a forest of that size.
int draw_tree_count(koord offset, koord size, int most) {
    // In a forest of 20 by 20, the offset (5,0) has distance 100 and vigour 6400 / 101 = 63, so
    // with `most` at 3 all three attempts succeed. At (8,0) the vigour is 39, which leaves one
    // attempt with a chance of one in ten. At (9,0) it is 35 and nothing grows.
    constexpr int64_t VIGOUR_SCALE = 8;
    constexpr int64_t RIM_VIGOUR = 38;
    constexpr int64_t VIGOUR_PER_TREE = 2;
    constexpr uint32_t VIGOUR_SCATTER = 10;

    const auto squared = [](int64_t value) { return value * value; };
    // Each offset is scaled by the other side of the forest, which makes lines of equal distance
    // ellipses of its proportions.
    const int64_t distance = whole_root(squared(offset.x * size.y) + squared(offset.y * size.x));
    // Adding one avoids a division by zero at the centre.
    const int64_t vigour = VIGOUR_SCALE * (squared(size.x) + squared(size.y)) / (distance + 1);
    // Leaves out attempts that could not succeed even with the lowest draw, so no random numbers
    // are spent on them. Beyond the rim the result can be negative, and the loop does not run.
    const int64_t attempts = std::min<int64_t>(most, (vigour - RIM_VIGOUR + 1) / VIGOUR_PER_TREE);
    int count = 0;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        // Each further tree needs two more points of vigour than the one before.
        count += RIM_VIGOUR + VIGOUR_PER_TREE * attempt + random_below(VIGOUR_SCATTER) < vigour ? 1 : 0;
    }
    return count;
}

} // namespace

// Holds the defaults from the class until forestrules_init has run.
baum_t::forest_rules_t baum_t::forest_rules;

void baum_t::forestrules_init() {
    tab_reader_t reader;
    // The pak set's own rules come first and the program's serve as a fallback. With neither, the
    // defaults stay in force.
    if (!reader.open(paths::pak_dir() + "forestrules.tab") &&
        !reader.open(paths::program_dir + "config/forestrules.tab")) {
        dbg->warning("baum_t::forestrules_init()", "Can't read forestrules.tab");
        return;
    }
    tab_record_t record;
    reader.read(record);

    const auto read = [&record]<class T>(const char* key, T& rule) {
        // The present value is passed as the default, so a key missing from the file leaves its
        // rule alone.
        rule = static_cast<T>(record.get_int(key, rule));
    };
    // distribute_trees divides by these rules, so a zero is refused and the old value kept. The
    // test comes after the cut to eight bits, which also catches 256.
    const auto read_divisor = [&read](const char* key, uint8_t& rule) {
        uint8_t value = rule;
        read(key, value);
        rule = value != 0 ? value : rule;
    };
    read("forest_base_size", forest_rules.forest_base_size);
    read_divisor("forest_map_size_divisor", forest_rules.forest_map_size_divisor);
    read_divisor("forest_count_divisor", forest_rules.forest_count_divisor);
    read("forest_boundary_blur", forest_rules.forest_boundary_blur);
    read("forest_boundary_thickness", forest_rules.forest_boundary_thickness);
    read("forest_inverse_spare_tree_density", forest_rules.forest_inverse_spare_tree_density);
    read("max_no_of_trees_on_square", forest_rules.max_no_of_trees_on_square);
    read("tree_climates", forest_rules.tree_climates);
    read("no_tree_climates", forest_rules.no_tree_climates);
    // A square cannot be asked to hold more trees than its object list has room for.
    forest_rules.max_no_of_trees_on_square = std::min(forest_rules.max_no_of_trees_on_square, dingliste_t::MAX_OBJECTS);
}

bool baum_t::plant_tree_on_coordinate(karte_t* welt, koord pos, const baum_besch_t* besch, bool check_climate,
                                      bool random_age) {
    constexpr int MOST_OBJECTS = 10;
    grund_t* ground = welt->top_ground_at(pos);
    // The order matters: can_plant_on rejects a null ground before its objects are counted.
    if (!besch || !can_plant_on(ground) || ground->get_object_count() >= MOST_OBJECTS) {
        return false;
    }
    if (check_climate && !besch->is_allowed_climate(welt->get_climate(ground->get_height()))) {
        return false;
    }
    auto* tree = new baum_t(welt, ground->get_pos(), besch);
    if (random_age) {
        // The image needs no update after this, since the growth stage is worked out from the age
        // whenever the image is asked for.
        tree->set_random_age();
    }
    return ground->add_object(tree);
}

int baum_t::plant_trees_on_square(karte_t* welt, koord pos, int most, int count) {
    grund_t* ground = welt->top_ground_at(pos);
    // The climate must be checked first, because the constructor used below asserts that some kind
    // grows there.
    if (!can_plant_on(ground) || !has_trees_for(welt->get_climate(ground->get_height()))) {
        return 0;
    }
    // With `most` at 3, two objects present and a count of 2, one tree is planted. A square that
    // is already fuller gives 0. The count must not be negative, as the clamp needs its bounds in
    // order.
    const int planted = std::clamp(most - ground->get_object_count(), 0, count);
    for (int i = 0; i < planted; ++i) {
        ground->add_object(new baum_t(welt, ground->get_pos()));
    }
    return planted;
}

uint32_t baum_t::create_forest(karte_t* welt, koord centre, koord size) {
    if (get_all_besch().empty()) {
        return 0;
    }
    const int most = forest_rules.max_no_of_trees_on_square;
    uint32_t planted = 0;
    for (int x = 0; x < size.x; ++x) {
        for (int y = 0; y < size.y; ++y) {
            // Moves the rectangle so that its middle lies on the centre: a side of 20 runs from
            // -10 to 9.
            const koord offset = koord(x, y) - size / 2;
            // The number is drawn before the ground is looked at, so it does not depend on what
            // stands there.
            if (const int count = draw_tree_count(offset, size, most); count > 0) {
                planted += plant_trees_on_square(welt, centre + offset, most, count);
            }
        }
    }
    return planted;
}

void baum_t::fill_trees(karte_t* welt, int density) {
    constexpr uint32_t SPARE_TREE_CHANCE = 100;
    if (get_all_besch().empty()) {
        return;
    }
    // The chance for a square is 100 in `odds`: a product of 400 gives one tree on every fourth
    // square on average, and up to 100 every draw succeeds.
    const uint32_t odds = static_cast<uint32_t>(density) * forest_rules.forest_inverse_spare_tree_density;
    for (int y = 0; y < welt->get_height(); ++y) {
        for (int x = 0; x < welt->get_width(); ++x) {
            const grund_t* ground = welt->top_ground_at(x, y);
            const climate_bits_t climate = climate_bit(welt->get_climate(ground->get_height()));
            // Being tested first, no_tree_climates wins over tree_climates when a climate is in
            // both.
            if (ground->get_object_count() > 0 || ground->get_typ() != grund_t::typ::PLAIN ||
                (climate & forest_rules.no_tree_climates)) {
                continue;
            }
            // Squares in a tree climate skip the draw altogether.
            if ((climate & forest_rules.tree_climates) || random_below(odds) < SPARE_TREE_CHANCE) {
                plant_trees_on_square(welt, koord(x, y), 1, 1);
            }
        }
    }
}

void baum_t::distribute_trees(karte_t* welt) {
    constexpr int SMALLEST_WOODED_MAP = 128;
    constexpr int SPARE_TREE_DENSITY = 3;

    const int side = welt->get_larger_side();
    // A side of 512 gives 2 * 36 + 13 = 85 with the default rules. Below 128 the root is 0 and
    // only the second term counts.
    const int size = static_cast<int>(whole_root(side / SMALLEST_WOODED_MAP)) * forest_rules.forest_base_size +
                     side / forest_rules.forest_map_size_divisor;
    // Counted in eight bits, like the rules themselves.
    const auto forests = static_cast<uint8_t>(side / forest_rules.forest_count_divisor);
    // Each side of a forest is one or two times the basic size, drawn separately, so 85 may become
    // 170 by 85.
    for (int forest = 0; forest < forests; ++forest) {
        // The order of the draws is part of what a map number means.
        const int size_y = (1 + static_cast<int>(random_below(2))) * size;
        const int size_x = (1 + static_cast<int>(random_below(2))) * size;
        const int y = static_cast<int>(random_below(welt->get_height()));
        const int x = static_cast<int>(random_below(welt->get_width()));
        create_forest(welt, koord(x, y), koord(size_x, size_y));
    }
    // Must follow the forests, because it plants only on squares that are still empty.
    fill_trees(welt, SPARE_TREE_DENSITY);
}
