#pragma once

#include "besch/haus_besch.h"
#include "foundation/dataobj/koord3d.h"
#include "foundation/handles.h"
#include "foundation/types.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

class fabrik_t;
class gebaeude_t;
class grund_t;
class karte_t;
class spieler_t;
class tool_palette_t;

/// The catalogue of building descriptions, and the builder that puts buildings on the map and takes them off again.
/// A date of 0 stands for "any date" throughout.
class hausbauer_t {
public:
    using building_list_t = std::span<const haus_besch_t* const>;
    using climate_choice_t = std::optional<climate_t>;

    static constexpr climate_choice_t ANY_CLIMATE = std::nullopt;
    /// For pick_special_building(): the population does not matter.
    static constexpr int32_t ANY_POPULATION = -1;

    hausbauer_t() = delete;

    static bool register_besch(haus_besch_t* desc);
    static bool alles_geladen();

    /// Houses sorted by level, then name; empty for special buildings.
    static building_list_t get_city_list(building_type_t type);
    /// Attractions, town halls, headquarters (sorted by level), or the monuments not built yet; else empty.
    static building_list_t get_special_list(building_subtype_t kind);
    /// The foundation under a depot on an elevated way; null when the pak set has none.
    static const haus_besch_t* get_monorail_ground();

    /// Null for an unknown name.
    static const haus_besch_t* get_desc(const char* name);
    /// Null for an unknown name; the index wraps around.
    static const haus_tile_besch_t* find_tile(const char* name, int index);
    /// Fatal when the building has no such tile.
    static const haus_tile_besch_t* get_tile(const haus_besch_t* desc, int layout, int x, int y);

    /// A random house of the lowest level at or above `level` that has one; else the highest below it, or null.
    static const haus_besch_t* pick_building_of_level(building_list_t list, int level, uint16_t date,
                                                      climate_choice_t climate);
    static const haus_besch_t* get_residential(int level, uint16_t date, climate_choice_t climate);
    static const haus_besch_t* get_commercial(int level, uint16_t date, climate_choice_t climate);
    static const haus_besch_t* get_industrial(int level, uint16_t date, climate_choice_t climate);

    static const haus_besch_t* pick_random_building(building_list_t list, uint16_t date, bool ignore_retirement,
                                                    climate_choice_t climate);

    /// A town hall, or else an attraction, that is meant for exactly that population.
    static const haus_besch_t* pick_special_building(int32_t population, building_subtype_t kind, uint16_t date,
                                                     bool ignore_retirement, climate_choice_t climate);

    /// A station building that serves one of the `enables` (0: any); small ones are likelier.
    static const haus_besch_t* pick_random_station(building_subtype_t kind, waytype_t waytype, uint16_t date,
                                                   uint8_t enables);

    static void reset_unbuilt_monuments();
    /// Takes the monument off the list of those not built yet; false when it was not on it.
    static bool mark_monument_built(const haus_besch_t* desc);

    static void fill_menu(const karte_t* welt, tool_palette_t& palette, building_subtype_t kind, waytype_t waytype);

    /// Places every tile of a building, on foundations unless it stands in water, and answers the first.
    /// A factory building is bound to `factory`; a station building joins `halt`.
    static gebaeude_t* build(karte_t* welt, spieler_t* owner, koord3d pos, int layout, const haus_besch_t* desc,
                             fabrik_t* factory = nullptr, halthandle_t halt = halthandle_t());

    /// Places a one-tile stop or depot on a way, in the variant that suits its neighbours.
    static gebaeude_t* neues_gebaeude(karte_t* welt, spieler_t* owner, koord3d pos, int layout,
                                      const haus_besch_t* desc, halthandle_t halt = halthandle_t());

    /// Removes the whole building to which the tile belongs (and its factory), and restores natural ground.
    static void remove(karte_t* welt, spieler_t* player, gebaeude_t* tile);

    /// The tiles of that description that stand in the rectangle, row by row.
    static std::vector<gebaeude_t*> collect_tiles(const karte_t* welt, const haus_besch_t* desc, koord3d origin,
                                                  koord size);

    /// Replaces an empty foundation with land or water that fits its neighbours.
    static void restore_natural_ground(karte_t* welt, grund_t* foundation);

    /// The ground on the next square whose way would lie as high as this ground's.
    static grund_t* level_neighbour(const karte_t* welt, const grund_t* ground, koord step);

    /// Switches a platform or harbour tile to its variant with a neighbour at `end`, a bit of station_layout.h.
    static void close_end(gebaeude_t* tile, int end);

private:
    static int normalise_layout(const haus_besch_t* desc, int layout);
    static void set_up_tile(karte_t* welt, gebaeude_t* tile, fabrik_t* factory, halthandle_t halt);
};
