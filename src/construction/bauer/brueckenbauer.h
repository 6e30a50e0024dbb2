#pragma once

#include "foundation/dataobj/koord3d.h"
#include "foundation/types.h"

#include <cstdint>

class bruecke_besch_t;
class grund_t;
class karte_t;
class spieler_t;
class tool_palette_t;

/// The registry of bridge descriptions, and the builder and remover of bridges. A bridge has no object of its own:
/// it is its ramps and the deck grounds between them.
class brueckenbauer_t {
public:
    brueckenbauer_t() = delete;

    static bool register_besch(bruecke_besch_t* desc);
    static bool alles_geladen();
    static const bruecke_besch_t* get_besch(const char* name);

    /// Of the bridges available at `date` (0: any) that reach `speed`, the cheapest to keep; else the fastest.
    static const bruecke_besch_t* find_bridge_desc(waytype_t waytype, uint32_t speed, uint16_t date);
    static void fill_menu(const karte_t* welt, tool_palette_t& palette, waytype_t waytype);

    /// Whether the player may turn this ground into a ramp.
    static bool is_start_allowed(const grund_t* ground, const spieler_t* player);

    /// Where a bridge from `start` in the direction `step` ends; invalid, with `error` set, when it cannot.
    /// A planned bridge (one that a route search considers) may also end on free flat ground.
    static koord3d find_end(karte_t* welt, koord3d start, koord step, const bruecke_besch_t* desc, const char*& error,
                            bool planned = false);

    /// Continues the way that ends on `square` over a bridge. Null on success, else the refusal.
    static const char* build(karte_t* welt, spieler_t* player, koord square, const bruecke_besch_t* desc);

    /// What remove() would answer.
    static const char* check_removable(karte_t* welt, const spieler_t* player, koord3d pos, waytype_t waytype);

    /// Removes the whole bridge to which the ground at `pos` belongs. Null on success, else the refusal.
    static const char* remove(karte_t* welt, spieler_t* player, koord3d pos, waytype_t waytype);
};
