/*
 * Lays city roads square by square and puts up a city's attractions, monuments and townhall. The
 * helpers reduce slopes, stop buildings and rails to sets of directions, and baue_strasse() uses
 * them to join a square to the roads beside it. Landmarks pass through the same stages: pick a
 * description, find a site, build, and announce the result unless the town is new. A monument's
 * ring and a townhall's front row are laid as forced roads, since they may have nothing to join
 * yet. A townhall that is replaced comes down before the new one is placed, and pos then follows
 * the new site.
 */
#include "besch/haus_besch.h"
#include "construction/bauer/hausbauer.h"
#include "construction/bauer/station_layout.h"
#include "construction/bauer/wegbauer.h"
#include "display/colors.h"
#include "economy/krvcity.h"
#include "economy/site_search.h"
#include "economy/square_range.h"
#include "foundation/dataobj/translator.h"
#include "foundation/utils/krvstring.h"
#include "foundation/utils/log.h"
#include "foundation/utils/random.h"
#include "gui/windows.h"
#include "map/boden/grund.h"
#include "map/boden/wege/strasse.h"
#include "map/crossing_logic.h"
#include "map/dings/gebaeude.h"
#include "world/krvworld.h"

namespace {

constexpr int32_t CITIZENS_PER_MONUMENT = 512;
constexpr koord NEW_CITY_MARGIN(2, 2);

/// The directions in which a stop building lets the road under it lead.
ribi_t open_sides(const grund_t& gr) {
    const gebaeude_t* gb = gr.find<gebaeude_t>();
    if (gb == nullptr) {
        return RIBI_ALL;
    }
    const uint8_t layouts = gb->get_besch()->get_layouts();
    // A building without layouts has no side to read, so after the log entry it limits the road no
    // more than an empty square would.
    if (layouts == 0) {
        dbg->error("stadt_t::baue_strasse()", "building on road with not directions at %i,%i?!?", gr.get_pos().x,
                   gr.get_pos().y);
        return RIBI_ALL;
    }
    // The remainder keeps the index inside the table for high layout numbers. With exactly
    // ROTATION_LAYOUTS layouts the road gets the front side alone.
    const ribi_t front = layout_to_ribi[gb->get_tile()->get_layout() % layout_to_ribi.size()];
    return layouts == ROTATION_LAYOUTS ? front : ribi_doubled[front];
}

ribi_t directions_on_slope(slope_t slope) {
    return (slope_allows_north_south(slope) ? RIBI_NORTH_SOUTH : RIBI_NONE) |
           (slope_allows_east_west(slope) ? RIBI_EAST_WEST : RIBI_NONE);
}

/// The directions that a city road may take on this ground; none when the city cannot build here.
ribi_t allowed_road_directions(const karte_t* welt, const grund_t& gr) {
    const weg_t* track = gr.get_way(waytype_t::TRACK);
    const bool has_road = gr.has_way(waytype_t::ROAD);
    // Room means a road to extend, a square without ways, or a lone track to share. Two ways with
    // no road among them leave no place for one.
    const bool has_room = has_road || !gr.has_ways() || (track != nullptr && !gr.has_two_ways());
    if (gr.get_height() <= welt->get_water_level() || gr.get_typ() != grund_t::typ::PLAIN || !has_room ||
        gr.check_all_removable(nullptr) != nullptr) {
        return RIBI_NONE;
    }
    const ribi_t allowed = directions_on_slope(gr.get_way_slope()) & open_sides(gr);
    // Tram rails may run along the road, so they take nothing away from the allowed directions.
    if (track == nullptr || track->is_tram()) {
        return allowed;
    }
    // A railway is only ever crossed, at right angles.
    const ribi_t rails = track->get_ribi_unmasked();
    // Rails that curve, branch or end here fail this test. Straight north-south rails leave at
    // most east-west, so a slope that permits just north-south still ends up with RIBI_NONE.
    const bool can_cross = (rails == RIBI_NORTH_SOUTH || rails == RIBI_EAST_WEST) &&
                           crossing_logic_t::get_crossing(waytype_t::ROAD, waytype_t::TRACK) != nullptr;
    return can_cross ? allowed & ~rails : RIBI_NONE;
}

/// Whether the road on `neighbour`, which lies in `direction`, can be led on to the square that asks.
bool can_join_road(const grund_t& neighbour, ribi_t direction) {
    const bool is_plain = neighbour.get_typ() == grund_t::typ::PLAIN;
    const bool is_portal_facing_us =
        slope_is_single(neighbour.get_slope()) && ribi_slope_table[neighbour.get_slope()] == direction;
    const ribi_t sides = directions_on_slope(neighbour.get_way_slope()) & open_sides(neighbour);
    // The last test looks back at the asking square: a neighbour to the north must itself be open
    // to the south.
    return (is_plain || is_portal_facing_us) && neighbour.has_way(waytype_t::ROAD) &&
           neighbour.get_depot() == nullptr && (sides & ribi_backward[direction]) != 0;
}

void announce(karte_t* welt, message_t::type_t type, const std::string& text, const gebaeude_t& building) {
    welt->get_news().post_message(type, text, building.get_pos().get_2d(), COLOR_CITY_NEWS,
                                  building.get_tile()->get_background(0, 0, 0));
}

} // namespace

