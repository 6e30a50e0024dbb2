// The minimap's picture: its geometry, and the colour of each square in each mode.

#include "gui/info/minimap.h"

#include <algorithm>
#include <bit>

#include "besch/fabrik_besch.h"
#include "economy/krvcity.h"
#include "economy/krvfab.h"
#include "economy/krvhalt.h"
#include "economy/player/spieler.h"
#include "gui/windows.h"
#include "map/dings/gebaeude.h"
#include "map/dings/leitung.h"
#include "map/powernet.h"
#include "transport/krvdepot.h"
#include "world/krvworld.h"

namespace {

constexpr int MAX_MAGNIFICATION = 4;
constexpr int WATER_LEVEL_INDEX = 4; // in the height colours
constexpr int HALT_SPOT = 3;         // the sizes of spots, in squares
constexpr int LANDMARK_SPOT = 7;
constexpr int TOP_SPEED = 450;

constexpr color_t COLOR_VEHICLE = COLOR_YELLOW;
constexpr color_t COLOR_HALT = COLOR_RED;
constexpr color_t COLOR_RAIL = 185;
constexpr color_t COLOR_RUNWAY = 28;
constexpr color_t COLOR_AIR_DEPOT = 76;
constexpr color_t COLOR_OTHER_DEPOT = 0;

// Limits both coordinates to 16 bits instead of letting them wrap round: 10000 squares at 4 pixels
// each give 40000, which becomes 32767.
koord capped(int x, int y) {
    return {std::clamp(x, INT16_MIN, INT16_MAX), std::clamp(y, INT16_MIN, INT16_MAX)};
}

// Takes the last entry of the square's list of grounds. The result is null off the map or for a
// square without grounds, so callers must test it.
const grund_t* highest_ground(const karte_t& welt, koord pos) {
    const planquadrat_t* const square = welt.tile_at(pos);
    return square != nullptr && square->get_ground_count() > 0 ? square->get_grounds().back() : nullptr;
}

color_t factory_colour(const fabrik_t& factory) {
    return factory.get_besch() != nullptr ? factory.get_besch()->get_colour() : 0;
}

const fabrik_t* factory_on(const grund_t& ground) {
    const gebaeude_t* const building = ground.find<gebaeude_t>();
    return building != nullptr ? building->get_fab() : nullptr;
}

color_t way_colour(waytype_t waytype) {
    switch (waytype) {
    case waytype_t::ROAD:
        return COLOR_CHARCOAL;
    case waytype_t::TRACK:
    case waytype_t::TRAM:
        return COLOR_RAIL;
    case waytype_t::WATER:
        return COLOR_BLUE;
    case waytype_t::MONORAIL:
        return COLOR_DARK_ORANGE;
    case waytype_t::AIR:
        return COLOR_RUNWAY;
    default:
        return COLOR_BLACK;
    }
}

color_t depot_colour(ding_t::typ type) {
    switch (type) {
    case ding_t::typ::RAIL_DEPOT:
    case ding_t::typ::NARROWGAUGE_DEPOT:
        return COLOR_ORANGE;
    case ding_t::typ::ROAD_DEPOT:
        return COLOR_YELLOW;
    case ding_t::typ::SHIP_DEPOT:
        return COLOR_RED;
    case ding_t::typ::AIR_DEPOT:
        return COLOR_AIR_DEPOT;
    case ding_t::typ::MONORAIL_DEPOT:
        return COLOR_DARK_RED;
    case ding_t::typ::TRAM_DEPOT:
        return COLOR_DARK_ORANGE;
    default:
        return COLOR_OTHER_DEPOT;
    }
}

// Adds up all the ways on the square, so where two share it, both count.
int64_t last_month_on_ways(const grund_t& ground, weg_t::statistic_t kind) {
    int64_t sum = 0;
    for (unsigned i = 0; i < ground.get_way_count(); ++i) {
        sum += ground.get_way_nr(i)->get_statistics(kind, weg_t::LAST_MONTH);
    }
    return sum;
}

/// A logarithmic scale: quiet ways would all look alike on a linear one.
color_t traffic_colour(int64_t convoys, int64_t maximum) {
    constexpr int WORST = reliefkarte_t::SEVERITY_COLORS.size() - 1;
    // The maximum must be at least 1, which raise_maximum() sees to. Below 9 it stretches small
    // numbers further: 1 convoy with a maximum of 2 gives (3 << 4) + 1 = 49, six bits wide, so
    // index 6. From 9 on the shift is 0: 5 convoys give 16 and index 5, and from 85 convoys on the
    // last colour is reached.
    const auto stretched = static_cast<uint64_t>((3 * convoys) << (8 / maximum)) + 1;
    return reliefkarte_t::SEVERITY_COLORS[std::min<int>(std::bit_width(stretched), WORST)];
}

int64_t waiting_capacity(const haltestelle_t& halt, const einstellungen_t& settings) {
    int64_t capacity = halt.get_capacity(haltestelle_t::CAPACITY_PASSENGERS);
    // Without separate capacities, the passenger figure alone stands for the whole halt.
    if (settings.seperate_halt_capacities) {
        capacity += halt.get_capacity(haltestelle_t::CAPACITY_MAIL);
        capacity += halt.get_capacity(haltestelle_t::CAPACITY_FREIGHT);
    }
    return capacity;
}

} // namespace

