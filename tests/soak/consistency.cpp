/*
 * Walks the whole world and gathers one line of text for each link between two objects that does
 * not hold from both sides. The walk goes over the grounds of each square, then the halts, the
 * convoys and the factories; an overload of inspect checks each kind except the factories, which
 * run checks itself. Failed checks are collected by expect and do not stop the walk, so one call
 * can report many faults. An empty list means that every check held.
 */
#include "soak/consistency.h"

#include <algorithm>

#include "economy/krvfab.h"
#include "economy/krvhalt.h"
#include "foundation/utils/format.h"
#include "map/boden/grund.h"
#include "map/boden/wege/schiene.h"
#include "support/headless_game.h"
#include "transport/krvconvoi.h"
#include "transport/krvdepot.h"
#include "transport/krvline.h"
#include "transport/vehicle/vehikel.h"

namespace {

template <class range_type, class value_type>
bool contains(const range_type& range, const value_type& value) {
    return std::ranges::find(range, value) != std::ranges::end(range);
}

// Serves for one run: the findings are not cleared, so a second run would list the first one's
// again.
class inspection_t {
public:
    std::vector<std::string> run() {
        for (int y = 0; y < welt.get_height(); ++y) {
            for (int x = 0; x < welt.get_width(); ++x) {
                for (const grund_t* ground : welt.tile_at(x, y)->get_grounds()) {
                    inspect(*ground);
                }
            }
        }
        for (const halthandle_t halt : haltestelle_t::get_alle_haltestellen()) {
            inspect(*halt);
        }
        for (const convoihandle_t cnv : welt.get_convoys()) {
            inspect(*cnv);
        }
        for (const fabrik_t* factory : welt.get_factories()) {
            // The way back from factory to building goes through the map: the top ground at the
            // factory's position must carry a building that names this same factory.
            const gebaeude_t* const building = welt.top_ground_at(factory->get_pos().get_2d())->find<gebaeude_t>();
            expect(building != nullptr && building->get_fab() == factory, "a factory without its building",
                   factory->get_pos());
        }
        return findings;
    }

private:
    void expect(bool holds, const char* fault, koord3d pos) {
        if (!holds) {
            findings.push_back(format_text("%s at %s", fault, pos.to_text()));
        }
    }

    void inspect(const grund_t& ground) {
        const koord3d pos = ground.get_pos();
        // Looking a ground up by its own position must give back the same object. This fails for a
        // ground that kept an old position, and for one of two grounds that claim the same.
        expect(welt.ground_at(pos) == &ground, "a ground that is not found at its position", pos);
        for (const ding_t* object : ground.get_objects()) {
            expect(object->get_pos() == pos, "an object that believes itself elsewhere", pos);
        }
        if (ground.is_halt()) {
            const halthandle_t halt = welt.tile_at(pos.get_2d())->get_halt();
            // The handle is tested first because the count looks into the halt. Exactly one entry
            // is right: none means that the halt has lost the stop, two that it was added twice.
            expect(halt.is_bound() &&
                       std::ranges::count(halt->get_tiles(), &ground, &haltestelle_t::tile_t::grund) == 1,
                   "a stop without its halt", pos);
        }
        for (unsigned index = 0; index < ground.get_way_count(); ++index) {
            inspect(ground, *ground.get_way_nr(index));
        }
    }

    void inspect(const grund_t& ground, weg_t& way) {
        expect(ground.get_typ() != grund_t::typ::FOUNDATION, "a way on a foundation", ground.get_pos());
        // Canals point out to sea, and rivers have waterfalls.
        for (const koord direction : koord::nsow) {
            // Only directions that the way itself claims are followed, and the neighbour there
            // must exist for the same kind of way.
            if (way.get_waytype() != waytype_t::WATER && (way.get_ribi_unmasked() & ribi_from_koord(direction)) != 0) {
                expect(ground.get_neighbour(way.get_waytype(), direction) != nullptr, "a way that leads nowhere",
                       ground.get_pos());
            }
        }
        // Other kinds of way give null here. A convoy in a depot is not out on the track, so it
        // must hold no reservation.
        if (const schiene_t* track = as_track(&way); track != nullptr && track->is_reserved()) {
            expect(!track->get_reserved_by()->in_depot(), "track reserved from a depot", ground.get_pos());
        }
    }

    void inspect(const haltestelle_t& halt) {
        // Without tiles there is no ground to take a position from, so the report uses the halt's
        // initial position at height 0.
        expect(halt.has_tiles(), "a halt without tiles", koord3d(halt.get_init_pos(), 0));
        for (const haltestelle_t::tile_t& tile : halt.get_tiles()) {
            const koord3d pos = tile.grund->get_pos();
            // The other direction of the check on grounds: there a stop looks for itself in its
            // halt, here a halt looks for itself at its tiles. Either link can break alone.
            expect(tile.grund->is_halt() && welt.tile_at(pos.get_2d())->get_halt() == halt.get_self(),
                   "a halt's tile that is no stop of it", pos);
        }
    }

    void inspect(const convoi_t& cnv) {
        // A convoy may run without a line; only one that names a line must be in that line's list.
        if (cnv.get_line().is_bound()) {
            expect(contains(cnv.get_line()->get_convoys(), cnv.get_handle()), "a convoy that its line does not list",
                   cnv.get_pos());
        }
        if (cnv.in_depot()) {
            const grund_t* const ground = welt.ground_at(cnv.get_pos());
            // The ground may be missing when the position is wrong. That counts as a missing depot
            // and is reported instead of crashing the inspection.
            const depot_t* const depot = ground != nullptr ? ground->get_depot() : nullptr;
            expect(depot != nullptr && contains(depot->get_convois(), cnv.get_handle()),
                   "a convoy that its depot does not hold", cnv.get_pos());
            // The check of ways below is for vehicles out on the map.
            return;
        }
        for (const auto& vehicle : cnv.get_vehicles()) {
            const grund_t* const ground = welt.ground_at(vehicle->get_pos());
            const waytype_t waytype = vehicle->get_waytype();
            // Aircraft need no way beneath them. Open water counts like a way, since ships cross
            // it without a canal.
            if (waytype != waytype_t::AIR) {
                expect(ground != nullptr && (ground->has_way(waytype) || ground->is_water()), "a vehicle off its way",
                       vehicle->get_pos());
            }
        }
    }

    const karte_t& welt = the_world();
    std::vector<std::string> findings;
};

} // namespace

std::vector<std::string> find_inconsistencies() {
    return inspection_t().run();
}