// ---- Roads

bool stadt_t::baue_strasse(koord square, bool forced) {
    // `forced` waives the need for a road next door, not the test of the ground: unsuitable
    // squares still return false with nothing changed.
    grund_t* gr = welt->top_ground_at(square);
    const ribi_t allowed = gr != nullptr ? allowed_road_directions(welt, *gr) : RIBI_NONE;
    if (allowed == RIBI_NONE) {
        return false;
    }

    ribi_t connected = RIBI_NONE;
    for (const ribi_t direction : ribi_nsow) {
        grund_t* neighbour = gr->get_neighbour(waytype_t::INVALID, koord_from_ribi(direction));
        if ((allowed & direction) != 0 && neighbour != nullptr && can_join_road(*neighbour, direction)) {
            connected |= direction;
            // The neighbour is changed before this square has its road. The false return below
            // needs no undo, because it is taken when no neighbour was joined.
            neighbour->get_way(waytype_t::ROAD)->add_ribi(ribi_backward[direction]);
            neighbour->calc_bild();
        }
    }
    if (connected == RIBI_NONE && !forced) {
        return false;
    }

    // A false result leads to a new road. City road type and sidewalk are set on that new road
    // alone.
    if (!gr->extend_way_ribi(waytype_t::ROAD, connected)) {
        auto* road = new strasse_t(welt);
        if (const weg_besch_t* city_road = welt->get_city_road()) {
            road->set_besch(city_road);
        }
        road->set_gehweg(true);
        gr->neuen_weg_bauen(road, connected, nullptr);
    }
    gr->calc_bild();
    minimap_square_changed(square);
    return true;
}

// ---- Attractions and monuments

const haus_besch_t* stadt_t::pick_landmark(building_subtype_t kind, bool ignore_retirement) const {
    // The climate is taken at the city's own square, not at the future site, so the callers also
    // hand the allowed climates to their site search.
    return hausbauer_t::pick_special_building(citizens, kind, welt->get_timeline_month(), ignore_retirement,
                                              welt->get_climate(welt->max_corner_height(pos)));
}

gebaeude_t* stadt_t::build_landmark(const haus_besch_t* besch, koord origin, int layout) const {
    // The ground is used without a null test, so `origin` must lie on the map; callers check
    // is_valid() first.
    return hausbauer_t::build(welt, owner, welt->top_ground_at(origin)->get_pos(), layout, besch);
}

void stadt_t::check_special_buildings(bool new_town) {
    build_attraction(new_town);
    // The count must be an exact multiple at the moment of the call: 1024 qualifies, 1025 does
    // not, and 0 does.
    if (citizens % CITIZENS_PER_MONUMENT == 0) {
        build_monument(new_town);
    }
}