reliefkarte_t* reliefkarte_t::get_instance() {
    // Never destroyed: the map still reports to it while the program's static objects go.
    static auto* const instance = new reliefkarte_t;
    return instance;
}

// ---- Settings

void reliefkarte_t::set_world(karte_t* new_welt) {
    welt = new_welt;
    // The old picture goes together with its size, as set_pixel() relies on the two agreeing. The
    // maxima go too, since they were measured in the previous world.
    relief = {};
    relief_size = {0, 0};
    isometric = false;
    maxima = {};
    hide();
    // Comes last because it reads both the new world and the reset isometric flag. The world may
    // be null; then the size stays as it was.
    calc_size();
}

// Keeps the old pixels but stops calc_tile_colour() from updating them. They are out of date from
// then on, so the next drawing has to start with recalc_all(), which also resumes the following.
void reliefkarte_t::hide() {
    following = false;
    needs_redraw = true;
}

// The maxima are kept, so a mode that was shown before comes back with the scale it had reached.
void reliefkarte_t::set_mode(mode_t new_mode) {
    mode = new_mode;
    needs_redraw = true;
}

void reliefkarte_t::set_city(const stadt_t* new_city) {
    if (city != new_city) {
        city = new_city;
        needs_redraw = true;
    }
}

// Needs no repainting: the schedule is drawn over the picture each time and never stored in it.
void reliefkarte_t::set_schedule(const schedule_t* new_schedule, uint8_t owner_nr) {
    schedule = new_schedule;
    schedule_owner = owner_nr;
}

void reliefkarte_t::set_isometric(bool turned) {
    isometric = turned;
    calc_size();
}

// Goes back to one square per pixel before it enlarges the squares, so that one of the two factors
// stays 1. From zoom_in 3 the steps are 2, 1, and then zoom_out 2, 3 and 4, where it stops.
void reliefkarte_t::magnify() {
    if (zoom_in > 1) {
        --zoom_in;
    } else if (zoom_out < MAX_MAGNIFICATION) {
        ++zoom_out;
    }
    calc_size();
}

void reliefkarte_t::shrink(int limit) {
    if (zoom_out > 1) {
        --zoom_out;
    } else if (zoom_in < limit) {
        ++zoom_in;
    }
    calc_size();
}

// Merely noted here. draw() compares these with the current values, and recalc_all() takes them
// over together with a buffer of the right size; changing cur_off directly would shift the pixels
// already painted.
void reliefkarte_t::set_visible_part(koord offset, koord size) {
    new_off = offset;
    new_size = size;
}

// ---- Geometry

