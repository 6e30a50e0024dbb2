#pragma once

#include <vector>

#include "besch/warenbauer.h"
#include "construction/bauer/fabrikbauer.h"
#include "economy/krvcity.h"
#include "economy/krvfab.h"
#include "map/boden/grund.h"
#include "map/dings/gebaeude.h"
#include "support/game_test.h"
#include "support/traffic.h"
#include "transport/krvline.h"
#include "transport/krvlinemgmt.h"

inline const ware_besch_t* good(const char* name) {
    return warenbauer_t::get_info(name);
}

inline fabrik_t* build_factory(const char* name, koord pos) {
    karte_t& welt = the_world();
    return fabrikbauer_t::build_factory(&welt, koord::invalid, fabrikbauer_t::get_fabesch(name), 0,
                                        koord3d(pos, welt.max_corner_height(pos)), welt.get_public_player());
}

inline stadt_t* found_city(koord pos, int32_t citizens) {
    karte_t& welt = the_world();
    auto* city = new stadt_t(&welt, welt.get_public_player(), pos, citizens);
    welt.add_city(city);
    city->laden_abschliessen();
    city->link_all_factories();
    return city;
}

/// Lets the halts catch up with the schedules while nothing moves.
inline void settle_halts() {
    for (int i = 0; i < 100; ++i) {
        haltestelle_t::step_halts();
    }
}

/// Opens a road line with one vehicle, which stays at its depot until time passes.
inline linehandle_t open_line(depot_t* depot, const stops_t& stops, const char* vehicle = "Motor Bus") {
    const linehandle_t line = the_world().get_active_player()->get_lines().create_line(line_type_t::ROAD);
    add_stops(*line->get_schedule(), stops);
    const convoihandle_t cnv = buy_convoy(depot, {vehicle});
    cnv->set_line(line);
    depot->start_convoi(cnv);
    settle_halts();
    return line;
}

inline void PrintTo(halthandle_t halt, std::ostream* out) {
    *out << (halt.is_bound() ? halt->get_init_pos().to_text() : "no halt");
}

/// A straight road along row 10 with a depot at its western end.
class RoadWorld : public FlatWorld {
protected:
    static constexpr int ROW = 10;

    RoadWorld() {
        build_road({4, ROW}, {58, ROW});
        depot = build_depot({4, ROW});
    }

    depot_t* depot;
};
