/*
 * Builds roads and tracks on single squares of a test map and checks what wires, crossings, signs
 * and neighbouring ways do to them: the image shown, the speed limit, the open directions and the
 * upkeep. The fixture's lay() returns the way, and the tests keep that pointer, so the effect of
 * later steps on the same square is read through it. wire() and cross() add the things that span
 * or join ways, and put() adds signs and signals. Several tests then take away what they added and
 * compare the way with its bare state.
 */
#include "besch/crossing_besch.h"
#include "besch/roadsign_besch.h"
#include "besch/way_obj_besch.h"
#include "map/boden/wege/strasse.h"
#include "map/dings/crossing.h"
#include "map/dings/signal.h"
#include "map/dings/wayobj.h"
#include "map/map_fixture.h"

namespace {

using state_t = crossing_logic_t::state_t;

class Ways : public MapTest {
protected:
    void wire(koord square, const char* name, ribi_t dir) const {
        wayobj_t::extend_wayobj(welt, on_surface(square), player(), dir, wayobj_t::find_besch(name));
    }

    // The square must carry a wire over its track, because the wire object is used without a null
    // check.
    ribi_t wire_dir(koord square) const { return surface(square)->get_wayobj(waytype_t::TRACK)->get_dir(); }

    /// A track from north to south across a road from east to west.
    crossing_t* cross(koord square) const {
        // A road that a test has laid beforehand is kept, so its pointer stays good and shows what
        // the crossing does to it.
        if (!surface(square)->has_way(waytype_t::ROAD)) {
            lay(square, "Highway", RIBI_EAST_WEST);
        }
        lay(square, "High-Speed Track", RIBI_NORTH_SOUTH);
        return surface(square)->find<crossing_t>();
    }
};

TEST_F(Ways, StaircaseOfCurvesIsDrawnDiagonally) {
    const weg_t* first = lay({5, 5}, "Light Track", RIBI_NORTH_EAST);
    const weg_besch_t* besch = first->get_besch();
    EXPECT_EQ(first->get_image(), besch->get_image_nr(RIBI_NORTH_EAST, false));

    // This square lies to the east and turns south, so the track goes down in steps. Laying it
    // must also change the image of the first curve, which is not recalculated here.
    const weg_t* second = lay({6, 5}, "Light Track", RIBI_SOUTH_WEST);
    EXPECT_EQ(first->get_image(), besch->get_diagonal_image_nr(RIBI_NORTH_EAST, false));
    EXPECT_EQ(second->get_image(), besch->get_diagonal_image_nr(RIBI_SOUTH_WEST, false));

    // Now the track comes from the east, turns south and leaves (5, 5) to the east again. Two
    // curves that double back are no staircase, so the plain curve image returns.
    lay({5, 4}, "Light Track", RIBI_SOUTH_EAST);
    surface({5, 5})->calc_bild();
    EXPECT_EQ(first->get_image(), besch->get_image_nr(RIBI_NORTH_EAST, false)) << "a hairpin";
}

TEST_F(Ways, SwitchKeepsItsSettingThroughAChangeOfSeason) {
    constexpr ribi_t JUNCTION = RIBI_NORTH_SOUTH | RIBI_EAST;
    weg_t* track = lay({5, 5}, "Light Track", JUNCTION);
    track->set_image(track->get_besch()->get_switch_image_nr(JUNCTION, false, 1));

    // The height of the snowline itself already counts as snow. Ground and track each hold a
    // position, so both are moved before the season is checked.
    const koord3d in_snow(5, 5, welt->get_snowline());
    surface({5, 5})->set_pos(in_snow);
    track->set_pos(in_snow);
    track->check_season(0);
    EXPECT_TRUE(track->is_snow());
    EXPECT_EQ(track->get_image(), track->get_besch()->get_switch_image_nr(JUNCTION, true, 1));
}

TEST_F(Ways, CrossingLimitsBothWaysForAsLongAsItStands) {
    auto* road = static_cast<strasse_t*>(lay({5, 5}, "Highway", RIBI_EAST_WEST));
    const crossing_besch_t* limits = cross({5, 5})->get_besch();
    EXPECT_EQ(road->get_max_speed(), limits->get_topspeed1());
    EXPECT_EQ(surface({5, 5})->get_way(waytype_t::TRACK)->get_max_speed(), limits->get_topspeed2());

    // The crossing has to go with the track: one object, the road, is left, and its limit rises
    // again to its own top speed.
    surface({5, 5})->remove_way(waytype_t::TRACK);
    EXPECT_EQ(surface({5, 5})->get_object_count(), 1);
    EXPECT_EQ(road->get_max_speed(), road->get_besch()->get_topspeed());

    // A tram track makes no crossing. With a sidewalk the road must fall back to the town limit
    // when the track goes, not to the top speed checked above.
    road->set_gehweg(true);
    lay({5, 5}, "Tram Track", RIBI_NORTH_SOUTH);
    EXPECT_EQ(surface({5, 5})->find<crossing_t>(), nullptr);
    surface({5, 5})->remove_way(waytype_t::TRACK);
    EXPECT_EQ(road->get_max_speed(), weg_t::TOWN_SPEED_LIMIT);
}

TEST_F(Ways, TrainWaitsUntilTheCarsHaveLeftTheCrossing) {
    crossing_logic_t& gates = *cross({5, 5})->get_logic();
    const parked_vehicle_t car(welt, waytype_t::ROAD), van(welt, waytype_t::ROAD), latecomer(welt, waytype_t::ROAD);
    const parked_vehicle_t train(welt, waytype_t::TRACK);
    EXPECT_TRUE(gates.request_crossing(&car));
    gates.add_to_crossing(&car);
    gates.add_to_crossing(&van);

    // The refused train leaves its request behind, which turns away cars that are not yet on the
    // crossing. The van is already on it and must still be let off.
    EXPECT_FALSE(gates.request_crossing(&train));
    EXPECT_FALSE(gates.request_crossing(&latecomer));
    EXPECT_TRUE(gates.request_crossing(&van));
    // One of two cars leaving is not enough to close the gates; the state changes to CLOSED when
    // the last one is released.
    gates.release_crossing(&car);
    EXPECT_EQ(gates.get_state(), state_t::REQUEST_CLOSING);
    gates.release_crossing(&van);
    EXPECT_EQ(gates.get_state(), state_t::CLOSED);

    EXPECT_TRUE(gates.request_crossing(&train));
    gates.add_to_crossing(&train);
    gates.release_crossing(&train);
    EXPECT_TRUE(gates.request_crossing(&latecomer));
}

TEST_F(Ways, SeparatedCrossingsSurviveAMergeOfTheirLogic) {
    const crossing_t* west = cross({5, 5});
    cross({6, 5});
    const crossing_t* east = cross({7, 5});
    // The gap at x = 6 parts the crossings at 5 and 7, yet they go on sharing one logic.
    surface({6, 5})->remove_way(waytype_t::TRACK);
    EXPECT_EQ(west->get_logic(), east->get_logic());

    const crossing_t* far_east = cross({9, 5});
    EXPECT_NE(far_east->get_logic(), east->get_logic());
    // Filling x = 8 joins the logic of 7 and 9. The crossing at 5 touches neither, so the merge
    // must reach it through the shared logic and not through neighbouring squares.
    cross({8, 5});
    EXPECT_EQ(east->get_logic(), far_east->get_logic());
    EXPECT_EQ(west->get_logic(), far_east->get_logic());
    EXPECT_EQ(west->get_logic()->get_state(), state_t::OPEN);
}

TEST_F(Ways, WireCapsTheSpeedAndStaysJoinedThroughAnUpgrade) {
    for (int x = 5; x <= 7; ++x) {
        lay({x, 5}, "High-Speed Track", RIBI_EAST_WEST);
    }
    // Taken with the tracks laid but no wire yet, so the last check sees the wires' upkeep alone.
    const int32_t bare_maintenance = player()->get_monthly_maintenance();
    const weg_t* track = surface({6, 5})->get_way(waytype_t::TRACK);
    for (int x = 5; x <= 7; ++x) {
        // Square 6 is wired to the west only. Its eastern half comes from square 7, whose wire
        // reaches west towards it.
        wire({x, 5}, "Overhead Line", x == 5 ? RIBI_EAST : RIBI_WEST);
    }
    EXPECT_EQ(wire_dir({6, 5}), RIBI_EAST_WEST);
    EXPECT_EQ(track->get_max_speed(), wayobj_t::find_besch("Overhead Line")->get_topspeed());

    // RIBI_NONE adds no direction, so this call concerns the kind of wire alone, and the
    // neighbours must still point here afterwards.
    wire({6, 5}, "High-Speed Overhead Line", RIBI_NONE);
    wire({6, 5}, "Overhead Line", RIBI_EAST);
    EXPECT_EQ(surface({6, 5})->get_wayobj(waytype_t::TRACK)->get_besch(), wayobj_t::default_catenary);
    EXPECT_EQ(wire_dir({5, 5}), RIBI_EAST);
    EXPECT_EQ(wire_dir({7, 5}), RIBI_WEST);

    // The tracks outlast this call, which is why the track can still be asked for its speed below.
    for (int x = 7; x >= 5; --x) {
        surface({x, 5})->delete_all_objects(player());
    }
    EXPECT_FALSE(track->is_electrified());
    EXPECT_EQ(track->get_max_speed(), track->get_besch()->get_topspeed());
    EXPECT_EQ(player()->get_monthly_maintenance(), bare_maintenance);
}

TEST_F(Ways, WireGoesWithItsWay) {
    lay({5, 5}, "Light Track", RIBI_EAST_WEST);
    wire({5, 5}, "Overhead Line", RIBI_EAST_WEST);
    put(new signal_t(welt, player(), on_surface({5, 5}), RIBI_EAST, roadsign_t::get_default_signal()));
    // The direction passed is the one that stays: track and wire shrink from east-west to east,
    // while the signal is removed.
    surface({5, 5})->remove_way_and_objects(waytype_t::TRACK, RIBI_EAST, player());
    EXPECT_EQ(surface({5, 5})->find<signal_t>(), nullptr);
    EXPECT_EQ(surface({5, 5})->get_way_ribi(waytype_t::TRACK), RIBI_EAST);
    EXPECT_EQ(wire_dir({5, 5}), RIBI_EAST);

    surface({5, 5})->remove_way(waytype_t::TRACK);
    EXPECT_EQ(surface({5, 5})->get_object_count(), 0);
    EXPECT_EQ(player()->get_monthly_maintenance(), 0);
}

TEST_F(Ways, OneWaySignClosesOneDirection) {
    const weg_t* road = lay({5, 5}, "Asphalt Road", RIBI_EAST_WEST);
    roadsign_t* sign =
        put(new roadsign_t(welt, player(), on_surface({5, 5}), RIBI_EAST, roadsign_t::find_besch("One-Way Sign")));
    EXPECT_TRUE(road->has_sign());
    EXPECT_EQ(road->get_ribi(), RIBI_WEST);
    // A sign facing east left only west open; one facing both ways closes neither.
    sign->set_dir(RIBI_EAST_WEST);
    EXPECT_EQ(road->get_ribi(), RIBI_EAST_WEST);

    // Closes a direction once more, so that deleting the sign has something to undo.
    sign->set_dir(RIBI_WEST);
    delete sign;
    EXPECT_FALSE(road->has_sign());
    EXPECT_EQ(road->get_ribi(), RIBI_EAST_WEST);
}

TEST_F(Ways, SignalShowsItsStateBesideTheOpenDirection) {
    lay({5, 5}, "Light Track", RIBI_EAST_WEST);
    const roadsign_besch_t* besch = roadsign_t::get_default_signal();
    signal_t* signal = put(new signal_t(welt, player(), on_surface({5, 5}), RIBI_WEST, besch));
    EXPECT_EQ(signal->get_front_image(), besch->get_image_nr(3));
    EXPECT_EQ(signal->get_image(), NO_IMAGE);

    // For the same direction the image moves from 3 to 7, four places on.
    signal->set_state(signal_t::GO);
    EXPECT_EQ(signal->get_front_image(), besch->get_image_nr(7));
}

TEST_F(Ways, TrafficLightFollowsTheClock) {
    constexpr uint32_t PHASE_TICKS = 32768;
    lay({5, 5}, "Asphalt Road", RIBI_ALL);
    const roadsign_t* light =
        put(new roadsign_t(welt, player(), on_surface({5, 5}), RIBI_ALL, roadsign_t::find_besch("Traffic Light")));
    // Stops one tick before the change. Counted from tick 0, that is 327 steps of 100 and a last
    // one of 67, which makes 32767.
    while (welt->get_ticks() < PHASE_TICKS - 1) {
        sync(std::min(100U, PHASE_TICKS - 1 - welt->get_ticks()));
    }
    EXPECT_EQ(light->get_dir(), RIBI_NORTH_SOUTH);
    sync(1);
    EXPECT_EQ(light->get_dir(), RIBI_EAST_WEST);
    EXPECT_EQ(light->get_front_image(), light->get_besch()->get_image_nr(4));
    EXPECT_EQ(light->get_image(), light->get_besch()->get_image_nr(5));
}

} // namespace