koord reliefkarte_t::picture_size() const {
    // Rounds up, so that a last incomplete group of squares still gets its pixel: 10 squares at
    // zoom_in 3 need (10 + 2) * 1 / 3 = 4 pixels.
    const auto pixels = [this](int squares) { return (squares + zoom_in - 1) * zoom_out / zoom_in; };
    const int w = welt->get_width();
    const int h = welt->get_height();
    return isometric ? capped(pixels(h + 1) + pixels(w + 1) + 1, pixels(h) + pixels(w)) : capped(pixels(w), pixels(h));
}

// Marks the picture for repainting but paints nothing itself, so it may be called while the map is
// hidden or there is no world.
void reliefkarte_t::calc_size() {
    if (welt != nullptr) {
        set_size(picture_size() - koord(0, 1));
    }
    needs_redraw = true;
}

// Turned, x grows with pos.x - pos.y and the map's height is added to keep it from going negative.
// On a map 100 squares high, (30, 10) becomes (120, 40) at a scale of 1.
koord reliefkarte_t::map_to_picture(koord pos) const {
    const int x = isometric ? welt->get_height() + pos.x - pos.y : pos.x;
    const int y = isometric ? pos.x + pos.y : pos.y;
    return capped(x * zoom_out / zoom_in, y * zoom_out / zoom_in);
}

// The inverse of map_to_picture(), up to rounding. Turned, (120, 40) on a map 100 high gives (120
// + 40 - 100) / 2 = 30 and 40 - 30 = 10. A point beside the map gives a square outside it, which
// callers must expect.
koord reliefkarte_t::picture_to_map(koord point) const {
    const int x = point.x * zoom_in / zoom_out;
    const int y = point.y * zoom_in / zoom_out;
    if (!isometric) {
        return capped(x, y);
    }
    const int map_x = (x + y - welt->get_height()) / 2;
    return capped(map_x, y - map_x);
}

/// Visits the squares of the visible part and those near enough for their spots to reach into it.
template <class visitor_t>
void reliefkarte_t::for_each_shown_square(visitor_t visit) const {
    const koord top_left = picture_to_map(cur_off);
    const koord bottom_right = picture_to_map(cur_off + relief_size);
    // Turned, the visible part is a diamond on the map, with the other two corners at its top and bottom.
    const int top = isometric ? picture_to_map(cur_off + koord(relief_size.x, 0)).y : top_left.y;
    // Turned, map y is (y - x + height) / 2, so its extremes lie at the top right and bottom left;
    // map x is (x + y - height) / 2, with its extremes at the top left and bottom right.
    const int bottom = isometric ? picture_to_map(cur_off + koord(0, relief_size.y)).y : bottom_right.y;
    // A catchment spot reaches station_coverage pixels from its centre at zoom_out 1, and each
    // pixel stands for zoom_in squares. With a coverage of 2 and zoom_in 3 the margin is 12
    // squares.
    const int margin = (welt->get_settings().station_coverage + 2) * zoom_in;

    const int end_x = std::min<int>(bottom_right.x + margin, welt->get_width());
    const int end_y = std::min<int>(bottom + margin, welt->get_height());
    // Turned, whole steps of zoom_in would change both picture coordinates by one pixel at a time
    // and leave a chequerboard of unpainted pixels; half steps fill it.
    const int step = isometric ? std::max(zoom_in / 2, 1) : zoom_in;
    // Starts at a multiple of the step, so the same squares are sampled wherever the view is
    // scrolled: with a step of 4, a start at 17 becomes 16.
    for (int y = std::max(top - margin, 0) / step * step; y < end_y; y += step) {
        for (int x = std::max(top_left.x - margin, 0) / step * step; x < end_x; x += step) {
            if (const grund_t* const ground = highest_ground(*welt, {x, y})) {
                visit(koord(x, y), ground);
            }
        }
    }
}

// ---- Pixels

void reliefkarte_t::set_pixel(int x, int y, color_t color) {
    // From here on the coordinates are relative to the visible part, the area that the buffer
    // holds. Whatever falls outside is dropped, so the painting methods need no clipping of their
    // own.
    x -= cur_off.x;
    y -= cur_off.y;
    if (x >= 0 && x < relief_size.x && y >= 0 && y < relief_size.y) {
        relief[y * relief_size.x + x] = color;
    }
}