void stadt_t::build_attraction(bool new_town) {
    const haus_besch_t* besch = pick_landmark(building_subtype_t::CITY_ATTRACTION, new_town);
    // The chance is a percentage. Draws run from 0 to 99, so a chance of 30 passes on 0 to 29.
    if (besch == nullptr || random_below(100) >= besch->get_chance()) {
        return;
    }
    const bool can_turn = besch->get_layouts() > 1;
    const koord size = besch->get_groesse();
    bool turned = false;
    // A building with a single layout passes null here, because it could not follow a site that
    // was found turned.
    const koord site = bauplatz_mit_strasse_sucher_t(welt).find_site(pos, size.x, size.y, besch->get_allowed_climates(),
                                                                     can_turn ? &turned : nullptr);
    if (!site.is_valid()) {
        return;
    }
    constexpr uint32_t HALF_TURN = 2;
    // The mask turns the draw into 0 or 2, ten draws out of twenty each, and a turned site adds 1.
    // A draw of 7 gives 2, and on a turned site layout 3.
    const int layout = can_turn ? static_cast<int>(random_below(20) & HALF_TURN) + (turned ? 1 : 0) : 0;
    const gebaeude_t* gb = build_landmark(besch, site, layout);
    if (!new_town) {
        announce(welt, message_t::NEWS_ATTRACTION,
                 translator::format("To attract more tourists\n%s built\na %s\nwith the aid of\n%i tax payers.", name,
                                    single_line_text(translator::translate(besch->get_name())), citizens),
                 *gb);
    }
}

void stadt_t::build_monument(bool new_town) {
    const haus_besch_t* besch =
        hausbauer_t::pick_random_building(hausbauer_t::get_special_list(building_subtype_t::MONUMENT),
                                          welt->get_timeline_month(), false, hausbauer_t::ANY_CLIMATE);
    if (besch == nullptr) {
        return;
    }
    // One extra square on each side makes room for the ring road: a 1 by 1 monument asks for 3 by
    // 3, whose border has 8 squares.
    const koord size = besch->get_groesse() + koord(2, 2);
    const koord site = denkmal_platz_sucher_t(welt).find_site(pos, size.x, size.y, besch->get_allowed_climates());
    if (!site.is_valid() || !platzsucher_t::road_borders(welt, site, size.x, size.y)) {
        return;
    }

    const auto area = square_range_t::of_size(site, size);
    const int height = welt->top_ground_at(site)->get_height();
    for (const koord square : area) {
        // Border squares at another height than the site's corner get no road, and a refused
        // square merely leaves a gap in the ring.
        if (area.is_on_border(square) && welt->top_ground_at(square)->get_height() == height) {
            baue_strasse(square, true);
        }
    }
    const gebaeude_t* gb = build_landmark(besch, site + koord(1, 1), 0);
    add_gebaeude_to_stadt(gb);
    if (!new_town) {
        announce(
            welt, message_t::NEWS_CITY,
            translator::format("With a big festival\n%s built\na new monument.\n%i citicens rejoiced.", name, citizens),
            *gb);
    }
}

// ---- The townhall

/// Null while the city is being founded: a townhall on its square then is another city's.
gebaeude_t* stadt_t::find_townhall() const {
    const grund_t* gr = welt->top_ground_at(pos);
    gebaeude_t* gb = gr != nullptr ? gr->find<gebaeude_t>() : nullptr;
    return gb != nullptr && gb->is_town_hall() && gb->get_stadt() == this ? gb : nullptr;
}

// Origin, extent and description are fetched before the removal, after which old_hall must not be
// used. The result tells the caller whether the next hall has to move and, if so, which road lay
// in front of the old one.
stadt_t::old_townhall_t stadt_t::clear_old_townhall(gebaeude_t* old_hall, const haus_besch_t* successor) {
    const haus_besch_t* besch = old_hall->get_besch();
    old_townhall_t old{.origin = old_hall->get_origin().get_2d(), .size = old_hall->get_extent()};
    old.moves = !old.has_room_for(successor->get_groesse());

    set_label(nullptr);
    hausbauer_t::remove(welt, nullptr, old_hall);
    if (!old.moves) {
        return old;
    }
    const grund_t* front = welt->top_ground_at(pos + koord(0, besch->get_groesse().y));
    if (front != nullptr && front->has_way(waytype_t::ROAD)) {
        old.road = front->get_pos();
    }
    // The vacated squares are offered to city buildings before the caller starts its search for a
    // new site.
    for (const koord square : square_range_t::of_size(old.origin, old.size)) {
        build_city_building(square);
    }
    return old;
}

