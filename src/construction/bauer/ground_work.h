#pragma once

// Small changes to the map that several builders and tools make.

#include "foundation/dataobj/koord3d.h"
#include "foundation/dataobj/ribi.h"
#include "foundation/types.h"

#include <functional>
#include <vector>

class ding_t;
class grund_t;
class karte_t;
class spieler_t;
class weg_besch_t;
class weg_t;

inline constexpr koord3d ONE_LEVEL{0, 0, 1};

/// A way of that description, on no ground yet.
weg_t* create_way(const weg_besch_t* desc);

/// The directions of both ways of a ground.
ribi_t all_way_directions(const grund_t* ground);

/// Every ground of a bridge or tunnel, the ends on the surface last. `next` answers the ground of the same structure
/// that lies one step from the given one, or null.
std::vector<grund_t*> collect_structure(karte_t* welt, grund_t* start,
                                        const std::function<grund_t*(const grund_t*, koord step)>& next);

/// Makes `replacement` the surface of its square, with the ways and objects of the old surface, which is deleted.
grund_t* replace_surface(karte_t* welt, grund_t* replacement);

/// Turns a ramp or a portal back into plain ground, whose ways no longer lead in the direction `inwards`.
grund_t* revert_entrance(karte_t* welt, grund_t* entrance, koord inwards);
/// Takes a tunnel, deck or elevated ground off the map with whatever still stands on it.
void delete_ground(karte_t* welt, grund_t* ground, spieler_t* player);

/// Books the object's removal to the player and deletes it; null is fine.
void demolish(ding_t* object, spieler_t* player);

/// Whether the ground is no halt tile, or one that the player may remove.
bool may_vacate_halt(const grund_t* ground, const spieler_t* player);

/// Removes the stop on a ground that is about to be replaced, since halts point at their grounds.
void vacate_halt(karte_t* welt, grund_t* ground, spieler_t* player);

/// Recalculates the images of a square's surface; nothing off the map.
void refresh_surface(karte_t* welt, koord square);