void reliefkarte_t::set_tile_colour(koord pos, color_t color) {
    const koord point = map_to_picture(pos);
    // Turned, neighbours in a picture row lie two units apart: (1, 0) and (0, 1) share y but
    // differ by 2 in x. Double width closes the gap.
    const int width = isometric && zoom_in == 1 ? 2 * zoom_out : zoom_out;
    for (int y = 0; y < zoom_out; ++y) {
        for (int x = 0; x < width; ++x) {
            set_pixel(point.x + x, point.y + y, color);
        }
    }
}

void reliefkarte_t::set_area_colour(koord pos, int squares, color_t color) {
    const int side = zoom_out * squares;
    const int half = side / 2;
    // A spot at the edge is moved inwards, so that all of it shows.
    const auto start = [&](int centre, int length) { return std::max(std::min(centre - half, length - side - 1), 0); };
    const koord point = map_to_picture(pos);
    // With side 14 in a picture 100 wide, a centre at 98 would start at 91 and is moved back to
    // 85, while a centre at 3 starts at 0 instead of -4.
    const int left = start(point.x, get_size().x);
    const int top = start(point.y, get_size().y);
    for (int j = 0; j < side; ++j) {
        for (int i = 0; i < side; ++i) {
            if (isometric) {
                // Turns the square spot into a diamond whose top corner is in the middle of the
                // upper edge. The halving makes several steps fall on the same pixel, which leaves
                // no holes.
                set_pixel(left + half + (i - j) / 2, top + (i + j) / 2, color);
            } else {
                set_pixel(left + i, top + j, color);
            }
        }
    }
}

// ---- Colours

color_t reliefkarte_t::height_colour(int height, int water_level) {
    // The water level itself gets index 4 and two levels below it index 2; heights beyond either
    // end of the table take its first or last colour.
    return HEIGHT_COLORS[std::clamp<int>(height - water_level + WATER_LEVEL_INDEX, 0, HEIGHT_COLORS.size() - 1)];
}

color_t reliefkarte_t::severity_colour(int64_t value, int64_t maximum) {
    constexpr int64_t COUNT = SEVERITY_COLORS.size();
    // Splits the range from 0 to the maximum into ten equal steps: 45 of 100 gives index 4. The
    // full 100 would give 10 and is held at 9; negative values and a zero maximum give the first
    // colour.
    return SEVERITY_COLORS[maximum != 0 ? std::clamp<int64_t>(value * COUNT / maximum, 0, COUNT - 1) : 0];
}

color_t reliefkarte_t::ground_colour(const grund_t* ground) {
    if (ground->is_halt()) {
        return COLOR_HALT;
    }
    // The method is static and has no minimap to ask for its world.
    const karte_t& world = *ding_t::get_welt();
    const auto terrain = [&](int height) {
        // A slope with its lowest bit set counts as one level higher.
        return height_colour(height + (ground->get_slope() & 1), world.get_water_level());
    };
    switch (ground->get_typ()) {
    // A factory takes precedence on both kinds of ground. Otherwise water is coloured by the grid
    // height at its square and not by the ground's own height, and foundations are grey.
    case grund_t::typ::WATER:
    case grund_t::typ::FOUNDATION:
        if (const fabrik_t* const factory = factory_on(*ground)) {
            return factory_colour(*factory);
        }
        return ground->is_water() ? terrain(world.get_grid_height(ground->get_pos().get_2d())) : COLOR_DARK_GREY;
    case grund_t::typ::TUNNEL:
        return COLOR_SHADOW;
    case grund_t::typ::BRIDGE:
        return COLOR_FACE;
    case grund_t::typ::MONORAIL:
        return COLOR_DARK_ORANGE;
    default:
        // The first way decides the colour, and a power line shows only where there is no way.
        if (const weg_t* const way = ground->get_way_nr(0)) {
            return way_colour(way->get_waytype());
        }
        return ground->find_power_line() != nullptr ? COLOR_CYAN : terrain(ground->get_height());
    }
}