void stadt_t::check_bau_rathaus(bool new_town) {
    const haus_besch_t* besch = pick_landmark(building_subtype_t::TOWNHALL, citizens == 0);
    if (besch == nullptr) {
        return;
    }
    gebaeude_t* old_hall = find_townhall();
    // Equal levels count as the same townhall, so nothing is torn down.
    if (old_hall != nullptr && old_hall->get_besch()->get_level() == besch->get_level()) {
        return;
    }
    const bool is_first = old_hall == nullptr;
    const old_townhall_t old = is_first ? old_townhall_t{} : clear_old_townhall(old_hall, besch);

    int layout = static_cast<int>(random_below(besch->get_layouts() - 1));
    // The room was checked for get_groesse(), not for the drawn layout. A 1 by 2 hall may fit the
    // old site while its turned form, 2 by 1, does not; layout 0 is then used.
    if (!old.moves && !old.has_room_for(besch->get_size(layout))) {
        layout = 0;
    }
    const koord size = besch->get_size(layout);
    // The site takes in the road in front.
    const koord site =
        old.moves ? rathausplatz_sucher_t(welt).find_site(pos, size.x, size.y + 1, besch->get_allowed_climates())
                  : old.origin;
    // A hall that had to move is already gone here. The label goes back up, and raise_townhall()
    // takes it down once a later attempt succeeds.
    if (!site.is_valid()) {
        dbg->error("stadt_t::check_bau_rathaus", "no better postion found!");
        set_label(name.c_str());
        return;
    }

    raise_townhall(besch, site, layout, new_town);
    // This has to follow raise_townhall(), which lays the front row where the link to the old road
    // begins.
    if (old.road) {
        connect_by_road(welt->top_ground_at(site + koord(0, size.y))->get_pos(), *old.road);
    }
    if (is_first) {
        // The bounds shrink to one point before they grow again. A 2 by 2 hall at (10,10) passes
        // the corners (8,8) and (14,14).
        top_left = bottom_right = site;
        include_in_bounds(site - NEW_CITY_MARGIN, site + size + NEW_CITY_MARGIN);
    }
}

void stadt_t::raise_townhall(const haus_besch_t* besch, koord site, int layout, bool new_town) {
    // A city that had lost its townhall has kept its label.
    if (const grund_t* gr = welt->top_ground_at(pos); gr != nullptr && gr->get_text() && gr->get_text() == name) {
        set_label(nullptr);
    }
    // The label check above reads the old pos, so pos may change only after it.
    pos = site;
    const gebaeude_t* gb = build_landmark(besch, site, layout);
    add_gebaeude_to_stadt(gb);
    set_label(name.c_str());
    if (!new_town) {
        announce(welt, message_t::NEWS_CITY,
                 translator::format("%s wasted\nyour money with a\nnew townhall\nwhen it reached\n%i inhabitants.",
                                    name, get_inhabitants()),
                 *gb);
    }
    const koord size = besch->get_size(layout);
    // This fills the extra row that was added to the searched size. A 2 by 3 hall at (10,10) gets
    // road on (10,13) and (11,13).
    for (int x = 0; x < size.x; ++x) {
        baue_strasse(site + koord(x, size.y), true);
    }
}

void stadt_t::connect_by_road(koord3d from, koord3d to) const {
    // Without a city road type there is nothing to build with; this case and equal ends return
    // silently.
    if (welt->get_city_road() == nullptr || from == to) {
        return;
    }
    wegbauer_t builder(welt, nullptr);
    builder.route_fuer(wegbauer_t::ROAD, welt->get_city_road());
    builder.calc_route(from, to);
    builder.build();
}
