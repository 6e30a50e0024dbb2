// Stops, harbours, station extensions and depots. Models stand on a way that runs from north to south.
#include "set/architecture.h"
#include "set/building.h"
#include "set/way_models.h"

namespace {

using namespace material;

// Platforms start at x = 6, just beyond HALF_GAUGE at 5.5, so hides_vehicles counts the near
// platform as lying in front of the vehicles. A value below 5.5 would leave a strip of it behind
// them.
constexpr float PLATFORM_EDGE = 6;
// The models place platform furniture and posts with a literal 2 as their z, so a change here has
// to be repeated there.
constexpr float PLATFORM_HEIGHT = 2;
/// Nothing that drives is taller or wider than this.
constexpr float HEADROOM = 10.5F;
// Parts that lie further than this from the middle of the way, on the viewer's side, are drawn
// over the vehicles.
constexpr float HALF_GAUGE = 5.5F;

/// Which ends of a stop have no neighbour.
struct ends_t {
    // True gives the platform a ramp at this end, false runs it level to the edge of the square. A
    // plain ends_t{} is a stop that stands alone, which is what the samples show.
    bool south = true;
    bool north = true;
};

// The copy is mirrored across the way, so parts keep their y. Pass parts that lie on one side of x
// = 0; anything that spans the way would be added twice.
model_t both_sides(const model_t& side) {
    return side.mirrored().add(side);
}

model_t stop_sign(vec3_t foot) {
    return model_t()
        .rod(foot, foot + vec3_t{0, 0, 9}, 0xD8D8D8, 1)
        .ball(foot + vec3_t{0, 0, 9.5F}, 1.7F, owner_second(0.95F));
}

// Built round the origin with its back rest towards +x, then moved. On the east side it therefore
// faces the way; for the west side callers mirror it.
model_t bench(vec3_t foot) {
    return model_t()
        .box({-0.8F, -2.5F, 0}, {0.8F, 2.5F, 1.5F}, 0x986838)
        .box({0.5F, -2.5F, 1.5F}, {1, 2.5F, 3}, 0x986838)
        .moved(foot);
}

/// On the east kerb.
model_t kerbside() {
    model_t model;
    // The paving is 0.8 high, which is why benches, shelters and boards on a kerb start at z =
    // 0.8.
    model.box({11, -13, 0}, {HALF_TILE, 13, 0.8F}, 0xA09C94, paved(0xD0C8B8));
    return model.floor({9.2F, -11, 0.1F}, {10.2F, 11}, 0xE8D040).add(stop_sign({12, -10, 0}));
}

// Already stands on the east kerb and is centred on y = 0, so callers shift it along y alone. For
// example, shelter(3) moved by 3 has its posts at y = 0 and y = 6.
model_t shelter(float half_length) {
    model_t model;
    // The wall starts on the kerb at 0.8 and is 6 high, so it ends at 6.8, where the roof begins.
    model.wall({15, -half_length, 0.8F}, {15, half_length, 0.8F}, 6, striped(0xA8C8D8, 0x90B0C8, 3));
    for (const float y : {-half_length, half_length}) {
        model.rod({12, y, 0}, {12, y, 7}, 0x485058, 0.9F);
    }
    return model.box({11, -half_length - 0.6F, 6.8F}, {HALF_TILE, half_length + 0.6F, 7.8F}, owner_first(0.75F));
}

model_t bus_stop(ends_t) {
    const model_t side = kerbside().add(bench({14, 3, 0.8F})).add(shelter(3).moved({0, 3, 0}));
    // A half turn instead of both_sides: the sign at (12, -10) comes back at (-12, 10), so the two
    // kerbs have their signs at opposite ends.
    return side.facing(2).add(side);
}

model_t bus_shelter(ends_t) {
    // The shelter covers y from -5 to 11 and leaves room for the sign and the lamp, both at y =
    // -10.
    const model_t side = kerbside().add(shelter(8).moved({0, 3, 0})).add(street_lamp({15, -10, 0}));
    return side.facing(2).add(side);
}

model_t bus_terminus(ends_t) {
    model_t model = both_sides(kerbside().add(shelter(9).moved({0, 3, 0})));
    // This building closes the north end of the way. That is why the stop is listed as TERMINAL
    // and turned in four directions instead of being transposed.
    model.box({-13, -16, 0}, {13, -12, 11}, facade(plaster(), {entrance_t::SHOP}), owner_first());
    return model.box({-3, -16, 11}, {3, -11.5F, 17}, plaster(), owner_first()).add(clock_faces({0, -14, 14}, 2.6F));
}

model_t loading_bay(ends_t) {
    model_t model = both_sides(model_t().box({10.5F, -15, 0}, {HALF_TILE, 15, 2}, concrete()));
    // The shed stands on the west side, where hides_vehicles leaves it behind the vehicles. On the
    // east it would cover them.
    model.add(gable_fronted({-16, -13, 2}, {-11, 3, 9}, 2, boards(), company_roof()));
    return model.add(crates({}).facing(1).moved({-13, 9, 2})).add(crates({}).facing(1).moved({13.5F, -7, 2}));
}

/// On the east side, with a ramp at each open end.
model_t platform_side(ends_t ends, const paint_t& surface, float outer = 14) {
    // The paint holds its own copy of surface, so it does not depend on the caller's argument.
    // Upright faces are grey, and the first unit behind the edge, x from 6 to 7, is a pale strip
    // whatever the surface is.
    const paint_t top = [surface](const spot_t& spot) {
        return spot.is_upright()               ? surface_t{0x887C70}
               : spot.at.x < PLATFORM_EDGE + 1 ? surface_t{0xECE8D8}
                                               : surface(spot);
    };
    // South is +y, so adding 4 pulls the top of the north end inwards and gives a ramp that rises
    // 2 over a length of 4. At a joined end the top reaches the edge and meets the neighbour's
    // platform.
    const float north = ends.north ? -HALF_TILE + 4 : -HALF_TILE;
    const float south = ends.south ? HALF_TILE - 4 : HALF_TILE;
    return model_t().prism_x({{-HALF_TILE, 0}, {HALF_TILE, 0}, {south, PLATFORM_HEIGHT}, {north, PLATFORM_HEIGHT}},
                             PLATFORM_EDGE, outer, top);
}

model_t name_board(vec3_t foot) {
    model_t model;
    model.rod({0, -2.5F, 0}, {0, -2.5F, 5}, 0x485058, 0.8F).rod({0, 2.5F, 0}, {0, 2.5F, 5}, 0x485058, 0.8F);
    return model.box({-0.4F, -3.5F, 4}, {0.4F, 3.5F, 6.5F}, owner_first(0.9F)).moved(foot);
}

model_t canopy(ends_t ends, const paint_t& roof) {
    // At a joined end the roof runs to the edge of the square so that neighbouring canopies meet;
    // at an open end it stops at 11.
    const float north = ends.north ? -11 : -HALF_TILE;
    const float south = ends.south ? 11 : HALF_TILE;
    model_t model;
    // A triangle in x and z, drawn out along y. Its inner edge at x = 7.5 stays clear of the
    // vehicles, and the trim below it spans z from 9.2 to 10.1, just overlapping the roof's lower
    // edge at 10.
    model.prism_y({{7.5F, 10}, {14.5F, 10}, {11, 12}}, north, south, roof)
        .wall({7.5F, north, 9.2F}, {7.5F, south, 9.2F}, 0.9F, 0xECE8DC);
    return model.rod({11, -8, 2}, {11, -8, 10}, 0x485058).rod({11, 8, 2}, {11, 8, 10}, 0x485058);
}

model_t platform(ends_t ends) {
    model_t model = both_sides(platform_side(ends, paved(0xC0B8A8)));
    // Bench and name board are mirrored to the west platform, where they show behind the vehicles.
    // Only the slim lamp stands on the near side.
    return model.add(bench({12, -5, 2}).add(name_board({13, 6, 2})).mirrored()).add(street_lamp({13, 0, 2}));
}

model_t covered_platform(ends_t ends) {
    model_t model = both_sides(platform_side(ends, paved(0xC0B8A8)).add(canopy(ends, company_roof())));
    return model.add(bench({12, 0, 2}).mirrored());
}

model_t train_shed(ends_t ends) {
    model_t side = platform_side(ends, paved(0xC8C0B4), HALF_TILE);
    // Pillars rise from the platform at z = 2 to the foot of the roof at z = 12.
    for (const float y : {-15.0F, -1.0F, 13.0F}) {
        side.box({14, y, 2}, {HALF_TILE, y + 2, 12}, brick());
    }
    // A rib 1.6 wide repeats every 8 units along the way: y = 7 gives 8, which wraps to 0 and is a
    // rib, while y = 3 gives 4 and is glazed. The glass turns grey from 9 units off the middle,
    // measured with abs because the roof spans both sides.
    const paint_t glazed = [](const spot_t& spot) {
        return wrap(spot.at.y + 1, 8) < 1.6F ? owner_first(0.55F)
               : std::abs(spot.at.x) < 9     ? surface_t{0xB0D0DC}
                                             : surface_t{0x889098};
    };
    // The roof already spans the way, so it is added after both_sides. NO_SURFACE takes the place
    // of the end walls' paint and keeps the shed open for trains, and the full length lets sheds
    // in a row join up.
    return both_sides(side).add(
        barrel_roof({-HALF_TILE, -HALF_TILE, 12}, {HALF_TILE, HALF_TILE, 22}, glazed, NO_SURFACE));
}

// The jib points towards +x, so a crane on the west side leans over the way. With its foot at x =
// -11.5 and z = 2 the tip is at x = -4.5, and the rope ends at z = 13, above HEADROOM.
model_t dock_crane(vec3_t foot) {
    model_t model;
    model.box({-1.8F, -1.8F, 0}, {1.8F, 1.8F, 6}, owner_first()).rod({0, 0, 5}, {7, 0, 16}, owner_second(), 1.4F);
    return model.rod({7, 0, 16}, {7, 0, 11}, 0x303030, 0.8F).moved(foot);
}

model_t freight_platform(ends_t ends) {
    model_t model = both_sides(platform_side(ends, yard(0xA09888), 15)).add(dock_crane({-11.5F, -6, 2}));
    return model.add(crates({-11, 6, 2}))
        .cylinder({11, 3, 2}, {11, 3, 5}, 1.5F, 0x486890)
        .cylinder({12, -1, 2}, {12, -1, 5}, 1.5F, 0xA84830);
}

model_t tram_stop(ends_t) {
    // Mirrored kerbs put both signs at the same end, unlike at a bus stop. The shelter is added on
    // the west alone, so it does not cover the tram.
    return both_sides(kerbside().add(name_board({14.5F, 4, 0.8F}))).add(shelter(5).mirrored());
}

model_t country_halt(ends_t ends) {
    model_t model = platform_side(ends, ribbed(0xB08C5C))
                        .add(gable_fronted({10, -7, 2}, {15.5F, 5, 8}, 2.5F, facade(boards()), company_roof()));
    // The halt has one platform. It is built on the east, where platform_side puts it, and then
    // mirrored as a whole so that its building lies behind the train. Mirroring leaves north and
    // south alone, so the ends stay right.
    return model.add(street_lamp({12, 9, 2})).mirrored();
}

// Only the platform follows the ends; the roof stops at y = 13 on both sides of the middle of each
// square. The struts lean inwards and end at z = 11, inside the roof that starts at 10.5.
model_t modern_station(ends_t ends, const paint_t& roof) {
    model_t side = platform_side(ends, paved(0xD8D8D4));
    side.wall({14, -12, 2}, {14, 12, 2}, 3, striped(0xA8C8D8, 0x90B0C8, 4));
    side.rod({13, -8, 2}, {11, -8, 11}, 0xE0E0E0, 1.2F).rod({13, 8, 2}, {11, 8, 11}, 0xE0E0E0, 1.2F);
    return both_sides(side.add(barrel_roof({7, -13, 10.5F}, {15, 13, 13}, roof, owner_first())));
}

// The pointer in stop_t takes the ends and nothing else, so each choice of roof needs a function
// of its own.
model_t monorail_station(ends_t ends) {
    return modern_station(ends, owner_first(0.8F));
}

model_t maglev_station(ends_t ends) {
    return modern_station(ends, striped(0xC0DCE8, 0xF0F0F0, 3));
}

model_t canal_quay(ends_t) {
    model_t model = both_sides(model_t().box({10, -15, 0}, {HALF_TILE, 15, 1.5F}, stone(), ribbed(0xB08C5C)));
    return model.add(dock_crane({-13, -6, 1.5F}))
        .add(crates({}).facing(1).moved({-13, 7, 1.5F}))
        .add(street_lamp({13, 0, 1.5F}));
}

// Lamps stand on the west side, and both stands put their equipment there too, so it lies behind
// the aircraft.
model_t apron() {
    model_t model = plot(paved(0xB8B8B0, 8))
                        .floor({-0.5F, -HALF_TILE}, {0.5F, HALF_TILE}, 0xE8C838)
                        .floor({-5, -0.5F}, {5, 0.5F}, 0xE8C838);
    return model.add(street_lamp({-14, -14, 0})).add(street_lamp({-14, 14, 0}));
}

model_t passenger_stand(ends_t) {
    // The profile is given in y and z: it climbs from the ground at y = -10 to 6 at y = -5 and
    // stays level to y = -3, like steps with a landing.
    model_t model = apron().prism_x({{-10, 0}, {-3, 0}, {-3, 6}, {-5, 6}}, -14.5F, -11.5F, owner_first(0.8F));
    return model.box({-15, 3, 0.5F}, {-12, 10, 3.5F}, owner_second());
}

model_t cargo_stand(ends_t) {
    return apron().add(crates({}).facing(1).moved({-13, -5, 0})).box({-15, 3, 0}, {-11, 10, 4}, owner_first());
}

// A row of STOPS, filled in by position, so the order of the fields has to match the table. The
// era is last because most rows leave it out.
struct stop_t {
    const char* name;
    waytype_t waytype;
    int level;
    int serves;
    // One of THROUGH, TERMINAL and JOINED. stop_node compares this number to decide how a layout
    // is read.
    int layouts;
    model_t (*model)(ends_t);
    // Drawn under the sample only; the models for the layouts leave the way out.
    way_model_t way;
    era_t era = {};
};

constexpr int THROUGH = 2;
// One layout for each direction of the closed end. The value also marks a dead end, so a new kind
// of stop with four layouts would be treated as one.
constexpr int TERMINAL = 4;
// Two axes times four combinations of open and joined ends.
constexpr int JOINED = 8;
constexpr int TRAVELLERS = PASSENGERS | MAIL;
constexpr int EVERYTHING = PASSENGERS | MAIL | FREIGHT;

// clang-format off
const stop_t STOPS[] = {
    // name                way           level
    {"Bus Stop",           ROAD,         1, TRAVELLERS, THROUGH,  bus_stop,         asphalt_road},
    {"Bus Shelter",        ROAD,         2, TRAVELLERS, THROUGH,  bus_shelter,      asphalt_road},
    {"Bus Terminus",       ROAD,         3, TRAVELLERS, TERMINAL, bus_terminus,     asphalt_road},
    {"Loading Bay",        ROAD,         1, FREIGHT,    THROUGH,  loading_bay,      asphalt_road},
    {"Platform",           TRACK,        1, TRAVELLERS, JOINED,   platform,         main_line_track},
    {"Covered Platform",   TRACK,        2, TRAVELLERS, JOINED,   covered_platform, main_line_track},
    {"Train Shed",         TRACK,        4, TRAVELLERS, JOINED,   train_shed,       main_line_track},
    {"Freight Platform",   TRACK,        1, FREIGHT,    JOINED,   freight_platform, main_line_track},
    {"Tram Stop",          TRAM,         1, TRAVELLERS, THROUGH,  tram_stop,        tram_track},
    {"Narrow-Gauge Halt",  NARROW_GAUGE, 1, EVERYTHING, JOINED,   country_halt,     narrow_gauge_track},
    {"Monorail Station",   MONORAIL,     2, TRAVELLERS, JOINED,   monorail_station, monorail_beam, {1960}},
    {"Maglev Station",     MAGLEV,       4, TRAVELLERS, JOINED,   maglev_station,   maglev_guideway, {1995}},
    {"Canal Quay",         WATER,        2, EVERYTHING, THROUGH,  canal_quay,       canal},
    {"Air Terminal Stand", AIR,          2, TRAVELLERS, THROUGH,  passenger_stand,  taxiway},
    {"Air Cargo Stand",    AIR,          2, FREIGHT,    THROUGH,  cargo_stand,      taxiway},
};
// clang-format on

/// Above the vehicles, on the viewer's side of them, or across the near end of a dead end.
bool hides_vehicles(vec3_t at, int layout, bool is_dead_end) {
    // Odd layouts run along x, so the two axes change places. The viewer looks from the
    // south-east, so a larger value is nearer.
    const float across = layout % 2 ? at.y : at.x;
    const float along = layout % 2 ? at.x : at.y;
    // A roof counts from x = -8.5 on, a little beyond the far side of the vehicles. What lies
    // further away cannot cover them.
    const bool is_roof = at.z > HEADROOM && across > -HALF_GAUGE - 3;
    // Paving and markings up to z = 0.5 stay under the vehicles. Layouts 2 and 3 bring the
    // terminus building to the near end, where its y from -16 to -12 becomes 12 to 16 and so
    // passes the limit of 11.
    return at.z > 0.5F && (is_roof || across > HALF_GAUGE || (is_dead_end && layout >= 2 && along > 11));
}

node_t stop_node(const stop_t& stop) {
    const auto model = [&](int layout, int) {
        if (stop.layouts == TERMINAL) {
            return stop.model({}).facing(layout);
        }
        // Bit 0 of a joined layout is the axis, bit 1 an open south end and bit 2 an open north
        // end. Layout 5 thus has only its north end open and is then transposed, which makes that
        // the west end.
        const model_t along_y =
            stop.model(stop.layouts == JOINED ? ends_t{(layout & 2) != 0, (layout & 4) != 0} : ends_t{});
        return layout % 2 ? along_y.transposed() : along_y;
    };
    return building_node(
        {.name = stop.name,
         .kind = building_kind_t::STOP,
         .level = stop.level,
         .extra = stop.waytype,
         .layouts = stop.layouts,
         .serves = stop.serves,
         .climates = ANYWHERE,
         .era = stop.era,
         .model = model,
         .is_in_front = [&](vec3_t at, int layout) { return hides_vehicles(at, layout, stop.layouts == TERMINAL); },
         .sample = stop.way(straight_shape()).add(stop.model({}))});
}

constexpr float PIER_HEIGHT = 5;

/// From the top of the shore in the north, down its slope and out over one square of water.
model_t pier(float half_width, const paint_t& deck) {
    model_t model;
    model.box({-half_width, -12, PIER_HEIGHT - 1.5F}, {half_width, 28, PIER_HEIGHT}, 0x786048, deck);
    // The walkway runs on to y = -10, over a deck that begins at y = -12, so no gap opens between
    // them. The extra 0.2 keeps it from coinciding with the deck.
    model.face({{-4, -TILE, HEIGHT_STEP + 0.2F},
                {4, -TILE, HEIGHT_STEP + 0.2F},
                {4, -10, PIER_HEIGHT + 0.2F},
                {-4, -10, PIER_HEIGHT + 0.2F}},
               deck);
    for (const float y : {0.0F, 9.0F, 18.0F, 27.0F}) {
        model.add(
            both_sides(model_t().cylinder({half_width, y, 0}, {half_width, y, PIER_HEIGHT + 1.5F}, 0.9F, 0x584430)));
    }
    return model;
}

model_t ferry_pier() {
    model_t model =
        pier(7, ribbed(0xC0A070)).add(hipped({-5, -4, PIER_HEIGHT}, {5, 10, 12}, 4, facade(plaster()), company_roof()));
    return model.add(flag({-5, 25, PIER_HEIGHT}, 13, owner_second())).add(street_lamp({5, 25, PIER_HEIGHT}));
}

model_t cargo_pier() {
    model_t model = pier(11, paved(0xB0ACA0, 8))
                        .add(gable_fronted({-9, -8, PIER_HEIGHT}, {5, 8, 12}, 4, sheet_metal(), company_roof()));
    // The crane is scaled at the origin and moved afterwards. In the other order its position
    // would be scaled as well.
    return model.add(dock_crane({}).scaled(1.5F).moved({4, 20, PIER_HEIGHT})).add(crates({-6, 20, PIER_HEIGHT}));
}

model_t post_office() {
    model_t model = plot(paving()).add(hipped({-11, -10, 0}, {11, 7, 13}, 6, facade(plaster(0xF4D468)), slate()));
    model.box({-5, 7, 5.5F}, {5, 9.5F, 6.5F}, owner_first()).cylinder({9, 12, 0}, {9, 12, 4}, 1.4F, 0xD03028);
    return model.add(flag({-12, 12, 0}, 15, owner_second()));
}

model_t warehouse() {
    model_t model =
        plot(yard()).add(gable_fronted({-13, -14, 0}, {13, 7, 11}, 6, facade(brick(), WORKS_GLAZING), company_roof()));
    return model.add(crates({-9, 11.5F, 0})).add(crates({9, 11.5F, 0}));
}

model_t station_building() {
    const paint_t walls = facade(brick(0xC08058), {.pitch = 5, .height = 5, .storey = 8});
    // The plot is two squares wide, which has to agree with the width of 2 in ANNEXES.
    model_t model = plot(paving(), 2, 1).add(hipped({-29, -8, 0}, {29, 8, 10}, 5, walls, slate()));
    model.add(gable_fronted({-9, -10, 0}, {9, 10, 17}, 7, walls, slate())).add(clock_faces({0, 7.1F, 19}, 3));
    // The columns are 7.5 high, which is where the underside of the canopy lies.
    return model.box({-28, 8, 7.5F}, {28, 14, 8.3F}, owner_first()).add(columns({-26, 13, 0}, {26, 13, 0}, 6, 7.5F));
}

model_t airport_terminal() {
    model_t model = plot(paving()).box({-14, -13, 0}, {14, 11, 9},
                                       facade(concrete(), {entrance_t::SHOP, 3, 2.5F, 6, 8, LAMP_GLASS}));
    return model.add(barrel_roof({-15, -14, 9}, {15, 13, 15}, sheet_metal(0xD8DCE0), owner_first(0.8F)));
}

model_t control_tower() {
    model_t model = plot(lawn())
                        .add(flat_roofed({-11, -9, 0}, {9, 9, 7}, facade(plaster())))
                        .cylinder({}, {0, 0, 26}, 3.4F, concrete());
    // From here up each section starts at the height where the one below ends, so a change to one
    // height moves all that follow. The first cone starts with the shaft's radius of 3.4 and
    // widens to carry the cab.
    model.cone({0, 0, 24}, {0, 0, 27}, 3.4F, 5.5F, owner_first())
        .cone({0, 0, 27}, {0, 0, 31}, 5.2F, 6, lamp(LAMP_GLASS));
    return model.cone({0, 0, 31}, {0, 0, 33}, 6.5F, 1, 0xE0E0E0)
        .rod({0, 0, 33}, {0, 0, 38}, 0x808080)
        .ball({0, 0, 38}, 0.9F, lamp(LAMP_RED));
}

struct annex_t {
    const char* name;
    building_kind_t kind;
    waytype_t waytype;
    int level;
    int serves;
    // Size in squares. It has to fit the ground that the model covers, such as the two squares
    // from north to south under a pier.
    int width;
    int depth;
    model_t (*model)();
};

// clang-format off
const annex_t ANNEXES[] = {
    // name              kind                        way     level              size
    {"Ferry Pier",       building_kind_t::HARBOUR,   WATER,  1, TRAVELLERS, 1, 2, ferry_pier},
    {"Cargo Pier",       building_kind_t::HARBOUR,   WATER,  3, FREIGHT,    1, 2, cargo_pier},
    {"Post Office",      building_kind_t::EXTENSION, NO_WAY, 2, MAIL,       1, 1, post_office},
    {"Warehouse",        building_kind_t::EXTENSION, NO_WAY, 4, FREIGHT,    1, 1, warehouse},
    {"Station Building", building_kind_t::EXTENSION, TRACK,  3, TRAVELLERS, 2, 1, station_building},
    {"Airport Terminal", building_kind_t::EXTENSION, AIR,    6, TRAVELLERS, 1, 1, airport_terminal},
    {"Control Tower",    building_kind_t::EXTENSION, AIR,    1, PASSENGERS, 1, 1, control_tower},
};
// clang-format on

node_t annex_node(const annex_t& annex) {
    // Piers are built with the land in the north, and the half turn puts it in the south for the
    // first layout. The sample keeps the model as it was built.
    return building_node({.name = annex.name,
                          .kind = annex.kind,
                          .level = annex.level,
                          .extra = annex.waytype,
                          .width = annex.width,
                          .depth = annex.depth,
                          .serves = annex.serves,
                          .climates = ANYWHERE,
                          // A harbour's layout names the side on which the land lies.
                          .model = in_turns(annex.model().facing(annex.kind == building_kind_t::HARBOUR ? 2 : 0)),
                          .sample = annex.model()});
}

struct depot_t {
    const char* name;
    waytype_t waytype;
    // Half the width of the opening. Walls, lining, floor and the test in depot_node are all
    // measured from it.
    float half_door;
    paint_t wall;
    bool is_vaulted;
    way_model_t way;
    era_t era = {};
};

/// A shed that is open to the south.
model_t depot_shed(const depot_t& depot) {
    constexpr float EAVES = 12;
    constexpr float REAR = -15;
    constexpr float FRONT = 12;
    // Walls are 4 thick unless that would pass 15: a half door of 5.5 gives 9.5, while 13.5 would
    // give 17.5 and is held at 15.
    const float side = std::min(depot.half_door + 4, 15.0F);
    const paint_t windows = facade(depot.wall, {entrance_t::NONE, 5, 3, 5, 10});
    model_t half;
    half.box({depot.half_door, REAR, 0}, {side, FRONT, EAVES}, windows);
    // A dark lining, 0.1 inside the wall so that the two faces do not coincide.
    half.wall({depot.half_door - 0.1F, REAR, 0}, {depot.half_door - 0.1F, FRONT - 1, 0}, EAVES, 0x403C3C);
    model_t model = both_sides(half).box({-side, REAR - 0.1F, 0}, {side, REAR + 1, EAVES}, windows);
    model.floor({-depot.half_door, REAR, 0.3F}, {depot.half_door, FRONT - 5}, 0x383434);
    // The beam over the door starts at 12 - 1.5 = 10.5, which equals HEADROOM, so vehicles fit
    // under it.
    model.box({-side, FRONT - 1, EAVES - 1.5F}, {side, FRONT + 0.2F, EAVES}, owner_second());
    if (depot.is_vaulted) {
        return model.add(
            barrel_roof({-side - 0.5F, REAR, EAVES}, {side + 0.5F, FRONT, EAVES + 7}, company_roof(), depot.wall));
    }
    // Both corners have the same z, so this adds no walls, just the roof and its gables on top of
    // the shed.
    model.add(gable_fronted({-side, REAR, EAVES}, {side, FRONT, EAVES}, 6, depot.wall, company_roof()));
    // A small raised roof along the ridge. The ridge is at 12 + 6 = 18 and these walls start at
    // 16, inside the slope, so no gap shows.
    return model.add(gable_fronted({-2, REAR + 5, EAVES + 4}, {2, FRONT - 5, EAVES + 7}, 1.5F, 0xD8D8D0, slate()));
}

node_t depot_node(const depot_t& depot) {
    const model_t shed = depot_shed(depot);
    // From layout 2 on the door faces away and the whole shed covers the vehicle. Otherwise only
    // the near wall and what lies above HEADROOM do; the margin of 0.5 takes in the lining. The
    // lambda refers to depot, so it must not outlive the table in make_stations.
    const auto is_in_front = [&](vec3_t at, int layout) {
        return layout >= 2 || (layout == 0 ? at.x : at.y) > depot.half_door - 0.5F || at.z > HEADROOM;
    };
    return building_node({.name = depot.name,
                          .kind = building_kind_t::DEPOT,
                          .level = 1,
                          .extra = depot.waytype,
                          .climates = ANYWHERE,
                          .era = depot.era,
                          .model = in_turns(shed),
                          .is_in_front = is_in_front,
                          .sample = depot.way(straight_shape()).moved({0, 5, 0}).add(shed)});
}

} // namespace