void reliefkarte_t::raise_maximum(int64_t value, int64_t& maximum) {
    // The first round in a mode only finds its scale, so the picture is painted once more.
    needs_redraw |= maximum == 0;
    // The floor of 1 makes a maximum nonzero after its first use. So each scale asks for the extra
    // repainting once, even if all values are 0, and traffic_colour() can divide by it.
    maximum = std::max({maximum, value, int64_t{1}});
}

// Raises the maximum before scaling, so a new record gets the top colour at once. Squares painted
// earlier keep their colours until they are next painted.
color_t reliefkarte_t::scaled_colour(int64_t value, int64_t& maximum) {
    raise_maximum(value, maximum);
    return severity_colour(value, maximum);
}

// paint_base() and paint_mode() must agree on this, or a mode would cover the vehicle's colour.
bool reliefkarte_t::shows_vehicle(const grund_t* ground) const {
    return mode != mode_t::PASSENGER_DESTINATIONS && ground->get_objlist().find_vehicle() != nullptr;
}

void reliefkarte_t::paint_base(koord pos, const grund_t* ground) {
    set_tile_colour(pos, shows_vehicle(ground) ? COLOR_VEHICLE : ground_colour(ground));
}

void reliefkarte_t::paint_halt_mode(koord pos, const grund_t* ground) {
    const halthandle_t halt = ground->get_halt();
    if (!halt.is_bound() || halt->get_owner() == nullptr) {
        return;
    }
    // The catchment is shown for any owner's halt, hence before the ownership test below. A
    // coverage of 2 gives an area 2 * 2 + 1 = 5 squares wide.
    if ((mode == mode_t::PASSENGERS && halt->serves_passengers()) || (mode == mode_t::MAIL && halt->serves_mail())) {
        const int catchment = 2 * welt->get_settings().station_coverage + 1;
        set_area_colour(pos, catchment, color_index(halt->get_owner()->get_color_1() + 3));
    }
    if (halt->get_owner() != welt->get_active_player() && !halt->is_public()) {
        return;
    }

    const haltestelle_t::history_t& history = halt->get_history();
    // One figure serves two modes: with 300 departed and 500 arrived it is -200, so ORIGIN shows
    // the lowest colour and DESTINATION scales 200.
    const int64_t net_departures = history.at(1, HALT_DEPARTED) - history.at(1, HALT_ARRIVED);
    const auto spot = [&](color_t color) { set_area_colour(pos, HALT_SPOT, color); };
    switch (mode) {
    case mode_t::STATUS:
        return spot(halt->get_status_colour());
    case mode_t::SERVICE:
        return spot(scaled_colour(history.at(1, HALT_CONVOYS), maxima.service));
    case mode_t::ORIGIN:
        return spot(scaled_colour(net_departures, maxima.origin));
    case mode_t::DESTINATION:
        return spot(scaled_colour(-net_departures, maxima.destination));
    case mode_t::WAITING:
        // Measured against the halt's own capacity, so no world-wide maximum is involved.
        return spot(severity_colour(history.at(0, HALT_WAITING), waiting_capacity(*halt, welt->get_settings())));
    default:
        return;
    }
}

