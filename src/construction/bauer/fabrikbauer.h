#pragma once

#include "foundation/dataobj/koord3d.h"
#include "foundation/types.h"

#include <cstdint>
#include <vector>

class fabrik_besch_t;
class fabrik_t;
class haus_besch_t;
class karte_t;
class spieler_t;
class ware_besch_t;

/// The registry of factory descriptions, and the builder of factories with the chains that supply them.
/// It also keeps factories apart, and scatters the attractions of a new map.
class fabrikbauer_t {
public:
    static constexpr uint32_t ALL_INPUTS = 10000;

    fabrikbauer_t() = delete;

    static bool register_besch(fabrik_besch_t* desc);

    /// A factory description goes by the name of its building.
    static const fabrik_besch_t* get_fabesch(const char* name);

    /// Every description, in the registry's order.
    static std::vector<const fabrik_besch_t*> get_descriptions();

    /// A random producer of the good that is available at `date` (0: any).
    static const fabrik_besch_t* finde_hersteller(uint16_t date, const ware_besch_t* good);
    static uint32_t count_producers(uint16_t date, const ware_besch_t* good);

    /// A random factory without outputs.
    static const fabrik_besch_t* get_random_consumer(bool power_plant, uint32_t climates, uint16_t date);

    /// Whether the factory and everything that could supply it have images for every rotation of the map.
    static bool can_chain_rotate(const fabrik_besch_t* desc);

    /// Recomputes which squares are too near to a factory for another one.
    static void build_spacing_map(const karte_t* welt);
    static void close_factory_area(const fabrik_t* factory, const karte_t* welt);
    static bool is_closed(koord pos);

    /// A random site for the building within `radius` of `center`; invalid when there is none.
    static koord3d find_random_site(karte_t* welt, koord center, int radius, koord size, bool on_water,
                                    const haus_besch_t* building, bool ignore_climates);

    /// Builds one factory. `supplied` is the position of the factory that it delivers to, or koord::invalid.
    static fabrik_t* build_factory(karte_t* welt, koord supplied, const fabrik_besch_t* desc, int rotation, koord3d pos,
                                   spieler_t* owner);

    /// Builds a factory and the suppliers of its first `max_inputs` inputs; answers how many factories that made.
    /// A city factory looks for its own site and reports it in `pos`.
    static int build_factory_with_chain(karte_t* welt, koord supplied, const fabrik_besch_t* desc, int rotation,
                                        koord3d& pos, spieler_t* owner, uint32_t max_inputs);

    /// Connects or builds suppliers for one input of a factory; answers how many factories it built.
    static int baue_hierarchie(karte_t* welt, uint32_t input, fabrik_t* factory, spieler_t* owner);

    static void distribute_attractions(karte_t* welt, int count);

    /// Completes the newest chain, or begins another; answers how many factories it built.
    static int increase_industry_density(karte_t* welt, bool announce);
};