nodes_t make_stations() {
    const depot_t depots[] = {
        {"Road Depot", ROAD, 9.5F, plaster(0xE0D8C0), false, asphalt_road},
        {"Train Depot", TRACK, 5.5F, brick(), false, main_line_track},
        {"Tram Depot", TRAM, 5.5F, brick(0xD0A870), false, tram_track},
        {"Narrow-Gauge Depot", NARROW_GAUGE, 5, boards(), false, narrow_gauge_track},
        {"Monorail Depot", MONORAIL, 5.5F, concrete(), true, monorail_beam, {1960}},
        {"Maglev Depot", MAGLEV, 6, plaster(0xF0F0F0), true, maglev_guideway, {1995}},
        {"Shipyard", WATER, 11, boards(0x885040), false, canal},
        {"Hangar", AIR, 13.5F, sheet_metal(0xB8BCC0), true, taxiway},
    };
    // Nodes come out in table order: stops, then annexes, then depots.
    nodes_t nodes;
    for (const stop_t& stop : STOPS) {
        nodes.push_back(stop_node(stop));
    }
    for (const annex_t& annex : ANNEXES) {
        nodes.push_back(annex_node(annex));
    }
    for (const depot_t& depot : depots) {
        nodes.push_back(depot_node(depot));
    }
    return nodes;
}
