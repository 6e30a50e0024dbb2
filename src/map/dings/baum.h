#pragma once

#include <cstdint>
#include <vector>

#include "foundation/utils/freelist.h"
#include "map/krvdings.h"

class baum_besch_t;

/// A tree: it ages month by month, seeds once and dies of old age. The class also keeps the tree descriptions and
/// plants the forests of a new world.
class baum_t final : public ding_t, public pooled_t {
public:
    /// How a new world is wooded, as read from "forestrules.tab".
    struct forest_rules_t {
        uint8_t forest_base_size = 36;
        uint8_t forest_map_size_divisor = 38;
        uint8_t forest_count_divisor = 16;
        uint8_t forest_boundary_blur = 6;
        uint8_t forest_boundary_thickness = 2;
        uint16_t forest_inverse_spare_tree_density = 5;
        uint8_t max_no_of_trees_on_square = 3;
        uint16_t tree_climates = 0;
        uint16_t no_tree_climates = 0;
    };

    static constexpr uint16_t NO_TREE = 0xFFFF;

    static forest_rules_t forest_rules;

    static bool register_besch(const baum_besch_t* besch);
    static bool alles_geladen();
    static void forestrules_init();

    /// Sorted by name; empty when the pak set has no trees.
    static const std::vector<const baum_besch_t*>& get_all_besch();
    static const baum_besch_t* find_besch(const char* name);
    static bool has_trees_for(climate_t climate);
    /// Drawn by weight; NO_TREE or null when nothing grows in that climate.
    static uint16_t random_tree_index(climate_t climate);
    static const baum_besch_t* random_tree_besch(climate_t climate);

    static bool plant_tree_on_coordinate(karte_t* welt, koord pos, const baum_besch_t* besch, bool check_climate,
                                         bool random_age);
    /// Plants up to `count` random trees while the square holds fewer than `most` objects; answers how many.
    static int plant_trees_on_square(karte_t* welt, koord pos, int most, int count);
    /// An ellipse that thins out towards its rim; answers the number of trees planted.
    static uint32_t create_forest(karte_t* welt, koord centre, koord size);
    /// Scatters single trees over the empty land; the higher `density`, the fewer.
    static void fill_trees(karte_t* welt, int density);
    static void distribute_trees(karte_t* welt);

    /// A seedling.
    baum_t(karte_t* welt, koord3d pos, const baum_besch_t* besch);
    baum_t(karte_t* welt, koord3d pos, uint16_t besch_index);
    /// A tree of random age and of a random kind; some kind must grow in the climate of `pos`.
    baum_t(karte_t* welt, koord3d pos);
    baum_t(karte_t* welt, loadsave_t& file);

    /// Null only for a tree loaded under a pak set without trees.
    const baum_besch_t* get_besch() const;
    /// In months.
    int32_t get_age() const;
    void spread_seed() const;

    void cleanup(spieler_t* player) override;
    const char* get_name() const override { return "Baum"; }
    typ get_typ() const override { return typ::TREE; }
    bool check_season(int32_t month) override;
    image_id_t get_image() const override;
    uint16_t get_outline_colour() const override;
    image_id_t get_outline_image() const override;
    void rdwr(loadsave_t& file) override;
    void info_text(text_buffer_t& buf) const override;
    void zeige_info() override;
    void calc_bild() override;

private:
    void take_root();
    void set_random_age();
    image_id_t image_of_stage(int stage) const;

    int32_t birth_month : 20 = 0;
    uint32_t besch_index : 9 = 0;
    uint32_t season : 3 = 0;
};

static_assert(sizeof(baum_t) <= 24, "trees are counted in millions");
