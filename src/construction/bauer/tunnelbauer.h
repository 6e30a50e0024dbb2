#pragma once

#include "foundation/dataobj/koord3d.h"
#include "foundation/dataobj/ribi.h"
#include "foundation/types.h"

#include <cstdint>

class grund_t;
class karte_t;
class spieler_t;
class tool_palette_t;
class tunnel_besch_t;
class weg_besch_t;

/// The registry of tunnel descriptions, and the builder and remover of tunnels that run straight through a hill.
class tunnelbauer_t {
public:
    /// A stub ends one square inside the hill, to be continued in an underground view.
    enum class reach_t : uint8_t { THROUGH_HILL, STUB };

    tunnelbauer_t() = delete;

    static bool register_besch(tunnel_besch_t* desc);
    static bool alles_geladen();
    static const tunnel_besch_t* get_desc(const char* name);

    /// Of the tunnels available at `date` (0: any) that reach `speed`, the cheapest to keep; else the fastest.
    static const tunnel_besch_t* find_tunnel_desc(waytype_t waytype, uint32_t speed, uint16_t date);
    static void fill_menu(const karte_t* welt, tool_palette_t& palette, waytype_t waytype);

    /// The way that is laid inside such a tunnel; null when the pak set has none.
    static const weg_besch_t* way_desc_for(const karte_t* welt, const tunnel_besch_t* desc);

    /// Where a tunnel dug from `start` in the direction `step` comes out; invalid when it cannot.
    static koord3d find_end(karte_t* welt, koord3d start, koord step, waytype_t waytype);

    /// Digs from the end of a way on a slope. Null on success, else the refusal.
    static const char* build(karte_t* welt, spieler_t* player, koord square, const tunnel_besch_t* desc,
                             reach_t reach = reach_t::THROUGH_HILL);

    /// Adds one tunnel ground below the surface with a way in the given directions. Books upkeep, but no price.
    static void build_inner_tile(karte_t* welt, spieler_t* player, koord3d pos, ribi_t directions,
                                 const tunnel_besch_t* desc, const weg_besch_t* way_desc);

    /// Removes the whole tunnel to which the ground at `pos` belongs. Null on success, else the refusal.
    static const char* remove(karte_t* welt, spieler_t* player, koord3d pos, waytype_t waytype);

private:
    static void build_body(karte_t* welt, spieler_t* player, koord3d start, koord3d end, koord step,
                           const tunnel_besch_t* desc, const weg_besch_t* way_desc);
    static void build_portal(karte_t* welt, spieler_t* player, koord3d pos, koord step, const tunnel_besch_t* desc,
                             const weg_besch_t* way_desc);
};