void reliefkarte_t::paint_way_mode(koord pos, const grund_t* ground) {
    if (mode == mode_t::FREIGHT) {
        if (const int64_t goods = last_month_on_ways(*ground, weg_t::STAT_GOODS); goods > 0) {
            set_tile_colour(pos, scaled_colour(goods, maxima.freight));
        }
    } else if (mode == mode_t::TRAFFIC) {
        const int64_t convoys = last_month_on_ways(*ground, weg_t::STAT_CONVOYS);
        // Must precede traffic_colour(), which divides by the maximum. Ways without convoys count
        // here as well.
        raise_maximum(convoys, maxima.traffic);
        set_tile_colour(pos, convoys > 0 ? traffic_colour(convoys, maxima.traffic) : SEVERITY_COLORS.front());
    } else if (mode == mode_t::TRACKS) {
        if (const weg_t* const track = ground->get_way(waytype_t::TRACK)) {
            const color_t plain = track->is_electrified() ? COLOR_RED : COLOR_WHITE;
            // A sign or signal hides whether the track is electrified.
            set_tile_colour(pos, track->has_sign() || track->has_signal() ? COLOR_YELLOW : plain);
        }
    } else if (mode == mode_t::SPEED_LIMIT && ground->get_max_speed() > 0) {
        // The scale is fixed, so colours stay comparable between worlds: a limit of 200 gives 200
        // * 10 / 450 = 4.
        set_tile_colour(pos, severity_colour(ground->get_max_speed(), TOP_SPEED));
    }
}

void reliefkarte_t::paint_mode(koord pos, const grund_t* ground) {
    if (shows_vehicle(ground)) {
        return;
    }
    if (ground->is_halt()) {
        paint_halt_mode(pos, ground);
    }
    // Comes after the halt, so on a square with both, the way's colour lands on top of the spot.
    if (ground->has_ways()) {
        paint_way_mode(pos, ground);
    }
    if (mode == mode_t::POWER_LINES) {
        if (const leitung_t* const line = ground->find_power_line(); line != nullptr && line->get_net() != nullptr) {
            // The value belongs to the whole net, so its lines are coloured alike.
            set_tile_colour(pos, scaled_colour(line->get_net()->get_history_average(), maxima.power));
        }
    } else if (mode == mode_t::FOREST) {
        if (ground->get_object_count() > 1 && ground->get_objects().back()->get_typ() == ding_t::typ::TREE) {
            set_tile_colour(pos, COLOR_GREEN);
        }
    } else if (mode == mode_t::PASSENGER_DESTINATIONS && city != nullptr) {
        constexpr int CELLS = stadt_t::DESTINATION_MAP_SIZE;
        // Scales the square to a cell of the city's coarser map. With 4 cells over 10 squares,
        // squares 3 and 4 fall into cell 1. update_destinations() computes the reverse and has to
        // match.
        const koord cell(pos.x * CELLS / welt->get_width(), pos.y * CELLS / welt->get_height());
        if (const color_t color = city->get_destinations_new().get(cell); color != 0) {
            set_tile_colour(pos, color);
        }
    }
}

void reliefkarte_t::paint_landmarks() {
    if (mode == mode_t::TOURISTS) {
        // The highest level has to be known before the first spot is painted, hence two loops.
        int32_t highest_level = 1;
        for (const gebaeude_t* const attraction : welt->get_attractions()) {
            highest_level = std::max(highest_level, attraction->get_passenger_level());
        }
        for (const gebaeude_t* const attraction : welt->get_attractions()) {
            set_area_colour(attraction->get_pos().get_2d(), LANDMARK_SPOT,
                            severity_colour(attraction->get_passenger_level(), highest_level));
        }
    } else if (mode == mode_t::FACTORIES) {
        for (const fabrik_t* const factory : welt->get_factories()) {
            // The larger black spot goes first and leaves a rim around the factory's colour.
            set_area_colour(factory->get_pos().get_2d(), LANDMARK_SPOT + 2, COLOR_BLACK);
            set_area_colour(factory->get_pos().get_2d(), LANDMARK_SPOT, factory_colour(*factory));
        }
    } else if (mode == mode_t::DEPOTS) {
        for (const depot_t* const depot : depot_t::get_depot_list()) {
            if (depot->get_owner() == welt->get_active_player()) {
                set_area_colour(depot->get_pos().get_2d(), LANDMARK_SPOT, depot_colour(depot->get_typ()));
            }
        }
    }
}

void reliefkarte_t::calc_tile_colour(koord pos) {
    // This also guards against a missing world: following is set by recalc_all() alone, after its
    // test for one, and set_world() clears it.
    if (!following) {
        return;
    }
    if (const grund_t* const ground = highest_ground(*welt, pos)) {
        paint_base(pos, ground);
        paint_mode(pos, ground);
    }
}

void reliefkarte_t::recalc_all() {
    if (welt == nullptr) {
        return;
    }
    calc_size();
    cur_off = new_off;
    cur_size = new_size;
    const koord whole = picture_size();
    // The window may be larger than the picture. The buffer then covers just the picture, and
    // draw_relief() blackens the rest.
    relief_size = {std::clamp<int>(cur_size.x, 0, whole.x), std::clamp<int>(cur_size.y, 0, whole.y)};
    relief.assign(static_cast<size_t>(relief_size.x) * relief_size.y, COLOR_BLACK);
    // Cleared after calc_size(), which sets it, and before painting, during which raise_maximum()
    // may set it again to ask for another round.
    needs_redraw = false;
    following = true;
    city_change_count = city != nullptr ? city->get_destinations_changed() : 0;

    // In two rounds, or each square would paint over the spots of those before it.
    for_each_shown_square([this](koord pos, const grund_t* ground) { paint_base(pos, ground); });
    // PLAIN and TOWNS add nothing to the base colours, so the second round is saved.
    if (mode > mode_t::TOWNS) {
        for_each_shown_square([this](koord pos, const grund_t* ground) { paint_mode(pos, ground); });
    }
    paint_landmarks();
}

// Called from draw() with a city set. Paints just the changes of the destination map, so that the
// whole picture need not be recalculated for them.
void reliefkarte_t::update_destinations() {
    const uint32_t changes = city->get_destinations_changed();
    if (changes < city_change_count) {
        recalc_all(); // a new month has emptied the city's map
        return;
    }
    if (changes == std::exchange(city_change_count, changes)) {
        return;
    }
    const stadt_t::destination_map_t& destinations = city->get_destinations_new();
    const auto first_square = [](int cell, int squares) {
        // Rounds up to the first square of a cell: with 4 cells over 10 squares, cell 1 starts at
        // (10 + 3) / 4 = 3 and cell 2 at (20 + 3) / 4 = 5, so cell 1 covers squares 3 and 4.
        return (cell * squares + stadt_t::DESTINATION_MAP_SIZE - 1) / stadt_t::DESTINATION_MAP_SIZE;
    };
    const auto [width, height] = welt->get_size();
    for (uint16_t i = 0; i < destinations.get_nonzero_count(); ++i) {
        const auto [cell, color] = destinations.get_nonzero(i);
        for (int y = first_square(cell.y, height); y < first_square(cell.y + 1, height); ++y) {
            for (int x = first_square(cell.x, width); x < first_square(cell.x + 1, width); ++x) {
                set_tile_colour({x, y}, color);
            }
        }
    }
}

// ---- The game's side

void minimap_set_world(karte_t* welt) {
    reliefkarte_t* const minimap = reliefkarte_t::get_instance();
    // The city and the schedule belong to the previous world, so they are dropped before the new
    // one is set.
    minimap->set_city(nullptr);
    minimap->set_schedule(nullptr, 0);
    minimap->set_world(welt);
}

void minimap_square_changed(koord pos) {
    reliefkarte_t::get_instance()->calc_tile_colour(pos);
}

void minimap_invalidate() {
    reliefkarte_t::get_instance()->request_redraw();
}

void minimap_size_changed() {
    reliefkarte_t::get_instance()->calc_size();
}

void minimap_forget_city(const stadt_t* city) {
    // The minimap keeps a bare pointer, so this has to be called before the city is deleted.
    // Another city on show is left alone.
    if (reliefkarte_t* const minimap = reliefkarte_t::get_instance(); minimap->get_city() == city) {
        minimap->set_city(nullptr);
    }
}

void minimap_show_schedule(const schedule_t* schedule, uint8_t player_nr) {
    reliefkarte_t::get_instance()->set_schedule(schedule, player_nr);
}

void minimap_forget_schedule(const schedule_t* schedule) {
    if (reliefkarte_t::get_instance()->get_schedule() == schedule) {
        minimap_show_schedule(nullptr, 0);
    }
}
